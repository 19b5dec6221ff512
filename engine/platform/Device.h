#pragma once

#include <vector>

namespace engine {

// Device services of a phone. On this host nothing physical happens: every
// request is recorded so that tests and the runner can see what the game
// asked for. Nothing here ever starts a process or touches the host's screen.
// URL opening lives on Application (the game reaches it there).
class Device {
public:
    // Requests longer than zero are recorded; zero, negative and NaN
    // durations are ignored with a warning.
    static void vibrate(float seconds);
    static void setKeepScreenOn(bool on);
    // Clamped to [0, 1]; NaN is ignored with a warning. 1 until set.
    static void setBrightness(float value);
    static float getBrightness();

    // --- host record ------------------------------------------------------
    // Every accepted vibration, in request order.
    static const std::vector<float>& getVibrations();
    static bool isKeepScreenOn();
    // Back to the start state: no vibrations, screen not kept on, brightness 1.
    static void resetRecords();
};

}  // namespace engine
