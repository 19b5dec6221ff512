// Text widgets' hot paths: the layout of a 2 KB markup text in a fixed
// width, broken per word and per character, and a bitmap roll-up counter
// running its whole roll of 600 frames (a new number every frame, a tick
// every third), each frame drawn. The null backend records the draws, so
// the widgets' own work is what is timed, not the rasteriser's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/RichText.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "tools/content/ContentKinds.h"

namespace {

constexpr size_t kMarkupBytes = 2048;
constexpr int kRollFrames = 600;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

std::unique_ptr<engine::Renderer> renderer;

// A running scene on the null backend, drawn by a renderer, with the UI
// system in it; the pack's assets are searched.
engine::Scene* startScene() {
    engine::Director::reset();
    engine::RenderBackend::use(engine::RenderBackend::Kind::Null);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 720, 1280)));
    renderer = std::make_unique<engine::Renderer>();
    director->setRenderer(renderer.get());
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
    kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
    config->designSize = engine::Size(720, 1280);
    config->halfDesignSize = engine::Size(360, 640);
    config->editorDesignSize = engine::Size(720, 1280);
    kx::registerUIDefaultCreater();
    engine::Scene* scene = engine::Scene::create();
    ui()->initUISystem(scene);
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::step(1);
    return scene;
}

void finish() {
    ui()->resetSceneState();
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::Director::reset();
    renderer.reset();
    ui()->clearRefreshRegistries();
    ui()->clearUIData();
    engine::AutoreleasePool::instance().clear();
    engine::FontCache::destroyInstance();
}

// At least 2 KB of the pack's kind of markup: styled runs, colours and
// sizes, a link, effects and line breaks between plain sentences, with
// words long enough that a per-character break has work to do.
std::string markup() {
    const char* pieces[] = {
        "Clear <b>full rows</b> and columns to score; ",
        "<font color=\"#ff0000\" size=\"28\">combo bonuses</font> grow with every line. ",
        "<i>Pieces</i> that do not fit end the run, so <u>plan ahead</u> ",
        "and keep <del>no</del> space free. <small>small print</small> <big>big news</big><br/>",
        "<outline color=\"#0000ff\" size=\"2\">outlined</outline> <shadow "
        "color=\"#000000\">shadowed</shadow> ",
        "<glow color=\"#ffff00\">glowing</glow> words, then <a href=\"https://example.org/\">a link</a>; ",
        "extraordinarilylongwordsthatneedbreaking inside themselves. ",
    };
    std::string text;
    for (size_t i = 0; text.size() < kMarkupBytes; ++i) text += pieces[i % (sizeof pieces / sizeof *pieces)];
    return text;
}

engine::ValueMap defaults() {
    engine::ValueMap d;
    d[kx::RichText::KEY_FONT_FACE] = engine::Value(std::string(GAME_FONT_DIR) + "/DejaVuSans.ttf");
    d[kx::RichText::KEY_FONT_SIZE] = engine::Value(22.0f);
    d[kx::RichText::KEY_FONT_COLOR_STRING] = engine::Value(std::string("#ffffff"));
    d[kx::RichText::KEY_VERTICAL_SPACE] = engine::Value(4.0f);
    return d;
}

// The markup is parsed once; each iteration lays the same elements out
// afresh in 600 points (switching the alignment between left and centre is
// what marks the layout dirty).
void BM_LayoutOf2KBMarkup(benchmark::State& state, kx::RichText::WrapMode mode) {
    engine::Scene* scene = startScene();
    const std::string text = markup();
    kx::RichText* rich = kx::RichText::createWithXML(text, defaults(), [](const std::string&) {});
    if (!rich) {
        state.SkipWithError("the markup did not parse");
        finish();
        return;
    }
    rich->setWrapMode(mode);
    rich->setContentSize(engine::Size(600, 2000));
    scene->addChild(rich);
    rich->formatText();
    bool centred = false;
    for (auto _ : state) {
        centred = !centred;
        rich->setHorizontalAlignment(centred ? kx::RichText::CENTER : kx::RichText::LEFT);
        rich->formatText();
        benchmark::DoNotOptimize(rich->getRealSize());
        state.PauseTiming();
        engine::AutoreleasePool::instance().clear();
        state.ResumeTiming();
    }
    if (rich->getRowCount() < 10) state.SkipWithError("the text did not wrap");
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["elements"] = static_cast<double>(rich->getElements().size());
    state.counters["rows"] = rich->getRowCount();
    state.counters["nodes"] = static_cast<double>(rich->getProtectedChildren().size());
    finish();
}
BENCHMARK_CAPTURE(BM_LayoutOf2KBMarkup, perWord, kx::RichText::WRAP_PER_WORD)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutOf2KBMarkup, perCharacter, kx::RichText::WRAP_PER_CHAR)
    ->Unit(benchmark::kMicrosecond);

std::vector<unsigned char> built(const char* kind, const std::string& json) {
    std::vector<unsigned char> out;
    std::string error;
    if (!content::buildContent(kind, json, out, error)) out.clear();
    return out;
}

// A form "roll" holding one bitmap label in the pack's score font whose
// roll lasts 600 frames with the pack's tick every third frame.
bool loadRollForm() {
    std::string types;
    for (int id = 0; id < 24; ++id) {
        std::string slots = R"(["int", "int", "int"])";
        if (id == 3)
            slots = R"(["int", "int", "int", "string", "string", "int", "uint", "int", "int", "uint", "int",
                        "int", "int", "int", "int", "int", "float", "float", "int", "string", "int", "float",
                        "float"])";
        types += std::string(id ? ", " : "") + R"({"name": "T)" + std::to_string(id) + R"(", "slots": )" +
                 slots + "}";
    }
    const auto layout = built("uiform", R"({"forms": [{"name": "roll", "elements": [
        {"name": "roll", "rect": [0, 0, 720, 1280]}, {"name": "score", "rect": [20, 600, 680, 80]}]}]})");
    const auto records =
        built("uicontrol", R"({"types": [)" + types + R"(], "forms": [{"name": "roll",
        "controls": [{"element": "score", "type": "T3", "values": [0, -1, -1, "0", "fonts/score.fnt", 40,
        4294967295, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, )" +
                               std::to_string(kRollFrames) + R"(, "sound/tick.wav", 3, 1.0, 0.1]}]}]})");
    if (layout.empty() || records.empty()) return false;
    ui()->clearUIData();
    kx::InputStream a(layout.data(), layout.size());
    kx::InputStream b(records.data(), records.size());
    return ui()->initUIDataWithStream(a, "UI/uiform.bin") &&
           ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin");
}

void BM_RollUpLabelOver600Frames(benchmark::State& state) {
    startScene();
    kx::MultiLanguageManager* languages = kx::SingletonT<kx::MultiLanguageManager>::getInstance();
    if (!loadRollForm() || !languages->initWithFile("i18n/i18n.bin")) {
        state.SkipWithError("the roll's UI data or the pack's languages did not load");
        finish();
        return;
    }
    languages->changeLanguageByTag("en");
    kx::SingletonT<kx::SoundManager>::getInstance()->setSoundCanPlay(true);
    kx::UIBase* form = ui()->createFormByName("roll", false);
    auto* label = form ? dynamic_cast<kx::UILabelFNT*>(form->findChildByName("roll", "score")) : nullptr;
    if (!label || !label->isRollEnabled() || !label->getBaseLabel()) {
        state.SkipWithError("the roll-up label was not built");
        finish();
        return;
    }
    ui()->getPopUpLayer()->addChild(form);
    int finished = 0;
    label->finishedCallback = [&finished] { ++finished; };
    for (auto _ : state) {
        label->reset(0);
        label->setString(987654);
        engine::testing::step(kRollFrames + 1);
    }
    if (finished != static_cast<int>(state.iterations()) || label->getString() != "987654")
        state.SkipWithError("a roll did not reach its target");
    state.counters["frames"] = benchmark::Counter(static_cast<double>(kRollFrames + 1),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    languages->clear();
    engine::AudioEngine::end();
    finish();
}
BENCHMARK(BM_RollUpLabelOver600Frames)->Unit(benchmark::kMillisecond);

}  // namespace
