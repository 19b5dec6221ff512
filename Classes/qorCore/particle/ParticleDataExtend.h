#pragma once

#include <cstdint>
#include <vector>

// The state of an emitter's particles in parallel arrays, one element per
// particle slot; the first `count` slots of the emitter are live. Allocated
// once per capacity; a death copies the last live slot into the hole.
struct ParticleDataExtend {
    float* posx = nullptr;  // the position before the last move
    float* posy = nullptr;
    float* x = nullptr;
    float* y = nullptr;
    float* startPosX = nullptr;  // where the emitter was at birth (see the position types)
    float* startPosY = nullptr;
    float* colorR = nullptr;  // 0-1
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;
    float* deltaColorR = nullptr;  // per second
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;
    float* width = nullptr;
    float* height = nullptr;
    float* deltaWidth = nullptr;
    float* deltaHeight = nullptr;
    float* size = nullptr;
    float* deltaSize = nullptr;
    float* rotation = nullptr;  // degrees
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;  // seconds left
    float* prevTimeToLive = nullptr;
    float* totalTimeToLive = nullptr;  // seconds at birth
    int32_t* atlasIndex = nullptr;     // only read inside a batch node
    int32_t* frameStep = nullptr;      // index into the frame sequence's steps
    int32_t* frameHold = nullptr;      // updates left on the current step; -1 once a once-sequence ended
    float* dirX = nullptr;             // gravity mode: velocity
    float* dirY = nullptr;
    float* radialAccel = nullptr;
    float* tangentialAccel = nullptr;
    float* angle = nullptr;             // radius mode, radians
    float* degreesPerSecond = nullptr;  // radius mode: the turn, radians a second
    float* radius = nullptr;
    float* deltaRadius = nullptr;

    int maxCount = 0;

    ParticleDataExtend() = default;
    ~ParticleDataExtend() { release(); }
    ParticleDataExtend(const ParticleDataExtend&) = delete;
    ParticleDataExtend& operator=(const ParticleDataExtend&) = delete;

    // Every array of `count` zeroed slots; false (and nothing held) when the
    // memory cannot be had.
    bool init(int count);
    void release();
    // Copies every array's element `from` into slot `to`.
    void copyParticle(int to, int from);

private:
    std::vector<float> _floats;      // the 33 float arrays, one after the other
    std::vector<int32_t> _integers;  // the 3 integer arrays
};
