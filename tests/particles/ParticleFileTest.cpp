/*
 * Checks the particle file reader against bytes written out by hand, and the lookups and spawning
 * that work on what it read. The two hex fixtures describe a small version-100 file and a
 * version-106 file with every table, and each has a JSON twin; one test proves that the builder
 * turns the twin into the same bytes, which lets the other tests write their input as JSON. Loads
 * go into one shared manager that keeps the first record of a key and adds to what it holds, so a
 * test that loads several unrelated files clears it between them.
 */
#include <cstdio>

#include "ParticleTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/particle/ParticleGroup.h"
#include "qorCore/particle/ParticleSystemQuadExtend.h"

namespace {

using particle_test::built;
using particle_test::Bytes;
using particle_test::hex;
using particle_test::str;
using Data = kx::ExtendParticleData;

class ParticleFileTest : public particle_test::ParticleDataTest {
protected:
    static kx::ExtendParticleDataManager* m() { return particle_test::extendManager(); }
    // Feeds the bytes from memory. The name serves as the label that a refused load writes to the
    // log, which the corrupt-count test looks for.
    static bool load(const Bytes& bytes, const std::string& name = "ParticleEx/particle.bin") {
        kx::InputStream s(bytes.data(), bytes.size());
        return m()->initWithStream(s, name);
    }
};

// Version 100: no tag, atlases, zone, clip, dynamic or path tables, no
// events, no motion path names. One group with a layer, an emitter and a
// child emitter; one parameter set with a duplicated timeline.
const std::string kVersion100 =
    "0064"  // version 100
    "00000001" +
    str("g") + str("") +
    "01 0000000f | 00 fffffffe | 00000003"  // x 1.5, y -2, z 3
    "00000001" +
    str("l") + str("") +
    "00 0000000a | 00 00000000 | 00000000"  // layer at (10, 0)
    "00000001" +
    str("e") +
    "00 00000000 | 00 00000000 | 00000002"  // emitter, z 2
    "00000001" +
    str("c") +
    "00 00000000 | 00 00000000 | 00000000 | 00000000"  // child, no children
    "00000001" +
    str("e") + str("g\\l\\e") + str("") + str("t.png") + str("") +
    "01 00 01 02 | 0000000a | 01 00000005 | 00000002"  // dir, loop, mode, pos, total, 0.5 s, repeat 2
    "01 01 01 00 | 0302 0001 | 00"  // shape, outline, auto-remove, separate, blend, continuous
    "0002"                          // two timelines of type 0
    "0000 | 00 00000000 | 00 00000064 | 00000002 | 00 00000000 00 0000000a | 00 00000064 00 0000000a"
    "0000 | 00 00000000 | 00 00000000 | 00000001 | 00 00000000 00 00000063";

// The twin of kVersion100. The timelines form an array here because type 0 comes twice, which an
// object keyed by type could not express; one entry names the type and the other gives its number.
// Fields left out here come out as zeros or empty strings, such as the range of the second
// timeline. Fractions are stored as a digit count and an integer: 1.5 is 01 0000000f, that is 15
// with one decimal, and -2 is 00 fffffffe. The blend pair 770, 1 is 0302 0001 in the bytes.
const char* const kVersion100Json = R"({"version": 100,
  "groups": [{"name": "g", "x": 1.5, "y": -2, "z": 3, "layers": [{"name": "l", "x": 10, "emitters": [
      {"name": "e", "z": 2, "children": [{"name": "c"}],
       "params": {"texture": "t.png", "rotationIsDir": true, "loop": false, "mode": 1, "positionType": 2,
                  "total": 10, "duration": 0.5, "repeat": 2, "zoneShape": 1, "outline": true,
                  "autoRemove": true, "blend": [770, 1], "continuous": false,
                  "timelines": [{"type": "ParticleCount", "range": [0, 100], "points": [[0, 10], [100, 10]]},
                                {"type": 0, "points": [[0, 99]]}]}}]}]}]})";

TEST_F(ParticleFileTest, AVersion100FileReadsItsTreeAndParameterSet) {
    ASSERT_TRUE(load(hex(kVersion100)));
    EXPECT_EQ(m()->getVersion(), 100);
    EXPECT_EQ(m()->getFileTag(), "");
    EXPECT_TRUE(m()->getPackedDatas().empty());
    EXPECT_TRUE(m()->getPathDatas().empty());

    const kx::ParticleGroupEditorData* g = m()->getParticleGroupEditorData("g");
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->x, 1.5f);
    EXPECT_FLOAT_EQ(g->y, -2.0f);
    EXPECT_EQ(g->zOrder, 3);
    EXPECT_EQ(g->pathName, "");
    const kx::ParticleLayerEditorData& l = g->layers.at("l");
    // The tree's records in the fixture hold names but no paths; the loader builds each path by
    // joining the names with a backslash.
    EXPECT_EQ(l.path, "g\\l");
    EXPECT_FLOAT_EQ(l.x, 10.0f);
    const kx::ParticleEmitterEditorData& e = l.emitters.at("e");
    EXPECT_EQ(e.path, "g\\l\\e");
    EXPECT_EQ(e.zOrder, 2);
    EXPECT_EQ(e.children.at("c").path, "g\\l\\e\\c");

    // The parameter set is in a separate table and carries its own path string. It belongs to the
    // emitter because that string equals the path built for the tree.
    const Data* d = m()->getParticleDataByNamePath("g\\l\\e");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "e");
    EXPECT_EQ(d->texture, "t.png");
    EXPECT_TRUE(d->isRotationIsDir);
    EXPECT_FALSE(d->isLoop);
    EXPECT_EQ(d->emitterMode, 1);
    EXPECT_EQ(d->positionType, 2);
    EXPECT_EQ(d->totalParticles, 10);
    EXPECT_FLOAT_EQ(d->duration, 0.5f);
    EXPECT_EQ(d->repeatCount, 2);
    EXPECT_EQ(d->zoneShape, 1);
    EXPECT_TRUE(d->isOutline);
    EXPECT_TRUE(d->isAutoRemove);
    EXPECT_FALSE(d->isSeparateSize);
    EXPECT_EQ(d->blendFunc, engine::BlendFunc(0x302, 1));
    EXPECT_EQ(d->blendFuncCopy, d->blendFunc);
    EXPECT_FALSE(d->isContinuous);
    // What version 100 lacks is empty or at its default.
    EXPECT_EQ(d->colorMode, 0);
    EXPECT_EQ(d->customZoneName, "");
    EXPECT_EQ(d->dynamicTextureName, "");
    EXPECT_EQ(d->packedName, "");
    EXPECT_TRUE(d->emitterEvents.empty());
    // The second timeline of a type is dropped.
    ASSERT_EQ(d->timeLines.size(), 1u);
    const Data::TimeLine* count = d->getTimeLine(Data::TL_ParticleCount);
    ASSERT_NE(count, nullptr);
    // Two points and a value of 10 show which timeline was kept, as the dropped one has a single
    // point of 99.
    ASSERT_EQ(count->points.size(), 2u);
    EXPECT_FLOAT_EQ(count->points[1].second, 10.0f);
    EXPECT_FLOAT_EQ(count->rangeHigh, 100.0f);
}

// Version 106: every table.
const std::string kVersion106 =
    "006a" + str("tag") +
    // atlases
    "00000001" + str("atlas") + str("atlas.png") + "00000001" + str("f") + "00000001 | ffff0010 | 0020ffff" +
    // groups: one without layers, with a motion path name
    "00000001" + str("g2") + str("") + "00 00000000 | 00 00000000 | 00000000" + str("p") + "00000000" +
    // parameter sets
    "00000001" + str("s") + str("s") + str("p") + str("f") + str("atlas") + str("boom") + str("z") +
    "00 01 00 00 | 00000005 | 00 00000001 | 00000001"  // dir, loop, mode, pos, total 5, 1 s, repeat 1
    "02 00 00 01 | 0001 0303 | 01"                     // custom zone, separate size, blend, continuous
    "03 | 01 00 01 00 01 00 01"                        // colour mode 3, the seven flags
    + str("d") +
    "00000002"  // emitter events, out of order
    "00000001 | 00 00000032 |" +
    str("boom") + "00000007 | 01 00000019 |" + str("") + "00000000 | 00 0000000a |" + str("") +
    "00000000 | 00 00000000 |" + str("s.mp3") +
    "00000000"  // particle events
    "0001 | 0046 | 00 00000000 | 00 00000000 | 00000002 | 00 00000000 00 00000001 | 00 00000064 00 00000002" +
    // custom zones: little-endian points
    "0001" + str("z") + "0005 0006 | 00000002 | 04000300 | 0100ffff" +
    // clip textures
    "0001" + str("c") + str("sheet.png") + "00000004 | 00000002" +
    // dynamic textures
    "0001" + str("d") + str("c") + "01 01 | 00000002 | 0000 0003 | 0001 0002" +
    // motion paths
    "0001" + str("p") +
    "00 00000001 00 00000002 00 00000003 | 00 00000000 00 00000000 00 00000000"  // offset, spread
    "01 | 00000003 | 05 | 01"              // loop, repeat 3, ease 5, rebuild
    "00000001"                             // one segment
    "01 | 01 0000000f | 00 00000000 | 0a"  // curve, 1.5 s, ease 10
    "00 0000000a 00 00000014 00 00000000 | 00 00000000 00 00000000 00 00000000"             // end, spread
    "00 00000001 00 00000001 00 00000000 | 00 00000000 00 00000000 00 00000000"             // control 1
    "00 00000002 00 00000002 00 00000000 | 00 00000000 00 00000000 00 00000000"             // control 2
    "01 01 00 | 00 0000005a 00 00000000 00 00000000 | 00 00000000 00 00000000 00 00000000"  // rotation
    "00 00 00 | 00 00000001 00 00000001 00 00000001 | 00 00000000 00 00000000 00 00000000"  // scale
    "00 01 03 | 00 00000005 00 00000006 | 00 00000000 00 00000000"                          // skew
    "0001 | 00000001 |" +
    str("boom") + "04030201 | 00 00000000 |" + str("");

// The twin of kVersion106. The parameter set's loop and continuous are left out although the bytes
// hold 01 for both, so the builder's default for them is true. The timeline key 70 is the 0046 in
// the bytes, and 16909060 is 0x01020304, which the path event stores low byte first. The emitter
// events stand in file order, 50 percent before 10, so that the reader's sorting has something to
// do.
const char* const kVersion106Json = R"({"version": 106, "tag": "tag",
  "atlases": [{"name": "atlas", "image": "atlas.png", "frames": {"f": [[-1, 16, 32, 65535]]}}],
  "groups": [{"name": "g2", "path": "p"}],
  "parameterSets": [{"name": "s", "path": "s", "motionPath": "p", "texture": "f", "packed": "atlas",
      "deathGroup": "boom", "customZone": "z", "total": 5, "duration": 1, "repeat": 1, "zoneShape": 2,
      "separateSize": true, "blend": [1, 771], "colorMode": 3, "shareStartColor": true, "constantSize": true,
      "inheritAngle": true, "inheritColor": true, "dynamicTexture": "d",
      "emitterEvents": [{"type": 1, "percent": 50, "group": "boom", "int": 7, "float": 2.5},
                        {"type": 0, "percent": 10, "sound": "s.mp3"}],
      "timelines": {"70": [[0, 1], [100, 2]]}}],
  "zones": [{"name": "z", "anchor": [5, 6], "points": [[3, 4], [65535, 1]]}],
  "clips": [{"name": "c", "image": "sheet.png", "columns": 4, "rows": 2}],
  "dynamics": [{"name": "d", "clip": "c", "playMode": 1, "randomStart": true, "steps": [[0, 3], [1, 2]]}],
  "paths": [{"name": "p", "offset": [1, 2, 3], "loop": true, "repeat": 3, "ease": 5, "rebuild": true,
      "segments": [{"kind": 1, "duration": 1.5, "ease": 10, "end": [10, 20, 0], "control1": [1, 1, 0],
          "control2": [2, 2, 0], "rotation": {"relative": true, "enabled": true, "value": [90, 0, 0]},
          "scale": {"value": [1, 1, 1]}, "skew": {"enabled": true, "ease": 3, "value": [5, 6]},
          "events": [{"type": 1, "group": "boom", "int": 16909060}]}]}]})";

TEST_F(ParticleFileTest, AVersion106FileReadsEveryTable) {
    ASSERT_TRUE(load(hex(kVersion106)));
    EXPECT_EQ(m()->getVersion(), 106);
    EXPECT_EQ(m()->getFileTag(), "tag");

    ASSERT_TRUE(m()->isPackedDataExist("atlas"));
    const kx::PackedInfo* atlas = m()->getPackedData("atlas");
    EXPECT_EQ(atlas->imageFile, "atlas.png");
    // The frame is two 32-bit words, ffff0010 and 0020ffff. The same ffff gives -1 in the high
    // half of the first and 65535 in the low half of the second.
    const std::vector<engine::Rect>* frame = atlas->getFrame("f");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->size(), 1u);
    // High halves are signed, low halves unsigned.
    EXPECT_EQ(frame->at(0), engine::Rect(-1, 16, 32, 65535));

    const kx::ParticleGroupEditorData* g = m()->getParticleGroupEditorData("g2");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->pathName, "p");
    EXPECT_TRUE(g->layers.empty());

    const Data* d = m()->getParticleDataByNamePath("s");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pathName, "p");
    EXPECT_EQ(d->packedName, "atlas");
    EXPECT_EQ(d->deathGroupName, "boom");
    EXPECT_EQ(d->customZoneName, "z");
    EXPECT_EQ(d->zoneShape, 2);
    EXPECT_TRUE(d->isSeparateSize);
    EXPECT_TRUE(d->isContinuous);
    EXPECT_EQ(d->colorMode, 3);
    // The seven flag bytes alternate 01 00 01 00 01 00 01, so a read that starts one byte too
    // early or too late would upset these checks.
    EXPECT_TRUE(d->isShareStartColor);
    EXPECT_FALSE(d->isShareStartSize);
    EXPECT_TRUE(d->isConstantSize);
    EXPECT_FALSE(d->isFan);
    EXPECT_TRUE(d->isInheritAngle);
    EXPECT_FALSE(d->isInheritSpeed);
    EXPECT_TRUE(d->isInheritColor);
    EXPECT_EQ(d->dynamicTextureName, "d");
    // Events come sorted by percent, as the search over them needs.
    ASSERT_EQ(d->emitterEvents.size(), 2u);
    EXPECT_FLOAT_EQ(d->emitterEvents[0].percent, 10.0f);
    EXPECT_EQ(d->emitterEvents[0].soundName, "s.mp3");
    EXPECT_FLOAT_EQ(d->emitterEvents[1].type, 1.0f);
    EXPECT_EQ(d->emitterEvents[1].groupName, "boom");
    EXPECT_EQ(d->emitterEvents[1].intValue, 7);
    EXPECT_FLOAT_EQ(d->emitterEvents[1].floatValue, 2.5f);
    // A type outside 0-65 is kept, but no checker is bound to it.
    EXPECT_NE(d->getTimeLine(70), nullptr);
    // Type 70 is the set's only timeline, so every checker has to remain unbound.
    Data::TimeLineCheckers checkers;
    d->bindTimeLineCheckers(checkers);
    for (const auto& checker : checkers) EXPECT_FALSE(checker.exists());

    const kx::ParticleCustomCreateZoneData* zone = m()->getCustomCreateZoneData("z");
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->anchorX, 5.0f);
    EXPECT_FLOAT_EQ(zone->anchorY, 6.0f);
    ASSERT_EQ(zone->points.size(), 2u);
    // The bytes 04 00 03 00 form the little-endian integer 0x00030004, with x in the high half and
    // y in the low. The second point, 01 00 ff ff, is 0xffff0001, and its x is read unsigned:
    // 65535 and not -1, unlike the high halves of the atlas words.
    EXPECT_EQ(kx::ParticleCustomCreateZoneData::pointX(zone->points[0]), 3);
    EXPECT_EQ(kx::ParticleCustomCreateZoneData::pointY(zone->points[0]), 4);
    EXPECT_EQ(kx::ParticleCustomCreateZoneData::pointX(zone->points[1]), 65535);
    EXPECT_EQ(kx::ParticleCustomCreateZoneData::pointY(zone->points[1]), 1);

    const kx::ParticleClipTextureData* clip = m()->getClipTextureData("c");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->image, "sheet.png");
    EXPECT_EQ(clip->columns, 4);
    EXPECT_EQ(clip->rows, 2);

    const kx::ParticleDynamicTextrueData* dynamic = m()->getDynamicTextureData("d");
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->clipTextureName, "c");
    EXPECT_EQ(dynamic->playMode, 1);
    EXPECT_TRUE(dynamic->isRandomStart);
    EXPECT_EQ(dynamic->steps, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 2}}));

    const kx::PathData& path = m()->getPathData("p");
    // getPathData returns a reference and has no null to signal a miss; the name tells a real
    // record from the shared empty one.
    EXPECT_EQ(path.name, "p");
    EXPECT_EQ(path.startOffset, engine::Vec3(1, 2, 3));
    EXPECT_TRUE(path.isLoop);
    EXPECT_EQ(path.repeatCount, 3);
    EXPECT_EQ(path.easeType, 5);
    EXPECT_TRUE(path.isRebuildEachCycle);
    ASSERT_EQ(path.points.size(), 1u);
    const kx::PathPointData& seg = path.points[0];
    EXPECT_EQ(seg.kind, 1);
    EXPECT_FLOAT_EQ(seg.duration, 1.5f);
    EXPECT_EQ(seg.moveEaseType, 10);
    EXPECT_EQ(seg.endPoint, engine::Vec3(10, 20, 0));
    EXPECT_EQ(seg.control1, engine::Vec3(1, 1, 0));
    EXPECT_EQ(seg.control2, engine::Vec3(2, 2, 0));
    EXPECT_TRUE(seg.rotation.isRelative);
    EXPECT_TRUE(seg.rotation.isEnabled);
    EXPECT_EQ(seg.rotation.value, engine::Vec3(90, 0, 0));
    // A part that is switched off still has its value in the file. It has to be read, or the
    // fields after it would be taken from the wrong bytes.
    EXPECT_FALSE(seg.scale.isEnabled);
    EXPECT_EQ(seg.scale.value, engine::Vec3(1, 1, 1));
    EXPECT_TRUE(seg.skew.isEnabled);
    EXPECT_EQ(seg.skew.easeType, 3);
    EXPECT_EQ(seg.skew.value, engine::Vec2(5, 6));
    ASSERT_EQ(seg.events.size(), 1u);
    EXPECT_EQ(seg.events[0].groupName, "boom");
    // The bytes are 04 03 02 01. The emitter event's integer above is big-endian, 00000007 for 7,
    // so the two kinds of event differ in this field.
    EXPECT_EQ(seg.events[0].intValue, 0x01020304) << "this integer is little-endian";
    EXPECT_FLOAT_EQ(seg.events[0].percent, 0.0f);
}

// Both fixtures are loaded by the tests above, so a match ties the builder to bytes whose meaning
// has been checked field by field. Without this, a mistake shared by builder and reader would
// cancel out in the tests that load built data.
TEST_F(ParticleFileTest, TheBuilderWritesTheBytesTheFormatDescribes) {
    struct Case {
        const char* name;
        std::string fixture;
        const char* json;
    };
    const Case cases[] = {{"version 100", kVersion100, kVersion100Json},
                          {"version 106", kVersion106, kVersion106Json}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(built("particle", c.json), hex(c.fixture));
    }
}

TEST_F(ParticleFileTest, VersionGatesDecideWhichFieldsAFileHas) {
    // One parameter set written at every version reads back with what that
    // version holds.
    const char* json = R"({"version": %d, "tag": "t", "groups": [{"name": "g", "path": "gp", "layers": [
        {"name": "l", "emitters": [{"name": "e", "params": {"customZone": "z", "colorMode": 2, "fan": true,
            "dynamicTexture": "d", "packed": "a", "emitterEvents": [{"type": 0, "percent": 5}]}}]}]}],
        "paths": [{"name": "p", "rebuild": true}]})";
    // For example, version 103 has the zone, colour mode, dynamic texture, events, the group's
    // path name and the path table, but not yet the rebuild flag, the tag, the fan flag or the
    // packed name.
    for (int v = 100; v <= 106; ++v) {
        SCOPED_TRACE(v);
        // Needed since the first record of a key stays: version 100's set would otherwise answer
        // for the later versions too.
        clearAll();
        char text[1024];
        // The JSON is the format string, so the %d must remain its only percent sign. snprintf
        // cuts text that does not fit into the buffer, and cut JSON would no longer parse.
        std::snprintf(text, sizeof text, json, v);
        ASSERT_TRUE(load(built("particle", text)));
        const Data* d = m()->getParticleDataByNamePath("g\\l\\e");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->customZoneName, v >= 101 ? "z" : "");
        EXPECT_EQ(d->colorMode, v >= 101 ? 2 : 0);
        EXPECT_EQ(d->dynamicTextureName, v >= 102 ? "d" : "");
        EXPECT_EQ(d->emitterEvents.size(), v >= 102 ? 1u : 0u);
        EXPECT_EQ(m()->getParticleGroupEditorData("g")->pathName, v >= 103 ? "gp" : "");
        EXPECT_EQ(m()->getPathDatas().size(), v >= 103 ? 1u : 0u);
        // Below 103 there is no path table and the lookup gives the empty record, whose flag has
        // to be false too. At 103 the path is there but its flag is not in the file.
        EXPECT_EQ(m()->getPathData("p").isRebuildEachCycle, v >= 104);
        EXPECT_EQ(m()->getFileTag(), v >= 105 ? "t" : "");
        EXPECT_EQ(d->isFan, v >= 105);
        EXPECT_EQ(d->packedName, v >= 106 ? "a" : "");
    }
}

TEST_F(ParticleFileTest, TheFirstRecordOfAKeyStaysWithinAFileAndAcrossLoads) {
    ASSERT_TRUE(load(built("particle", R"({"parameterSets": [
        {"name": "first", "path": "x", "total": 1}, {"name": "second", "path": "x", "total": 2}]})")));
    EXPECT_EQ(m()->getParticleDataByNamePath("x")->name, "first");
    // No clear comes before this load, so x is already taken and only y is new.
    ASSERT_TRUE(load(built("particle", R"({"version": 105, "parameterSets": [
        {"name": "third", "path": "x"}, {"name": "y", "path": "y"}]})")));
    EXPECT_EQ(m()->getParticleDataByNamePath("x")->name, "first");
    EXPECT_NE(m()->getParticleDataByNamePath("y"), nullptr) << "a load adds to what is there";
    EXPECT_EQ(m()->getVersion(), 105);
}

TEST_F(ParticleFileTest, CorruptCountsAndLengthsAddNothing) {
    // The string case is marked 0069, version 105, because a tag follows the version from there
    // on; it claims 32767 bytes and has one. The zone case claims 0x40000000 points of 4 bytes,
    // which is 2 to the 32 and would wrap to 0 in a 32-bit size, so a size check done in 32 bits
    // would let it through.
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each is a version-101 file whose count claims more than the data holds.
    const Case cases[] = {
        {"group count", "0065 | 7fffffff"},
        {"parameter set count", "0065 | 00000000 | 7fffffff"},
        {"timeline point count",
         "0065 | 00000000 | 00000001" + str("s") + str("s") + str("") + str("") + str("") + str("") +
             "00 00 00 00 | 00000001 | 00 00000001 | 00000001 | 00 00 00 00 |"
             "0001 0303 | 01 | 00 | 0001 | 0000 | 00 00000000 | 00 00000000 | 10000000"},
        {"zone point count",
         "0065 | 00000000 | 00000000 | 0001" + str("z") + "0000 0000 | 40000000 | 01020304"},
        {"string length", "0069 | 7fff 41"},
        {"cut in a group", "0065 | 00000001" + str("g")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        particle_test::LogCapture log;
        EXPECT_FALSE(load(hex(c.bytes)));
        // What was read before the bad count is not kept either: in the timeline case the set's
        // names and flags are intact, yet no set is stored.
        EXPECT_TRUE(m()->getParticleDatas().empty());
        EXPECT_TRUE(m()->getParticleGroupEditorDatas().empty());
        EXPECT_TRUE(m()->getCustomCreateZoneDatas().empty());
        EXPECT_TRUE(log.contains("ParticleEx/particle.bin"));
        EXPECT_NE(m()->getEventHandler(0), nullptr) << "handlers are put in place whatever the file";
    }
}

TEST_F(ParticleFileTest, AnEmitterTreeDeeperThanAnyEditorMakesIsRefused) {
    // Writes one group, one layer and a chain of depth emitters. Each pass writes a count of 1 and
    // one emitter, and the next pass's count is read as that emitter's child count. The zeros at
    // the end are the last emitter's child count, the parameter set count and the 16-bit zone
    // count.
    auto nested = [](int depth) {
        std::string file = "0065 | 00000001" + str("g") + str("") +
                           "00 00000000 | 00 00000000 | 00000000 | 00000001" + str("l") + str("") +
                           "00 00000000 | 00 00000000 | 00000000";
        for (int i = 0; i < depth; ++i)
            file += "00000001" + str("e") + "00 00000000 | 00 00000000 | 00000000";
        return hex(file + "00000000 | 00000000 | 0000");
    };
    EXPECT_TRUE(load(nested(20)));
    clearAll();
    particle_test::LogCapture log;
    // The file is well formed, so depth alone can be the reason. The test leaves the limit open
    // between 20, which loads, and 200; code that recurses over children relies on there being
    // one.
    EXPECT_FALSE(load(nested(200)));
    EXPECT_TRUE(m()->getParticleGroupEditorDatas().empty());
}

TEST_F(ParticleFileTest, NegativeCountsAreEmptyLists) {
    // Version 103 has neither tag nor atlases, so these are six counts in a row: groups -1,
    // parameter sets -2147483648, then the 16-bit zones -1, clips -1, dynamics -32768 and paths
    // -2. Counts that are too large fail the load, but these pass as 0.
    ASSERT_TRUE(load(hex("0067 | ffffffff | 80000000 | ffff | ffff | 8000 | fffe")));
    EXPECT_TRUE(m()->getParticleGroupEditorDatas().empty());
}

TEST_F(ParticleFileTest, AMissingFileAddsNothingAndStillInstallsTheHandlers) {
    particle_test::LogCapture log;
    // Set first so that the check below can tell a cleared flag from one that was never set.
    m()->setDebug(true);
    m()->initWithFile("ParticleEx/none.bin");
    EXPECT_TRUE(log.contains("LoadFile :ParticleEx/none.bin Failed!"));
    EXPECT_FALSE(m()->isDebug()) << "every load clears the debug flag";
    EXPECT_NE(m()->getEventHandler(0), nullptr);
    EXPECT_NE(m()->getEventHandler(1), nullptr);
    EXPECT_EQ(m()->getEventHandler(2), nullptr);
}

TEST_F(ParticleFileTest, EmitterRecordsAreFoundByTheirPathParts) {
    ASSERT_TRUE(load(hex(kVersion100)));
    struct Case {
        std::string path;
        const char* expected;  // null: none
    };
    // A path that leads to an emitter has at least three parts, group, layer and emitter, with one
    // more for each level of children. g\l\e\c is found though the fixture has no parameter set
    // for it, because this lookup goes through the tree.
    const Case cases[] = {
        {"g\\l\\e", "g\\l\\e"}, {"g\\l\\e\\c", "g\\l\\e\\c"}, {"g\\l", nullptr},    {"g", nullptr},
        {"g\\x\\e", nullptr},   {"g\\l\\e\\x", nullptr},      {"x\\l\\e", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The lookup empties this vector when it succeeds, so each call needs a fresh split and
        // the list can't be const.
        std::vector<std::string> parts = kx::splitParticlePath(c.path);
        const kx::ParticleEmitterEditorData* found = m()->getParticleEmitterEditorData(parts);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->path, c.expected);
        EXPECT_TRUE(parts.empty()) << "the parts are consumed";
    }
    EXPECT_EQ(m()->getPathData("nothing").name, "") << "an unknown path is the shared empty record";
    EXPECT_TRUE(m()->getPathData("nothing").points.empty());
}

TEST_F(ParticleFileTest, TheTestDataAddsOneHandMadeParameterSet) {
    m()->initTestData();
    const Data* d = m()->getParticleDataByNamePath("test1");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "test1");
    EXPECT_EQ(d->totalParticles, 20);
    EXPECT_FLOAT_EQ(d->duration, 1.0f);
    EXPECT_TRUE(d->isLoop);
    EXPECT_TRUE(d->isContinuous);
    EXPECT_EQ(d->repeatCount, 1);
    EXPECT_GT(d->timeLines.size(), 30u);
    // Every timeline is one the evaluator can read: two points or more,
    // from 0 percent, in order.
    for (const auto& entry : d->timeLines) {
        const auto& points = entry.second.points;
        // Stops the test before front() and the loop below are used on an empty list.
        ASSERT_GE(points.size(), 2u) << entry.first;
        EXPECT_EQ(points.front().first, 0.0f);
        for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1].first, points[i].first);
    }
    EXPECT_TRUE(m()->getParticleGroupEditorDatas().empty()) << "no group refers to it";

    // Neither a load nor a second call replaces the record: had the file's set won, the name would
    // be "file".
    ASSERT_TRUE(load(built("particle", R"({"parameterSets": [{"name": "file", "path": "test1"}]})")));
    m()->initTestData();
    EXPECT_EQ(m()->getParticleDataByNamePath("test1")->name, "test1") << "the first one stays";
}

class ProbeNode : public engine::Node {
public:
    // autorelease hands the new node's reference to the pool, so the caller must add it to a
    // parent or retain it to keep it beyond the next drain.
    static ProbeNode* create() {
        auto* n = new ProbeNode();
        n->init();
        n->autorelease();
        return n;
    }
};

TEST_F(ParticleFileTest, GroupsAreCreatedByNameAndSpawnedByEvents) {
    particle_test::LogCapture log;
    EXPECT_EQ(m()->createParticleGroupByName("g2"), nullptr) << "nothing loaded yet";
    ASSERT_TRUE(load(hex(kVersion106)));
    EXPECT_EQ(m()->createParticleGroupByName("nope"), nullptr);
    EXPECT_EQ(ParticleSystemQuadExtend::createWithExtendParticalDataNamePath("nope"), nullptr);
    // A record without layers gives an empty group whose counters stay 0.
    kx::ParticleGroup* g2 = m()->createParticleGroupByName("g2");
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->getName(), "g2");
    EXPECT_EQ(g2->getLayerCount(), 0);
    EXPECT_EQ(g2->getAliveCount(), 0);
    EXPECT_FALSE(g2->isRunning());
    kx::ParticleGroup* placed = m()->createParticleGroupByName("g2", engine::Vec2(1, 2));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getStartPosition(), engine::Vec3(1, 2, 0));
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0);

    // A group event puts the group beside the event's target, one above it.
    engine::Node* parent = ProbeNode::create();
    engine::Node* target = ProbeNode::create();
    // The target needs a parent, as the spawned group becomes its sibling; its order 4 gives the
    // group 4 + 1 = 5.
    parent->addChild(target, 4);
    kx::EventData event;
    event.type = 1;
    event.groupName = "g2";
    // The result says whether the type has a handler, not whether something was spawned: the two
    // calls below that spawn nothing return true as well.
    EXPECT_TRUE(m()->fireEvent(event, target, target, engine::Vec2(7, 8)));
    engine::Node* spawned = parent->getChildByTag(kx::ExtendParticleDataManager::kSpawnedGroupTag);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->getLocalZOrder(), 5);
    EXPECT_EQ(spawned->getPosition(), engine::Vec2(7, 8));
    // Without a target, or for an unknown group, nothing is spawned.
    EXPECT_TRUE(m()->fireEvent(event, target, nullptr, engine::Vec2()));
    event.groupName = "nope";
    EXPECT_TRUE(m()->fireEvent(event, target, target, engine::Vec2()));
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    // A type without a handler is skipped.
    event.type = 9;
    EXPECT_FALSE(m()->fireEvent(event, target, target, engine::Vec2()));
}

TEST_F(ParticleFileTest, TheSamplePackHoldsTheEffectsTheGameNames) {
    m()->initWithFile(std::string(GAME_ASSETS_DIR) + "/ParticleEx/particle.bin");
    for (const char* name :
         {"click_click", "coin_rotate_01", "coin_get", "item_get", "gameaward", "top_ribbon"}) {
        SCOPED_TRACE(name);
        const kx::ParticleGroupEditorData* g = m()->getParticleGroupEditorData(name);
        ASSERT_NE(g, nullptr);
        ASSERT_FALSE(g->layers.empty());
        for (const auto& layer : g->layers)
            for (const auto& emitter : layer.second.emitters) {
                // Joins the tree to the parameter table by path. Only the top-level emitters are
                // visited; children are not checked here.
                const Data* d = m()->getParticleDataByNamePath(emitter.second.path);
                ASSERT_NE(d, nullptr) << emitter.second.path;
                EXPECT_GE(d->totalParticles, 1);
                EXPECT_GT(d->duration, 0.0f);
                // The timelines the emitter scales by must be there, or it
                // would not move or show.
                for (int t :
                     {Data::TL_ParticleCount, Data::TL_Life, Data::TL_SpeedFactor, Data::TL_SizeFactor})
                    EXPECT_NE(d->getTimeLine(t), nullptr) << t;
                // The texture has to be a file of its own under the assets folder. The name of a
                // frame inside an atlas would not be found, so moving these effects to packed
                // textures means changing this check.
                EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(std::string(GAME_ASSETS_DIR) + "/" +
                                                                          d->texture))
                    << d->texture;
            }
    }
}

}  // namespace
