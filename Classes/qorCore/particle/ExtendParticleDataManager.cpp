/*
 * Reads a binary particle file into keyed tables of parameter sets, groups, zones, textures,
 * atlases and motion paths, and answers lookups in them. A Reader walks the stream in file order
 * into a local Loaded, and its maps are merged into the manager's after a complete read, so a bad
 * file adds no records. The merge keeps entries that are already there, so the first record loaded
 * under a key wins. Groups hold the nested tree of layers and emitters, while parameter sets lie
 * in a flat map keyed by path. Loading also installs the built-in event handlers, which fireEvent
 * finds by type; one of them calls back into the manager to create a group.
 */
#include "qorCore/particle/ExtendParticleDataManager.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/DataLog.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/particle/ParticleSystemExtend.h"

namespace kx {

namespace {
constexpr const char* kTag = "particle";
// Child emitters drive each other per particle; the editor nests them a few
// levels at most. A deeper tree is corrupt data and would only exhaust the
// stack.
constexpr int kMaxEmitterDepth = 32;

// The least bytes each record can take, so that a count read from the file
// is tested against what is left before anything is sized by it.
constexpr uint64_t kMinText = 2;
constexpr uint64_t kMinFloat = 5;
// Keep each minimum at or below the real size of its record. Too high a value refuses valid files;
// too low a value only weakens the test.
constexpr uint64_t kMinAtlas = 2 * kMinText + 4;
constexpr uint64_t kMinAtlasFrame = kMinText + 4;
constexpr uint64_t kMinRect = 8;
// Fields that depend on the version stay out of these sums, here the path name read from version
// 103 on. That leaves 22 bytes; counting the extra field could refuse an older file.
constexpr uint64_t kMinGroup = 2 * kMinText + 2 * kMinFloat + 4 + 4;
constexpr uint64_t kMinLayer = kMinGroup;
constexpr uint64_t kMinEmitter = kMinText + 2 * kMinFloat + 4 + 4;
// 38 bytes: the fields that readParameterSets reads whatever the version, ending with the two
// bytes of the timeline count.
constexpr uint64_t kMinParameterSet = 5 * kMinText + 2 + 2 + 4 + kMinFloat + 4 + 4 + 2 + 2 + 1 + 2;
constexpr uint64_t kMinTimeLine = 2 + 2 * kMinFloat + 4;
constexpr uint64_t kMinPoint = 2 * kMinFloat;
constexpr uint64_t kMinEvent = 4 + kMinFloat + kMinText + 4 + kMinFloat + kMinText;
constexpr uint64_t kMinZone = kMinText + 2 + 2 + 4;
constexpr uint64_t kMinClip = 2 * kMinText + 8;
constexpr uint64_t kMinDynamic = 2 * kMinText + 2 + 4;
constexpr uint64_t kMinPath = kMinText + 6 * kMinFloat + 1 + 4 + 1 + 4;
// 193 bytes, summed in the order readPaths reads a segment: kind, two durations, ease type, six
// triples, the rotation and scale transforms, the skew, and the event count. A field added to the
// segment belongs here too.
constexpr uint64_t kMinSegment =
    1 + 2 * kMinFloat + 1 + 18 * kMinFloat + 2 * (3 + 6 * kMinFloat) + 3 + 4 * kMinFloat + 2;
// 17 bytes against the 22 of kMinEvent, because a path event stores no percent.
constexpr uint64_t kMinPathEvent = 4 + kMinText + 4 + kMinFloat + kMinText;

// Joins names into paths: group g, layer l and emitter e give g\l\e. The parameter sets bring
// their paths ready-made from the file in the same form, so an emitter's path can serve as the key
// of its set.
const char* const kSeparator = "\\";

// Everything one file holds, read apart from the manager so that a bad file
// adds nothing.
struct Loaded {
    int32_t version = 0;
    std::string fileTag;
    std::map<std::string, ExtendParticleData> particleDatas;
    std::map<std::string, ParticleGroupEditorData> groupDatas;
    std::map<std::string, ParticleCustomCreateZoneData> zoneDatas;
    std::map<std::string, ParticleClipTextureData> clipDatas;
    std::map<std::string, ParticleDynamicTextrueData> dynamicDatas;
    std::map<std::string, PathData> pathDatas;
    std::map<std::string, PackedInfo> packedDatas;
};

// Reads one file front to back. The format has no markers to resynchronise on, so each read must
// come in file order and under the right version test; one field too many or too few shifts
// everything after it. Single reads are not checked: failed() is tested after a batch, before the
// result is handed on.
class Reader {
public:
    explicit Reader(InputStream& s) : _s(s) {}

    // Reads the whole file; false at the first fault, `what` naming the part.
    bool read(Loaded& out) {
        out.version = _s.ReadJInt16();
        // Kept as a member because the nested readers test it for their optional fields.
        _v = out.version;
        if (_v >= 105) out.fileTag = _s.ReadStringUTF8();
        // The chain follows the section order of the file, and && stops it at the first failure,
        // which leaves _what on that section. A section the version lacks succeeds without reading
        // a byte: a version 100 file goes through groups and parameter sets alone.
        return step("packed atlases", [&] { return _v < 106 || readAtlases(out.packedDatas); }) &&
               step("particle groups", [&] { return readGroups(out.groupDatas); }) &&
               step("parameter sets", [&] { return readParameterSets(out.particleDatas); }) &&
               step("custom zones", [&] { return _v < 101 || readZones(out.zoneDatas); }) &&
               step("clip textures", [&] { return _v < 102 || readClips(out.clipDatas); }) &&
               step("dynamic textures", [&] { return _v < 102 || readDynamics(out.dynamicDatas); }) &&
               step("motion paths", [&] { return _v < 103 || readPaths(out.pathDatas); });
    }

    const char* what() const { return _what; }

private:
    // Runs one section and keeps the two failure signals in agreement: a false from f marks the
    // stream failed, and a failed stream makes the step false even if f returned true.
    template <class F>
    bool step(const char* what, F&& f) {
        _what = what;
        if (_s.failed() || !f() || _s.failed()) {
            _s.setFailed();
            return false;
        }
        return true;
    }

    // A count of the file: below 1 is an empty list; more records than the
    // rest of the data can hold is corrupt.
    bool count(int64_t n, uint64_t minEach, int& out) {
        // Cleared first, so that an empty list and a refused count both leave 0 in the caller's
        // variable.
        out = 0;
        if (_s.failed()) return false;
        if (n < 1) return true;
        // For example, a count of 1000 timeline points needs at least 10000 bytes still unread.
        // The reserve() calls further down rely on this test having passed.
        if (!_s.canHold(n, minEach)) {
            _s.setFailed();
            return false;
        }
        // Both callers pass a value of at most 32 bits, so the cast loses nothing.
        out = static_cast<int>(n);
        return true;
    }
    bool count32(uint64_t minEach, int& out) { return count(_s.ReadJInt32(), minEach, out); }
    bool count16(uint64_t minEach, int& out) { return count(_s.ReadJInt16(), minEach, out); }

    std::string text() { return _s.ReadStringUTF8(); }
    float f() { return _s.ReadJFloat(); }
    bool flag() { return _s.ReadBool(); }
    engine::Vec3 triple() {
        // x and y get their own variables because C++ does not fix the order in which function
        // arguments are evaluated; three f() calls in one argument list could swap the components.
        // Other multi-value reads in this class are split for the same reason.
        const float x = f(), y = f();
        return engine::Vec3(x, y, f());
    }

    bool readAtlases(std::map<std::string, PackedInfo>& atlases) {
        int n = 0;
        if (!count32(kMinAtlas, n)) return false;
        for (int i = 0; i < n; ++i) {
            PackedInfo atlas;
            atlas.name = text();
            atlas.imageFile = text();
            int frames = 0;
            if (!count32(kMinAtlasFrame, frames)) return false;
            for (int k = 0; k < frames; ++k) {
                std::string key = text();
                int rects = 0;
                // One frame key owns a list of rectangles, so the count may be above 1, or 0 for
                // an empty list.
                if (!count32(kMinRect, rects)) return false;
                std::vector<engine::Rect> list;
                list.reserve(static_cast<size_t>(rects));
                for (int r = 0; r < rects; ++r) {
                    // Each word packs two 16-bit values: 0xFFFE0010 gives -2 from its high half
                    // and 16 from its low half. The words are held unsigned so that the shift does
                    // not depend on a sign.
                    const uint32_t a = static_cast<uint32_t>(_s.ReadJInt32());
                    const uint32_t b = static_cast<uint32_t>(_s.ReadJInt32());
                    // High halves signed, low halves unsigned.
                    list.emplace_back(
                        static_cast<float>(static_cast<int16_t>(a >> 16)), static_cast<float>(a & 0xFFFFu),
                        static_cast<float>(static_cast<int16_t>(b >> 16)), static_cast<float>(b & 0xFFFFu));
                }
                if (_s.failed()) return false;
                atlas.frames.emplace(std::move(key), std::move(list));
            }
            if (_s.failed()) return false;
            // The map entry builds its key before its value, so the name is copied before the move
            // takes it away. A repeated name keeps the first record; the same holds for the other
            // emplace calls that store records here.
            atlases.emplace(atlas.name, std::move(atlas));
        }
        return true;
    }

    bool readGroups(std::map<std::string, ParticleGroupEditorData>& groups) {
        int n = 0;
        if (!count32(kMinGroup, n)) return false;
        for (int i = 0; i < n; ++i) {
            ParticleGroupEditorData group;
            group.name = text();
            (void)text();  // the editor's second name; nothing reads it
            group.x = f();
            group.y = f();
            group.zOrder = _s.ReadJInt32();
            // Older files have no such field, and the name then keeps its default. The layer and
            // emitter records below follow the same rule.
            if (_v >= 103) group.pathName = text();
            int layers = 0;
            if (!count32(kMinLayer, layers)) return false;
            for (int k = 0; k < layers; ++k) {
                ParticleLayerEditorData layer;
                layer.name = text();
                (void)text();
                layer.x = f();
                layer.y = f();
                layer.zOrder = _s.ReadJInt32();
                if (_v >= 103) layer.pathName = text();
                // Must be set before the emitters are read, since they build their own paths on
                // it.
                layer.path = group.name + kSeparator + layer.name;
                if (!readEmitters(layer.path, layer.emitters, 1)) return false;
                group.layers.emplace(layer.name, std::move(layer));
            }
            if (_s.failed()) return false;
            groups.emplace(group.name, std::move(group));
        }
        return true;
    }

    // Reads a list of emitters and, through recursion, their children. The children of an emitter
    // lie in the file between its own fields and its next sibling, so the recursive call has to
    // come before the loop moves on.
    bool readEmitters(const std::string& parentPath,
                      std::map<std::string, ParticleEmitterEditorData>& emitters, int depth) {
        int n = 0;
        if (!count32(kMinEmitter, n)) return false;
        // The emitters directly in a layer are depth 1, so 32 levels are accepted. An emitter at
        // level 32 still calls this with depth 33 to read its child count, which is why an empty
        // list passes and only a filled one is refused.
        if (n > 0 && depth > kMaxEmitterDepth) {
            _s.setFailed();
            return false;
        }
        for (int i = 0; i < n; ++i) {
            ParticleEmitterEditorData emitter;
            emitter.name = text();
            emitter.path = parentPath + kSeparator + emitter.name;
            emitter.x = f();
            emitter.y = f();
            emitter.zOrder = _s.ReadJInt32();
            if (_v >= 103) emitter.pathName = text();
            if (!readEmitters(emitter.path, emitter.children, depth + 1)) return false;
            emitters.emplace(emitter.name, std::move(emitter));
        }
        return !_s.failed();
    }

    // Reads the events of an emitter or particle timeline in file order; sortByPercent orders them
    // later. Path events have a different layout and are read in readPaths.
    bool readEvents(std::vector<EventData>& events) {
        int n = 0;
        if (!count32(kMinEvent, n)) return false;
        events.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            EventData e;
            // An integer in the file but a float in EventData. Whole numbers up to 16777216
            // survive the conversion exactly, and fireEvent turns the value back into an int.
            e.type = static_cast<float>(_s.ReadJInt32());
            e.percent = f();
            e.groupName = text();
            e.intValue = _s.ReadJInt32();
            e.floatValue = f();
            e.soundName = text();
            events.push_back(std::move(e));
        }
        return !_s.failed();
    }

    bool readParameterSets(std::map<std::string, ExtendParticleData>& sets) {
        int n = 0;
        if (!count32(kMinParameterSet, n)) return false;
        for (int i = 0; i < n; ++i) {
            ExtendParticleData d;
            d.name = text();
            d.path = text();
            d.pathName = text();
            d.texture = text();
            // Comes with version 106, the same version that adds the atlas section.
            if (_v >= 106) d.packedName = text();
            d.deathGroupName = text();
            if (_v >= 101) d.customZoneName = text();
            d.isRotationIsDir = flag();
            d.isLoop = flag();
            d.emitterMode = _s.ReadInt8();
            d.positionType = _s.ReadInt8();
            d.totalParticles = _s.ReadJInt32();
            d.duration = f();
            d.repeatCount = _s.ReadJInt32();
            d.zoneShape = _s.ReadInt8();
            d.isOutline = flag();
            d.isAutoRemove = flag();
            d.isSeparateSize = flag();
            // Source factor first, then destination. The file holds the pair once, so the copy
            // below is filled from the same values.
            const uint32_t src = _s.ReadJUInt16();
            const uint32_t dst = _s.ReadJUInt16();
            d.blendFunc = engine::BlendFunc(src, dst);
            d.blendFuncCopy = d.blendFunc;
            d.isContinuous = flag();
            // The tests are nested in file order, not in version order: the flags of version 105
            // lie before the texture name and events of version 102. A version 103 file therefore
            // goes from the colour mode straight to the dynamic texture name, and a version 101
            // file to the timeline count.
            if (_v >= 101) {
                d.colorMode = _s.ReadInt8();
                if (_v >= 105) {
                    d.isShareStartColor = flag();
                    d.isShareStartSize = flag();
                    d.isConstantSize = flag();
                    d.isFan = flag();
                    d.isInheritAngle = flag();
                    d.isInheritSpeed = flag();
                    d.isInheritColor = flag();
                }
                if (_v >= 102) {
                    d.dynamicTextureName = text();
                    if (!readEvents(d.emitterEvents) || !readEvents(d.particleEvents)) return false;
                }
            }
            int timeLines = 0;
            if (!count16(kMinTimeLine, timeLines)) return false;
            for (int k = 0; k < timeLines; ++k) {
                // The enum has a fixed underlying type, so a number without an enumerator is still
                // a valid value and a valid map key.
                const auto type = static_cast<ExtendParticleData::TimeLineType>(_s.ReadJInt16());
                ExtendParticleData::TimeLine line;
                line.rangeLow = f();
                line.rangeHigh = f();
                int points = 0;
                if (!count32(kMinPoint, points)) return false;
                line.points.reserve(static_cast<size_t>(points));
                for (int p = 0; p < points; ++p) {
                    const float percent = f();
                    line.points.emplace_back(percent, f());
                }
                if (_s.failed()) return false;
                // If a type occurs twice in one set, the first timeline stays and the later one is
                // dropped, though its points have been read to keep the stream in step.
                d.timeLines.emplace(type, std::move(line));
            }
            if (_s.failed()) return false;
            // Has to run before the set is stored, as getParticleDataByNamePath hands sets out as
            // const and nothing sorts them afterwards.
            d.sortByPercent();
            // Keyed by the full path, not by the name, so emitters of the same name in different
            // layers do not collide.
            sets.emplace(d.path, std::move(d));
        }
        return true;
    }

    bool readZones(std::map<std::string, ParticleCustomCreateZoneData>& zones) {
        int n = 0;
        if (!count16(kMinZone, n)) return false;
        for (int i = 0; i < n; ++i) {
            ParticleCustomCreateZoneData zone;
            zone.name = text();
            zone.anchorX = _s.ReadJInt16();
            zone.anchorY = _s.ReadJInt16();
            int points = 0;
            // Each point is one 32-bit word, hence 4 bytes; it is stored as read, without being
            // unpacked.
            if (!count32(4, points)) return false;
            // The editor copies these words as they lie in memory: little-endian.
            zone.points.reserve(static_cast<size_t>(points));
            for (int p = 0; p < points; ++p) zone.points.push_back(_s.ReadInt32());
            if (_s.failed()) return false;
            zones.emplace(zone.name, std::move(zone));
        }
        return true;
    }

    bool readClips(std::map<std::string, ParticleClipTextureData>& clips) {
        int n = 0;
        if (!count16(kMinClip, n)) return false;
        for (int i = 0; i < n; ++i) {
            ParticleClipTextureData clip;
            clip.name = text();
            clip.image = text();
            clip.columns = _s.ReadJInt32();
            clip.rows = _s.ReadJInt32();
            if (_s.failed()) return false;
            clips.emplace(clip.name, std::move(clip));
        }
        return true;
    }

    bool readDynamics(std::map<std::string, ParticleDynamicTextrueData>& dynamics) {
        int n = 0;
        if (!count16(kMinDynamic, n)) return false;
        for (int i = 0; i < n; ++i) {
            ParticleDynamicTextrueData dynamic;
            dynamic.name = text();
            dynamic.clipTextureName = text();
            dynamic.playMode = _s.ReadInt8();
            dynamic.isRandomStart = flag();
            int steps = 0;
            // A step is two 16-bit numbers, so 4 bytes each. The first goes into a local to fix
            // the order of the two reads.
            if (!count32(4, steps)) return false;
            dynamic.steps.reserve(static_cast<size_t>(steps));
            for (int k = 0; k < steps; ++k) {
                const int32_t frame = _s.ReadJInt16();
                dynamic.steps.emplace_back(frame, _s.ReadJInt16());
            }
            if (_s.failed()) return false;
            dynamics.emplace(dynamic.name, std::move(dynamic));
        }
        return true;
    }

    // Reads three one-byte fields and two triples, the part that kMinSegment counts twice as 3 + 6
    // * kMinFloat.
    void readTransform(PathPointData::Transform3& t) {
        t.isRelative = flag();
        t.isEnabled = flag();
        t.easeType = _s.ReadInt8();
        t.value = triple();
        t.spread = triple();
    }

    bool readPaths(std::map<std::string, PathData>& paths) {
        int n = 0;
        if (!count16(kMinPath, n)) return false;
        for (int i = 0; i < n; ++i) {
            PathData path;
            path.name = text();
            path.startOffset = triple();
            path.startSpread = triple();
            path.isLoop = flag();
            path.repeatCount = _s.ReadJInt32();
            path.easeType = _s.ReadInt8();
            // Sits between the ease type and the segment count, so a file below version 104 goes
            // directly to the count.
            if (_v >= 104) path.isRebuildEachCycle = flag();
            int segments = 0;
            if (!count32(kMinSegment, segments)) return false;
            path.points.reserve(static_cast<size_t>(segments));
            for (int k = 0; k < segments; ++k) {
                PathPointData p;
                p.kind = _s.ReadInt8();
                p.duration = f();
                p.durationSpread = f();
                p.moveEaseType = _s.ReadInt8();
                p.endPoint = triple();
                p.endSpread = triple();
                p.control1 = triple();
                p.control1Spread = triple();
                p.control2 = triple();
                p.control2Spread = triple();
                readTransform(p.rotation);
                readTransform(p.scale);
                // The skew is read by hand because it has two components where rotation and scale
                // have three: four floats in place of six.
                p.skew.isRelative = flag();
                p.skew.isEnabled = flag();
                p.skew.easeType = _s.ReadInt8();
                const float vx = f(), vy = f();
                p.skew.value = engine::Vec2(vx, vy);
                const float sx = f(), sy = f();
                p.skew.spread = engine::Vec2(sx, sy);
                int events = 0;
                if (!count16(kMinPathEvent, events)) return false;
                p.events.reserve(static_cast<size_t>(events));
                for (int e = 0; e < events; ++e) {
                    // No percent is read, so it keeps its default of 0.
                    EventData event;
                    event.type = static_cast<float>(_s.ReadJInt32());
                    event.groupName = text();
                    event.intValue = _s.ReadInt32();  // little-endian, as the editor wrote it
                    event.floatValue = f();
                    event.soundName = text();
                    p.events.push_back(std::move(event));
                }
                if (_s.failed()) return false;
                path.points.push_back(std::move(p));
            }
            paths.emplace(path.name, std::move(path));
        }
        return true;
    }

    // Borrowed, so the stream must outlive the reader. Its failed state is also how an error deep
    // in the nesting reaches step().
    InputStream& _s;
    int32_t _v = 0;
    const char* _what = "header";
};

// Merges by key and leaves existing entries as they are. Treat `from` as used up afterwards, since
// its values may have been moved out.
template <class Map>
void addMissing(Map& to, Map& from) {
    for (auto& entry : from) to.emplace(entry.first, std::move(entry.second));
}

// Returns a pointer into the map, or null for an unknown key. Map entries do not move when others
// are added, so the pointer holds until its own entry is erased or the map is cleared or replaced.
template <class Map>
const typename Map::mapped_type* findIn(const Map& map, const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}
}  // namespace

ExtendParticleDataManager::ExtendParticleDataManager() = default;

// Drops the result of the load, so a caller that must know whether it worked should use
// initWithStream.
void ExtendParticleDataManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    initWithStream(stream, path);
}

bool ExtendParticleDataManager::initWithStream(InputStream& s, const std::string& name) {
    // Both debug settings are reset on every call, even if the load then fails. The opacity is
    // static and so shared by all ParticleSystemExtend objects.
    _debug = false;
    ParticleSystemExtend::ParticleDebugShowOpacity = 0;
    bool ok = false;
    if (s.invalid()) {
        logLoadFileFailed(name);
    } else {
        Loaded loaded;
        Reader reader(s);
        ok = reader.read(loaded);
        if (ok) {
            // Version and tag describe the last file that loaded completely, even when every
            // record in it was a duplicate and was dropped. After several files they say nothing
            // about where a given record came from.
            _version = loaded.version;
            _fileTag = loaded.fileTag;
            addMissing(_particleDatas, loaded.particleDatas);
            addMissing(_groupDatas, loaded.groupDatas);
            addMissing(_zoneDatas, loaded.zoneDatas);
            addMissing(_clipDatas, loaded.clipDatas);
            addMissing(_dynamicDatas, loaded.dynamicDatas);
            addMissing(_pathDatas, loaded.pathDatas);
            addMissing(_packedDatas, loaded.packedDatas);
        } else {
            logBadFile(name, s, reader.what(), "no particle records added");
        }
    }
    // Runs after a failed load too, so events can fire in either case. Each load sets types 0 and
    // 1 again, so a replacement for one of them must be installed after the last load; other types
    // keep their handlers.
    installEventHandlers();
    return ok;
}

// Replaces the whole state with that of a new manager, event handlers included. Record pointers
// and references obtained earlier are invalid afterwards.
void ExtendParticleDataManager::clear() { *this = ExtendParticleDataManager(); }

// Adds one built-in parameter set under the path "test1" without reading a file. It creates no
// group record, so the set is reachable through getParticleDataByNamePath but not through
// createParticleGroupByName.
void ExtendParticleDataManager::initTestData() {
    using T = ExtendParticleData;
    ExtendParticleData d;
    d.name = "test1";
    d.path = "test1";
    d.totalParticles = 20;
    // Nothing sorts these points, so each list must be written in ascending percent. A second call
    // for the same type would have no effect, because emplace keeps the first.
    auto line = [&d](T::TimeLineType type, std::vector<std::pair<float, float>> points) {
        T::TimeLine timeLine;
        timeLine.points = std::move(points);
        d.timeLines.emplace(type, std::move(timeLine));
    };
    // A fountain: white sparks thrown upward that slow, shrink, turn orange and
    // fade over their second of life.
    line(T::TL_ParticleCount, {{0, 20}, {100, 20}});
    // Two points with equal values make a constant, which getTimeLineValue returns without looking
    // for a segment.
    line(T::TL_Life, {{0, 1}, {100, 1}});
    line(T::TL_LifeVar, {{0, 0.2f}, {100, 0.2f}});
    line(T::TL_Angle, {{0, 90}, {100, 90}});
    line(T::TL_AngleVar, {{0, 20}, {100, 20}});
    line(T::TL_GravityX, {{0, 0}, {100, 0}});
    line(T::TL_GravityY, {{0, -200}, {100, -200}});
    line(T::TL_Speed, {{0, 150}, {100, 150}});
    line(T::TL_SpeedVar, {{0, 30}, {100, 30}});
    // Read against the particle's age: at 25 percent of its life the factor is 100 + (80 - 100) *
    // 25 / 50 = 90.
    line(T::TL_SpeedFactor, {{0, 100}, {50, 80}, {100, 60}});
    line(T::TL_ZoneWidth, {{0, 20}, {100, 20}});
    line(T::TL_ZoneHeight, {{0, 4}, {100, 4}});
    line(T::TL_RadialAccelFactor, {{0, 100}, {100, 100}});
    line(T::TL_TangentialAccelFactor, {{0, 100}, {100, 100}});
    line(T::TL_StartRadius, {{0, 40}, {100, 40}});
    line(T::TL_EndRadius, {{0, 0}, {100, 0}});
    line(T::TL_RotatePerSecond, {{0, 90}, {100, 90}});
    line(T::TL_StartSize, {{0, 24}, {100, 24}});
    line(T::TL_StartSizeVar, {{0, 4}, {100, 4}});
    line(T::TL_EndSize, {{0, 6}, {100, 6}});
    line(T::TL_SizeFactor, {{0, 100}, {100, 100}});
    line(T::TL_StartWidth, {{0, 24}, {100, 24}});
    line(T::TL_EndWidth, {{0, 6}, {100, 6}});
    line(T::TL_WidthFactor, {{0, 100}, {100, 100}});
    line(T::TL_StartHeight, {{0, 24}, {100, 24}});
    line(T::TL_EndHeight, {{0, 6}, {100, 6}});
    line(T::TL_HeightFactor, {{0, 100}, {100, 100}});
    line(T::TL_StartSpin, {{0, 0}, {100, 0}});
    line(T::TL_EndSpin, {{0, 180}, {100, 180}});
    line(T::TL_StartRed, {{0, 255}, {100, 255}});
    line(T::TL_StartGreen, {{0, 255}, {100, 255}});
    line(T::TL_StartBlue, {{0, 255}, {100, 255}});
    line(T::TL_StartAlpha, {{0, 255}, {100, 255}});
    line(T::TL_EndRed, {{0, 255}, {100, 255}});
    // With red left at 255 and blue ending at 0, this makes the orange of the end colour.
    line(T::TL_EndGreen, {{0, 140}, {100, 140}});
    line(T::TL_EndBlue, {{0, 0}, {100, 0}});
    line(T::TL_EndAlpha, {{0, 0}, {100, 0}});
    // Holds 255 up to 70 percent of the life, then falls in a straight line: at 85 percent it is
    // 255 - 255 * 15 / 30 = 127.5.
    line(T::TL_AlphaOverLife, {{0, 255}, {70, 255}, {100, 0}});
    // If a set with the path "test1" is already there, it stays and this one is dropped.
    _particleDatas.emplace(d.path, std::move(d));
}

// --- records ------------------------------------------------------------------

const ExtendParticleData* ExtendParticleDataManager::getParticleDataByNamePath(
    const std::string& path) const {
    return findIn(_particleDatas, path);
}

const PackedInfo* ExtendParticleDataManager::getPackedData(const std::string& name) const {
    return findIn(_packedDatas, name);
}

const ParticleGroupEditorData* ExtendParticleDataManager::getParticleGroupEditorData(
    const std::string& name) const {
    return findIn(_groupDatas, name);
}

// Uses the first part to find the group and lets the group resolve the rest. The caller's vector
// is changed: once the group is found its name is removed, so pass a copy if the full path is
// needed later.
const ParticleEmitterEditorData* ExtendParticleDataManager::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    if (parts.empty()) return nullptr;
    const ParticleGroupEditorData* group = findIn(_groupDatas, parts.front());
    if (!group) return nullptr;
    parts.erase(parts.begin());
    return group->getParticleEmitterEditorData(parts);
}

const ParticleCustomCreateZoneData* ExtendParticleDataManager::getCustomCreateZoneData(
    const std::string& name) const {
    return findIn(_zoneDatas, name);
}

const ParticleClipTextureData* ExtendParticleDataManager::getClipTextureData(const std::string& name) const {
    return findIn(_clipDatas, name);
}

const ParticleDynamicTextrueData* ExtendParticleDataManager::getDynamicTextureData(
    const std::string& name) const {
    return findIn(_dynamicDatas, name);
}

const PathData& ExtendParticleDataManager::getPathData(const std::string& name) const {
    // Stands in for an unknown name, so callers get a usable reference without a null test. The
    // one empty path is shared by all such calls.
    static const PathData none;
    const PathData* found = findIn(_pathDatas, name);
    return found ? *found : none;
}

bool ExtendParticleDataManager::DeleteParticleGroupEditorDataByName(const std::string& name) {
    return _groupDatas.erase(name) != 0;
}

// Erases the parameter set alone; an emitter record with the same path stays in its group.
bool ExtendParticleDataManager::DeleteExtendParticleDataByPath(const std::string& path) {
    return _particleDatas.erase(path) != 0;
}

// Removes a node of the group tree: a path of one part erases the whole group, a longer one is
// passed on to the group without its first part. Parameter sets are not touched here, so they need
// DeleteExtendParticleDataByPath.
bool ExtendParticleDataManager::DeleteParticleEditorDataByPath(const std::string& path) {
    std::vector<std::string> parts = splitParticlePath(path);
    if (parts.empty()) return false;
    if (parts.size() == 1) return DeleteParticleGroupEditorDataByName(parts.front());
    auto group = _groupDatas.find(parts.front());
    if (group == _groupDatas.end()) return false;
    parts.erase(parts.begin());
    return group->second.DeleteParticleEditorDataByPath(parts);
}

// --- events -------------------------------------------------------------------

const ExtendParticleDataManager::EventHandler* ExtendParticleDataManager::getEventHandler(int type) const {
    auto found = _eventHandlers.find(type);
    // A stored but empty function counts as no handler, so setting an empty one switches a type
    // off.
    return found == _eventHandlers.end() || !found->second ? nullptr : &found->second;
}

void ExtendParticleDataManager::setEventHandler(int type, EventHandler handler) {
    _eventHandlers[type] = std::move(handler);
}

bool ExtendParticleDataManager::fireEvent(const EventData& event, engine::Node* emitter, engine::Node* target,
                                          const engine::Vec2& position) const {
    // The type is a whole number kept in a float; anything else names no handler.
    if (!(event.type >= -2147483648.0f && event.type < 2147483648.0f)) return false;
    // The range test above also turns away NaN, for which both comparisons are false, so this cast
    // is defined. Its upper bound is strict because 2147483648 does not fit an int.
    const int type = static_cast<int>(event.type);
    const EventHandler* handler = getEventHandler(type);
    if (!handler) return false;
    // A copy: a handler may replace the handlers while it runs.
    EventHandler run = *handler;
    run(type, event.groupName, event.intValue, event.floatValue, event.soundName, emitter, target, position);
    // True means that a handler ran, not that it had an effect: the spawning handler returns
    // quietly when the target has no parent or the group name is unknown.
    return true;
}

void ExtendParticleDataManager::installEventHandlers() {
    setEventHandler(0, [](int, const std::string&, int, float, const std::string& soundName, engine::Node*,
                          engine::Node*, const engine::Vec2&) {
        SingletonT<SoundManager>::getInstance()->playSound(soundName, false, 1.0f);
    });
    // Captures the manager's address, so the manager must stay in place as long as this handler
    // can run. A handler copied into another manager would still create its groups from this one.
    setEventHandler(1, [this](int, const std::string& groupName, int, float, const std::string&,
                              engine::Node*, engine::Node* target, const engine::Vec2& position) {
        // The new group becomes a sibling of the target, so a parent is required. Testing for it
        // before creating the group avoids making one that has nowhere to go.
        engine::Node* parent = target ? target->getParent() : nullptr;
        if (!parent) return;
        ParticleGroup* group = createParticleGroupByName(groupName);
        if (!group) return;
        group->setTag(kSpawnedGroupTag);
        group->setPosition(position);
        // One above the target's local order, so the spawned group is drawn over it.
        parent->addChild(group, target->getLocalZOrder() + 1);
    });
}

// --- groups -------------------------------------------------------------------

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& name) {
    // Null for an unknown name, which callers have to check.
    const ParticleGroupEditorData* record = findIn(_groupDatas, name);
    return record ? record->createParticleGroup() : nullptr;
}

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& name,
                                                                    const engine::Vec2& position) {
    // Hands the position to the record while the group is being created; the spawning handler uses
    // the other overload and sets the position itself.
    const ParticleGroupEditorData* record = findIn(_groupDatas, name);
    return record ? record->createParticleGroup(position) : nullptr;
}

}  // namespace kx
