// The engine's own loaders read through the file utilities, so an installed
// delegate changes what they see too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/platform/SAXParser.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/testing/TempFiles.h"

namespace {

using engine::Data;
using engine::FileUtils;
using engine::FileUtilsDelegate;

// Serves made-up files by full path, falls back to the disk for the rest,
// and records every full path it was asked to read.
class ServingDelegate : public FileUtilsDelegate {
public:
    // Recording comes before the lookup, so `reads` also holds paths that end up coming from the
    // disk. The method is const in the interface, which is why `reads` has to be mutable.
    bool getContents(const std::string& fullPath, Data& out) const override {
        reads.push_back(fullPath);
        auto it = served.find(fullPath);
        // Asks the default delegate directly. This object is the installed delegate while a test
        // runs, so a read through the installed one would land here again.
        if (it == served.end())
            return FileUtils::getInstance()->getDefaultDelegate().getContents(fullPath, out);
        // The size is passed along because PNG bytes contain zeros and can't be treated as a C
        // string.
        out = Data(it->second.data(), it->second.size());
        return true;
    }
    bool exists(const std::string& fullPath) const override {
        // Has to agree with getContents: a loader that checks for the file first would otherwise
        // give up on a served one. These checks are not recorded, so `reads` shows content reads
        // only.
        return served.count(fullPath) > 0 || FileUtils::getInstance()->getDefaultDelegate().exists(fullPath);
    }
    // Keyed by full path, the form in which names reach the delegate; a relative name put here
    // would never match.
    std::map<std::string, std::string> served;
    mutable std::vector<std::string> reads;
};

// Installs a fresh ServingDelegate for one test and puts the earlier delegate back afterwards,
// since FileUtils is shared by the whole process. Members are built before SetUp runs, so
// `delegate` is ready to be installed.
class ReadersThroughDelegate : public ::testing::Test {
protected:
    void SetUp() override { previous = FileUtils::getInstance()->setDelegate(delegate); }
    void TearDown() override { FileUtils::getInstance()->setDelegate(previous); }

    engine::testing::TempAssetRoot root;
    std::shared_ptr<ServingDelegate> delegate = std::make_shared<ServingDelegate>();
    std::shared_ptr<FileUtilsDelegate> previous;
};

// Encodes a real PNG in memory: one opaque red and one opaque blue pixel, 2 x 1 x 4 = 8 bytes of
// RGBA. The image is counted by reference, so it is released rather than deleted.
std::string twoByOnePng() {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithRawData(rgba, sizeof rgba, 2, 1));
    std::vector<unsigned char> png;
    EXPECT_TRUE(image->encodePNG(&png));
    image->release();
    // Built from iterators, so zero bytes inside the PNG are kept.
    return std::string(png.begin(), png.end());
}

TEST_F(ReadersThroughDelegate, ImageLoaderReadsAFileThatExistsOnlyThroughTheDelegate) {
    // The loader below gets the relative name, while the delegate is keyed by what that name
    // resolves to under the temporary root.
    const std::string full = root.fullPath("images/made_up.png");
    delegate->served[full] = twoByOnePng();
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithImageFile("images/made_up.png"));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 1);
    image->release();
    // The width and height show that the bytes were decoded; this shows that they were fetched
    // through the delegate.
    EXPECT_NE(std::find(delegate->reads.begin(), delegate->reads.end(), full), delegate->reads.end());
}

TEST_F(ReadersThroughDelegate, ImageLoaderSeesTheDelegatesBytesOverTheDisk) {
    // The bytes on disk can't be decoded as an image, so a successful load can only come from the
    // served PNG.
    root.write("pic.png", "not a png at all");
    delegate->served[root.fullPath("pic.png")] = twoByOnePng();
    auto* image = new engine::Image();
    EXPECT_TRUE(image->initWithImageFile("pic.png"));
    image->release();
}

// Every file-reading loader of the engine, fed files that exist only through
// the delegate: each must load, and each served file must have been read
// through the delegate.
struct ReaderCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits; it also labels failures.
    const char* name;
    std::map<std::string, std::string> files;  // relative name -> bytes
    // Runs the loader on the served names and returns whether it produced a usable result.
    std::function<bool()> load;
};

// Takes real bytes from the disk through the default delegate, whichever delegate is installed.
std::string diskFile(const std::string& path) {
    Data d;
    FileUtils::getInstance()->getDefaultDelegate().getContents(path, d);
    return d.toString();
}

// The page is named without a folder although it is served as atlas/served_page.png, so the loader
// must look for it beside the plist. The one frame covers the whole 2 x 1 page.
const char* kAtlasPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>red.png</key><dict>
      <key>frame</key><string>{{0,0},{2,1}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{2,1}}</string>
      <key>sourceSize</key><string>{2,1}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>served_page.png</string>
    <key>size</key><string>{2,1}</string>
  </dict>
</dict></plist>)";

// Defines a single glyph, id 65 ('A'), so the label text in the BitmapFont case can use no other
// letter.
const char* kFnt =
    "info face=\"served\" size=8\n"
    "common lineHeight=8 base=6 scaleW=2 scaleH=1 pages=1\n"
    "page id=0 file=\"served_page.png\"\n"
    "chars count=1\n"
    "char id=65 x=0 y=0 width=2 height=1 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n";

// The page size must match the 2 x 1 PNG served with it; the region takes one pixel of it.
const char* kSkeletonAtlas =
    "\nserved_page.png\nsize: 2,1\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "dot\n  rotate: false\n  xy: 0, 0\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n  index: -1\n";

// One bone, one slot and one empty animation, with no attachments, so no atlas has to be served
// with it.
const char* kSkeletonJson =
    R"({"skeleton": {}, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "animations": {"idle": {}}})";

// Shared by two cases. PropertyList only parses it, so no page is served there; ParticleSystem
// follows textureFileName and needs the page next to the plist.
const char* kParticlePlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>8</integer>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><integer>0</integer>
  <key>particleLifespan</key><real>1</real>
  <key>textureFileName</key><string>served_page.png</string>
</dict></plist>)";

class CountingSax : public engine::SAXDelegator {
public:
    // Counts opening tags only, so an element written as <b/> adds one, not two.
    void startElement(void*, const char*, const char**) override { ++elements; }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, size_t) override {}
    int elements = 0;
};

class EveryReaderThroughDelegate : public ReadersThroughDelegate,
                                   public ::testing::WithParamInterface<ReaderCase> {
protected:
    // The base class goes first so the delegate is in place; the Null backend is chosen before the
    // test body creates textures or labels.
    void SetUp() override {
        ReadersThroughDelegate::SetUp();
        engine::RenderBackend::use(engine::RenderBackend::Kind::Null);
    }
    // The caches are singletons that outlive the test. An entry left behind could satisfy a later
    // load without a read, and the check on `reads` would then fail. They are emptied before the
    // earlier delegate returns.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().clear();
        ReadersThroughDelegate::TearDown();
    }
};

TEST_P(EveryReaderThroughDelegate, LoadsFilesThatExistOnlyThroughTheDelegate) {
    const ReaderCase& c = GetParam();
    for (const auto& [name, bytes] : c.files) delegate->served[root.fullPath(name)] = bytes;
    EXPECT_TRUE(c.load()) << c.name;
    // Pages count too: a loader that reads the plist, font or atlas but gets its page some other
    // way fails here.
    for (const auto& [name, bytes] : c.files) {
        const std::string full = root.fullPath(name);
        EXPECT_NE(std::find(delegate->reads.begin(), delegate->reads.end(), full), delegate->reads.end())
            << c.name << " did not read " << name << " through the delegate";
    }
}

// googletest builds these values when it registers the tests, before any SetUp. twoByOnePng and
// diskFile therefore run without the ServingDelegate, while the `load` lambdas run later, inside
// the test body.
INSTANTIATE_TEST_SUITE_P(
    Readers, EveryReaderThroughDelegate,
    ::testing::Values(
        ReaderCase{
            "TextureCache",
            {{"served_page.png", twoByOnePng()}},
            [] { return engine::TextureCache::getInstance()->addImage("served_page.png") != nullptr; }},
        ReaderCase{"SpriteFrameAtlas",
                   {{"atlas/served.plist", kAtlasPlist}, {"atlas/served_page.png", twoByOnePng()}},
                   [] {
                       // The lookup by name runs only if the plist loaded, and shows that its
                       // frame was registered.
                       return engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                                  "atlas/served.plist") &&
                              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png") !=
                                  nullptr;
                   }},
        ReaderCase{"PropertyList",
                   {{"served.plist", kParticlePlist}},
                   [] { return !engine::PlistReader::readValueMapFromFile("served.plist").empty(); }},
        ReaderCase{"SaxParser",
                   {{"served.xml", "<a><b/><b/></a>"}},
                   [] {
                       // The delegator is set before parsing and must stay alive until parseFile
                       // returns. The served text has one <a> and two <b/>, hence 3 elements.
                       engine::SAXParser parser;
                       CountingSax sax;
                       parser.init("UTF-8");
                       parser.setDelegator(&sax);
                       return parser.parseFile("served.xml") && sax.elements == 3;
                   }},
        ReaderCase{"TrueTypeFont",
                   {{"fonts/served.ttf", diskFile(GAME_FONT_DIR "/DejaVuSans.ttf")}},
                   [] { return engine::Label::createWithTTF("Hi", "fonts/served.ttf", 20) != nullptr; }},
        ReaderCase{"BitmapFont",
                   {{"fnt/served.fnt", kFnt}, {"fnt/served_page.png", twoByOnePng()}},
                   [] { return engine::Label::createWithBMFont("fnt/served.fnt", "AA") != nullptr; }},
        ReaderCase{"SkeletonAtlas",
                   {{"EFFECT/served.atlas", kSkeletonAtlas}, {"EFFECT/served_page.png", twoByOnePng()}},
                   [] { return engine::skeleton::Atlas::createFromFile("EFFECT/served.atlas") != nullptr; }},
        ReaderCase{"SkeletonJson",
                   {{"EFFECT/served.json", kSkeletonJson}},
                   [] {
                       engine::skeleton::SkeletonJson json;
                       return json.readSkeletonDataFile("EFFECT/served.json") != nullptr;
                   }},
        ReaderCase{"ParticleSystem",
                   {{"fx/served.plist", kParticlePlist}, {"fx/served_page.png", twoByOnePng()}},
                   [] { return engine::ParticleSystem::create("fx/served.plist") != nullptr; }}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

}  // namespace
