#pragma once

// A board that can end: the fixture "battle" form with the forms a lost game
// opens beside it ("continue" with the pack's countdown skeleton in "or4",
// "lose", "lose_new" and the video form "video"), the rewarded-video result
// handler installed, no rotating coin, and a helper that loses the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/GameLayer.h"
#include "bridge/ADsLogic.h"
#include "bridge/CorvanSDK.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/skeleton/AnimationState.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/widgets/UIAniBox.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {

// The offer: the countdown box "or4" (once, the pack's "countdown" skeleton)
// and the buttons "bt1" (watch) and "bt2" (decline); the game-over forms
// with one box each; the video form with one box and no actions, so it
// stays until a test closes it as its own out action would.
inline std::string gameOverLayout() {
    std::string battle = joinForms(battleLayout(), guideLayout());
    battle.pop_back();  // the closing bracket of the form list
    return R"({"animations": ["countdown"], "forms": )" + battle + R"(,
        {"name": "continue", "elements": [
            {"name": "continue", "rect": [0, 0, 720, 1280]},
            {"name": "or4", "z": 1, "rect": [300, 300, 120, 140], "ani1": [0, 0, -1]},
            {"name": "bt1", "z": 1, "rect": [160, 730, 400, 80]},
            {"name": "bt2", "z": 1, "rect": [160, 900, 400, 80]}]},
        {"name": "lose", "elements": [
            {"name": "lose", "rect": [0, 0, 720, 1280]},
            {"name": "bt1", "z": 1, "rect": [160, 730, 400, 80]}]},
        {"name": "lose_new", "elements": [
            {"name": "lose_new", "rect": [0, 0, 720, 1280]},
            {"name": "bt1", "z": 1, "rect": [160, 730, 400, 80]}]},
        {"name": "video", "elements": [
            {"name": "video", "rect": [0, 0, 720, 1280]},
            {"name": "box", "z": 0, "rect": [160, 500, 400, 280]}]}]})";
}

inline std::string gameOverControls() {
    std::string battle = joinForms(battleControls(), guideControls());
    battle.pop_back();
    const std::string box =
        R"("type": "UIScale9SpriteBox", "values": [-1, -1, "UI/panel.png", 0, 0, 0, 0, 0, 0, -1])";
    const std::string button = R"("type": "UIButton", "values": [0, -1, -1, -1, -1, 0, -1, -1, 1, 0, 0])";
    return R"({"types": )" + controlTypes() + R"(, "forms": )" + battle + R"(,
        {"name": "continue", "controls": [
            {"element": "or4", "type": "UIAniBox", "values": [0, -1, -1, 0, 0, -1, 1, 0, 0]},
            {"element": "bt1", )" +
           button + R"(},
            {"element": "bt2", )" +
           button + R"(}]},
        {"name": "lose", "controls": [{"element": "bt1", )" +
           box + R"(}]},
        {"name": "lose_new", "controls": [{"element": "bt1", )" +
           box + R"(}]},
        {"name": "video", "controls": [{"element": "box", )" +
           box + R"(}]}]})";
}

class GameOverTest : public BoardTest {
protected:
    static constexpr const char* kCountdownSound = "sounds/countdown.mp3";

    void SetUp() override {
        BoardTest::SetUp();
        ui()->clearUIData();
        const testsupport::Bytes layout = testsupport::built("uiform", gameOverLayout());
        const testsupport::Bytes records = testsupport::built("uicontrol", gameOverControls());
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
        ADsLogic::init();
        player()->RotatingCoin = 0;
        build();
        clearJavaCalls();
    }
    void TearDown() override {
        EXPECT_TRUE(
            engine::JniHelper::callStaticBooleanMethod(testsupport::kCorvan, "awaitCallbacks", 10000LL));
        CorvanSDK::onRewardAdResultCallback = nullptr;
        sound()->setLoopSoundStop(kCountdownSound);
        BoardTest::TearDown();
    }

    static kx::SoundManager* sound() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

    void occupy(int r, int c, int color = 1) {
        ObjJewel* cell = layer->getJewel(r, c);
        cell->setKind(0);
        cell->setColor(color);
        cell->setSpriteColor(color);
        cell->setShowColor(color);
        cell->getMainSprite()->setVisible(true);
    }
    void occupyAllBut(const std::vector<IntCoord>& free) {
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (std::find(free.begin(), free.end(), IntCoord(r, c)) == free.end()) occupy(r, c);
    }
    static const std::vector<IntCoord>& freeColumn() {
        static const std::vector<IntCoord> cells = {{2, 6}, {3, 6}, {4, 6}};
        return cells;
    }
    // A board whose one free run is three cells down column 6, and a hand of
    // three across (shape 4), which fits there only turned.
    void loseBoard() {
        layer->clearAllModes();
        layer->clearAllJewels();
        occupyAllBut(freeColumn());
        layer->produceNewMode(0, 4, false);
    }
    // What a settling does on that board: the test, then the fail sequence.
    void settleLost() {
        layer->setGameOver(layer->checkGameOver());
        ASSERT_TRUE(layer->isGameOver());
        layer->afterFillToMap();
    }
    // Frames stepped until `done` holds, at most `seconds` of game time.
    template <class Done>
    int stepUntil(Done done, float seconds) {
        const int limit = et::framesFor(seconds);
        int frames = 0;
        while (!done() && frames < limit) {
            et::step(1);
            ++frames;
        }
        return frames;
    }
    static bool isOpen(const char* form) { return ui()->isPopUpFormExit(form); }
    static kx::UIBase* offer() { return ui()->findPopUpForm("continue"); }
    static void tapOffer(const char* button) {
        kx::UIBase* control = offer()->findChildByName("continue", button);
        ASSERT_NE(control, nullptr) << button;
        et::tap(control->getWorldPosition());
    }
    static kx::AniPlayer* countdown() {
        auto* box = dynamic_cast<kx::UIAniBox*>(offer()->findChildByName("continue", "or4"));
        return box ? box->getAniPlayer() : nullptr;
    }
    bool countdownLooping() const { return sound()->getLoopSoundId(kCountdownSound) != -1; }
    // The skeletal effects on the layer at z order `z`, by animation name.
    std::vector<std::string> spines(int z) const {
        std::vector<std::string> out;
        for (engine::Node* child : layer->getChildren())
            if (auto* spine = dynamic_cast<kx::Spine*>(child))
                if (spine->getLocalZOrder() == z)
                    out.push_back(spine->getAnimationName(spine->getState()->getCurrent(0)));
        return out;
    }
    bool touchOn() const { return layer->isTouchEnabled() && form->isTouchEnable(); }
    // The SDK stand-in's analytics events of that name, as "value" strings.
    static std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> out;
        const std::string prefix = "trackEvent(" + name + ",";
        for (const std::string& call : javaCalls())
            if (call.compare(0, prefix.size(), prefix) == 0)
                out.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
        return out;
    }
    static void awaitJava() {
        ASSERT_TRUE(
            engine::JniHelper::callStaticBooleanMethod(testsupport::kCorvan, "awaitCallbacks", 10000LL));
    }
};

}  // namespace boardtest
