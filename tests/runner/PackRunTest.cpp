// The built runner on the sample pack, the way a player meets the app shell:
// the back key and a real tap on the cover's quit form, the back key in the
// game scene of a first start, and the main job's touch script. The pack is served through an asset
// folder of its own whose "addresses.json" points every outside address at
// a loopback server of the test, so the boot's lookups are answered and not
// one warning or error line is expected.
#include <gtest/gtest.h>
#include <png.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/testing/TempFiles.h"
#include "tests/runner/RunnerChild.h"
#include "tests/support/LoopbackServer.h"
#include "tools/runner/TouchScript.h"

namespace {

using runnertest::RunnerRun;
using runnertest::runRunner;
using testsupport::LoopbackServer;

// The cover fades into the game scene this many frames after it starts.
constexpr long kCoverFrames = 100;
// scripts/run's frames; its clock is the fixture's.
constexpr long kMainJobFrames = 280;

// The centre of a layout element in design points (y up), from the pack's
// layout source, whose rectangles are x, y, width, height with y down from
// the top of the form's root element.
bool elementCentre(const std::string& form, const std::string& element, float& x, float& y) {
    rapidjson::Document doc;
    doc.Parse(runnertest::readFile(GAME_CONTENT_DIR "/UI/uiform.json").c_str());
    if (!doc.IsObject() || !doc.HasMember("forms")) return false;
    for (const auto& f : doc["forms"].GetArray()) {
        if (form != f["name"].GetString()) continue;
        const auto& elements = f["elements"].GetArray();
        if (elements.Empty()) return false;
        const float height = elements[0]["rect"][3].GetFloat();  // the root's
        for (const auto& e : elements) {
            if (element != e["name"].GetString()) continue;
            const auto& r = e["rect"];
            x = r[0].GetFloat() + r[2].GetFloat() / 2;
            y = height - (r[1].GetFloat() + r[3].GetFloat() / 2);
            return true;
        }
    }
    return false;
}

// What the runner tells of the frames from the first line `from` on: its
// "frame ..." lines and "director ended", in order.
std::vector<std::string> storyFrom(const RunnerRun& run, const std::string& from) {
    std::vector<std::string> story;
    for (const std::string& line : run.lines) {
        if (story.empty() && line != from) continue;
        if (line.compare(0, 6, "frame ") == 0 || line == "director ended") story.push_back(line);
    }
    return story;
}

// The frame of the line "frame F: what", or -1.
long frameOf(const RunnerRun& run, const std::string& what) {
    for (const std::string& line : run.lines) {
        long frame = -1;
        char rest[256] = {};
        if (std::sscanf(line.c_str(), "frame %ld: %255[^\n]", &frame, rest) == 2 && what == rest)
            return frame;
    }
    return -1;
}

// The stored settings of a data folder the runner used, by key.
std::string storedValue(const std::string& dataDir, const std::string& key) {
    std::string value = "(absent)";
    sqlite3* db = nullptr;
    const std::string path = dataDir + "/UserDefault.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(q, 0);
                value = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(q);
    } else {
        value = "(no store)";
    }
    sqlite3_close(db);
    return value;
}

// The game's drop lines ("I/GameLayer: drop: ..."), on either stream.
std::vector<std::string> dropLines(const RunnerRun& run) {
    std::vector<std::string> drops;
    for (const std::string* stream : {&run.out, &run.err}) {
        std::istringstream lines(*stream);
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 19, "I/GameLayer: drop: ") == 0) drops.push_back(line);
    }
    return drops;
}

// The number of distinct RGBA colours of a PNG file, read with libpng; 0
// when it cannot be read.
size_t distinctColours(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_uint_32> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return 0;
    }
    std::sort(pixels.begin(), pixels.end());
    return static_cast<size_t>(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}

// A screenshot the runner saved, read back: RGB by screen pixel (y down).
class Shot {
public:
    explicit Shot(const std::string& path) {
        // No frame runs in this process to empty the pool: the pointer holds
        // the picture alone.
        engine::Image* made = new engine::Image();
        image = made;
        made->release();
        loaded = image->initWithImageFile(path);
    }
    bool loaded = false;
    int width() const { return image->getWidth(); }
    int height() const { return image->getHeight(); }
    const unsigned char* at(int x, int y) const {
        return image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    }
    int luminance(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; }

private:
    engine::RefPtr<engine::Image> image;
};

// Screen pixels of a box, every `stride` pixels each way.
template <class Visit>
void forEachPixel(int left, int top, int right, int bottom, int stride, Visit&& visit) {
    for (int y = top; y < bottom; y += stride)
        for (int x = left; x < right; x += stride) visit(x, y);
}

class PackRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The pack's files linked one by one into a folder of the test's,
        // beside addresses on the loopback server.
        namespace fs = std::filesystem;
        assets = dir.fullPath("assets");
        fs::create_directories(assets);
        for (const fs::directory_entry& entry : fs::directory_iterator(GAME_ASSETS_DIR)) {
            const fs::path name = entry.path().filename();
            if (name == "addresses.json") continue;
            std::error_code ec;
            fs::create_symlink(fs::absolute(entry.path()), fs::path(assets) / name, ec);
            ASSERT_FALSE(ec) << name << ": " << ec.message();
        }
        dir.write("assets/addresses.json", "{\"server\": \"" + server.base() + "\", \"geoIp\": \"" +
                                               server.url(LoopbackServer::kGeoIp) +
                                               "\", \"cachedPicture\": \"" + server.url("/cover.png") +
                                               "\", \"privacyPolicy\": \"" + server.url("/privacy.html") +
                                               "\", \"termsOfUse\": \"" + server.url("/terms.html") + "\"}");
    }

    // The runner on the linked pack with a fixed clock, then `args`.
    RunnerRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--assets", assets, "--clock", "1781092800"});
        return runRunner(dir, std::move(args));
    }

    // Every warning or error line of the game, on either stream, fails.
    static void expectNoProblemLines(const RunnerRun& run) {
        for (const std::string* stream : {&run.out, &run.err}) {
            std::istringstream lines(*stream);
            for (std::string line; std::getline(lines, line);)
                if (line.compare(0, 2, "W/") == 0 || line.compare(0, 2, "E/") == 0) ADD_FAILURE() << line;
        }
    }

    LoopbackServer server;
    engine::testing::TempDir dir;
    std::string assets;
};

// Back on the cover opens "gameexit"; back again runs its out action, which
// closes it; back once more opens it again, and a tap on its "bt1" ends the
// director: the runner stops there with status 0, all while the cover's bar
// fills, so no fade starts.
TEST_F(PackRun, BackOnTheCoverOpensTheQuitFormAndATapOnItsQuitButtonEndsTheDirector) {
    float x = 0, y = 0;
    ASSERT_TRUE(elementCentre("gameexit", "bt1", x, y)) << "the pack's quit form has its \"bt1\"";
    constexpr long kTapAt = 90;
    char tap[64];
    std::snprintf(tap, sizeof tap, "%ld tap %g %g\n", kTapAt, x, y);
    const std::string script = dir.write("quit.txt", std::string("# the quit button of gameexit\n") + tap);

    const RunnerRun r = run(
        {"--frames", "300", "--back-at", "20", "--back-at", "40", "--back-at", "60", "--touches", script});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectNoProblemLines(r);

    const long cover = frameOf(r, "scene qor::CoverScene");
    ASSERT_GE(cover, 0) << r.out;
    ASSERT_LT(cover, 20) << "the cover is up before the first back key";
    ASSERT_LT(kTapAt, cover + kCoverFrames) << "the tap comes before the fade";

    const std::vector<std::string> story =
        storyFrom(r, "frame " + std::to_string(cover) + ": scene qor::CoverScene");
    ASSERT_EQ(story.size(), 8u) << r.out;
    EXPECT_EQ(story[1], "frame 20: back key released");
    EXPECT_EQ(story[2], "frame 20: top pop-up gameexit");
    EXPECT_EQ(story[3], "frame 40: back key released");
    long closed = -1;
    ASSERT_EQ(std::sscanf(story[4].c_str(), "frame %ld: top pop-up none", &closed), 1) << story[4];
    EXPECT_GT(closed, 40) << "closed by its out action, not at once";
    EXPECT_LT(closed, 60);
    EXPECT_EQ(story[5], "frame 60: back key released");
    EXPECT_EQ(story[6], "frame 60: top pop-up gameexit");
    // The tap's frame is the last one run: nothing after the end.
    EXPECT_EQ(story[7], "director ended");
    EXPECT_EQ(frameOf(r, "scene engine::TransitionFade"), -1);
    EXPECT_NE(r.out.find("runner: " + std::to_string(kTapAt + 1) + " frames run"), std::string::npos)
        << r.out;
}

// A first start (a fresh data folder: the guide not completed) reaches the
// game scene through the fade, and there the back key does nothing: no form
// opens and the game goes on to the last frame.
TEST_F(PackRun, BackInTheGameSceneOfAFirstStartDoesNothing) {
    const RunnerRun r = run({"--frames", "200", "--back-at", "170"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectNoProblemLines(r);

    const long cover = frameOf(r, "scene qor::CoverScene");
    const long fade = frameOf(r, "scene engine::TransitionFade");
    const long game = frameOf(r, "scene qor::GameScene");
    ASSERT_GE(cover, 0) << r.out;
    EXPECT_EQ(fade, cover + kCoverFrames) << r.out;
    ASSERT_GT(game, fade) << r.out;
    ASSERT_LT(game, 170) << "the game scene runs before the back key";

    const std::vector<std::string> story =
        storyFrom(r, "frame " + std::to_string(game) + ": scene qor::GameScene");
    ASSERT_EQ(story.size(), 2u) << r.out;
    EXPECT_EQ(story[1], "frame 170: back key released");
    EXPECT_TRUE(r.has("runner: 200 frames run (200 advanced), running scene: qor::GameScene")) << r.out;
    EXPECT_NE(storedValue(r.data, "GuideCompleted"), "1") << "a first start has not finished the guide";
    // The boot asked the loopback server, not the pack's placeholders.
    EXPECT_EQ(server.recorded(LoopbackServer::kGeoIp).size(), 1u);
}

// The main job: scripts/run.touches on a first start with scripts/run's clock
// and frames. The game scene is up before the first touch; the tap on the
// guide's skip button opens "guidetips" and stores the guide as completed;
// the tap on its "Play" closes it before the drag starts; the drag drops one
// piece, which the game logs with a score; and the screenshot after the last
// frame is a picture, not one flat colour.
TEST_F(PackRun, TheMainJobsScriptSkipsTheGuideAndDropsOnePiece) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(readTouchScript(MAIN_JOB_TOUCHES, touches, error)) << error;
    ASSERT_GE(touches.size(), 3u) << "a tap on skip, a tap on Play, then the drag";
    const ScriptedTouch& skip = touches[0];
    const ScriptedTouch& play = touches[1];
    const ScriptedTouch& drag = touches[2];
    ASSERT_EQ(skip.kind, ScriptedTouch::Kind::Tap);
    ASSERT_EQ(play.kind, ScriptedTouch::Kind::Tap);
    ASSERT_EQ(drag.kind, ScriptedTouch::Kind::Down);
    ASSERT_LT(touches.back().frame, kMainJobFrames - 30) << "the drop has frames left to settle";

    const std::string shot = dir.fullPath("battle.png");
    const RunnerRun r = run(
        {"--frames", std::to_string(kMainJobFrames), "--touches", MAIN_JOB_TOUCHES, "--screenshot", shot});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectNoProblemLines(r);

    const long game = frameOf(r, "scene qor::GameScene");
    ASSERT_GE(game, 0) << r.out;
    EXPECT_LT(game, skip.frame) << "the script starts once the game scene is up";
    const std::vector<std::string> story =
        storyFrom(r, "frame " + std::to_string(game) + ": scene qor::GameScene");
    ASSERT_EQ(story.size(), 3u) << r.out;
    EXPECT_EQ(story[1], "frame " + std::to_string(skip.frame) + ": top pop-up guidetips");
    long closed = -1;
    ASSERT_EQ(std::sscanf(story[2].c_str(), "frame %ld: top pop-up none", &closed), 1) << story[2];
    EXPECT_GE(closed, play.frame);
    EXPECT_LT(closed, drag.frame) << "the pop-up is gone before the drag starts";
    EXPECT_EQ(storedValue(r.data, "GuideCompleted"), "1");

    const std::vector<std::string> drops = dropLines(r);
    ASSERT_EQ(drops.size(), 1u) << r.err;
    const size_t at = drops[0].rfind("; score ");
    ASSERT_NE(at, std::string::npos) << drops[0];
    long score = 0;
    ASSERT_TRUE(parseWholeNumber(drops[0].substr(at + 8), score)) << drops[0];
    EXPECT_GT(score, 0) << drops[0];
    EXPECT_TRUE(r.has("runner: " + std::to_string(kMainJobFrames) + " frames run (" +
                      std::to_string(kMainJobFrames) + " advanced), running scene: qor::GameScene"))
        << r.out;

    if (r.has("runner: null render backend")) GTEST_SKIP() << "the null backend draws no screenshot";
    ASSERT_TRUE(r.has("runner: screenshot after frame " + std::to_string(kMainJobFrames - 1) + ": " + shot))
        << r.out;
    EXPECT_GT(distinctColours(shot), 1u) << shot;
}

// The prop tutorial started over the battle of a first start, once the
// touch script has skipped the guide and closed the pop-up that follows, as
// the award bar starts it: the runner reports its first two steps, and the
// screenshot taken in the holder step, held against one of the same frame
// without the tutorial, shows the screen darkened by the mask at half
// opacity except holder 0, lit through its hole, and the tip drawn over it.
TEST_F(PackRun, ThePropTutorialOverTheBattleDarkensTheScreenButTheLitHolderAndTheTip) {
    float skipX = 0, skipY = 0, playX = 0, playY = 0;
    ASSERT_TRUE(elementCentre("guide", "bt1", skipX, skipY)) << "the guide's skip button";
    ASSERT_TRUE(elementCentre("guidetips", "bt1", playX, playY)) << "the play button after the guide";
    char lines[160];
    std::snprintf(lines, sizeof lines,
                  "# the guide skipped, then its pop-up closed\n160 tap %g %g\n200 tap %g %g\n", skipX, skipY,
                  playX, playY);
    const std::string script = dir.write("skip.txt", lines);
    constexpr long kShotAt = 300;
    const std::string lit = dir.fullPath("lit.png"), plain = dir.fullPath("plain.png");

    const RunnerRun r = run({"--frames", std::to_string(kShotAt + 1), "--touches", script, "--teach", "0@240",
                             "--screenshot", lit, "--at-frame", std::to_string(kShotAt)});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectNoProblemLines(r);
    if (!r.has("runner: GL render backend")) GTEST_SKIP() << "only the null backend starts: no pixels";
    const long game = frameOf(r, "scene qor::GameScene");
    ASSERT_GE(game, 0) << r.out;
    ASSERT_LT(game, 160) << "the game scene runs before the script's first tap";
    EXPECT_EQ(frameOf(r, "top pop-up " + std::string("guidetips")), 160) << r.out;
    const long closed = frameOf(r, "top pop-up none");
    ASSERT_GT(closed, 200) << r.out;
    ASSERT_LT(closed, 240) << "the pop-up has closed before the tutorial starts";
    std::vector<std::string> teachLines;
    for (const std::string& line : r.frameLines())
        if (line.find(": teach ") != std::string::npos) teachLines.push_back(line);
    const std::vector<std::string> expected{"frame 240: teach 0 step 0 (type 4)",
                                            "frame 257: teach 0 step 1 (type 6)"};
    EXPECT_EQ(teachLines, expected) << r.out;

    const RunnerRun ref = run({"--frames", std::to_string(kShotAt + 1), "--touches", script, "--screenshot",
                               plain, "--at-frame", std::to_string(kShotAt)});
    ASSERT_EQ(ref.status, 0) << ref.out << ref.err;
    Shot withTeach(lit), without(plain);
    ASSERT_TRUE(withTeach.loaded && without.loaded);
    ASSERT_EQ(withTeach.width(), 720);
    ASSERT_EQ(withTeach.height(), 1280);

    // Darkened: the board above the tip, holders 1 and 2; black at 128 of
    // 255 keeps 127/255 of every channel.
    int darkened = 0, seen = 0;
    auto expectDarkened = [&](int x, int y) {
        ++seen;
        bool dark = true;
        for (int c = 0; c < 3; ++c)
            dark = dark && std::abs(withTeach.at(x, y)[c] - without.at(x, y)[c] * 127 / 255) <= 2;
        if (dark) ++darkened;
    };
    forEachPixel(30, 150, 690, 600, 5, expectDarkened);
    forEachPixel(270, 900, 450, 1060, 5, expectDarkened);
    forEachPixel(500, 900, 680, 1060, 5, expectDarkened);
    EXPECT_EQ(darkened, seen);

    // Lit: holder 0's hole (the soft rounded picture over its 200 x 200
    // block, centred at 130, 980) shows the screen as it is, above the
    // finger that points at the piece.
    int asItIs = 0, holePixels = 0;
    forEachPixel(60, 910, 200, 990, 2, [&](int x, int y) {
        ++holePixels;
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && std::abs(withTeach.at(x, y)[c] - without.at(x, y)[c]) <= 2;
        if (same) ++asItIs;
    });
    EXPECT_EQ(asItIs, holePixels);

    // The tip: its frame, text and character at the visible centre offset
    // by (0, -110) points, far brighter than the darkened board there.
    int brighter = 0;
    forEachPixel(260, 640, 460, 780, 2, [&](int x, int y) {
        if (withTeach.luminance(x, y) * 2 > without.luminance(x, y) * 3) ++brighter;
    });
    EXPECT_GT(brighter, 800);
}

}  // namespace
