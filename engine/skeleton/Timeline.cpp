/*
 * Stores keyed values over time and writes the value for a given time into a skeleton. Each
 * timeline keeps its times sorted, with values (and curves, where it interpolates) in parallel
 * arrays: addKey inserts at one shared index, and apply looks the key up by binary search.
 * Applying overwrites the target instead of adding to its current value, so it can be repeated at
 * any time in any order. Before the first key the setup pose applies, and after the last key its
 * value holds. Events are the exception: they are collected over a span of time and leave the
 * skeleton alone.
 */
#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

namespace {

// Null for an index outside the skeleton, which the callers take as nothing to do. A timeline can
// thus be applied to a skeleton with fewer bones than it was made for; slotAt does the same for
// slots.
Bone* boneAt(Skeleton& skeleton, int index) {
    auto& bones = skeleton.getBones();
    return index >= 0 && static_cast<size_t>(index) < bones.size() ? &bones[index] : nullptr;
}

Slot* slotAt(Skeleton& skeleton, int index) {
    auto& slots = skeleton.getSlots();
    return index >= 0 && static_cast<size_t>(index) < slots.size() ? &slots[index] : nullptr;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// The switch has no default, so compilers that check enum switches can warn when a kind is added
// without a name. Values outside the enum reach the last return.
const char* timelineKindName(TimelineKind kind) {
    switch (kind) {
        case TimelineKind::ROTATE:
            return "rotate";
        case TimelineKind::TRANSLATE:
            return "translate";
        case TimelineKind::SCALE:
            return "scale";
        case TimelineKind::SHEAR:
            return "shear";
        case TimelineKind::ATTACHMENT:
            return "attachment";
        case TimelineKind::COLOR:
            return "color";
        case TimelineKind::DEFORM:
            return "deform";
        case TimelineKind::EVENT:
            return "event";
        case TimelineKind::DRAW_ORDER:
            return "draw order";
        case TimelineKind::IK_CONSTRAINT:
            return "ik constraint";
        case TimelineKind::TRANSFORM_CONSTRAINT:
            return "transform constraint";
        case TimelineKind::PATH_POSITION:
            return "path position";
        case TimelineKind::PATH_SPACING:
            return "path spacing";
        case TimelineKind::PATH_MIX:
            return "path mix";
        case TimelineKind::TWO_COLOR:
            return "two-colour";
    }
    return "unknown";
}

// --- Timeline ---------------------------------------------------------------

int Timeline::keyAtOrBefore(float time) const {
    // upper_bound finds the first time later than `time`, and the key before it is wanted. With
    // times 0, 1, 1, 2 a time of 1 finds index 3 and gives 2, the last of the equal keys; a time
    // before the first key gives -1.
    auto it = std::upper_bound(_times.begin(), _times.end(), time);
    return static_cast<int>(it - _times.begin()) - 1;
}

size_t Timeline::insertTime(float time) {
    // Keys may be added in any order. One with a time already present goes after its equals, so
    // the later addition wins in keyAtOrBefore. The caller must insert its value at the returned
    // index, or times and values drift apart.
    auto it = std::upper_bound(_times.begin(), _times.end(), time);
    size_t index = static_cast<size_t>(it - _times.begin());
    _times.insert(it, time);
    return index;
}

// --- CurveTimeline ----------------------------------------------------------

size_t CurveTimeline::insertKey(float time) {
    size_t index = insertTime(time);
    // Later curves shift along with their keys. Their samples stay where they are, as each curve
    // refers to its block by offset.
    _curves.insert(_curves.begin() + static_cast<std::ptrdiff_t>(index), Curve());
    return index;
}

// Changes only the type; a sample block the key already has is kept for a later setBezier. A key
// out of range is ignored, here and in the two setters below.
void CurveTimeline::setLinear(size_t key) {
    if (key < _curves.size()) _curves[key].type = LINEAR;
}

void CurveTimeline::setStepped(size_t key) {
    if (key < _curves.size()) _curves[key].type = STEPPED;
}

void CurveTimeline::setBezier(size_t key, float cx1, float cy1, float cx2, float cy2) {
    if (key >= _curves.size()) return;
    // x must grow along the curve for it to be a function of time.
    cx1 = std::clamp(cx1, 0.0f, 1.0f);
    // Only x is limited. The y values may leave 0 to 1, which lets a curve overshoot its target
    // value or pull back before it starts.
    cx2 = std::clamp(cx2, 0.0f, 1.0f);
    Curve& curve = _curves[key];
    curve.type = BEZIER;
    // A key gets its block of x, y pairs the first time it becomes a Bezier and overwrites it
    // after that. The block is kept as an offset because resize may move the vector's memory.
    if (curve.samples < 0) {
        curve.samples = static_cast<int>(_samples.size());
        _samples.resize(_samples.size() + kSamples * 2);
    }
    float* out = &_samples[static_cast<size_t>(curve.samples)];
    // Samples the cubic from (0, 0) to (1, 1) with the two control points between. The start is
    // left out, as getCurvePercent begins from zero itself; the last sample has u = 0 and is
    // exactly (1, 1). At t = 0.5 the weights k1, k2, k3 are 0.375, 0.375 and 0.125.
    for (int i = 1; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples, u = 1 - t;
        const float k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
        out[(i - 1) * 2] = k1 * cx1 + k2 * cx2 + k3;
        out[(i - 1) * 2 + 1] = k1 * cy1 + k2 * cy2 + k3;
    }
}

// Maps the share of time passed between two keys to the share of the value change. The curve of a
// key shapes the stretch from it to the next key.
float CurveTimeline::getCurvePercent(size_t key, float percent) const {
    if (key >= _curves.size()) return percent;
    const Curve& curve = _curves[key];
    if (curve.type == LINEAR) return percent;
    // Zero progress holds the key's value until the next key is reached.
    if (curve.type == STEPPED) return 0;
    const float* s = &_samples[static_cast<size_t>(curve.samples)];
    float px = 0, py = 0;
    for (int i = 0; i < kSamples; ++i) {
        const float x = s[i * 2], y = s[i * 2 + 1];
        // Finds the first sample at or past percent and interpolates from the one before. Between
        // (0.2, 0.1) and (0.4, 0.5), a percent of 0.3 gives 0.1 + 0.4 * 0.1 / 0.2 = 0.3. Where two
        // samples share an x, the test avoids a division by zero.
        if (x >= percent) return x > px ? py + (y - py) * (percent - px) / (x - px) : y;
        px = x;
        py = y;
    }
    // Reached by a percent above 1; py is then the y of the last sample, which is 1.
    return py;
}

// False before the first key, with the outputs left untouched. From the last key on it gives that
// key and percent 0, so callers must check that key + 1 exists before reading it. With linear keys
// at 1 and 3, a time of 2 gives key 0 and percent 0.5.
bool CurveTimeline::locate(float time, size_t* key, float* percent) const {
    if (_times.empty() || time < _times.front()) return false;
    if (time >= _times.back()) {
        *key = _times.size() - 1;
        *percent = 0;
        return true;
    }
    // The two tests above leave a time between the first and last keys, so the index is not
    // negative and i + 1 is a valid key.
    const size_t i = static_cast<size_t>(keyAtOrBefore(time));
    const float t0 = _times[i], t1 = _times[i + 1];
    *key = i;
    *percent = getCurvePercent(i, t1 > t0 ? (time - t0) / (t1 - t0) : 0.0f);
    return true;
}

// --- RotateTimeline ---------------------------------------------------------

size_t RotateTimeline::addKey(float time, float degrees) {
    size_t i = insertKey(time);
    _degrees.insert(_degrees.begin() + static_cast<std::ptrdiff_t>(i), degrees);
    return i;
}

// Gives an offset from the setup rotation, so 0 before the first key means the setup pose.
float RotateTimeline::valueAt(float time) const {
    size_t key;
    float percent;
    if (!locate(time, &key, &percent)) return 0;
    if (key + 1 >= _degrees.size()) return _degrees[key];
    // Takes the short way round by bringing the difference into -180 to 180. From 350 to 10
    // degrees: fmod(-160, 360) is -160, plus 360 is 200, minus 180 is a turn of +20, so halfway
    // gives 360 and not 180. fmod keeps the sign of its first argument, hence the correction. An
    // exact half turn comes out as -180.
    float diff = std::fmod(_degrees[key + 1] - _degrees[key] + 180.0f, 360.0f);
    if (diff < 0) diff += 360.0f;
    return _degrees[key] + (diff - 180.0f) * percent;
}

void RotateTimeline::apply(Skeleton& skeleton, float time) const {
    if (Bone* bone = boneAt(skeleton, getTargetIndex()))
        bone->rotation = bone->getData().rotation + valueAt(time);
}

void RotateTimeline::setToSetupPose(Skeleton& skeleton) const {
    if (Bone* bone = boneAt(skeleton, getTargetIndex())) bone->rotation = bone->getData().rotation;
}

// --- BoneXYTimeline and its kinds -------------------------------------------

size_t BoneXYTimeline::addKey(float time, float x, float y) {
    size_t i = insertKey(time);
    _x.insert(_x.begin() + static_cast<std::ptrdiff_t>(i), x);
    _y.insert(_y.begin() + static_cast<std::ptrdiff_t>(i), y);
    return i;
}

// Returns false and leaves x and y alone before the first key, so the caller's starting values
// must be those that change nothing.
bool BoneXYTimeline::valueAt(float time, float* x, float* y) const {
    size_t key;
    float percent;
    if (!locate(time, &key, &percent)) return false;
    if (key + 1 >= _x.size()) {
        *x = _x[key];
        *y = _y[key];
    } else {
        *x = lerp(_x[key], _x[key + 1], percent);
        *y = lerp(_y[key], _y[key + 1], percent);
    }
    return true;
}

void TranslateTimeline::apply(Skeleton& skeleton, float time) const {
    Bone* bone = boneAt(skeleton, getTargetIndex());
    if (!bone) return;
    // Keys are offsets added to the setup position, so 0 is the neutral start here.
    float x = 0, y = 0;
    valueAt(time, &x, &y);
    bone->x = bone->getData().x + x;
    bone->y = bone->getData().y + y;
}

void TranslateTimeline::setToSetupPose(Skeleton& skeleton) const {
    if (Bone* bone = boneAt(skeleton, getTargetIndex())) {
        bone->x = bone->getData().x;
        bone->y = bone->getData().y;
    }
}

void ScaleTimeline::apply(Skeleton& skeleton, float time) const {
    Bone* bone = boneAt(skeleton, getTargetIndex());
    if (!bone) return;
    // Keys are factors on the setup scale, so the neutral start is 1: a setup scale of 2 with a
    // key of 1.5 gives 3. Starting from 0 would collapse the bone before the first key.
    float x = 1, y = 1;
    valueAt(time, &x, &y);
    bone->scaleX = bone->getData().scaleX * x;
    bone->scaleY = bone->getData().scaleY * y;
}

void ScaleTimeline::setToSetupPose(Skeleton& skeleton) const {
    if (Bone* bone = boneAt(skeleton, getTargetIndex())) {
        bone->scaleX = bone->getData().scaleX;
        bone->scaleY = bone->getData().scaleY;
    }
}

// --- ColorTimeline ----------------------------------------------------------

size_t ColorTimeline::addKey(float time, const Color4F& color) {
    size_t i = insertKey(time);
    _colors.insert(_colors.begin() + static_cast<std::ptrdiff_t>(i), color);
    return i;
}

void ColorTimeline::apply(Skeleton& skeleton, float time) const {
    Slot* slot = slotAt(skeleton, getTargetIndex());
    if (!slot) return;
    size_t key;
    float percent;
    if (!locate(time, &key, &percent)) {
        // Colour keys are absolute values that replace the setup colour, so there is no neutral
        // key value and the setup colour is written directly.
        slot->color = slot->getData().color;
        return;
    }
    const Color4F& c0 = _colors[key];
    if (key + 1 >= _colors.size()) {
        slot->color = c0;
        return;
    }
    const Color4F& c1 = _colors[key + 1];
    slot->color = Color4F(lerp(c0.r, c1.r, percent), lerp(c0.g, c1.g, percent), lerp(c0.b, c1.b, percent),
                          lerp(c0.a, c1.a, percent));
}

void ColorTimeline::setToSetupPose(Skeleton& skeleton) const {
    if (Slot* slot = slotAt(skeleton, getTargetIndex())) slot->color = slot->getData().color;
}

// --- AttachmentTimeline -----------------------------------------------------

size_t AttachmentTimeline::addKey(float time, std::optional<std::string> attachmentName) {
    // A key without a name empties the slot from its time on. There are no curves here, as a name
    // cannot be interpolated.
    size_t i = insertTime(time);
    _names.insert(_names.begin() + static_cast<std::ptrdiff_t>(i), std::move(attachmentName));
    return i;
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time) const {
    Slot* slot = slotAt(skeleton, getTargetIndex());
    if (!slot) return;
    const int key = keyAtOrBefore(time);
    const std::string* name = nullptr;
    // Before the first key the setup attachment is wanted, if the slot has one. After that the key
    // decides, and `name` stays null for a key that empties the slot.
    if (key < 0) {
        if (!slot->getData().attachmentName.empty()) name = &slot->getData().attachmentName;
    } else if (_names[static_cast<size_t>(key)]) {
        name = &*_names[static_cast<size_t>(key)];
    }
    if (!name) {
        slot->setAttachment(nullptr);
        return;
    }
    // Most frames change nothing: skip the skin lookup then.
    if (slot->getAttachment() && slot->getAttachment()->getName() == *name) return;
    slot->setAttachment(skeleton.getAttachment(getTargetIndex(), *name));
}

void AttachmentTimeline::setToSetupPose(Skeleton& skeleton) const {
    Slot* slot = slotAt(skeleton, getTargetIndex());
    if (slot) slot->setAttachment(skeleton.getAttachment(getTargetIndex(), slot->getData().attachmentName));
}

// --- DrawOrderTimeline ------------------------------------------------------

size_t DrawOrderTimeline::addKey(float time, std::vector<int> drawOrder) {
    size_t i = insertTime(time);
    _orders.insert(_orders.begin() + static_cast<std::ptrdiff_t>(i), std::move(drawOrder));
    return i;
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time) const {
    // Orders switch at their key without blending. Each key holds a full list of slot indices in
    // drawing order: 2, 0, 1 draws slot 2 first.
    const int key = keyAtOrBefore(time);
    auto& slots = skeleton.getSlots();
    auto& order = skeleton.getDrawOrder();
    const std::vector<int>* keyed = key < 0 ? nullptr : &_orders[static_cast<size_t>(key)];
    // A list that does not cover the skeleton's slots one for one in number is not used, and the
    // setup order applies instead.
    if (keyed && keyed->size() == slots.size()) {
        for (size_t i = 0; i < keyed->size(); ++i) {
            const int s = (*keyed)[i];
            // The entries before a bad index have already been written, so the whole order is
            // rebuilt and not left half changed.
            if (s < 0 || static_cast<size_t>(s) >= slots.size()) return setToSetupPose(skeleton);
            order[i] = &slots[static_cast<size_t>(s)];
        }
        return;
    }
    setToSetupPose(skeleton);
}

// The setup order is the order of the slot array itself. The pointers refer to elements of that
// array, so they hold only while it is not resized.
void DrawOrderTimeline::setToSetupPose(Skeleton& skeleton) const {
    auto& slots = skeleton.getSlots();
    auto& order = skeleton.getDrawOrder();
    order.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) order[i] = &slots[i];
}

// --- EventTimeline ----------------------------------------------------------

size_t EventTimeline::addEvent(Event event) {
    // The time is read before the event is moved into the list on the next line.
    size_t i = insertTime(event.time);
    _events.insert(_events.begin() + static_cast<std::ptrdiff_t>(i), std::move(event));
    return i;
}

// Appends the events later than `after` and up to and including `upTo`, in time order, without
// clearing `out`. With events at 0, 0.5 and 1, the span 0 to 0.5 gives only 0.5, or also 0 with
// includeAfter. Back-to-back spans therefore report an event on their shared edge once. The
// pointers refer into _events and may dangle after another addEvent.
void EventTimeline::collect(float after, bool includeAfter, float upTo,
                            std::vector<const Event*>& out) const {
    for (size_t i = 0; i < _times.size(); ++i) {
        const float t = _times[i];
        // Times are sorted, so nothing after this one can fall within the span.
        if (t > upTo) break;
        if (t > after || (includeAfter && t == after)) out.push_back(&_events[i]);
    }
}

}  // namespace engine::skeleton
