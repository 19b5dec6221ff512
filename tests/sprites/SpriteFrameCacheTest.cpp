// Atlases into the sprite-frame cache: layouts, texture lookup, faults.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AtlasFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace sprites_test;

namespace {

// Writes small atlases into a temporary asset root, loads them through the shared frame cache and
// looks at the frames, counts and log lines that result. A load reads the plist, finds its
// texture, then registers one frame per name, and the tests follow that path for good input, for a
// fault at each of several stages and for removal. Files have to be written before the load that
// needs them. Since the cache is a singleton, a test that loads two atlases with the same frame
// names empties it in between.
class FrameCache : public NullSpritesTest {
protected:
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
    // Paths given to write() are relative to this root and are the same paths the cache is asked
    // for.
    engine::testing::TempAssetRoot root;
};

// The parameter is the plist format number passed to atlasPlist.
class FrameCacheFormat : public FrameCache, public ::testing::WithParamInterface<int> {};

TEST_P(FrameCacheFormat, ReadsRectanglesOffsetsSizesAndRotationWithTheTextureBesideTheAtlas) {
    const int format = GetParam();
    root.write("plist/imgs.plist", atlasPlist(format));
    root.write("plist/atlas.png", atlasPng());

    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/imgs.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("plist/imgs.plist"));

    SpriteFrame* red = cache()->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(red->getOffset(), Vec2(0, 0));
    EXPECT_EQ(red->getOriginalSize(), Size(4, 4));
    EXPECT_FALSE(red->isRotated());
    ASSERT_NE(red->getTexture(), nullptr);
    EXPECT_EQ(red->getTexture()->getPixelsWide(), kAtlasW);
    // The texture is cached under the atlas's directory joined with the texture's name, so other
    // users of that path get the same object.
    EXPECT_EQ(red->getTexture(), TextureCache::getInstance()->getTextureForKey("plist/atlas.png"));

    SpriteFrame* green = cache()->getSpriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getRect(), Rect(4, 0, 4, 4));
    // A trimmed frame: 4 x 4 texels kept from a 6 x 6 picture, their centre 1 right of and 1 below
    // the picture's centre.
    EXPECT_EQ(green->getOffset(), Vec2(1, -1));
    EXPECT_EQ(green->getOriginalSize(), Size(6, 6));
    EXPECT_EQ(green->getTexture(), red->getTexture());

    SpriteFrame* arrow = cache()->getSpriteFrameByName("arrow.png");
    // The rotated frame is looked at only from format 2 on; the count at the end shows that
    // formats 0 and 1 load without it.
    if (format >= 2) {
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->isRotated());
        // The size is that of the upright picture, 4 x 2, although a quarter turn makes it occupy
        // 2 x 4 texels in the atlas.
        EXPECT_EQ(arrow->getRect(), Rect(8, 0, 4, 2));
        EXPECT_EQ(arrow->getOriginalSize(), Size(4, 2));
    }
    EXPECT_EQ(cache()->getSpriteFrameByName("red_alias.png") != nullptr, format == 3);
    // Red and green come with all four formats, the arrow joins from format 2, and in format 3 the
    // alias counts as an entry of its own.
    EXPECT_EQ(cache()->getSpriteFrameCount(), format == 3 ? 4u : format == 2 ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameCacheFormat, ::testing::Values(0, 1, 2, 3));

TEST_F(FrameCache, FindsTheTextureAsNamedOrByTheAtlasNameWhenItIsNotBesideIt) {
    // There is no plist/shared/atlas.png, so the name only resolves when it is also tried as
    // written, from the asset root.
    root.write("shared/atlas.png", atlasPng());
    root.write("plist/a.plist", atlasPlist(1, "shared/atlas.png"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/a.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("red.png")->getTexture(),
              TextureCache::getInstance()->getTextureForKey("shared/atlas.png"));

    // Both atlases define red.png, so the first must go or the second lookup could return the old
    // frame.
    cache()->removeSpriteFrames();
    root.write("flag/flag.plist", atlasPlist(0, "", false));
    // The picture shares its directory and base name with flag.plist, and it is the only texture
    // there to be found.
    root.write("flag/flag.png", atlasPng());
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("flag/flag.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("red.png")->getTexture(),
              TextureCache::getInstance()->getTextureForKey("flag/flag.png"));
}

struct BadAtlasCase {
    const char* name;
    std::string plist;  // the atlas file's content ("" = no file)
    // When set, it takes precedence and the png field is not used.
    bool texture;       // whether a good texture is beside it
    std::string png;    // otherwise: the texture file's content ("" = no file)
    // A piece of the error line peculiar to the fault, which shows that loading failed for the
    // intended reason and not at some earlier stage.
    const char* logNeedle;
};

class FrameCacheBadAtlas : public FrameCache, public ::testing::WithParamInterface<BadAtlasCase> {};

TEST_P(FrameCacheBadAtlas, LogsALineAndAddsNothing) {
    const BadAtlasCase& c = GetParam();
    if (!c.plist.empty()) root.write("plist/bad.plist", c.plist);
    if (c.texture)
        root.write("plist/atlas.png", atlasPng());
    else if (!c.png.empty())
        root.write("plist/atlas.png", c.png);
    LogCapture log;
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("plist/bad.plist"));
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    // A failed atlas must not be marked as loaded, or a later attempt with a repaired file could
    // be taken as already done.
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("plist/bad.plist"));
    // The log has to name the atlas as well as the cause.
    EXPECT_GE(log.errors("plist/bad.plist"), 1) << log.all();
    EXPECT_GE(log.errors(c.logNeedle), 1) << log.all();
}

std::string truncatedPng() {
    std::vector<unsigned char> png = atlasPng();
    // The front half still starts like a PNG but runs out of data before its end, so this is a
    // texture that is found yet cannot be decoded.
    return std::string(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
}

// The cases fail at successive stages: no file, broken XML, a root that is no dictionary, no
// frames, a format number that is not supported, and a texture that is absent or cut short. The
// plist faults come with a good texture and the texture faults with a good plist, so each case has
// a single cause. UnknownFormat includes an empty frames dictionary to get past the check that
// NoFrames fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameCacheBadAtlas,
    ::testing::Values(BadAtlasCase{"Missing", "", true, "", "missing or malformed"},
                      BadAtlasCase{"Malformed", atlasPlist(1).substr(0, 200), true, "", "not well formed"},
                      BadAtlasCase{"NotADictionary", "<plist><array/></plist>", true, "", "not a dictionary"},
                      BadAtlasCase{"NoFrames", "<plist><dict><key>metadata</key><dict/></dict></plist>", true,
                                   "", "no \"frames\""},
                      BadAtlasCase{
                          "UnknownFormat",
                          "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
                          "<integer>7</integer></dict></dict></plist>",
                          true, "", "unknown format 7"},
                      BadAtlasCase{"TextureMissing", atlasPlist(1), false, "", "texture \"plist/atlas.png\""},
                      BadAtlasCase{"TextureTruncated", atlasPlist(1), false, truncatedPng(),
                                   "texture \"plist/atlas.png\""}),
    [](const ::testing::TestParamInfo<BadAtlasCase>& info) { return info.param.name; });

TEST_F(FrameCache, SkipsUnreadableFrameEntriesAndKeepsTheOthers) {
    std::string plist = atlasPlist(1);
    // Break green's rectangle.
    size_t at = plist.find("{{4,0},{4,4}}");
    // If atlasPlist wrote the rectangle differently, find would return npos and replace would
    // throw; this stops with a clear failure instead.
    ASSERT_NE(at, std::string::npos);
    // The 13 is the length of the text being replaced. The braces still balance, so the XML and
    // the nesting stay intact and only the number is unreadable.
    plist.replace(at, 13, "{{4,0},{four}}");
    root.write("plist/p.plist", plist);
    root.write("plist/atlas.png", atlasPng());
    LogCapture log;
    // One bad entry does not fail the load: the result is still true, with a warning for the
    // skipped frame.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/p.plist"));
    EXPECT_NE(cache()->getSpriteFrameByName("red.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("green.png"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn, "\"green.png\" skipped"), 1) << log.all();
}

TEST_F(FrameCache, RemovesByAtlasByTextureAndUnusedAndLoadsAgainAfterwards) {
    root.write("plist/a.plist", atlasPlist(3));
    root.write("plist/atlas.png", atlasPng());
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/a.plist"));
    // A frame that belongs to no atlas and has its own texture, to show that the two targeted
    // removals leave strangers alone.
    cache()->addSpriteFrame(SpriteFrame::createWithTexture(solidTexture(kBlue), Rect(0, 0, 2, 2)), "own.png");

    cache()->removeSpriteFramesFromFile("plist/a.plist");
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_NE(cache()->getSpriteFrameByName("own.png"), nullptr);
    // The loaded mark must go with the frames, otherwise the next load could be skipped and bring
    // nothing back.
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("plist/a.plist"));

    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/a.plist"));
    // Four names from the format 3 atlas plus own.png.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 5u);
    // All four atlas frames share this texture, so naming it through one of them removes them all.
    cache()->removeSpriteFramesFromTexture(cache()->getSpriteFrameByName("red.png")->getTexture());
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("plist/a.plist"));

    // A frame a sprite still shows stays; the others go.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("plist/a.plist"));
    // Frames still waiting in the autorelease pool carry an extra reference and would count as
    // used, so the pool is emptied before the unused ones are removed.
    AutoreleasePool::instance().clear();
    // This reference stands in for a sprite that shows the frame. It is the only one besides the
    // cache's own, so green.png survives while own.png goes with the rest.
    RefPtr<SpriteFrame> held(cache()->getSpriteFrameByName("green.png"));
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache()->getSpriteFrameByName("green.png"), held.get());
}

// Serves made-up files by full path and forwards the rest to the disk.
class ServingDelegate : public FileUtilsDelegate {
public:
    bool getContents(const std::string& fullPath, Data& out) const override {
        // Recorded before the lookup, so reads passed on to the disk are listed too.
        reads.push_back(fullPath);
        auto it = served.find(fullPath);
        if (it == served.end())
            return FileUtils::getInstance()->getDefaultDelegate().getContents(fullPath, out);
        out = Data(it->second.data(), it->second.size());
        return true;
    }
    bool exists(const std::string& fullPath) const override {
        // Has to agree with getContents, or a served file would be reported as absent before
        // anyone tried to read it.
        return served.count(fullPath) > 0 || FileUtils::getInstance()->getDefaultDelegate().exists(fullPath);
    }
    std::map<std::string, std::string> served;
    // Mutable because getContents is const in the interface but still has to record its calls.
    mutable std::vector<std::string> reads;
};

TEST_F(FrameCache, ReadsTheAtlasAndItsTextureThroughTheFileDelegate) {
    auto delegate = std::make_shared<ServingDelegate>();
    std::vector<unsigned char> png = atlasPng();
    // Keys are full paths, since that is what the delegate is asked for, and the lookup is an
    // exact match.
    delegate->served[root.fullPath("virtual/v.plist")] = atlasPlist(2);
    // Building the string from a range keeps the zero bytes inside the PNG.
    delegate->served[root.fullPath("virtual/atlas.png")] = std::string(png.begin(), png.end());
    auto previous = FileUtils::getInstance()->setDelegate(delegate);

    // Nothing is asserted until the old delegate is back: a fatal assertion would leave the test
    // early with this one still installed for later tests. The sprite is also made in between, so
    // anything it reads goes through the delegate.
    bool loaded = cache()->addSpriteFramesWithFile("virtual/v.plist");
    Sprite* arrow = Sprite::create("#arrow.png");
    FileUtils::getInstance()->setDelegate(previous);

    EXPECT_TRUE(loaded);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getContentSize(), Size(4, 2));
    EXPECT_NE(std::find(delegate->reads.begin(), delegate->reads.end(), root.fullPath("virtual/v.plist")),
              delegate->reads.end());
    EXPECT_NE(std::find(delegate->reads.begin(), delegate->reads.end(), root.fullPath("virtual/atlas.png")),
              delegate->reads.end());
}

TEST_F(FrameCache, AtlasTextHeldInMemoryLoadsWithAGivenTexture) {
    // As large as the atlas, so the frame rectangles in the text fit inside it.
    Texture2D* tex = solidTexture(kRed, kAtlasW, kAtlasH);
    // Text in memory has no path from which a texture could be found; the frames take the one
    // passed in.
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(atlasPlist(1), tex));
    EXPECT_EQ(cache()->getSpriteFrameByName("green.png")->getTexture(), tex);
    LogCapture log;
    EXPECT_FALSE(cache()->addSpriteFramesWithFileContent("<plist><dict>", tex));
    EXPECT_GE(log.errors("malformed"), 1) << log.all();
}

}  // namespace
