// The rank board played through the library's real entry: a returning
// player's game scene opens "rank" against the loopback rank server, the
// nickname form asks for a name, the name is typed into its edit box and
// confirmed with a real tap, and the global list fills with the server's
// rows; back then closes the board.
#include <gtest/gtest.h>

#include <string>

#include "app/GameScene.h"
#include "app/UIFormPlayerId.h"
#include "board/GuideManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventKeyboard.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "engine/ui/EditBox.h"
#include "playerdata/uiData.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIEditBox.h"
#include "qorCore/widgets/UILabelBase.h"
#include "qorCore/widgets/UIListView.h"
#include "rankboard/RankBoardItem.h"
#include "rankboard/RankBoardSystem.h"
#include "rankboard/UIFormRankBoard.h"
#include "tests/support/PackBoot.h"

namespace {

namespace et = engine::testing;
using kx::UIBase;
using testsupport::LoopbackServer;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

UIBase* child(UIBase* form, const std::string& element) {
    return form ? form->findChildByName(form->getFormName(), element) : nullptr;
}

// A finger down and up on the middle of the widget's touch area.
void tapOn(UIBase* widget) {
    ASSERT_NE(widget, nullptr);
    const engine::Rect area = widget->getTouchRectInWorldTransform();
    et::tap(engine::Vec2(area.getMidX(), area.getMidY()));
}

std::string labelText(RankBoardItem* item, const char* part) {
    auto* label =
        item ? dynamic_cast<kx::UILabelBase*>(item->getControl()->findChildByName("rank", part)) : nullptr;
    return label ? label->getString() : "(no label " + std::string(part) + ")";
}

class RankBoardFlow : public testsupport::PackBootTest {
protected:
    // Boots to the game scene with the player registered on the server.
    void bootToTheGameScene() {
        bootNineSteps();
        if (HasFatalFailure()) return;
        et::step(100 + 30);  // the cover's bar, then the fade
        ASSERT_NE(dynamic_cast<qor::GameScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        ASSERT_TRUE(testsupport::stepUntil([] { return RankBoardSystem::getInstance()->isRegistered(); }));
    }
};

TEST_F(RankBoardFlow, TheGameSceneOpensTheBoardANicknameIsTypedAndConfirmedAndTheGlobalListFills) {
    // A returning player: the guide done (so the stored high score stands),
    // a high score that opens the board, no nickname given yet.
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setBoolForKey(GuideManager::kCompletedKey, true);
    store->setIntegerForKey("HighestScore", 1234);
    server.addRow("p-ash", 9000, "Ash", "DE");
    server.addRow("p-birch", 4000, "Birch", "FR");
    server.addRow("p-cedar", 700, "Cedar", "DE");
    bootToTheGameScene();
    if (HasFatalFailure()) return;
    ASSERT_EQ(kx::SingletonT<uiData>::getInstance()->HighestScore, 1234);

    auto* board = dynamic_cast<qor::UIFormRankBoard*>(ui()->popUpFormByName("rank", false));
    ASSERT_NE(board, nullptr) << "the form table builds \"rank\" with its class";
    auto* prompt = ui()->getPopUpForm<qor::UIFormPlayerId*>("player_id");
    ASSERT_NE(prompt, nullptr) << "a first opening asks for a nickname";
    EXPECT_EQ(ui()->getTopPopUpForm(), prompt);
    et::advance(0.5f);  // both enter actions
    EXPECT_TRUE(server.recorded(LoopbackServer::kPull).empty()) << "nothing is asked before the name";

    // The name typed as a player does: a tap on the box opens the keyboard,
    // the keys arrive through the edit box, return closes it.
    auto* field = dynamic_cast<kx::UIEditBox*>(child(prompt, "tb1"));
    ASSERT_NE(field, nullptr);
    engine::ui::EditBox* box = field->getEditBox();
    ASSERT_NE(box, nullptr);
    tapOn(field);
    ASSERT_TRUE(box->isEditing());
    while (box->getTextLength() > 0) box->deleteBackward();
    box->insertText("Wren");
    box->sendReturn();
    EXPECT_FALSE(box->isEditing());
    tapOn(child(prompt, "bt2"));

    // Stored with its flag, then pushed with the score and pulled.
    EXPECT_EQ(store->getStringForKey("UserDefault_NickName"), "Wren");
    EXPECT_TRUE(store->getBoolForKey("IsFirstPopNickName"));
    ASSERT_TRUE(testsupport::stepUntil([&] { return board->isGlobalInit(); }));
    et::advance(1.5f);  // the rows' entries
    EXPECT_FALSE(ui()->isPopUpFormExit("player_id")) << "the nickname form left";
    EXPECT_EQ(ui()->getTopPopUpForm(), board);
    ASSERT_NE(board->getLoading(), nullptr);
    EXPECT_FALSE(board->getLoading()->isVisible());

    const auto pushes = server.recorded(LoopbackServer::kPush);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(testsupport::fieldOf(pushes[0].fields, "score"), "1234");
    EXPECT_NE(testsupport::fieldOf(pushes[0].fields, "uinfo").find("\"nick\":\"Wren\""), std::string::npos)
        << testsupport::fieldOf(pushes[0].fields, "uinfo");

    // The other players by score, each row showing its nickname and score.
    kx::UIListView* list = board->getGlobalList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(RankBoardSystem::getInstance()->getAllUserInfo().size(), 3u);
    const struct {
        const char* nick;
        const char* score;
    } rows[] = {{"Ash", "9000"}, {"Birch", "4000"}, {"Cedar", "700"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        auto it = list->getIndexItems().find(i);
        ASSERT_NE(it, list->getIndexItems().end());
        auto* item = dynamic_cast<RankBoardItem*>(it->second);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        EXPECT_FALSE(item->isSelf());
        EXPECT_EQ(labelText(item, "tb3"), rows[i].nick);
        EXPECT_EQ(labelText(item, "tb4"), rows[i].score);
        EXPECT_EQ(labelText(item, "tb2"), std::to_string(i + 1));
    }

    // Back in the game scene closes the board by its out action.
    et::keyRelease(engine::EventKeyboard::KEY_BACK);
    EXPECT_FALSE(board->isTouchEnable()) << "gated while it leaves";
    et::advance(1.0f);
    EXPECT_FALSE(ui()->isPopUpFormExit());
    expectNoProblems();
}

}  // namespace
