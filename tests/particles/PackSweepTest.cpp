/*
 * Plays the effects of the sample pack in a running scene and checks that the pack exercises the
 * runtime broadly. The fixture loads the pack through the assets search path into the shared
 * manager and puts the old search paths back afterwards. forEachSet walks a group's emitter tree
 * and hands each parameter set it finds to a callback; both the end prediction of the play test
 * and the feature search are built on it. The last test reads the pixels of a picture instead and
 * makes no use of the loaded records.
 */
#include <functional>
#include <string>
#include <vector>

#include "RuntimeTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace {

using namespace particle_test;
using Data = kx::ExtendParticleData;

// The sample pack's particle file, loaded as the game loads it (textures
// found through the assets folder).
class PackSweepTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The paths are saved before the assets folder is added, because FileUtils is shared and
        // later tests must get the old list back.
        _searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR, true);
        extendManager()->initWithFile("ParticleEx/particle.bin");
        // A fatal failure here makes GoogleTest skip the test body, so the tests can count on at
        // least one group.
        ASSERT_FALSE(extendManager()->getParticleGroupEditorDatas().empty());
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
        RuntimeTest::TearDown();
    }

    // Every parameter set under a group's emitters, children included.
    static void forEachSet(const kx::ParticleGroupEditorData& group,
                           const std::function<void(const Data&, bool)>& f) {
        // A std::function because the lambda has to call itself, which it does through the
        // captured reference. An emitter without a parameter set is passed over, but its children
        // are still visited.
        std::function<void(const kx::ParticleEmitterEditorData&, bool)> walk =
            [&](const kx::ParticleEmitterEditorData& e, bool topLevel) {
                if (const Data* d = extendManager()->getParticleDataByNamePath(e.path)) f(*d, topLevel);
                for (const auto& c : e.children) walk(c.second, false);
            };
        for (const auto& l : group.layers)
            for (const auto& e : l.second.emitters) walk(e.second, true);
    }
    // A group ends by itself when every top-level emitter plays once and is
    // removed when done.
    static bool endsByItself(const kx::ParticleGroupEditorData& group) {
        // Starts false for a group without layers. Only top-level sets can clear it; a looping
        // child leaves it as it is.
        bool ends = !group.layers.empty();
        forEachSet(group, [&](const Data& d, bool topLevel) {
            if (topLevel && (d.isLoop || !d.isAutoRemove)) ends = false;
        });
        return ends;
    }

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(PackSweepTest, EveryGroupPlaysToItsEndOrForThreeSecondsWithoutAWarning) {
    for (const auto& entry : extendManager()->getParticleGroupEditorDatas()) {
        SCOPED_TRACE(entry.first);
        LogCapture log;
        kx::ParticleGroup* g = play(entry.first);
        ASSERT_NE(g, nullptr);
        // Keeps the group alive after the scene drops it, so that getParent can still be asked
        // below.
        engine::RefPtr<kx::ParticleGroup> hold(g);
        int endedAt = -1, frame = 0;
        g->setEndCallback([&](kx::ParticleGroup*) { endedAt = frame + 1; });  // inside frame + 1
        const int limit = engine::testing::framesFor(3.0f);
        // One frame is run past the end, to see the removal. If the callback fires in step 10,
        // frame is still 9 and endedAt becomes 10; the loop runs once more because frame equals
        // endedAt, and stops at 11. An end in the very last step allowed would leave no room for
        // that extra frame, so a one-shot group has to end earlier.
        while (frame < limit && (endedAt < 0 || frame == endedAt)) {
            engine::testing::step(1);
            ++frame;
        }
        if (endsByItself(entry.second)) {
            ASSERT_GE(endedAt, 0) << "a group of one-shot emitters ends";
            EXPECT_EQ(frame, endedAt + 1);
            EXPECT_EQ(g->getParent(), nullptr) << "removed the frame after its end";
        } else {
            EXPECT_EQ(endedAt, -1);
            EXPECT_EQ(g->getParent(), scene);
        }
        EXPECT_EQ(log.count(engine::LogLevel::Warn), 0);
        scene->removeAllChildren();
        engine::testing::step(1);
    }
}

TEST_F(PackSweepTest, TheSampleEffectsUseEveryFeatureOfTheRuntime) {
    struct Feature {
        const char* name;
        std::function<bool(const kx::ParticleGroupEditorData&, const Data&)> uses;
    };
    auto hasEvent = [](const std::vector<kx::EventData>& list, int type) {
        for (const kx::EventData& e : list)
            if (e.type == type) return true;
        return false;
    };
    // Follows the names from the set's dynamic texture to its clip record, and returns null when
    // the set has no dynamic texture.
    auto zoneFrame = [](const Data& d) {
        const auto* dynamic = extendManager()->getDynamicTextureData(d.dynamicTextureName);
        return dynamic ? extendManager()->getClipTextureData(dynamic->clipTextureName) : nullptr;
    };
    const Feature features[] = {
        {"a second layer",
         [](const kx::ParticleGroupEditorData& g, const Data&) { return g.layers.size() > 1; }},
        {"child emitters with inheritance",
         [](const kx::ParticleGroupEditorData&, const Data& d) {
             return d.isInheritAngle && d.isInheritSpeed && d.isInheritColor;
         }},
        {"a death group",
         [](const kx::ParticleGroupEditorData&, const Data& d) { return !d.deathGroupName.empty(); }},
        {"a sound event",
         [&](const kx::ParticleGroupEditorData&, const Data& d) { return hasEvent(d.emitterEvents, 0); }},
        {"a group event",
         [&](const kx::ParticleGroupEditorData&, const Data& d) { return hasEvent(d.emitterEvents, 1); }},
        {"a particle event",
         [](const kx::ParticleGroupEditorData&, const Data& d) { return !d.particleEvents.empty(); }},
        {"a looping rebuilt path",
         [](const kx::ParticleGroupEditorData&, const Data& d) {
             // An unknown path name gives a shared empty record and not null; the check for points
             // turns that record away.
             const kx::PathData& p = extendManager()->getPathData(d.pathName);
             return p.isLoop && p.isRebuildEachCycle && !p.points.empty();
         }},
        {"a frame sequence on a sheet picture",
         [&](const kx::ParticleGroupEditorData&, const Data& d) {
             const auto* clip = zoneFrame(d);
             return clip && d.packedName.empty() && clip->columns * clip->rows > 1;
         }},
        {"a frame sequence on a packed frame",
         [&](const kx::ParticleGroupEditorData&, const Data& d) {
             const auto* clip = zoneFrame(d);
             const kx::PackedInfo* pack = extendManager()->getPackedData(d.packedName);
             // The clip's image is used here as the name of a frame inside the atlas, not as a
             // file.
             return clip && pack && pack->getFrame(clip->image);
         }},
        {"a custom zone",
         [](const kx::ParticleGroupEditorData&, const Data& d) {
             return d.zoneShape == 2 && extendManager()->getCustomCreateZoneData(d.customZoneName);
         }},
        {"radius mode", [](const kx::ParticleGroupEditorData&, const Data& d) { return d.emitterMode == 1; }},
        {"a burst interval",
         [](const kx::ParticleGroupEditorData&, const Data& d) {
             return !d.isContinuous && d.getTimeLine(Data::TL_BurstInterval);
         }},
        {"separate sizes",
         [](const kx::ParticleGroupEditorData&, const Data& d) { return d.isSeparateSize; }},
        {"a fan", [](const kx::ParticleGroupEditorData&, const Data& d) { return d.isFan; }},
    };
    for (const Feature& f : features) {
        bool found = false;
        for (const auto& g : extendManager()->getParticleGroupEditorDatas())
            forEachSet(g.second, [&](const Data& d, bool) { found = found || f.uses(g.second, d); });
        EXPECT_TRUE(found) << f.name;
    }
}

TEST_F(PackSweepTest, TheSheetPictureHoldsItsFramesRowByRow) {
    // Built from {"shape": "sheet", "size": 16, "columns": 4, "rows": 2}:
    // frame k is a dot of (k + 1) / 8 of the cell's radius.
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithImageFile(std::string(GAME_ASSETS_DIR) + "/ParticleEx/sheet.png"));
    // The alpha lambda below hard-codes this width as its row stride, so the size has to be
    // settled before a pixel is read.
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 32);
    // Four bytes a pixel with alpha last: pixel (13, 8) is at (8 * 64 + 13) * 4 + 3 = 2103.
    auto alpha = [&](int x, int y) { return image->getData()[(static_cast<size_t>(y) * 64 + x) * 4 + 3]; };
    // 5.5 pixels right of each cell's centre (0.69 of its radius): inside
    // the dots of frames 5-7 only; the top row holds frames 0-3.
    std::vector<bool> lit;
    // Frame 5 sits in column 1, row 1, so it is sampled at (29, 24). Its dot reaches 6 of the
    // cell's 8 pixels and covers the sample, while frame 4's reaches 5 and misses it.
    for (int frame = 0; frame < 8; ++frame)
        lit.push_back(alpha((frame % 4) * 16 + 13, (frame / 4) * 16 + 8) > 0);
    EXPECT_EQ(lit, (std::vector<bool>{false, false, false, false, false, true, true, true}));
}

}  // namespace
