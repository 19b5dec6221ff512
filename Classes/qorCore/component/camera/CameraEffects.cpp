/*
 * Advances a camera zoom and two kinds of shake, one step per call. The start methods only store a
 * state and a frame counter; step() then counts down and derives the scale or the offsets, which
 * the caller reads and applies. Both shakes test the same running frame count, so a shake started
 * between two multiples of its interval waits for the next one before its offsets change.
 */
#include "qorCore/component/camera/CameraEffects.h"

#include "engine/base/Random.h"

namespace kx {

bool CameraZoom::step() {
    switch (state) {
        case CameraScaleState::ZoomIn:
            // The division below is reached only with the counter at 1 or more, so inFrames is not
            // 0 there. From 1.0 to 2.0 in 4 frames the steps give 1.0, 1.25, 1.5 and 1.75, and a
            // fifth sets 2.0 exactly.
            if (counter < 1) {
                state = CameraScaleState::Hold;
                counter = holdFrames;
                scale = target;
                // Return interpolates from start, so it must now be the held scale.
                start = scale;
            } else {
                scale = start + (target - start) * static_cast<float>(inFrames - counter) / inFrames;
                --counter;
            }
            return true;
        case CameraScaleState::Hold:
            if (counter < 1 && !locked) {
                state = CameraScaleState::Return;
                counter = returnFrames;
            } else if (counter > 0) {
                // A locked hold stays at 0 instead of counting on below it.
                --counter;
            }
            return false;
        case CameraScaleState::Return:
            if (counter < 1) {
                state = CameraScaleState::Idle;
                scale = 1.0f;
            } else {
                scale = start + (1.0f - start) * static_cast<float>(returnFrames - counter) / returnFrames;
                --counter;
            }
            return true;
        case CameraScaleState::Idle:
            return false;
    }
    return false;
}

void CameraZoom::zoomTo(float to, int in, int hold, int back) {
    locked = false;
    state = CameraScaleState::ZoomIn;
    start = scale;
    target = to;
    inFrames = in;
    holdFrames = hold;
    returnFrames = back;
    counter = in;
    if (in < 1) scale = to;
}

bool CameraZoom::lockTo(CameraScaleState entry, int frames, float to) {
    if (entry != CameraScaleState::ZoomIn && entry != CameraScaleState::Return) return false;
    locked = true;
    state = entry;
    start = scale;
    counter = frames;
    if (entry == CameraScaleState::ZoomIn) {
        target = to;
        inFrames = frames;
    } else {
        returnFrames = frames;
    }
    return true;
}

void CameraShake::startAlternating(int x, int y) {
    alternatingX = x;
    alternatingY = y;
    alternating = x != 0 || y != 0;
}

void CameraShake::startRandom(int amplitudeValue, int frames) {
    if (amplitudeValue < 0 || frames < 0) {
        randomFramesLeft = -1;
        randomX = randomY = 0;
        return;
    }
    amplitude = amplitudeValue;
    randomFramesLeft = frames;
}

namespace {
// A swing back past zero, one smaller: 5 -> -4 -> 3 -> -2 -> 1 -> 0.
int swing(int v) {
    if (v > 0) return 1 - v;
    if (v < 0) return -v - 1;
    return 0;
}
}  // namespace

void CameraShake::step() {
    if (randomFramesLeft >= 0) {
        if (frameCount % 3 == 0) {
            randomX = engine::randomInt(-amplitude, amplitude);
            randomY = engine::randomInt(-amplitude, amplitude);
        }
        // A count of 2 keeps the offsets through two steps; the third takes it to -1 and clears
        // them.
        if (--randomFramesLeft < 0) randomX = randomY = 0;
    }
    if (alternating) {
        // A period of 0 or below swings on every step instead of dividing by zero.
        if (frameCount % (period > 0 ? period : 1) == 0) {
            alternatingX = swing(alternatingX);
            alternatingY = swing(alternatingY);
        }
        if (alternatingX == 0 && alternatingY == 0) alternating = false;
    }
    ++frameCount;
}

}  // namespace kx
