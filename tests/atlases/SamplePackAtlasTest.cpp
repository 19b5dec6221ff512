// The four atlases of the sample pack, loaded from the built assets the way
// the boot loads them, and the board pictures that also ship as files.
#include <string>
#include <vector>

#include "AtlasTestSupport.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using atlas_test::Picture;
using engine::Rect;

// Checks the packed pages in two ways: by their layout, through the sprite frame cache and the
// plist, and by their pixels, against loose PNG files. The fixture points the shared file search
// paths at the built assets while a test runs, so the same relative names serve the cache, the
// plist reader and the picture decoder. One test walks a table of atlases and the other compares a
// single page with its source pictures. Both load the plist first, because frames and pages can be
// looked up only once they are in the caches.
class SamplePackAtlases : public atlas_test::AtlasTest {
protected:
    // The base goes first so the null backend is in place before anything loads. The old search
    // paths are kept because FileUtils is one shared instance.
    void SetUp() override {
        AtlasTest::SetUp();
        savedRoots = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({GAME_ASSETS_DIR});
    }
    // Undoes SetUp in reverse order; without the restore, later tests in this process would search
    // the built assets too.
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots);
        AtlasTest::TearDown();
    }

    std::vector<std::string> savedRoots;
};

struct PackAtlas {
    const char* plist;
    // Doubles as the texture cache key by which the test finds the loaded page.
    const char* page;
    std::vector<std::string> frames;  // frames the game asks for by name
};

std::vector<std::string> imgFrames() {
    std::vector<std::string> names = {
        "img/blue.png",   "img/red.png",      "img/green.png",      "img/purple.png", "img/skyblue.png",
        "img/yellow.png", "img/purple_1.png", "img/orange.png",     "img/hint.png",   "img/gray.png",
        "img/shadow.png", "img/block_di.png", "img/block_di_1.png", "img/stone.png",  "img/finger.png",
        "img/change.png", "img/bomb.png",     "img/jiantou.png"};
    for (int i = 1; i <= 4; ++i) names.push_back("img/edge_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 8; ++i) names.push_back("img/angle_" + std::to_string(i) + ".png");
    return names;
}

// Numbers start at 1: a count of 6 gives stem1.png to stem6.png, and a count of 0 gives an empty
// list.
std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

std::vector<PackAtlas> packAtlases() {
    return {
        {"plist/imgs.plist", "plist/imgs.png", imgFrames()},
        // "WW" is the country code of a player whose country is not known yet.
        {"flag/flag.plist",
         "flag/flag.png",
         {"flag/WW@2x.png", "flag/DE@2x.png", "flag/FR@2x.png", "flag/JP@2x.png"}},
        {"plist/targets.plist", "plist/targets.png", numbered("targets/target_", 6)},
        {"plist/bubbles.plist", "plist/bubbles.png", numbered("bubbles/bubble_", 6)},
    };
}

TEST_F(SamplePackAtlases, EachAtlasLoadsQuietlyWithEveryFrameInsideItsPageAndNoTwoOverlapping) {
    for (const PackAtlas& a : packAtlases()) {
        SCOPED_TRACE(a.plist);
        // A new capture for each atlas, so a logged line is reported under the atlas that caused
        // it.
        atlas_test::LogCapture log;
        ASSERT_TRUE(cache()->addSpriteFramesWithFile(a.plist));
        // A load can return true and still log a complaint, so each captured line counts as a
        // failure.
        for (const std::string& line : log.lines) ADD_FAILURE() << line;
        engine::Texture2D* page = engine::TextureCache::getInstance()->getTextureForKey(a.page);
        ASSERT_NE(page, nullptr);

        for (const std::string& name : a.frames) {
            engine::SpriteFrame* frame = cache()->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->getTexture(), page) << name;
        }

        // Every frame the atlas lists, not only those asked for above.
        const engine::ValueMap listed = engine::PlistReader::readValueMapFromFile(a.plist);
        // Starts empty for each atlas, since frames on different pages may share coordinates.
        std::vector<Rect> rects;
        for (const auto& entry : listed.at("frames").asValueMap()) {
            engine::SpriteFrame* frame = cache()->getSpriteFrameByName(entry.first);
            ASSERT_NE(frame, nullptr) << entry.first;
            const Rect r = frame->getRect();
            EXPECT_TRUE(r.size.width > 0 && r.size.height > 0 && r.origin.x >= 0 && r.origin.y >= 0 &&
                        r.getMaxX() <= page->getPixelsWide() && r.getMaxY() <= page->getPixelsHigh())
                << entry.first << " lies outside its page";
            // The comparisons are strict, so frames may touch: spans 0 to 10 and 10 to 20 pass
            // because 10 < 10 is false. Adding a rectangle only after its own check compares each
            // pair once and no frame with itself.
            for (const Rect& other : rects)
                EXPECT_FALSE(r.getMinX() < other.getMaxX() && other.getMinX() < r.getMaxX() &&
                             r.getMinY() < other.getMaxY() && other.getMinY() < r.getMaxY())
                    << entry.first << " overlaps another frame";
            rects.push_back(r);
        }
    }
}

TEST_F(SamplePackAtlases, TheBoardPicturesThatShipAsFilesMatchTheirFrames) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/imgs.plist"));
    const Picture page("plist/imgs.png");
    ASSERT_TRUE(page.ok());
    for (const char* stem : {"blue", "red", "green", "purple", "skyblue", "yellow", "purple_1", "orange",
                             "hint", "gray", "shadow", "block_di", "change", "bomb"}) {
        const std::string name = std::string("img/") + stem + ".png";
        SCOPED_TRACE(name);
        const Picture file(name);
        ASSERT_TRUE(file.ok());
        engine::SpriteFrame* frame = cache()->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        const Rect r = frame->getRect();
        // Sizes must agree before the pixel loop, as Picture::at does no bounds check.
        ASSERT_EQ(file.width(), static_cast<int>(r.size.width));
        ASSERT_EQ(file.height(), static_cast<int>(r.size.height));
        const int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
        // For a frame at (100, 40), file pixel (3, 2) is compared with page pixel (103, 42).
        // ASSERT stops at the first difference instead of reporting one for each pixel.
        for (int y = 0; y < file.height(); ++y)
            for (int x = 0; x < file.width(); ++x)
                ASSERT_EQ(file.at(x, y), page.at(x0 + x, y0 + y)) << "(" << x << ", " << y << ")";
    }
}

}  // namespace
