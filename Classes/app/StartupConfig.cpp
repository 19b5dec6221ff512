/*
 * Turns a small JSON file and the view's frame size into a design size and an aspect class.
 * initStartupConfig() fills the sizes and init() sets the class; neither reads the other's result.
 * The two conversions use the stored class to choose which side sets the scale, so before init()
 * they work as for class 0. They take the design size from the global configuration, not from the
 * size read here.
 */
#include "app/StartupConfig.h"

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonText.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"

namespace {
const char* kTag = "StartupConfig";
const char* kFile = "startupConfig.json";

// Stores the member's number in `field`. The design size later divides the
// frame size, so for the design members anything but a positive number is
// refused and the default kept.
void readMember(const rapidjson::Value& root, const char* key, float& field, bool mustBePositive) {
    auto it = root.FindMember(key);
    if (it == root.MemberEnd()) return;
    if (!it->value.IsNumber()) {
        ENGINE_LOGW(kTag, "%s: \"%s\" is not a number, keeping %g", kFile, key, field);
        return;
    }
    float v = static_cast<float>(it->value.GetDouble());
    // The test is on the narrowed value: 1e-60 is positive as a double but becomes 0 as a float,
    // and is refused.
    if (mustBePositive && !(v > 0)) {
        ENGINE_LOGW(kTag, "%s: \"%s\" = %g is not a positive size, keeping %g", kFile, key, v, field);
        return;
    }
    field = v;
}
}  // namespace

void StartupConfig::initStartupConfig() {
    // Read before the resource-redirection delegate is installed, so this
    // always comes straight from the assets.
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(kFile);
    if (text.empty()) {
        ENGINE_LOGW(kTag, "%s missing or empty, using %gx%g", kFile, _designResolutionSize.width,
                    _designResolutionSize.height);
        return;
    }
    applyConfigText(text);
}

void StartupConfig::applyConfigText(const std::string& text) {
    rapidjson::Document doc;
    if (!engine::parseJsonText(text, doc) || !doc.IsObject()) {
        ENGINE_LOGW(kTag, "%s is not a JSON object, keeping the defaults", kFile);
        return;
    }
    // Members are taken one by one, so a file holding only a width of 800 turns the default into
    // 800 x 1280.
    readMember(doc, "designResolutionSize_w", _designResolutionSize.width, true);
    readMember(doc, "designResolutionSize_h", _designResolutionSize.height, true);
    readMember(doc, "frameSize_w", _frameSize.width, false);
    readMember(doc, "frameSize_h", _frameSize.height, false);
}

StartupConfig::ResolutonType StartupConfig::classify(const engine::Size& frame, ResolutonType current) {
    // The negated test also catches a NaN width, which "width <= 0" would let through to the
    // division.
    if (!(frame.width > 0)) return current;
    // The first threshold met decides: 1080 x 1920 gives about 1.78 and class 0, 768 x 1024 gives
    // about 1.33 and class 3. A landscape 1280 x 720 gives about 0.56 and keeps the current class.
    const float ratio = frame.height / frame.width;
    // Single-precision thresholds on purpose: 1.6f is what a 1080 x 1728
    // frame gives, and it must land in class 1.
    if (ratio >= 2.0f) return RESOLUTION_2;
    if (ratio >= 1.7f) return RESOLUTION_0;
    if (ratio >= 1.6f) return RESOLUTION_1;
    if (ratio >= 1.3f) return RESOLUTION_3;
    return current;
}

void StartupConfig::init() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        ENGINE_LOGW(kTag, "no GL view to classify");
        return;
    }
    _resolutionType = classify(view->getFrameSize(), _resolutionType);
}

void StartupConfig::setCommandLine(int index, const std::string& text) {
    _commandLineIndex = index;
    _commandLineText = text;
}

namespace {
// Classes 1 and 3 are the wider screens, ratios 1.3 up to 1.7; they scale by height and the others
// by width.
bool fixedHeightClass(StartupConfig::ResolutonType t) {
    return t == StartupConfig::RESOLUTION_1 || t == StartupConfig::RESOLUTION_3;
}
engine::Size viewFrame() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : engine::Size();
}
}  // namespace

engine::Rect StartupConfig::convertToAdaptiveRect(const engine::Rect& r) const {
    const engine::Size F = viewFrame();
    const engine::Size D = kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize;
    if (D.width <= 0 || D.height <= 0) return r;
    if (fixedHeightClass(_resolutionType)) {
        float s = F.height / D.height;
        // The spare width is split evenly. With a 720 x 1280 design on a 1080 x 1728 frame, s is
        // 1.35, the design covers 972, and the left margin is 54, so x = 100 lands at 189.
        return {(F.width - D.width * s) * 0.5f + s * r.origin.x, s * r.origin.y, r.size.width * s,
                r.size.height * s};
    }
    float s = F.width / D.width;
    return {s * r.origin.x, (F.height - D.height * s) * 0.5f + s * r.origin.y, r.size.width * s,
            r.size.height * s};
}

engine::Vec2 StartupConfig::convertToAdaptivePos(const engine::Size& z) const {
    const engine::Size F = viewFrame();
    const engine::Size D = kx::SingletonT<kx::GlobleConfig>::getInstance()->designSize;
    // The frame is checked here as well because its scale becomes a divisor below; the rectangle
    // conversion only multiplies by it.
    if (D.width <= 0 || D.height <= 0 || F.width <= 0 || F.height <= 0) return {};
    if (fixedHeightClass(_resolutionType)) {
        // This is the frame's width in design units: 1080 / 1.35 = 800 in the same example, so a
        // size of 720 x 1280 gives (-40, 0).
        float v = F.width / (F.height / D.height);
        return {(z.width - v) * 0.5f, (z.height - D.height) * 0.5f};
    }
    float v = F.height / (F.width / D.width);
    return {(z.width - D.width) * 0.5f, (z.height - v) * 0.5f};
}
