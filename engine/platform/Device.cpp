/*
 * Keeps one in-memory record of what the game asked the device to do; setters validate and store,
 * getters read it back, and resetting restores the defaults.
 */
#include "engine/platform/Device.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {
const char* kTag = "Device";

struct Record {
    std::vector<float> vibrations;
    bool keepScreenOn = false;
    float brightness = 1.0f;
};

Record& record() {
    static Record r;
    return r;
}
}  // namespace

void Device::vibrate(float seconds) {
    // Written as a negated test so that NaN, which compares false with everything, is turned away
    // too.
    if (!(seconds > 0)) {
        ENGINE_LOGW(kTag, "vibrate(%g) ignored: the duration must be above zero", seconds);
        return;
    }
    record().vibrations.push_back(seconds);
}

void Device::setKeepScreenOn(bool on) { record().keepScreenOn = on; }

void Device::setBrightness(float value) {
    if (std::isnan(value)) {
        ENGINE_LOGW(kTag, "setBrightness(NaN) ignored");
        return;
    }
    record().brightness = value < 0 ? 0.0f : (value > 1 ? 1.0f : value);
}

float Device::getBrightness() { return record().brightness; }

// This refers to the live list, so later vibrations and resets show through it.
const std::vector<float>& Device::getVibrations() { return record().vibrations; }

bool Device::isKeepScreenOn() { return record().keepScreenOn; }

void Device::resetRecords() { record() = Record(); }

}  // namespace engine
