// The classic board on the fixture "battle" form of the board tests, the
// clock and seeds fixed:
//   - drops per second of the auto-player (real touches, frames stepped to
//     each settling; a new game whenever nothing held fits), null backend;
//   - the fit search on a board where nothing fits: three held pieces at four
//     turns over all 100 cells, as the game-over test searches;
//   - one frame of the battle scene during a six-line clear, on the null and
//     the GL backend;
//   - one snapshot save on a SQLite settings file;
//   - one deal on a nearly full board with every bounded loop of the
//     producer at its cap (through the layer: fit lists, deal, pop-in, grey).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/GameLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "board/ProduceModeAI.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/FrameDriver.h"
#include "playerdata/uiData.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/ui/UIManager.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataManager.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/AutoPlayer.h"
#include "tests/support/JvmFixture.h"
#include "tests/support/PlayerDataFixture.h"
#include "tools/content/ContentKinds.h"

namespace {

namespace et = engine::testing;
using testsupport::AutoPlayer;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
uiData* player() { return kx::SingletonT<uiData>::getInstance(); }

const std::vector<int> kBaseList = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 25};
const std::vector<int> kRowLines = {2, 4, 19, 21};

std::vector<unsigned char> built(const char* kind, const std::string& json) {
    std::vector<unsigned char> out;
    std::string error;
    if (!content::buildContent(kind, json, out, error)) out.clear();
    return out;
}

// One strategy row for every score and board, dealing from `ids`.
void useStrategy(const std::vector<int>& ids) {
    qor::RunDataManager* runData = kx::SingletonT<qor::RunDataManager>::getInstance();
    runData->initDatas();
    qor::Strategy strategy;
    strategy.maxScore = 1 << 30;
    strategy.maxEmptyCells = 1000;
    qor::BlockModule module;
    module.firstIds = ids;
    module.secondIds = ids;
    module.thirdIds = ids;
    strategy.modules.push_back(module);
    runData->getTable<qor::RDStrategy>()->strategies = {strategy};
}

// The board tests' world without the test framework: the player data on a
// settings file of its own, the pack's pictures and skeletons, the JVM for
// the analytics calls, the fixture "battle" form on the scene and a first
// game's layer in it. Logs are counted, not printed.
class BenchBoard {
public:
    explicit BenchBoard(engine::RenderBackend::Kind kind) {
        _backend = engine::RenderBackend::use(kind);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedRoots = files->getSearchPaths();
        files->setSearchPaths({GAME_ASSETS_DIR});
        _previousSink =
            engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string&) {
                if (level >= engine::LogLevel::Warn) ++warnings;
            });
        _ok = testsupport::startTestJvm();
        world = std::make_unique<testsupport::PlayerDataWorld>();
        kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
        _savedConfig = *config;
        config->designSize = engine::Size(720, 1280);
        config->halfDesignSize = engine::Size(360, 640);
        config->editorDesignSize = engine::Size(720, 1280);
        kx::registerUIDefaultCreater();
        _ok = _ok && loadBattleForm();
        ui()->initUISystem(world->scene);
        player()->load();
        _ok = _ok && !player()->shapes.empty();
        useStrategy(kBaseList);
        kx::SingletonT<GuideManager>::getInstance()->skip();
        engine::seedRandom(7);
        renderer = std::make_unique<engine::Renderer>();
        engine::Director::getInstance()->setRenderer(renderer.get());
        form = ui()->createFormByName("battle", false);
        _ok = _ok && form;
        if (form) world->scene->addChild(form);
        newGame();
    }
    ~BenchBoard() {
        engine::Director::getInstance()->setRenderer(nullptr);
        ui()->resetSceneState();
        world.reset();
        renderer.reset();
        ui()->clearUIData();
        engine::TextureCache::getInstance()->removeAllTextures();
        *kx::SingletonT<kx::GlobleConfig>::getInstance() = _savedConfig;
        engine::FileUtils::getInstance()->setSearchPaths(_savedRoots);
        engine::setLogSink(_previousSink);
    }
    BenchBoard(const BenchBoard&) = delete;
    BenchBoard& operator=(const BenchBoard&) = delete;

    bool ok() const { return _ok && layer; }
    engine::RenderBackend::Kind backend() const { return _backend; }

    // The saved game cleared and a new layer, as the HUD's play-again does.
    void newGame() {
        if (!form) return;
        if (layer) layer->removeFromParent();
        player()->reset();
        layer = GameLayer::create(form, false);
        if (layer) form->addChild(layer, 1000);
        et::step(1);
    }

    // An empty board and empty holders.
    void clearBoard() {
        layer->clearAllModes();
        layer->clearAllJewels();
    }
    void occupy(int r, int c, int color = 1) {
        ObjJewel* cell = layer->getJewel(r, c);
        cell->setKind(0);
        cell->setColor(color);
        cell->setSpriteColor(color);
        cell->setShowColor(color);
        cell->getMainSprite()->setVisible(true);
    }

    std::unique_ptr<testsupport::PlayerDataWorld> world;
    std::unique_ptr<engine::Renderer> renderer;
    kx::UIBase* form = nullptr;
    GameLayer* layer = nullptr;
    int warnings = 0;

private:
    static bool loadBattleForm() {
        ui()->clearUIData();
        const auto layout =
            built("uiform", std::string(R"({"animations": [], "forms": )") + boardtest::battleLayout() + "}");
        const auto records = built("uicontrol", R"({"types": )" + boardtest::controlTypes() +
                                                    R"(, "forms": )" + boardtest::battleControls() + "}");
        if (layout.empty() || records.empty()) return false;
        kx::InputStream a(layout.data(), layout.size());
        kx::InputStream b(records.data(), records.size());
        return ui()->initUIDataWithStream(a, "UI/uiform.bin") &&
               ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin");
    }

    bool _ok = false;
    engine::RenderBackend::Kind _backend;
    std::vector<std::string> _savedRoots;
    engine::LogSink _previousSink;
    kx::GlobleConfig _savedConfig;
};

void BM_AutoPlayerDrops(benchmark::State& state) {
    BenchBoard board(engine::RenderBackend::Kind::Null);
    if (!board.ok()) {
        state.SkipWithError("the board world did not start");
        return;
    }
    auto autoPlayer = std::make_unique<AutoPlayer>(board.layer, 20260610u);
    int64_t drops = 0, games = 1, frames = 0;
    for (auto _ : state) {
        std::optional<testsupport::AutoDrop> drop = autoPlayer->playOne();
        if (!drop) {
            state.PauseTiming();
            board.newGame();
            autoPlayer = std::make_unique<AutoPlayer>(board.layer, 20260610u + static_cast<uint32_t>(games));
            ++games;
            state.ResumeTiming();
            drop = autoPlayer->playOne();
        }
        if (!drop || !drop->placed) {
            state.SkipWithError("a drop of a new game did not land");
            break;
        }
        ++drops;
        frames += drop->settleFrames;
    }
    state.SetItemsProcessed(drops);
    state.counters["games"] = static_cast<double>(games);
    state.counters["settle_frames_per_drop"] = drops ? static_cast<double>(frames) / drops : 0.0;
    state.counters["warnings"] = board.warnings;
}
BENCHMARK(BM_AutoPlayerDrops)->Unit(benchmark::kMicrosecond);

// A checkerboard: every empty cell is boxed in by blocks, so no piece of two
// squares or more fits, and the search still tests every empty anchor.
void BM_FitSearchWhereNothingFits(benchmark::State& state) {
    BenchBoard board(engine::RenderBackend::Kind::Null);
    if (!board.ok()) {
        state.SkipWithError("the board world did not start");
        return;
    }
    board.clearBoard();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if ((r + c) % 2 == 0) board.occupy(r, c);
    const int held[3] = {17, 25, 21};
    for (int k = 0; k < 3; ++k) board.layer->produceNewMode(k, held[k], false);
    std::vector<IntCoord> anchors;
    for (auto _ : state) {
        anchors.clear();
        for (int k = 0; k < 3; ++k)
            for (int rotation : {0, 90, 180, 270})
                board.layer->calculateCanFillToMapIntCoord(anchors, board.layer->getMode(k)->getShapeId(),
                                                           rotation);
        benchmark::DoNotOptimize(anchors.data());
        if (!anchors.empty()) {
            state.SkipWithError("a piece fits");
            break;
        }
    }
    // Anchors tried: 3 pieces x 4 turns x 100 cells.
    state.SetItemsProcessed(state.iterations() * 3 * 4 * 100);
}
BENCHMARK(BM_FitSearchWhereNothingFits)->Unit(benchmark::kMicrosecond);

// Rows 0 to 2 and columns 0 to 2 full but for the 3 x 3 corner; the 3 x 3
// square dropped there by touch completes all six lines (51 cells). The
// frame timed is the 20th after the release: the waves are bursting, the
// "perfect" animation plays and the scene shakes. The set-up of each
// iteration (a new game, the drop, the frames around the timed one) is not
// timed and not drawn, and the iterations are fixed so it stays short.
constexpr int kFramesIntoTheClear = 20;

void sixLineClearFrame(benchmark::State& state, engine::RenderBackend::Kind kind) {
    BenchBoard board(kind);
    if (board.backend() != kind) {
        state.SkipWithError("the GL backend cannot start on this machine (no EGL display)");
        return;
    }
    if (!board.ok()) {
        state.SkipWithError("the board world did not start");
        return;
    }
    int64_t lines = 0;
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // Only the timed frame is drawn: the frames around it need no pixels.
        director->setRenderer(nullptr);
        board.newGame();
        board.clearBoard();
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 3; ++j) {
                if (i >= 3) {
                    board.occupy(j, i);
                    board.occupy(i, j);
                }
            }
        board.layer->produceNewMode(0, 25, false);
        board.layer->produceNewMode(1, 0, false);  // spares: no deal after the drop
        board.layer->produceNewMode(2, 0, false);
        AutoPlayer autoPlayer(board.layer, 1);
        std::optional<testsupport::AutoMove> move = autoPlayer.choose();
        if (!move || move->lines != 6 || move->holder != 0) {
            state.SkipWithError("the six-line drop is not the best move");
            break;
        }
        autoPlayer.drag(*move);
        lines += static_cast<int64_t>(board.layer->getFullRows().size() + board.layer->getFullCols().size());
        et::step(kFramesIntoTheClear - 1);
        director->setRenderer(board.renderer.get());
        state.ResumeTiming();
        et::step(1);
        // One pixel read back waits for the GL frame to be drawn whole.
        benchmark::DoNotOptimize(board.renderer->readPixel(360, 640));
        state.PauseTiming();
        director->setRenderer(nullptr);
        autoPlayer.settle();
        director->setRenderer(board.renderer.get());
        state.ResumeTiming();
    }
    if (lines != 6 * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a drop cleared other lines");
    state.counters["warnings"] = board.warnings;
}

void BM_SixLineClearFrameNull(benchmark::State& state) {
    sixLineClearFrame(state, engine::RenderBackend::Kind::Null);
}
BENCHMARK(BM_SixLineClearFrameNull)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_SixLineClearFrameGL(benchmark::State& state) {
    sixLineClearFrame(state, engine::RenderBackend::Kind::GL);
}
BENCHMARK(BM_SixLineClearFrameGL)->Unit(benchmark::kMillisecond)->Iterations(300);

// A half-full board and a hand; every save changes a cell and the score, so
// each one writes.
void BM_SnapshotSave(benchmark::State& state) {
    BenchBoard board(engine::RenderBackend::Kind::Null);
    if (!board.ok()) {
        state.SkipWithError("the board world did not start");
        return;
    }
    for (int r = 5; r < 10; ++r)
        for (int c = 0; c < 9; ++c) board.occupy(r, c, c % 6);
    int score = 0;
    for (auto _ : state) {
        ObjJewel* cell = board.layer->getJewel(0, 0);
        cell->setKind(cell->isEmpty() ? 3 : -1);
        board.layer->setScore(++score);
        board.layer->saveGameData(false);
    }
    if (player()->GameScore != score) state.SkipWithError("the snapshot did not reach the player data");
    state.counters["warnings"] = board.warnings;
}
BENCHMARK(BM_SnapshotSave)->Unit(benchmark::kMicrosecond);

// Row lines only, three empty cells in a row: the short row lines fit, the
// long ones do not, and every deal the strategy or a repair can give is
// "all row lines": the re-rolls and the death deal (or the normal repair)
// each run their 10,000 passes. The score is past "stageScore".
void dealAtEveryCap(benchmark::State& state, bool death) {
    BenchBoard board(engine::RenderBackend::Kind::Null);
    if (!board.ok()) {
        state.SkipWithError("the board world did not start");
        return;
    }
    useStrategy(kRowLines);
    board.clearBoard();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (r > 0 || c > 2) board.occupy(r, c);
    board.layer->setScore(6000);
    ProduceModeAI* producer = board.layer->getProduceModeAI();
    for (auto _ : state) {
        producer->deathChance = death ? 100.0f : 0.0f;
        producer->deathMode.open = death;
        board.layer->produceMode(false);
        if (death && producer->deathChance != 100.0f) {
            state.SkipWithError("the death deal did not run to its cap");
            break;
        }
        state.PauseTiming();
        engine::AutoreleasePool::instance().clear();  // the pieces the deal replaced
        state.ResumeTiming();
    }
    state.counters["empty_cells"] = board.layer->getSpaceBlockCount();
    state.counters["warnings"] = board.warnings;
}

void BM_DealNearlyFullDeathAtEveryCap(benchmark::State& state) { dealAtEveryCap(state, true); }
BENCHMARK(BM_DealNearlyFullDeathAtEveryCap)->Unit(benchmark::kMillisecond);

void BM_DealNearlyFullNormalAtEveryCap(benchmark::State& state) { dealAtEveryCap(state, false); }
BENCHMARK(BM_DealNearlyFullNormalAtEveryCap)->Unit(benchmark::kMillisecond);

}  // namespace
