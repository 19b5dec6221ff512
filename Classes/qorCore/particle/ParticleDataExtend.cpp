/*
 * Keeps an emitter's particle state in two blocks, one of floats and one of integers, and points
 * each public array at its own slice. One helper names all the arrays, and allocation, release and
 * slot copying all go through it, so an array has to be listed there to be given memory, nulled
 * and copied. The pointers hold only until the next init or release.
 */
#include "qorCore/particle/ParticleDataExtend.h"

#include <cstddef>
#include <new>

namespace {
// The arrays in declaration order, by element type.
template <class F, class I>
void forEachArray(ParticleDataExtend& d, F&& floats, I&& integers) {
    for (float** a : {&d.posx,           &d.posy,          &d.x,           &d.y,
                      &d.startPosX,      &d.startPosY,     &d.colorR,      &d.colorG,
                      &d.colorB,         &d.colorA,        &d.deltaColorR, &d.deltaColorG,
                      &d.deltaColorB,    &d.deltaColorA,   &d.width,       &d.height,
                      &d.deltaWidth,     &d.deltaHeight,   &d.size,        &d.deltaSize,
                      &d.rotation,       &d.deltaRotation, &d.timeToLive,  &d.prevTimeToLive,
                      &d.totalTimeToLive})
        floats(*a);
    for (int32_t** a : {&d.atlasIndex, &d.frameStep, &d.frameHold}) integers(*a);
    for (float** a : {&d.dirX, &d.dirY, &d.radialAccel, &d.tangentialAccel, &d.angle, &d.degreesPerSecond,
                      &d.radius, &d.deltaRadius})
        floats(*a);
}
// Must equal the number of arrays listed above, 25 + 8 floats; with a smaller number the last
// slices would run past the block.
constexpr size_t kFloatArrays = 33;
constexpr size_t kIntegerArrays = 3;
}  // namespace

bool ParticleDataExtend::init(int count) {
    release();
    if (count < 1) return false;
    const size_t n = static_cast<size_t>(count);
    try {
        _floats.assign(n * kFloatArrays, 0.0f);
        _integers.assign(n * kIntegerArrays, 0);
    } catch (const std::bad_alloc&) {
        release();
        return false;
    }
    // Each array takes the next n elements: for 100 slots posx starts at 0, posy at 100 and dirX
    // at 2500 of 3300.
    float* f = _floats.data();
    int32_t* i = _integers.data();
    forEachArray(
        *this,
        [&](float*& array) {
            array = f;
            f += n;
        },
        [&](int32_t*& array) {
            array = i;
            i += n;
        });
    maxCount = count;
    return true;
}

void ParticleDataExtend::release() {
    forEachArray(
        *this, [](float*& array) { array = nullptr; }, [](int32_t*& array) { array = nullptr; });
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<float>().swap(_floats);
    std::vector<int32_t>().swap(_integers);
    maxCount = 0;
}

void ParticleDataExtend::copyParticle(int to, int from) {
    if (to == from) return;
    forEachArray(
        *this, [&](float* array) { array[to] = array[from]; },
        [&](int32_t* array) { array[to] = array[from]; });
}
