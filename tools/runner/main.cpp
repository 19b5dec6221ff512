// The host program: plays the part of the phone's platform glue. It loads the
// library (linked in), calls its init hook, provides the view, drives frames
// of 1/60 s (FrameLoop.h: the back key, touches and the clock between them)
// and reports what happened.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameLoop.h"
#include "Gallery.h"
#include "Preview.h"
#include "TouchScript.h"
#include "bridge/CorvanSDK.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaHost.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/AppEntry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/testing/Screenshot.h"

namespace {

// The latest epoch second --clock takes: the end of the year 9999 (UTC), the
// last a four-digit calendar shows; its microseconds fit the clock's 64 bits.
constexpr long kLatestClockSecond = 253402300799L;

struct Options {
    std::string assets = GAME_ASSETS_DIR;
    std::string data;
    FramePlan plan;  // frames (120 by default: enough to pass the nine boot steps), input, clock
    float frameWidth = 720, frameHeight = 1280;
    std::string screenshot;   // empty: none
    long screenshotAt = -1;   // -1: after the last frame
    std::string form, popUp;  // empty: no preview, no pop-up
    bool blur = false;
    std::string gallery;  // empty: no gallery
};

void usage() {
    std::printf(
        "usage: runner [options]\n"
        "  --assets DIR          asset root (default: the build's assets)\n"
        "  --data DIR            writable directory for saved data\n"
        "  --frames N            frames to run (default 120)\n"
        "  --frame-size WxH      the screen in pixels (default 720x1280)\n"
        "  --background-at F     send the application to the background before frame F\n"
        "  --foreground-at F     bring it back before frame F\n"
        "  --back-at F           release the back key before frame F (may repeat)\n"
        "  --touches FILE        touches from FILE, one a line: \"F down|move|up|tap X Y\", the\n"
        "                        event before frame F at the point X,Y in design points (tap: down\n"
        "                        and up before the same frame); '#' starts a comment; a bad line\n"
        "                        stops the runner before the first frame (status 2)\n"
        "  --teach N@F           start tutorial N before frame F on whatever scene runs (may\n"
        "                        repeat)\n"
        "  --clock SECONDS       the engine clock fixed at that epoch second at frame 0 and\n"
        "                        advanced 1/60 s a frame, so seed, day and month repeat\n"
        "  --screenshot FILE     save the screen as a PNG (after the last frame by default)\n"
        "  --at-frame N          take the screenshot after frame N instead\n"
        "  --form NAME           after the boot, a scene showing the UI form NAME as its main form\n"
        "  --popup NAME          then the form NAME as a pop-up on top of it (needs --form)\n"
        "  --blur                the pop-up over a blurred picture of the scene (needs --popup)\n"
        "  --gallery DIR         after the boot, each \"gallery\" form on its own scene saved as\n"
        "                        DIR/NAME.png, one line per form; then stops\n"
        "\n"
        "Lines printed, F being the frame number (from 0):\n"
        "  frame F: scene NAME        the running scene changed in frame F\n"
        "  frame F: top pop-up NAME   after frame F the top pop-up form is NAME, a form other\n"
        "                             than the top one after the frame before\n"
        "  frame F: top pop-up none   after frame F no pop-up form is open, and one was before\n"
        "  frame F: back key released, frame F: to the background, frame F: back to the foreground\n"
        "                             input before frame F\n"
        "  frame F: teach N step S (type T)\n"
        "                             after frame F (or at the start before it) the tutorial\n"
        "                             manager is at step S of teach N, of source type T\n"
        "  frame F: teach end         after frame F the tutorial is over\n"
        "  frame F: teach N not started: WHY\n"
        "                             the --teach start before frame F was refused\n"
        "  frame F: form NAME, frame F: pop-up NAME\n"
        "                             the --form and --popup previews drawn in frame F\n"
        "  director ended             the director's end took effect; no frame runs after it\n"
        "Exit status: 0 when the frames ran or the director ended, 1 when the launch or the\n"
        "gallery failed, 2 for bad options or a bad touch script.\n");
}

// A frame number (or -1 for "none" where `allowNone`) from an option's value.
bool frameValue(const char* option, const char* text, long& value, bool allowNone) {
    long v = 0;
    if (!parseWholeNumber(text, v) || v < (allowNone ? -1 : 0)) {
        std::fprintf(stderr, "runner: %s wants a frame number, not '%s'\n", option, text);
        return false;
    }
    value = v;
    return true;
}

// "N@F": tutorial N before frame F.
bool teachValue(const char* text, std::vector<TeachStart>& starts) {
    const std::string value = text;
    const size_t at = value.find('@');
    long teach = 0, frame = 0;
    // Any tutorial number is taken: the tutorial manager says why it refuses one.
    if (at == std::string::npos || !parseWholeNumber(value.substr(0, at), teach) ||
        !parseWholeNumber(value.substr(at + 1), frame) || teach < INT32_MIN || teach > INT32_MAX ||
        frame < 0) {
        std::fprintf(stderr, "runner: --teach wants N@F, a tutorial and a frame number, not '%s'\n", text);
        return false;
    }
    starts.push_back({frame, static_cast<int>(teach)});
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "runner: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else if (a == "--assets") {
            if (!(v = next("--assets"))) return false;
            o.assets = v;
        } else if (a == "--data") {
            if (!(v = next("--data"))) return false;
            o.data = v;
        } else if (a == "--frames") {
            if (!(v = next("--frames")) || !frameValue("--frames", v, o.plan.frames, false)) return false;
        } else if (a == "--frame-size") {
            if (!(v = next("--frame-size"))) return false;
            if (std::sscanf(v, "%fx%f", &o.frameWidth, &o.frameHeight) != 2 || o.frameWidth <= 0 ||
                o.frameHeight <= 0) {
                std::fprintf(stderr, "runner: bad frame size '%s' (want WxH)\n", v);
                return false;
            }
        } else if (a == "--background-at") {
            if (!(v = next("--background-at")) ||
                !frameValue("--background-at", v, o.plan.backgroundAt, true))
                return false;
        } else if (a == "--foreground-at") {
            if (!(v = next("--foreground-at")) ||
                !frameValue("--foreground-at", v, o.plan.foregroundAt, true))
                return false;
        } else if (a == "--back-at") {
            long at = 0;
            if (!(v = next("--back-at")) || !frameValue("--back-at", v, at, false)) return false;
            o.plan.backAt.push_back(at);
        } else if (a == "--touches") {
            if (!(v = next("--touches"))) return false;
            o.plan.touches.clear();
            std::string error;
            if (!readTouchScript(v, o.plan.touches, error)) {
                std::fprintf(stderr, "runner: bad touch script %s\n", error.c_str());
                return false;
            }
        } else if (a == "--teach") {
            if (!(v = next("--teach")) || !teachValue(v, o.plan.teaches)) return false;
        } else if (a == "--clock") {
            long seconds = 0;
            if (!(v = next("--clock"))) return false;
            if (!parseWholeNumber(v, seconds) || seconds < 0 || seconds > kLatestClockSecond) {
                std::fprintf(stderr, "runner: --clock wants an epoch second from 0 to %ld, not '%s'\n",
                             kLatestClockSecond, v);
                return false;
            }
            o.plan.fixedClock = true;
            o.plan.clockSeconds = seconds;
        } else if (a == "--screenshot") {
            if (!(v = next("--screenshot"))) return false;
            o.screenshot = v;
        } else if (a == "--at-frame") {
            if (!(v = next("--at-frame")) || !frameValue("--at-frame", v, o.screenshotAt, true)) return false;
        } else if (a == "--form") {
            if (!(v = next("--form"))) return false;
            o.form = v;
        } else if (a == "--popup") {
            if (!(v = next("--popup"))) return false;
            o.popUp = v;
        } else if (a == "--blur") {
            o.blur = true;
        } else if (a == "--gallery") {
            if (!(v = next("--gallery"))) return false;
            o.gallery = v;
        } else {
            std::fprintf(stderr, "runner: unknown option '%s'\n", a.c_str());
            usage();
            return false;
        }
    }
    if (!o.popUp.empty() && o.form.empty()) {
        std::fprintf(stderr, "runner: --popup needs --form\n");
        return false;
    }
    if (o.blur && o.popUp.empty()) {
        std::fprintf(stderr, "runner: --blur needs --popup\n");
        return false;
    }
    if (!o.gallery.empty() && !o.form.empty()) {
        std::fprintf(stderr, "runner: --gallery and --form do not go together\n");
        return false;
    }
    return true;
}

// The screen as a PNG, drawn right here between frames; the null backend
// has no pixels and says so.
void saveScreenshot(const std::string& file, long frame, engine::Renderer& renderer) {
    std::error_code ec;
    std::string path = std::filesystem::absolute(file, ec).string();
    if (ec) path = file;
    std::string why;
    if (engine::testing::saveScreenshot(path, renderer, &why))
        std::printf("runner: screenshot after frame %ld: %s\n", frame, path.c_str());
    else
        std::printf("runner: no screenshot after frame %ld written to %s: %s\n", frame, path.c_str(),
                    why.c_str());
}

// Every gallery form drawn and saved, one line each; false when one was not.
bool runGallery(const std::string& dir, long frame, engine::Renderer& renderer) {
    std::printf("frame %ld: gallery into %s\n", frame, dir.c_str());
    bool all = true;
    std::vector<GalleryShot> shots = buildGallery(dir, renderer);
    for (const GalleryShot& shot : shots) {
        if (shot.saved) {
            std::printf("gallery %s: %d widget%s, %s\n", shot.form.c_str(), shot.widgets,
                        shot.widgets == 1 ? "" : "s", shot.path.c_str());
        } else {
            std::printf("gallery %s: %d widget%s, not saved: %s\n", shot.form.c_str(), shot.widgets,
                        shot.widgets == 1 ? "" : "s", shot.why.c_str());
            all = false;
        }
    }
    if (shots.empty()) std::printf("runner: the UI data has no gallery form\n");
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    // The game logs on stderr; with both streams in one pipe, whole lines
    // keep the runner's frame lines in order with the game's.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options opt;
    if (!parse(argc, argv, opt)) return 2;

    // Fixed before anything starts, so what the launch and the boot read
    // (the seed, the day) comes from the given second.
    if (opt.plan.fixedClock) {
        engine::Clock::setFixed(opt.plan.clockSeconds * 1000000);
        std::printf("runner: clock fixed at %s, 1/60 s a frame\n", describeClock().c_str());
    }

    // The asset folder is both the one search root and the application's
    // asset directory (what the redirection serves); both are kept absolute,
    // so a relative --assets stays valid whatever reads the paths later.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({opt.assets});
    files->setAssetDirectory(opt.assets);
    if (!opt.data.empty()) files->setWritablePath(opt.data);
    std::printf("runner: assets %s\n", files->getAssetDirectory().c_str());

    // The platform's surface exists before the game launches.
    engine::GLView::setDefaultFrameSize(opt.frameWidth, opt.frameHeight);

    // The SDK's Java side runs in an embedded JVM with the stand-in class; its
    // natives are bound before the library starts, as a phone's JVM finds them.
    JNIEnv* env = nullptr;
    if (engine::JavaHost::available()) {
        std::printf("runner: Java VM started (%s)\n", engine::JavaHost::classPath().c_str());
        std::printf("runner: %d SDK natives bound\n", CorvanSDK::registerNatives());
        engine::JavaHost::getJavaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    } else {
        std::printf("runner: no Java VM; the SDK bridge answers with defaults\n");
    }

    engine_app_init(env);
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        std::fprintf(stderr, "runner: the init hook created no application\n");
        return 1;
    }
    if (!app->launch()) {
        std::fprintf(stderr, "runner: launch failed\n");
        return 1;
    }

    // The renderer draws every frame offscreen (GL), or only records the
    // commands where no EGL display can be had.
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer renderer;
    director->setRenderer(&renderer);
    std::printf("runner: %s render backend\n", engine::RenderBackend::get()->name());
    if (engine::GLView* view = director->getOpenGLView()) {
        const engine::Size& f = view->getFrameSize();
        const engine::Size& d = view->getDesignResolutionSize();
        std::printf("runner: view \"%s\" %gx%g, design %gx%g\n", view->getViewName().c_str(), f.width,
                    f.height, d.width, d.height);
    }

    std::unique_ptr<Preview> preview;
    if (!opt.form.empty()) preview = std::make_unique<Preview>(opt.form, opt.popUp, opt.blur);

    const FramePlan& plan = opt.plan;
    int galleryResult = opt.gallery.empty() ? 0 : -1;  // -1: not built yet
    bool screenshotTaken = false;
    auto afterFrame = [&](long frame) {
        if (preview) preview->afterFrame(frame);
        if (galleryResult < 0 && bootDataStepsDone()) {
            galleryResult = runGallery(opt.gallery, frame, renderer) ? 0 : 1;
            return false;
        }
        if (!opt.screenshot.empty() &&
            (frame == opt.screenshotAt || (opt.screenshotAt < 0 && frame == plan.frames - 1))) {
            saveScreenshot(opt.screenshot, frame, renderer);
            screenshotTaken = true;
        }
        return true;
    };
    const FrameLoopResult run =
        runFrameLoop(plan, afterFrame, [](const std::string& line) { std::printf("%s\n", line.c_str()); });

    if (!opt.screenshot.empty() && opt.screenshotAt >= plan.frames)
        std::printf("runner: --at-frame %ld is past the %ld frames run; no screenshot written\n",
                    opt.screenshotAt, plan.frames);
    else if (!opt.screenshot.empty() && !screenshotTaken && run.directorEnded)
        std::printf("runner: the director ended before the screenshot's frame; no screenshot written\n");
    std::printf("runner: %ld frames run (%llu advanced), running scene: %s\n", run.framesRun,
                static_cast<unsigned long long>(director->getTotalFrames()),
                sceneName(director->getRunningScene()).c_str());
    if (plan.fixedClock) std::printf("runner: clock at %s\n", describeClock().c_str());
    if (galleryResult < 0) {
        if (run.directorEnded)
            std::printf("runner: the director ended before the boot finished; no gallery\n");
        else
            std::printf("runner: the boot did not finish in %ld frames; no gallery\n", plan.frames);
        galleryResult = 1;
    }
    // What was auto-released after the last frame (a screenshot's capture)
    // goes before the exit.
    engine::AutoreleasePool::instance().clear();
    director->setRenderer(nullptr);
    return galleryResult;
}
