#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/skeleton/Event.h"

namespace engine::skeleton {

class Skeleton;

// Kinds of timelines. The numbers are stable: callers classify timelines by them.
enum class TimelineKind : int {
    ROTATE = 0,
    TRANSLATE = 1,
    SCALE = 2,
    SHEAR = 3,
    ATTACHMENT = 4,
    COLOR = 5,
    DEFORM = 6,
    EVENT = 7,
    DRAW_ORDER = 8,
    IK_CONSTRAINT = 9,
    TRANSFORM_CONSTRAINT = 10,
    PATH_POSITION = 11,
    PATH_SPACING = 12,
    PATH_MIX = 13,
    TWO_COLOR = 14,
};
const char* timelineKindName(TimelineKind kind);

// Keys of one property over time. Keys stay sorted by time: a key added out
// of order goes to its place.
//
// Before the first key a timeline shows the property's setup value; after the
// last key, the last key's value.
class Timeline {
public:
    virtual ~Timeline() = default;

    TimelineKind getKind() const { return _kind; }
    // The bone, slot or constraint driven; -1 for event and draw-order timelines.
    int getTargetIndex() const { return _target; }
    // (kind << 24) + target: equal for two timelines driving the same property.
    // A rotate timeline's id is its bone index.
    int getPropertyId() const { return (static_cast<int>(_kind) << 24) + (_target < 0 ? 0 : _target); }

    const std::vector<float>& getKeyTimes() const { return _times; }
    size_t getKeyCount() const { return _times.size(); }
    // Time of the last key; 0 without keys.
    float getLastKeyTime() const { return _times.empty() ? 0.0f : _times.back(); }

    // Poses the skeleton at `time` seconds into the animation.
    virtual void apply(Skeleton& skeleton, float time) const = 0;
    // Puts the driven property back to its setup value.
    virtual void setToSetupPose(Skeleton& skeleton) const = 0;

protected:
    Timeline(TimelineKind kind, int target) : _kind(kind), _target(target) {}
    // Index of the last key at or before `time`; -1 before the first key.
    int keyAtOrBefore(float time) const;
    // Inserts a key time after any equal ones; returns its index.
    size_t insertTime(float time);

    std::vector<float> _times;

private:
    TimelineKind _kind;
    int _target;
};

// A timeline whose values ease between keys: linear (the default), stepped
// (hold until the next key) or along a cubic Bezier curve from (0, 0) to
// (1, 1) with control points (cx1, cy1) and (cx2, cy2).
class CurveTimeline : public Timeline {
public:
    // The curve from key `key` to the next one.
    void setLinear(size_t key);
    void setStepped(size_t key);
    void setBezier(size_t key, float cx1, float cy1, float cx2, float cy2);
    // Eased fraction (0..1) for the fraction `percent` of the way from key
    // `key` to the next.
    float getCurvePercent(size_t key, float percent) const;

protected:
    using Timeline::Timeline;
    size_t insertKey(float time);
    // Where `time` falls: false before the first key; else the key at or
    // before it and the eased fraction towards the next (0 at or after the last).
    bool locate(float time, size_t* key, float* percent) const;

private:
    static constexpr int kSamples = 10;
    enum : uint8_t { LINEAR, STEPPED, BEZIER };
    struct Curve {
        uint8_t type = LINEAR;
        int samples = -1;  // index into _samples: kSamples (x, y) pairs along the curve
    };
    std::vector<Curve> _curves;  // one per key
    std::vector<float> _samples;
};

// Bone rotation: degrees added to the setup rotation. Between two keys the
// bone turns the shorter way round.
class RotateTimeline : public CurveTimeline {
public:
    explicit RotateTimeline(int boneIndex) : CurveTimeline(TimelineKind::ROTATE, boneIndex) {}
    // One linear key per (time, degrees) pair.
    RotateTimeline(int boneIndex, const std::vector<std::pair<float, float>>& keys)
        : RotateTimeline(boneIndex) {
        for (const auto& k : keys) addKey(k.first, k.second);
    }
    size_t addKey(float time, float degrees);
    float getKeyDegrees(size_t key) const { return _degrees[key]; }
    // The offset from the setup rotation at `time` (0 before the first key).
    float valueAt(float time) const;
    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;

private:
    std::vector<float> _degrees;
};

// Two values per key, eased together.
class BoneXYTimeline : public CurveTimeline {
public:
    size_t addKey(float time, float x, float y);
    Vec2 getKeyValue(size_t key) const { return {_x[key], _y[key]}; }
    // False before the first key.
    bool valueAt(float time, float* x, float* y) const;

protected:
    using CurveTimeline::CurveTimeline;

private:
    std::vector<float> _x, _y;
};

// Bone position: added to the setup position.
class TranslateTimeline : public BoneXYTimeline {
public:
    explicit TranslateTimeline(int boneIndex) : BoneXYTimeline(TimelineKind::TRANSLATE, boneIndex) {}
    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
};

// Bone scale: multiplies the setup scale.
class ScaleTimeline : public BoneXYTimeline {
public:
    explicit ScaleTimeline(int boneIndex) : BoneXYTimeline(TimelineKind::SCALE, boneIndex) {}
    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;
};

// Slot colour, replacing the setup colour.
class ColorTimeline : public CurveTimeline {
public:
    explicit ColorTimeline(int slotIndex) : CurveTimeline(TimelineKind::COLOR, slotIndex) {}
    size_t addKey(float time, const Color4F& color);
    const Color4F& getKeyColor(size_t key) const { return _colors[key]; }
    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;

private:
    std::vector<Color4F> _colors;
};

// The slot's attachment by name (no value: nothing shown). Keys hold.
class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slotIndex) : Timeline(TimelineKind::ATTACHMENT, slotIndex) {}
    size_t addKey(float time, std::optional<std::string> attachmentName);
    const std::optional<std::string>& getKeyName(size_t key) const { return _names[key]; }
    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;

private:
    std::vector<std::optional<std::string>> _names;
};

// The order slots draw in. A key holds slot indexes in drawing order, or
// nothing for the setup order. Keys hold.
class DrawOrderTimeline : public Timeline {
public:
    DrawOrderTimeline() : Timeline(TimelineKind::DRAW_ORDER, -1) {}
    size_t addKey(float time, std::vector<int> drawOrder);
    const std::vector<int>& getKeyOrder(size_t key) const { return _orders[key]; }
    void apply(Skeleton& skeleton, float time) const override;
    void setToSetupPose(Skeleton& skeleton) const override;

private:
    std::vector<std::vector<int>> _orders;
};

// Fired events; poses nothing.
class EventTimeline : public Timeline {
public:
    EventTimeline() : Timeline(TimelineKind::EVENT, -1) {}
    size_t addEvent(Event event);
    // In key order.
    const std::vector<Event>& getEvents() const { return _events; }
    // Appends the events timed in (after, upTo], or [after, upTo] when
    // `includeAfter`, in key order.
    void collect(float after, bool includeAfter, float upTo, std::vector<const Event*>& out) const;
    void apply(Skeleton&, float) const override {}
    void setToSetupPose(Skeleton&) const override {}

private:
    std::vector<Event> _events;
};

// A timeline of a kind this runtime does not evaluate (shear, deform,
// constraints, two-colour): its kind, target and key times are kept, so that
// durations and classifications by kind are right.
class KeyOnlyTimeline : public Timeline {
public:
    KeyOnlyTimeline(TimelineKind kind, int target) : Timeline(kind, target) {}
    size_t addKey(float time) { return insertTime(time); }
    void apply(Skeleton&, float) const override {}
    void setToSetupPose(Skeleton&) const override {}
};

}  // namespace engine::skeleton
