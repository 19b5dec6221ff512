#pragma once

namespace kx {

// Where a camera's zoom is: 0 zooming to the target, 1 holding it, 2 going
// back to 1.0, 3 idle.
enum class CameraScaleState : int { ZoomIn = 0, Hold = 1, Return = 2, Idle = 3 };

// The zoom both camera managers run, one step per call of their per-frame
// operation. A zoom goes from the start scale to the target over the zoom-in
// frames, holds it, then goes back to 1.0 over the return frames. A locked
// hold never ends by itself (only a new unlocked zoom ends it).
struct CameraZoom {
    CameraScaleState state = CameraScaleState::Idle;
    float scale = 1.0f;
    float target = 1.0f;
    float start = 1.0f;
    int inFrames = 0;
    int holdFrames = 0;
    int returnFrames = 0;
    int counter = 0;
    bool locked = false;

    // One step; true when it set `scale` (the manager then applies it).
    bool step();
    // Unlocked zoom to `to`: from the current scale over `in` frames, hold
    // `hold` frames, back to 1.0 over `back` frames. With `in` below 1 the
    // scale is the target at once (the caller applies it).
    void zoomTo(float to, int in, int hold, int back);
    // Locked zoom entering ZoomIn (to `to` over `frames`) or Return (to 1.0
    // over `frames`) directly; false, changing nothing, for the other states.
    bool lockTo(CameraScaleState entry, int frames, float to);
};

// The shake both camera managers run: a random one, new offsets drawn from
// [-amplitude, amplitude] every third frame for a number of frames, and an
// alternating one whose offsets swing back and shrink by one each period
// (5, -4, 3, -2, 1, 0) until both are 0.
struct CameraShake {
    int alternatingX = 0;
    int alternatingY = 0;
    int frameCount = 0;
    int period = 3;
    int amplitude = 0;
    int randomX = 0;
    int randomY = 0;
    int randomFramesLeft = -1;  // -1: no random shake
    bool alternating = false;

    void startAlternating(int x, int y);
    // Offsets for `frames` steps; a negative count or amplitude stops it.
    void startRandom(int amplitudeValue, int frames);
    // One frame of both shakes; the frame count advances by one.
    void step();
    // Alternating plus random offsets.
    int offsetX() const { return alternatingX + randomX; }
    int offsetY() const { return alternatingY + randomY; }
};

}  // namespace kx
