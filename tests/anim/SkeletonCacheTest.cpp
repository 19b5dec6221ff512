/*
 * Checks how Spine skeleton data and clip animations are loaded from files and cached by the
 * editor data manager. Most tests write small skeleton, atlas, page and action files into a
 * temporary asset root, request the data, and compare it with what was written; the last two read
 * the game's sample assets. The atlas map, scene data, caches and textures are shared by the whole
 * process, so the fixture clears them around each test. Files must be written before the request
 * that reads them, since loaded results, even a missing atlas map, are kept.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/animation/AnimationData.h"
#include "qorCore/animation/EncryptManager.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/SceneCommonDataManager.h"
#include "tools/content/PngEncoder.h"

namespace {

using animtest::Bytes;
using animtest::hex;
using animtest::str;
using kx::SpineAnimationData;
using Rect = engine::Rect;

// A skeleton of one bone and one slot showing the region "dot", with two
// animations: "idle" (0.5 s) and "hit" (0.25 s).
const char* kSkeleton = R"({
  "skeleton": {"hash": "t"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "s", "bone": "root", "attachment": "dot"}],
  "skins": [{"name": "default", "attachments": {"s": {"dot": {"width": 8, "height": 8}}}}],
  "animations": {
    "idle": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
    "hit": {"bones": {"root": {"rotate": [{"time": 0.25, "angle": 10}]}}}
  }
})";

std::string atlasText(const std::string& page) {
    // The leading line break gives the empty line that starts a page in the atlas format. The one
    // region fills the 8 by 8 page and must keep the name "dot", because Spine looks up the slot's
    // attachment in kSkeleton by that name.
    return "\n" + page +
           "\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
           "dot\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
}

// 8 * 8 pixels of 4 bytes make 256 bytes of 0xff, an opaque white picture of the size that
// atlasText states.
Bytes page() { return content::encodePng(std::vector<unsigned char>(8 * 8 * 4, 0xff), 8, 8); }

// Actions: "idle", "hit", then "idle" again with other boxes.
Bytes actionFile() {
    // The two "idle" entries carry different boxes, so a test can tell which of them the reader
    // kept. An "idle" entry also ends the file, so cutting off the last byte damages the third
    // action after two complete ones.
    return hex("0001 |" + str("track") + "0001 " + str("key") + "0007 |" + "0003 |" + str("idle") +
               "0001 0002 0005 0007  fff6 fff6 000a 000a |" + str("hit") +
               "0000 0000 0004 0004  0000 0000 0002 0002 |" + str("idle") +
               "0000 0000 0001 0001  0000 0000 0003 0003");
}

kx::EditorDataManager* editor() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }

// GoogleTest builds a new fixture object for each test, so files under `root` do not carry over to
// the next one. The singletons do carry over, which is why reset() runs on both sides of a test.
class SkeletonCache : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Drops the owners of loaded data before the texture cache and the director go. Leaving out
    // one step would let a later test find an object, a class list or an atlas map that its own
    // files never produced.
    static void reset() {
        editor()->clearAnimationCaches();
        kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->clear();
        SpineAnimationData::resetAtlasMap();
        engine::TextureCache::destroyInstance();
        engine::Director::reset();  // drains the autorelease pool the page images went to
    }
    // Writes the same skeleton under a chosen name. It has no atlas of its own until writeAtlas is
    // called with that name too, which lets a test choose where the atlas comes from.
    void writeSkeleton(const std::string& name) {
        root.write("EFFECT/" + name + ".json", std::string(kSkeleton));
    }
    // The atlas names its page by bare file name, so the picture has to lie beside it under
    // EFFECT.
    void writeAtlas(const std::string& name) {
        root.write("EFFECT/" + name + ".atlas", atlasText(name + ".png"));
        root.write("EFFECT/" + name + ".png", page());
    }

    engine::testing::TempAssetRoot root;
};

// Parsing is a pure function from text to map, from skeleton name to atlas name, so no fixture is
// needed. In "fx:,a,,b," the commas enclose three empty names, which are dropped, leaving "a" and
// "b" under "fx".
TEST(AtlasMap, LinesNameAnAtlasAndItsSkeletons) {
    struct Case {
        const char* name;
        const char* text;
        std::map<std::string, std::string> map;
    };
    const Case cases[] = {
        {"one line", "fx:boom,bang", {{"boom", "fx"}, {"bang", "fx"}}},
        {"windows line ends", "fx:boom\r\nui:button\r\n", {{"boom", "fx"}, {"button", "ui"}}},
        {"no colon: its own atlas", "solo", {{"solo", "solo"}}},
        {"a later line wins", "a:x\nb:x", {{"x", "b"}}},
        {"empty names are skipped", "fx:,a,,b,\n\n", {{"a", "fx"}, {"b", "fx"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SpineAnimationData::parseAtlasMap(c.text), c.map) << c.name;
}

// A missing map file still leaves one entry behind, so "tried and not found" differs from the
// empty map before the first load. Without that difference the file would be looked for again on
// later requests.
TEST_F(SkeletonCache, TheAtlasMapIsReadOnceEvenWhenItIsMissing) {
    SpineAnimationData::loadAtlasMap();
    EXPECT_EQ(SpineAnimationData::getAtlasMap(), (std::map<std::string, std::string>{{"", ""}}));
    // The file appears after the first attempt, so the next load must leave the map as it is.
    root.write("EFFECT/atlas.map", std::string("fx:boom"));
    SpineAnimationData::loadAtlasMap();
    EXPECT_EQ(SpineAnimationData::findAtlas("boom"), "") << "not read again";
    // No loadAtlasMap call follows this reset, so findAtlas has to load the map by itself to find
    // "boom".
    SpineAnimationData::resetAtlasMap();
    writeAtlas("fx");
    EXPECT_EQ(SpineAnimationData::findAtlas("boom"), "EFFECT/fx.atlas");
    EXPECT_EQ(SpineAnimationData::findAtlas("bang"), "");
}

TEST_F(SkeletonCache, TheAtlasIsTheNamedOneTheSkeletonsOwnOrTheMapsOne) {
    writeSkeleton("boom");
    writeSkeleton("own");
    writeAtlas("fx");
    writeAtlas("own");
    root.write("EFFECT/atlas.map", std::string("fx:boom,bang\n"));
    struct Case {
        const char* skeleton;
        const char* atlas;
        const char* expected;  // the atlas file loaded, "" for none
    };
    const Case cases[] = {
        {"boom", "", "EFFECT/fx.atlas"},         // no own atlas: the map's
        {"boom", "missing", "EFFECT/fx.atlas"},  // a named atlas that does not exist: the map's
        {"own", "", "EFFECT/own.atlas"},
        {"own", "fx", "EFFECT/fx.atlas"},
        {"bang", "", ""},  // in the map, but no skeleton file
    };
    animtest::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skeleton) + " / " + c.atlas);
        std::shared_ptr<SpineAnimationData> data =
            SpineAnimationData::createWithFileName(c.skeleton, c.atlas);
        if (!*c.expected) {
            EXPECT_FALSE(data);
            continue;
        }
        ASSERT_TRUE(data);
        EXPECT_EQ(data->getAtlas()->getPath(), c.expected);
        EXPECT_EQ(data->getSkeletonPath(), std::string("EFFECT/") + c.skeleton + ".json");
        EXPECT_TRUE(data->hasAnimation("idle"));
        // "idl" is the beginning of a real name, so a lookup that compares prefixes would fail
        // here.
        EXPECT_FALSE(data->hasAnimation("idl"));
    }
}

// Four separate ways to fail: no files at all, a skeleton without an atlas, an atlas whose size is
// not a number, and a skeleton whose JSON breaks off.
TEST_F(SkeletonCache, LoadFailuresGiveNull) {
    writeSkeleton("lonely");
    writeSkeleton("badatlas");
    root.write("EFFECT/badatlas.atlas", std::string("badatlas.png\nsize: x\n"));
    // This atlas is good, so the failure of "badskel" can come from nothing but its skeleton file.
    writeAtlas("badskel");
    root.write("EFFECT/badskel.json", std::string("{\"bones\": [ {"));
    animtest::LogCapture log;
    for (const char* name : {"nothing", "lonely", "badatlas", "badskel"})
        EXPECT_FALSE(SpineAnimationData::createWithFileName(name, "")) << name;
    // The message must name the skeleton, otherwise a null result could not be traced to a file.
    EXPECT_TRUE(log.contains("lonely"));
}

TEST_F(SkeletonCache, TheActionTableMapsIndexesToNamesAndBoxes) {
    writeSkeleton("hero");
    writeAtlas("hero");
    // createWithFileName reads the action file on its own, so it has to exist before the skeleton
    // is loaded.
    root.write("ANIMATION/hero.sp", actionFile());
    std::shared_ptr<SpineAnimationData> data = SpineAnimationData::createWithFileName("hero", "");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getActionNameByIndex(0), "idle");
    EXPECT_EQ(data->getActionNameByIndex(1), "hit");
    EXPECT_EQ(data->getActionNameByIndex(2), "idle");
    EXPECT_EQ(data->getActionNameByIndex(3), "");
    EXPECT_EQ(data->getActionNameByIndex(-1), "");
    // Index to name keeps both entries, 0 and 2, while name to index holds one value per name.
    // Going from index 0 to its name and back therefore ends at 2.
    EXPECT_EQ(data->getActionIndexByName("idle"), 2) << "a name listed twice keeps its last index";
    // Every index is counted, so a loop up to the count reaches action 2.
    EXPECT_EQ(data->getActionCount(), 3);
    // The three actions share two distinct names, so this count is too small as the bound of a
    // loop over indexes.
    EXPECT_EQ(data->getActionNameCount(), 2);
    // Boxes are kept by name: both "idle" indexes have the last boxes.
    EXPECT_EQ(data->getAttackBox(0), Rect(0, 0, 1, 1));
    EXPECT_EQ(data->getCollisionBox(2, 5), Rect(0, 0, 3, 3));
    EXPECT_EQ(data->getAttackBox(1), Rect(0, 0, 4, 4));
    EXPECT_EQ(data->getCollisionBox(1), Rect(0, 0, 2, 2));
    // An index past the table gives the zero rectangle, the same answer as an action without a
    // box, so callers cannot tell the two apart by the box.
    EXPECT_EQ(data->getAttackBox(7), Rect::ZERO);
}

// The action file is optional: without it the skeleton still loads and just has no actions. A
// damaged one is reported by the return value and the log, and leaves no partly filled table.
TEST_F(SkeletonCache, AMissingOrDamagedActionFileLeavesTheTableEmpty) {
    writeSkeleton("hero");
    writeAtlas("hero");
    std::shared_ptr<SpineAnimationData> data = SpineAnimationData::createWithFileName("hero", "");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getActionCount(), 0);
    EXPECT_EQ(data->getCollisionBox(0), Rect::ZERO);

    Bytes file = actionFile();
    // The whole file fills the table first, so the cut file below has to clear three good actions
    // and not merely fail to add new ones.
    kx::InputStream whole(file.data(), file.size());
    EXPECT_TRUE(data->readActionFile(whole, "hero.sp"));
    EXPECT_EQ(data->getActionCount(), 3);
    animtest::LogCapture log;
    // One byte less spoils the third action only, yet the two that were read in full must go as
    // well.
    file.resize(file.size() - 1);
    kx::InputStream cut(file.data(), file.size());
    EXPECT_FALSE(data->readActionFile(cut, "hero.sp"));
    EXPECT_EQ(data->getActionCount(), 0);
    EXPECT_EQ(data->getActionNameByIndex(0), "");
    EXPECT_TRUE(log.contains("hero.sp"));
    // An action count below 1 ends the file.
    const Bytes none = hex("0000 ffff 0000 0000");
    kx::InputStream noActions(none.data(), none.size());
    // A file without actions is valid, so the result is true with an empty table, unlike the cut
    // file, which gives false.
    EXPECT_TRUE(data->readActionFile(noActions, "none.sp"));
    EXPECT_EQ(data->getActionCount(), 0);
}

// Runs the content builder and the game's reader against each other, so a change of the format on
// one side alone fails here. The tracks come before the actions, so the reader must step over both
// of them, one with keys and one without, to reach the first action.
TEST_F(SkeletonCache, BuilderOutputReadsBackAsItsSource) {
    writeSkeleton("hero");
    writeAtlas("hero");
    root.write("ANIMATION/hero.sp", animtest::built("skeletalaction", R"({
        "tracks": [{"name": "t", "keys": [["a", 1], ["b", -2]]}, {"name": "u"}],
        "actions": [{"name": "hit", "attack": [1, 2, 3, 5], "collision": [-4, -4, 4, 4]}, {"name": "idle"}]})"));
    std::shared_ptr<SpineAnimationData> data = SpineAnimationData::createWithFileName("hero", "");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getActionCount(), 2);
    EXPECT_EQ(data->getActionNameByIndex(1), "idle");
    // The source gives the corners of a box and the reader returns origin and size: [1, 2, 3, 5]
    // becomes x 1, y 2, width 3 - 1 = 2 and height 5 - 2 = 3.
    EXPECT_EQ(data->getAttackBox(0), Rect(1, 2, 2, 3));
    // Negative corners survive the trip: from -4 to 4 is a size of 8.
    EXPECT_EQ(data->getCollisionBox(0), Rect(-4, -4, 8, 8));
    EXPECT_EQ(data->getCollisionBox(1), Rect::ZERO);
}

// The scene data with one animation class per stem, class id = position.
void classes(const std::vector<std::string>& stems) {
    // For the stems "hero" and "late" the text is {"classes": [{"stem": "hero"},{"stem":
    // "late"}]}, which makes "hero" class 0 and "late" class 1. Stems are inserted unescaped, so
    // they must not contain quotes or backslashes.
    std::string json = R"({"classes": [)";
    for (size_t i = 0; i < stems.size(); ++i)
        json += (i ? "," : "") + std::string("{\"stem\": \"") + stems[i] + "\"}";
    json += "]}";
    const Bytes bytes = animtest::built("sceneconfig", json);
    kx::InputStream stream(bytes.data(), bytes.size());
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
    ASSERT_TRUE(
        kx::SingletonT<kx::SceneCommonDataManager>::getInstance()->initWithStream(stream, "scene.config"));
}

// Requests by name and by class id meet in the same entry, because the id is first turned into its
// stem.
TEST_F(SkeletonCache, TheCacheKeepsOneObjectPerSkeletonName) {
    writeSkeleton("hero");
    writeAtlas("hero");
    writeAtlas("other");
    std::shared_ptr<SpineAnimationData> first = editor()->getSpineAnimationDataBy("hero", "");
    ASSERT_TRUE(first);
    // The atlas name only matters on the first request.
    EXPECT_EQ(editor()->getSpineAnimationDataBy("hero", "other"), first);
    classes({"hero", "late"});
    EXPECT_EQ(editor()->getSpineAnimationDataBy(0), first);

    // A failed load is not kept: once the files exist, the next request loads.
    EXPECT_EQ(editor()->getSpineAnimationDataBy(1), nullptr);
    writeSkeleton("late");
    writeAtlas("late");
    EXPECT_TRUE(editor()->getSpineAnimationDataBy(1));
}

// The action index leads to a name, the name to an animation, and that animation's last key time
// is the duration: index 1 is "hit", whose single key lies at 0.25 s. An index or class without an
// entry gives -1, which no real duration can be.
TEST_F(SkeletonCache, DurationsComeFromTheAnimationOfTheActionIndex) {
    writeSkeleton("hero");
    writeAtlas("hero");
    root.write("ANIMATION/hero.sp", actionFile());
    classes({"hero"});
    EXPECT_FLOAT_EQ(editor()->getSpineAnimationDurationBy(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(editor()->getSpineAnimationDurationBy(0, 1), 0.25f);
    EXPECT_FLOAT_EQ(editor()->getSpineAnimationDurationBy(0, 5), -1.0f) << "no action 5";
    EXPECT_FLOAT_EQ(editor()->getSpineAnimationDurationBy(3, 0), -1.0f) << "no class 3";
}

// The skeleton is "hero" but its page is fx.png, so unloading has to find the textures through the
// loaded atlas and cannot derive them from the skeleton's name.
TEST_F(SkeletonCache, UnloadingDropsTheEntryAndItsPageTextures) {
    writeSkeleton("hero");
    writeAtlas("fx");
    root.write("EFFECT/atlas.map", std::string("fx:hero"));
    std::shared_ptr<SpineAnimationData> data = editor()->getSpineAnimationDataBy("hero", "");
    ASSERT_TRUE(data);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    ASSERT_TRUE(textures->getTextureForKey("EFFECT/fx.png")) << "pages are kept under EFFECT/<page>";
    // An unknown name must leave other entries and their textures alone.
    editor()->unloadSpineAnimation("nobody");
    EXPECT_TRUE(textures->getTextureForKey("EFFECT/fx.png"));

    editor()->unloadSpineAnimation("hero");
    EXPECT_EQ(textures->getTextureForKey("EFFECT/fx.png"), nullptr);
    // The holder of the old data still draws: its atlas keeps the texture alive.
    EXPECT_TRUE(data->getAtlas()->getPages().at(0)->texture);
    std::shared_ptr<SpineAnimationData> again = editor()->getSpineAnimationDataBy("hero", "");
    ASSERT_TRUE(again);
    // `data` still holds the old object, so its address cannot be reused and different pointers
    // really mean a second load.
    EXPECT_NE(again, data);
    EXPECT_TRUE(textures->getTextureForKey("EFFECT/fx.png"));
}

// Clips follow the same rules as skeletons: one object per stem, the same one by name or by class
// id, and no memory of a failed load.
TEST_F(SkeletonCache, ClipAnimationsAreCachedByStem) {
    const Bytes clip = animtest::built("clip", R"({"actions": [{"sequences": [{"duration": 1}]}]})");
    root.write("ANIMATION/coin.actor", clip);
    classes({"coin", "gone"});
    std::shared_ptr<kx::AnimationData> data = editor()->getAnimationDataBy("coin");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getFileName(), "coin");
    EXPECT_EQ(editor()->getAnimationDataBy(0), data);
    EXPECT_EQ(editor()->getAnimationDataBy(1), nullptr);
    EXPECT_EQ(editor()->getAnimationDataBy(7), nullptr) << "unknown classes have the stem \"__cantFind__\"";
    root.write("ANIMATION/gone.actor", clip);
    EXPECT_TRUE(editor()->getAnimationDataBy(1)) << "a failed load is not kept";
}

TEST_F(SkeletonCache, TheSampleClipAndItsPackedPictureLoad) {
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
    std::shared_ptr<kx::AnimationData> clip = editor()->getAnimationDataBy(std::string("item_rotate"));
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->getActionCount(), 1);
    EXPECT_GT(clip->getSequenceCount(0), 1);
    engine::Texture2D* picture =
        kx::SingletonT<kx::EncryptManager>::getInstance()->addEncryptImage(clip->getImagePath(0));
    ASSERT_TRUE(picture);
    // Frames refer to pieces by index and pieces are cut out of the picture, so both links are
    // followed for each element of each frame. A bad index gives a null piece, and a rectangle
    // beyond the picture would sample outside it.
    for (int f = 0; f < clip->getFrameCount(); ++f) {
        for (int i = 0; i < clip->getFrameElementCount(f); ++i) {
            const kx::AnimationData::Piece* piece = clip->getPiece(clip->getFrameElement(f, i)->piece);
            ASSERT_TRUE(piece);
            // The far edge is exclusive: in a picture 64 pixels wide a piece may end at 64, hence
            // "less or equal".
            EXPECT_LE(piece->rect.getMaxX(), picture->getPixelsWide());
            EXPECT_LE(piece->rect.getMaxY(), picture->getPixelsHigh());
        }
    }
}

// Ties the animation names to the shipped assets, so a renamed or dropped animation fails here.
TEST_F(SkeletonCache, TheSamplePackHasTheSkeletonsTheGameShows) {
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
    struct Case {
        const char* skeleton;
        std::vector<std::string> animations;
    };
    const Case cases[] = {
        {"combo", {"good", "great", "awesome", "excellent", "perfect", "amazing", "new_record", "no_move"}},
        {"effect_sanxiao_sp",
         {"effect_sanxiao_lan", "effect_sanxiao_cheng", "effect_sanxiao_lv", "effect_sanxiao_fen",
          "effect_sanxiao_qianlan", "effect_sanxiao_huang", "effect_sanxiao_hui"}},
        {"guide_board", {"guide_board"}},
        {"hammer", {"zhongli"}},
        {"bomb", {"show"}},
        {"click", {"spot"}},
        {"countdown", {"countdown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skeleton);
        std::shared_ptr<SpineAnimationData> data = editor()->getSpineAnimationDataBy(c.skeleton, "");
        ASSERT_TRUE(data);
        for (const std::string& name : c.animations) EXPECT_TRUE(data->hasAnimation(name)) << name;
        // The action table must hold as many entries as the list has names. Of their order, only
        // the first is compared.
        EXPECT_EQ(data->getActionCount(), static_cast<int>(c.animations.size()));
        EXPECT_EQ(data->getActionNameByIndex(0), c.animations[0]);
    }
    // The loop has already loaded "hammer" and stopped the test if that failed, so this request
    // comes from the cache and is not null.
    auto hammer = editor()->getSpineAnimationDataBy("hammer", "");
    EXPECT_TRUE(hammer->getSkeletonData()->findEvent("bomb"));
    // The bomb prop lets the old piece go at 1.0 s and deals when the hammer ends.
    EXPECT_GT(hammer->getSkeletonData()->findAnimation("zhongli")->getDuration(), 1.0f);
    EXPECT_TRUE(editor()->getSpineAnimationDataBy("combo", "")->getSkeletonData()->findSkin("en"));
    EXPECT_EQ(hammer->getAtlas()->getPath(), "EFFECT/fx.atlas") << "shared through the atlas map";
}

}  // namespace
