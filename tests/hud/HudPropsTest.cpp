// The HUD's four prop buttons: what their counts show, and where a tap goes
// with and without a count.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "engine/scene/Sprite.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "rundata/RunDataTables.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/AutoPlayer.h"

namespace hudtest {
namespace {

using HudProps = HudTest;

// --- what the counts show ---------------------------------------------------------

struct CountCase {
    // Names the row in a failure message, since the stream operator below prints just this field.
    const char* what;
    int coins, bombs, hammers, boxes;
    std::vector<std::string> shownNodes, hiddenNodes;
};
// GoogleTest prints a parameter through this operator, so a failing row shows its label instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const CountCase& c) { return out << c.what; }

// HudTest already supplies the GoogleTest fixture, so only the parameter interface is added here;
// a second ::testing::Test base would make the class ambiguous.
class HudCounts : public HudTest, public ::testing::WithParamInterface<CountCase> {};

// All four counts are set before enterHud(), so this checks the HUD's first drawing. Changes made
// while the HUD is open are checked in the refresh test below.
TEST_P(HudCounts, EachCountShowsItsNodesAndLabel) {
    const CountCase& c = GetParam();
    player()->IsTeached = true;
    player()->RotatingCoin = c.coins;
    player()->BombCount = c.bombs;
    player()->HammerCount = c.hammers;
    player()->BoxCount = c.boxes;
    enterHud();
    for (const std::string& name : c.shownNodes) EXPECT_TRUE(shown(name)) << name;
    for (const std::string& name : c.hiddenNodes) EXPECT_FALSE(shown(name)) << name;
    // The label texts are compared in each row, even where the label is hidden: with no coins tb5
    // is not shown, yet it must already read "0".
    EXPECT_EQ(dynamic_cast<kx::UILabelTTF*>(control("tb5"))->getString(), std::to_string(c.coins));
    EXPECT_EQ(dynamic_cast<kx::UILabelTTF*>(control("tb4"))->getString(), std::to_string(c.bombs));
    EXPECT_EQ(dynamic_cast<kx::UILabelTTF*>(control("tb11"))->getString(), std::to_string(c.hammers));
    // The box label is a bitmap-font label with a prefix, so 7 boxes read "x7" while 12 coins read
    // plain "12".
    EXPECT_EQ(dynamic_cast<kx::UILabelFNT*>(control("tb3"))->getString(), "x" + std::to_string(c.boxes));
    // The glow sits over a button with a count, beside it in its parent.
    EXPECT_EQ(hud->getRotatingCoinGlow() != nullptr, c.coins > 0);
    // The comparison works both ways: a missing glow with hammers fails, and so does a glow
    // without them. In the last row 12 coins need a coin glow and 0 hammers need a null hammer
    // glow.
    EXPECT_EQ(hud->getHammerGlow() != nullptr, c.hammers > 0);
    // Having the same parent as bt4 is what makes the position check meaningful, because both
    // positions are then in the same coordinate space.
    if (kx::Spine* glow = hud->getRotatingCoinGlow()) {
        EXPECT_EQ(glow->getParent(), control("bt4")->getParent());
        EXPECT_EQ(glow->getPosition(), control("bt4")->getPosition());
        EXPECT_EQ(glow->getLocalZOrder(), qor::UIFormGame::kGlowZOrder);
        EXPECT_FLOAT_EQ(glow->getScale(), qor::UIFormGame::kGlowScale);
    }
}

// The numbers in a row are coins, bombs, hammers and boxes, in that order. The last row leaves
// only the hammers at zero, so or45 and or36 must show, and tb11 and or43 must hide, on the hammer
// count alone.
INSTANTIATE_TEST_SUITE_P(Table, HudCounts,
                         ::testing::Values(CountCase{"none of anything",
                                                     0,
                                                     0,
                                                     0,
                                                     0,
                                                     {"or46", "or23", "or22", "or45", "or36", "tb4", "bt3"},
                                                     {"tb5", "or44", "tb11", "or43", "or13", "bt2", "tb3"}},
                                           CountCase{
                                               "one of each",
                                               1,
                                               1,
                                               1,
                                               1,
                                               {"tb5", "or44", "tb4", "tb11", "or43", "or13", "bt2", "tb3"},
                                               {"or46", "or23", "or22", "or45", "or36"}},
                                           CountCase{"many coins, no hammer",
                                                     12,
                                                     3,
                                                     0,
                                                     7,
                                                     {"tb5", "or44", "tb4", "or45", "or36", "bt2"},
                                                     {"or46", "or23", "or22", "tb11", "or43"}}));

// The counts change through the setters after the HUD is built. Coins and hammers swap roles, 2 to
// 0 and 0 to 3, so one glow has to go and the other has to appear in the same redraw.
TEST_F(HudProps, CountsFollowThePlayerDataThroughItsRefreshEvents) {
    player()->IsTeached = true;
    player()->RotatingCoin = 2;
    player()->HammerCount = 0;
    player()->BoxCount = 0;
    enterHud();
    ASSERT_NE(hud->getRotatingCoinGlow(), nullptr);
    kx::Spine* coinGlow = hud->getRotatingCoinGlow();
    // The HUD lets go of this glow below. The extra reference keeps the node alive so its parent
    // can still be read afterwards, and the release() further down balances it.
    coinGlow->retain();

    player()->setRotatingCoin(0);
    player()->setHammerCount(3);
    player()->setBoxCount(2);
    player()->setBombCount(0);
    // No frame has run since the setters, so the old coin label must still be visible here.
    EXPECT_TRUE(shown("tb5")) << "redrawn in the next frame, not at once";
    et::step(1);
    EXPECT_FALSE(shown("tb5"));
    EXPECT_TRUE(shown("or23"));
    EXPECT_EQ(hud->getRotatingCoinGlow(), nullptr);
    EXPECT_EQ(coinGlow->getParent(), nullptr) << "the glow left with the last coin";
    coinGlow->release();
    EXPECT_NE(hud->getHammerGlow(), nullptr);
    EXPECT_EQ(dynamic_cast<kx::UILabelTTF*>(control("tb11"))->getString(), "3");
    EXPECT_TRUE(shown("bt2"));
    EXPECT_EQ(dynamic_cast<kx::UILabelFNT*>(control("tb3"))->getString(), "x2");
    EXPECT_TRUE(shown("or22"));

    // A second coin count keeps the one glow.
    player()->setRotatingCoin(1);
    // The count has to leave zero and be drawn once before the pointer is taken, since the first
    // glow was removed with the last coin.
    et::step(1);
    kx::Spine* glow = hud->getRotatingCoinGlow();
    ASSERT_NE(glow, nullptr);
    // Going from 1 to 5 stays above zero, so the redraw must keep the existing node instead of
    // building another.
    player()->setRotatingCoin(5);
    et::step(1);
    EXPECT_EQ(hud->getRotatingCoinGlow(), glow);
    // An equal pointer would not reveal a second glow left behind in the tree, so the Spine
    // children beside bt4 are counted too. The hammer glow must hang under another parent for the
    // total to be one.
    int glows = 0;
    for (engine::Node* child : control("bt4")->getParent()->getChildren())
        glows += dynamic_cast<kx::Spine*>(child) ? 1 : 0;
    EXPECT_EQ(glows, 1);
}

// --- taps --------------------------------------------------------------------------

TEST_F(HudProps, TheCoinArmsAndDisarmsWithoutSpendingAndTheUseEventDisarms) {
    // Two states have to agree after each tap: the HUD's own toggle and the board's rotating mode.
    // Checking just one would miss a HUD that looks armed over a board that is not.
    player()->RotatingCoin = 2;
    enterHud();
    tap("bt4");
    EXPECT_TRUE(hud->isRotatingCoinArmed);
    EXPECT_TRUE(hud->getGameLayer()->isUseRotating());
    tap("bt4");
    EXPECT_FALSE(hud->isRotatingCoinArmed);
    EXPECT_FALSE(hud->getGameLayer()->isUseRotating());
    EXPECT_EQ(player()->RotatingCoin, 2) << "arming spends nothing";
    EXPECT_EQ(topPopUp(), "");

    // Armed once more, so that the event below has something to switch off.
    tap("bt4");
    ASSERT_TRUE(hud->getGameLayer()->isUseRotating());
    // The event is sent by hand without placing a piece, which shows that the HUD's listener alone
    // is enough to disarm both sides.
    ui()->callUIRefreshFunctionsWithName("UseRotatingCoinCallBack", false);
    EXPECT_FALSE(hud->isRotatingCoinArmed);
    EXPECT_FALSE(hud->getGameLayer()->isUseRotating());
}

TEST_F(HudProps, TheBombArmsAndDisarmsAndTheUseEventDisarms) {
    player()->IsTeached = true;
    player()->BombCount = 1;
    enterHud();
    tap("bt3");
    EXPECT_TRUE(hud->isBombArmed);
    EXPECT_TRUE(hud->getGameLayer()->isUseBomb());
    tap("bt3");
    EXPECT_FALSE(hud->getGameLayer()->isUseBomb());
    // The second tap left the bomb off, so this third one arms it again for the event.
    tap("bt3");
    ui()->callUIRefreshFunctionsWithName("UseBombCallBack", false);
    EXPECT_FALSE(hud->isBombArmed);
    EXPECT_FALSE(hud->getGameLayer()->isUseBomb());
    // Neither arming nor the use event takes a bomb away, so the count set at the start is
    // unchanged.
    EXPECT_EQ(player()->BombCount, 1);
}

// The board disarms the coin when the bomb is armed over it: the coin's
// toggle follows, so the next tap on it arms it again at once.
TEST_F(HudProps, ArmingTheBombOverTheCoinLeavesTheCoinsToggleOff) {
    player()->IsTeached = true;
    player()->RotatingCoin = 1;
    player()->BombCount = 1;
    enterHud();
    // The coin goes first, because the case is about the bomb replacing a coin that is already
    // armed.
    tap("bt4");
    ASSERT_TRUE(hud->isRotatingCoinArmed);
    tap("bt3");
    EXPECT_TRUE(hud->isBombArmed);
    EXPECT_FALSE(hud->getGameLayer()->isUseRotating());
    EXPECT_FALSE(hud->isRotatingCoinArmed);
    // Had the coin's toggle stayed on, this tap would count as switching it off and the player
    // would need a second one.
    tap("bt4");
    EXPECT_TRUE(hud->getGameLayer()->isUseRotating());
    EXPECT_TRUE(hud->isRotatingCoinArmed);
}

// A piece placed with the coin armed spends it, and the HUD disarms the coin
// in the next frame. When the rest of the hand then fits only turned, the
// board arms the coin again and hints the place: that arming outlives the
// HUD's disarming of the spent coin, and the next tap turns the piece.
TEST_F(HudProps, TheCoinArmedAgainAfterASpentCoinStaysArmedForTheNextTurn) {
    player()->IsTeached = true;
    player()->RotatingCoin = 2;
    enterHud();
    GameLayer* layer = hud->getGameLayer();
    // The dealt pieces and the jewels are removed, so the hand and the board hold just what is set
    // up below.
    layer->clearAllModes();
    layer->clearAllJewels();
    // Free: a cell or two in every row and column, never three in a line but
    // for three down column 6, where three across (shape 4) fits only turned;
    // the single square goes into (0, 0) and fills no line.
    const std::vector<IntCoord> free = {{0, 0}, {0, 8}, {1, 1}, {1, 9}, {2, 6}, {3, 6}, {4, 6},
                                        {5, 0}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 7}};
    // The 13 free cells are skipped and the other 87 of the 10 by 10 board are filled. Filling (0,
    // 0) clears nothing, because (0, 8) keeps row 0 open and (5, 0) keeps column 0 open.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            if (std::find(free.begin(), free.end(), IntCoord(r, c)) != free.end()) continue;
            ObjJewel* cell = layer->getJewel(r, c);
            cell->setKind(0);
            cell->setColor(1);
            cell->setSpriteColor(1);
            cell->setShowColor(1);
            cell->getMainSprite()->setVisible(true);
        }
    // Holder 0 gets the single square to place and holder 1 gets shape 4, the piece that must be
    // turned to fit.
    layer->produceNewMode(0, 0, false);
    layer->produceNewMode(1, 4, false);
    // The coin is armed before the drag, so this placement is one that spends a coin.
    tap("bt4");
    ASSERT_TRUE(layer->isUseRotating());

    testsupport::AutoPlayer autoPlayer(layer, 1);
    // Stays empty if the square can no longer go to (0, 0); the assertion after the loop then
    // stops the test before the value is used.
    std::optional<testsupport::AutoMove> corner;
    for (const testsupport::AutoMove& m : autoPlayer.legalMoves())
        if (m.holder == 0 && m.anchor == IntCoord(0, 0)) corner = m;
    ASSERT_TRUE(corner);
    autoPlayer.drag(*corner);
    autoPlayer.settle();
    // These frames let the HUD's delayed disarming run. Checked earlier, the coin could look armed
    // only because that disarming had not happened yet.
    et::step(2);
    ASSERT_EQ(layer->getMode(0), nullptr) << "placed";
    // Two coins become one: the placement costs a coin, and arming again for the remaining piece
    // costs nothing.
    EXPECT_EQ(player()->RotatingCoin, 1);
    EXPECT_FALSE(layer->isGameOver());
    EXPECT_TRUE(layer->isUseRotating()) << "armed again for the piece that fits only turned";
    EXPECT_TRUE(hud->isRotatingCoinArmed);
    // The hinted cells run down column 6 through rows 2 to 4, which is shape 4 in its turned
    // position.
    for (const IntCoord& at : {IntCoord(2, 6), IntCoord(3, 6), IntCoord(4, 6)})
        EXPECT_TRUE(layer->getJewel(at)->getHintSprite()->isVisible()) << at.row << ", " << at.col;

    // This is a touch on the piece itself, not on the coin button. The time that follows lets the
    // turn finish before the angle is read.
    et::tap(layer->getModePosition(1));
    et::advance(0.3f);
    EXPECT_EQ(layer->getModeRotation(1), 90);
}

// With hammers a touch strikes at once: one hammer spent per touch.
TEST_F(HudProps, AHammerTouchStrikesWithOneHammer) {
    player()->IsTeached = true;
    player()->HammerCount = 2;
    enterHud();
    // The hammer group may not exist before this announcement. Where it is already set up, a
    // repeat adds nothing, as the tutorial test below checks.
    ui()->callUIRefreshFunctionsWithName("ShowHummerUI", false);
    tap("bt5");
    EXPECT_EQ(player()->HammerCount, 1);
    EXPECT_EQ(topPopUp(), "");
}

// The coin offer is the free-hints form set up for a coin video: its close
// button works.
TEST_F(HudProps, TheCoinOfferIsSetUpForACoinVideo) {
    player()->IsTeached = true;
    player()->RotatingCoin = 0;
    // With free hints allowed, an empty coin button opens the offer instead of going straight to
    // the video.
    player()->DontShowFreeHints = false;
    enterHud();
    tap("bt4");
    ASSERT_EQ(topPopUp(), "free_hints");
    kx::UIBase* hints = ui()->getTopPopUpForm();
    // Control names repeat between forms: bt2 here is the offer's close button, while bt2 on the
    // HUD is the box. The search therefore starts from the form on top.
    kx::UIBase* close = hints->findChildByName("free_hints", "bt2");
    ASSERT_NE(close, nullptr);
    et::advance(0.5f);  // its entrance
    et::tap(close->getWorldPosition());
    et::advance(1.0f);
    EXPECT_EQ(topPopUp(), "");
}

// A tap on a prop button with nothing to use never reaches the board.
struct EmptyTapCase {
    const char* what;
    const char* button;
    // Decides what an empty coin button opens: false gives "free_hints", true gives "video". The
    // bomb rows give "video" for both values.
    bool dontShowFreeHints;
    const char* popUp;   // the form on top afterwards
    int videoAnalytics;  // "video_shown_to_tips" events sent
};
std::ostream& operator<<(std::ostream& out, const EmptyTapCase& c) { return out << c.what; }

class HudEmptyTap : public HudTest, public ::testing::WithParamInterface<EmptyTapCase> {};

TEST_P(HudEmptyTap, OpensAVideoOrAnOfferInsteadOfArming) {
    const EmptyTapCase& c = GetParam();
    // The prop tutorial must be done, or the bomb button is hidden and the hammer group is not set
    // up.
    player()->IsTeached = true;
    player()->RotatingCoin = 0;
    player()->BombCount = 0;
    player()->HammerCount = 0;
    player()->DontShowFreeHints = c.dontShowFreeHints;
    enterHud();
    tap(c.button);
    EXPECT_EQ(topPopUp(), c.popUp);
    // The whole recorded call is matched, arguments included. A row with 0 requires that the event
    // was not sent, so an extra one fails as well.
    EXPECT_EQ(javaCallCount("trackEvent(video_shown_to_tips,default,default)"), c.videoAnalytics);
    EXPECT_FALSE(hud->isRotatingCoinArmed);
    EXPECT_FALSE(hud->isBombArmed);
    EXPECT_FALSE(hud->getGameLayer()->isUseRotating());
    EXPECT_FALSE(hud->getGameLayer()->isUseBomb());
}

// The bomb rows open the same "video" form as the coin row but expect no analytics event; only the
// coin video sends it.
INSTANTIATE_TEST_SUITE_P(
    Table, HudEmptyTap,
    ::testing::Values(EmptyTapCase{"no coin, hints shown: the free-hints offer", "bt4", false, "free_hints",
                                   0},
                      EmptyTapCase{"no coin, hints off: a coin video", "bt4", true, "video", 1},
                      EmptyTapCase{"no bomb: a bomb video", "bt3", false, "video", 0},
                      EmptyTapCase{"no bomb, hints off: the same", "bt3", true, "video", 0},
                      EmptyTapCase{"no hammer: the free-hammer form", "bt5", false, "hammer_vip", 0}));

// The video form asks the SDK for the video of the prop's reward type once
// it leaves the stage.
TEST_F(HudProps, TheVideosAskForTheRewardTypeOfTheirProp) {
    player()->IsTeached = true;
    player()->RotatingCoin = 0;
    player()->BombCount = 0;
    // Without this the coin tap would stop at the free-hints offer and no video form would open.
    player()->DontShowFreeHints = true;
    enterHud();
    tap("bt4");
    ASSERT_EQ(topPopUp(), "video");
    // Taking the form off the stage is what triggers the request, so it is removed directly and
    // given frames to leave. The coin's reward type is 2 and the bomb's, checked below, is 1.
    ui()->removePopUpFormByName("video");
    et::step(2);
    EXPECT_EQ(javaCallCount("showRewardAd(passlevel,2)"), 1);
    tap("bt3");
    ASSERT_EQ(topPopUp(), "video");
    ui()->removePopUpFormByName("video");
    et::step(2);
    EXPECT_EQ(javaCallCount("showRewardAd(passlevel,1)"), 1);
}

TEST_F(HudProps, BeforeThePropTutorialThereIsNoBombButtonNorHammerGroupUntilShowHummerUI) {
    player()->IsTeached = false;
    // The player owns hammers here, so a missing glow comes from the group not being set up and
    // not from an empty count.
    player()->HammerCount = 2;
    enterHud();
    EXPECT_FALSE(shown("bt3"));
    EXPECT_FALSE(shown("or37"));
    EXPECT_FALSE(hud->isHammerUISetUp());
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("RefreshHammerCount"), 0u);
    EXPECT_EQ(hud->getHammerGlow(), nullptr);

    ui()->callUIRefreshFunctionsWithName("ShowHummerUI", false);
    EXPECT_TRUE(shown("or37"));
    EXPECT_TRUE(hud->isHammerUISetUp());
    EXPECT_EQ(dynamic_cast<kx::UILabelTTF*>(control("tb11"))->getString(), "2");
    EXPECT_NE(hud->getHammerGlow(), nullptr);
    // A second announcement sets nothing up twice.
    kx::Spine* glow = hud->getHammerGlow();
    // The same glow pointer and a single registration of each refresh function show that the setup
    // did not run again. A doubled registration would run the refresh twice for each event.
    ui()->callUIRefreshFunctionsWithName("ShowHummerUI", false);
    EXPECT_EQ(hud->getHammerGlow(), glow);
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("RefreshHammerCount"), 1u);
    EXPECT_EQ(ui()->getUIRefreshFunctionCount("RefreshHammerRedPoint"), 1u);

    // The bomb button is brought in by its own call, apart from the hammer announcement.
    hud->showBombBtn();
    EXPECT_TRUE(shown("bt3"));
}

TEST_F(HudProps, TheTouchSwitchTurnsOnlyTheFourPropButtons) {
    player()->IsTeached = true;
    player()->BoxCount = 1;
    enterHud();
    hud->setAllTouchEnable(false);
    // Only the props are switched: bt1 and bt6 on the same form must keep taking touches.
    for (const char* name : {"bt2", "bt3", "bt4", "bt5"})
        EXPECT_FALSE(control(name)->getEnableUserTouch()) << name;
    for (const char* name : {"bt1", "bt6"}) EXPECT_TRUE(control(name)->getEnableUserTouch()) << name;
    tap("bt4");
    EXPECT_FALSE(hud->isRotatingCoinArmed) << "a switched-off button takes no tap";
    hud->setAllTouchEnable(true);
    tap("bt4");
    EXPECT_TRUE(hud->isRotatingCoinArmed);
}

// --- the box ---------------------------------------------------------------------------

TEST_F(HudProps, TheBoxOpensTheGiftFormOnlyWithABox) {
    player()->BoxCount = 0;
    enterHud();
    ASSERT_FALSE(shown("bt2"));
    // The hidden button cannot be tapped, so its callback is called directly. This checks that the
    // handler itself looks at the box count and does not rely on the button being hidden.
    control("bt2")->getTouchEndCallback()(control("bt2"));
    et::step(1);
    EXPECT_EQ(topPopUp(), "") << "no box: nothing, even if the button were reached";

    player()->setBoxCount(1);
    et::step(1);
    ASSERT_TRUE(shown("bt2"));
    tap("bt2");
    EXPECT_EQ(topPopUp(), "gift_bt");
    EXPECT_EQ(player()->BoxCount, 1) << "the box is used only when its gift is taken";
}

TEST_F(HudProps, ABoxWithAnEmptyItemTableOpensNothingAndSaysSo) {
    // Emptied before the HUD opens, so the box has no item to offer when it is tapped.
    kx::SingletonT<qor::RunDataManager>::getInstance()->getTable<qor::RDItem>()->items.clear();
    player()->BoxCount = 2;
    enterHud();
    tap("bt2");
    EXPECT_EQ(topPopUp(), "");
    // Both boxes must remain, since no gift form opened.
    EXPECT_EQ(player()->BoxCount, 2);
    const std::vector<std::string> warnings = takeWarnings();
    // Exactly one warning is expected for one tap, and the size is asserted first because the next
    // line reads element 0.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("item table is empty"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace hudtest
