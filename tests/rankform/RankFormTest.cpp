// The rank form against the loopback rank server, frames stepped.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/TouchInjector.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UIScale9SpriteBox.h"
#include "tests/rankform/RankFormFixture.h"

namespace rankformtest {
namespace {

namespace et = engine::testing;

// When each data index of a list was first given an item, and when that
// item first showed, in frames counted by the test.
struct Entry {
    // -1 stands for "not yet"; the frames counted by the test start at 1.
    int bound = -1;
    int shown = -1;
    engine::Node* item = nullptr;
};
using Entries = std::map<int32_t, Entry>;

// To be called once after each stepped frame, since both times are the frame number passed in. A
// skipped frame would make an item look bound or shown later than it was.
void track(kx::UIListView* list, Entries& entries, int frame) {
    for (const auto& indexItem : list->getIndexItems()) {
        Entry& e = entries[indexItem.first];
        // A recycled slot can get another item for the same index. The record then starts afresh,
        // so both times belong to the item that is there now.
        if (e.bound < 0 || e.item != indexItem.second) {
            e = Entry{frame, -1, indexItem.second};
        }
        // Checked after the restart above, in the same pass: a row visible from the start gets
        // equal times, which reads as a delay of 0.
        if (e.shown < 0 && e.item->isVisible()) e.shown = frame;
    }
}

bool checked(kx::UICheckBox* box) { return box && box->isChecked(); }
// A form without a loading skeleton counts as not showing it.
bool loadingShown(UIFormRankBoard* form) { return form->getLoading() && form->getLoading()->isVisible(); }

// Null for an index that has no item at the moment, such as a row out of view, and for an item of
// another class.
RankBoardItem* itemAt(kx::UIListView* list, int32_t index) {
    auto it = list->getIndexItems().find(index);
    return it == list->getIndexItems().end() ? nullptr : dynamic_cast<RankBoardItem*>(it->second);
}

// Where the form shows its lists: the one of the shown tab at its place,
// the other far off.
void expectShown(UIFormRankBoard* form, UIFormRankBoard::ShowFormType type) {
    const bool local = type == UIFormRankBoard::kShowLocal;
    EXPECT_EQ(form->getShowType(), type);
    EXPECT_EQ(form->getLocalList()->getPosition(),
              local ? form->getLocalListPos() : UIFormRankBoard::kHiddenListPosition);
    EXPECT_EQ(form->getGlobalList()->getPosition(),
              local ? UIFormRankBoard::kHiddenListPosition : form->getGlobalListPos());
    EXPECT_EQ(checked(form->getLocalCheckBox()), local);
    EXPECT_EQ(checked(form->getGlobalCheckBox()), !local);
    EXPECT_TRUE(form->getLocalList()->isVisible()) << "a hidden list is moved, not made invisible";
    EXPECT_TRUE(form->getGlobalList()->isVisible());
}

TEST_F(RankFormTest, TheFormFindsItsControlsAndStartsOnTheGlobalTab) {
    // With a high score of zero the form neither asks the server nor opens the prompt, so it is
    // seen here in its starting state.
    player.HighestScore = 0;
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getGlobalList(), nullptr);
    ASSERT_NE(form->getLocalList(), nullptr);
    ASSERT_NE(form->getGlobalCheckBox(), nullptr);
    ASSERT_NE(form->getLocalCheckBox(), nullptr);
    ASSERT_NE(form->getCloseButton(), nullptr);
    EXPECT_EQ(form->getGlobalList()->getElementName(), "tb1");
    EXPECT_EQ(form->getLocalList()->getElementName(), "tb7");
    EXPECT_TRUE(checked(form->getGlobalCheckBox()));
    EXPECT_FALSE(checked(form->getLocalCheckBox()));
    EXPECT_EQ(form->getShowType(), UIFormRankBoard::kShowGlobal);

    kx::Spine* loading = form->getLoading();
    ASSERT_NE(loading, nullptr) << log.all();
    EXPECT_EQ(loading->getParent(), form);
    EXPECT_EQ(loading->getLocalZOrder(), UIFormRankBoard::kLoadingZOrder);
    EXPECT_FALSE(loading->isVisible());
    // The middle of the 720 by 1280 view.
    EXPECT_EQ(loading->getPosition(), engine::Vec2(360, 640));
    ASSERT_NE(loading->getState(), nullptr);
    // The animation is already set on track 0 while the skeleton is hidden, so showing the sign is
    // only a matter of visibility.
    EXPECT_EQ(loading->getAnimationName(loading->getState()->getCurrent(0)), "loading");
    EXPECT_FALSE(form->isGlobalInit());
    EXPECT_FALSE(form->isLocalInit());
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(RankFormTest, FirstOpeningWithoutANicknameShowsOnlyTheNicknameFormThenConfirmFillsTheList) {
    addPlayers(5);
    boot(500, false);
    // Taken after boot, so the registration is already counted and a difference later comes from
    // the form.
    const size_t before = rankRequests();

    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    auto* prompt = ui()->getPopUpForm<qor::UIFormPlayerId*>("player_id");
    ASSERT_NE(prompt, nullptr);
    // The rank form stays open underneath, and the prompt is put above it by its z order.
    EXPECT_EQ(ui()->getTopPopUpForm(), prompt);
    EXPECT_EQ(prompt->getLocalZOrder(), UIFormRankBoard::kNickNameFormZOrder);
    ASSERT_TRUE(static_cast<bool>(prompt->confirmCallBack));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rankRequests(), before) << "nothing is asked before the nickname";
    EXPECT_TRUE(rank()->getAllUserInfo().empty());
    EXPECT_FALSE(form->isGlobalInit());
    EXPECT_FALSE(loadingShown(form));

    // The nickname form confirms: name stored, flag set, form on its way out.
    player.UserDefault_NickName = "bob";
    rank()->setFirstPopNickName(true);
    ui()->removePopUpFormByName("player_id");
    // The test plays the prompt's part, and the callback comes last: it starts the requests, and
    // by then the name and flag are stored and the prompt is leaving. The sign is checked without
    // a step in between, so it must show before a reply can arrive.
    prompt->confirmCallBack();
    EXPECT_TRUE(loadingShown(form)) << "rows are on their way";
    expectShown(form, UIFormRankBoard::kShowGlobal);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(form->isGlobalInit());
    EXPECT_FALSE(loadingShown(form));
    EXPECT_EQ(server.recorded(LoopbackServer::kPush).size(), 1u);
    // These are "p0" to "p4"; the player's own pushed score is not among the rows.
    ASSERT_EQ(rank()->getAllUserInfo().size(), 5u);
    // The list gives rows to its items while frames run, so two are stepped before an item is
    // looked up.
    et::step(2);
    RankBoardItem* first = itemAt(form->getGlobalList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInfo().uid, "p0");
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(RankFormTest, TheFormClosedBeforeTheNicknameIsConfirmedIsHarmless) {
    addPlayers(3);
    boot(500, false);
    const size_t before = rankRequests();
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    auto* prompt = ui()->getPopUpForm<qor::UIFormPlayerId*>("player_id");
    ASSERT_NE(prompt, nullptr);
    // The weak token watches the form without keeping it alive, while the RefPtr keeps the prompt,
    // whose callback is called after the form has gone.
    const std::weak_ptr<void> formAlive = form->lifeToken();
    engine::RefPtr<qor::UIFormPlayerId> keepPrompt(prompt);

    ui()->removePopUpFormByName("rank");
    et::step(2);
    // The pool may hold the last reference. Without the check that the form is really gone, the
    // rest of the test would prove nothing.
    engine::AutoreleasePool::instance().clear();
    ASSERT_TRUE(formAlive.expired()) << "the rank form is gone";

    player.UserDefault_NickName = "bob";
    rank()->setFirstPopNickName(true);
    // The callback was set by a form that no longer exists. It has to notice that and return, even
    // though score, name and flag would otherwise allow a refresh.
    prompt->confirmCallBack();
    ASSERT_TRUE(settle());
    EXPECT_EQ(rankRequests(), before) << "a gone form asks for nothing";
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

// Rows 0 to 10 enter one after another, 0.1 s apart, counted from the frame
// an item is given the row; rows past 10 show at once, and so does a row
// given to an item that has entered before; slots past the last row stay
// empty. The rows are made shorter here so that rows 0 to 12 are in view at
// once.
TEST_F(RankFormTest, RowsUpToTenEnterOneAfterAnotherAndLaterRowsShowAtOnce) {
    // The fourth number of "rect" is the height. The layout is replaced before the form is opened,
    // because the form is built from the data loaded at that moment.
    loadSampleUI([](rapidjson::Document& forms, rapidjson::Document&) {
        for (auto& form : forms["forms"].GetArray()) {
            if (std::string(form["name"].GetString()) != "rank") continue;
            for (auto& element : form["elements"].GetArray())
                if (std::string(element["name"].GetString()) == "or8") element["rect"][3] = 56;
        }
    });
    addPlayers(20);
    boot(500, true);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    kx::UIListView* list = form->getGlobalList();
    Entries entries;
    int frame = 0;
    // Stepping one frame at a time and recording after each keeps the measured delays exact to the
    // frame.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            et::step(1);
            track(list, entries, ++frame);
        }
    };
    // The condition records as well as tests, since items can be given their rows while the test
    // is still waiting here.
    ASSERT_TRUE(testsupport::stepUntil([&] {
        track(list, entries, ++frame);
        return form->isGlobalInit();
    })) << log.all();
    EXPECT_EQ(list->getDataCount(), 24) << "the rows and four empty slots";
    // Row 10 waits 10 times 0.1 s, which is 60 frames; the other 30 leave time for its slide to
    // end.
    run(90);

    ASSERT_TRUE(entries.count(12)) << "rows 0 to 12 in view";
    for (int index = 0; index <= 12; ++index) {
        SCOPED_TRACE("row " + std::to_string(index));
        const Entry& e = entries[index];
        ASSERT_NE(e.item, nullptr);
        EXPECT_EQ(e.bound, entries[0].bound) << "given in one frame";
        ASSERT_GE(e.shown, 0);
        EXPECT_TRUE(static_cast<RankBoardItem*>(e.item)->isNodeInit());
        EXPECT_FLOAT_EQ(e.item->getPositionX(), 0) << "home after the entry";
        EXPECT_EQ(e.item->getNumberOfRunningActions(), 0u);
        // One frame of the delay passes in the frame the row is given.
        const int delay = e.shown - e.bound;
        // 0.1 s is 6 frames, so row 3 is due after 18 and anything from 17 to 19 passes. Row 10 is
        // the last with a delay; rows 11 and 12 must show in the frame they are given.
        if (index <= 10) {
            EXPECT_GE(delay, index * 6 - 1);
            EXPECT_LE(delay, index * 6 + 1);
        } else {
            EXPECT_EQ(delay, 0);
        }
    }

    // At the end: the last rows at once, then the four empty slots.
    list->jumpToPercent(100);
    run(2);
    // With 24 entries the last index is 23: rows 13 to 19 hold players, and 20 to 23 are the empty
    // slots.
    ASSERT_TRUE(entries.count(23));
    for (int index = 13; index <= 23; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        auto* item = dynamic_cast<RankBoardItem*>(entries[index].item);
        ASSERT_NE(item, nullptr);
        // An empty slot still has an item, but an invisible one, so a recycled item must be hidden
        // here and shown again when it next gets a player.
        EXPECT_EQ(item->isVisible(), index < 20);
        EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
        if (index < 20) {
            EXPECT_EQ(entries[index].shown, entries[index].bound);
            EXPECT_EQ(item->getInfo().uid, "p" + std::to_string(index));
        }
    }

    // Back at the top the first rows come on entered items: no second entry.
    entries.clear();
    // The records were cleared first, so the times compared below come from this return to the top
    // and not from the first showing.
    list->jumpToPercent(0);
    run(2);
    for (int index = 0; index <= 10; ++index) {
        SCOPED_TRACE("row " + std::to_string(index));
        ASSERT_TRUE(entries.count(index));
        EXPECT_EQ(entries[index].shown, entries[index].bound);
        EXPECT_EQ(entries[index].item->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

// The server answers the asker's own place first; that element is not a
// row of the list, and the player is not among the others here.
TEST_F(RankFormTest, ThePlayersOwnPlaceIsNotARowOfTheList) {
    addPlayers(4);
    // 10500 beats the 10000 of "p0", so the player is first on the server. If the asker's own
    // element were taken for a row, it would make a fifth one.
    boot(10500, true);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(settle());
    et::step(2);
    EXPECT_EQ(rank()->getSelfInfo().rank, 1);
    ASSERT_EQ(rank()->getAllUserInfo().size(), 4u);
    for (const auto& indexItem : form->getGlobalList()->getIndexItems()) {
        auto* item = dynamic_cast<RankBoardItem*>(indexItem.second);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isSelf()) << indexItem.first;
    }
}

// A tap toggles a tab; whichever way a tab reports, the two end opposite.
TEST_F(RankFormTest, TabsSwapTheListsAndTheCountryListIsPulledAndBuiltOnce) {
    addPlayers(9);
    boot(500, true);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(form->isGlobalInit());
    EXPECT_TRUE(form->isLocalInit()) << "built in the background when its rows came";
    expectShown(form, UIFormRankBoard::kShowGlobal);
    // Counted once the first refresh has ended; the same number must still hold after all the tab
    // changes.
    const size_t pulls = server.recorded(LoopbackServer::kPull).size();
    EXPECT_EQ(pulls, 2u) << "the refresh pulls both lists";
    ASSERT_EQ(rank()->getCountryUserInfo().size(), 3u) << "the German players";
    et::step(30);  // the form's entry is over

    // Taps the middle of the widget's touch area in world coordinates, then steps two frames so
    // that the touch is handled before anything is checked.
    const auto tap = [](kx::UIBase* widget) {
        const engine::Rect r = widget->getTouchRectInWorldTransform();
        et::tap(engine::Vec2(r.getMidX(), r.getMidY()));
        et::step(2);
    };
    struct Step {
        const char* tapped;
        UIFormRankBoard::ShowFormType shown;
    };
    // Each step starts from the state the one before left, so the order matters. Tapping a checked
    // tab unchecks it, which brings up the other list: two taps on "bt3" lead to the country list
    // and back.
    const Step steps[] = {
        {"bt3", UIFormRankBoard::kShowLocal},   // country tab checked
        {"bt3", UIFormRankBoard::kShowGlobal},  // country tab unchecked: the global list
        {"bt2", UIFormRankBoard::kShowLocal},   // global tab unchecked: the country list
        {"bt2", UIFormRankBoard::kShowGlobal},  // global tab checked again
        {"bt3", UIFormRankBoard::kShowLocal},
    };
    std::vector<kx::UIListView::ItemCell*> localCells;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("tap ") + s.tapped);
        tap(std::string(s.tapped) == "bt2" ? static_cast<kx::UIBase*>(form->getGlobalCheckBox())
                                           : form->getLocalCheckBox());
        expectShown(form, s.shown);
        EXPECT_TRUE(form->isLocalInit());
        EXPECT_FALSE(loadingShown(form));
        // The cells are taken at the first switch and compared by pointer afterwards, so a list
        // rebuilt by a later switch would show up as different cells.
        if (localCells.empty()) localCells = form->getLocalList()->getCells();
        EXPECT_EQ(form->getLocalList()->getCells(), localCells) << "the pool is not rebuilt";
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.recorded(LoopbackServer::kPull).size(), pulls) << "the held rows are shown, not pulled";
    RankBoardItem* first = itemAt(form->getLocalList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInfo().userInfo.countryCode, "DE");

    // The same change reports without a tap.
    form->getGlobalCheckBox()->setChecked(false);
    // setChecked has switched the lists by the time it returns, with no frame stepped. Unchecking
    // the global tab leads to the country list, and unchecking the country tab leads back.
    expectShown(form, UIFormRankBoard::kShowLocal);
    form->getLocalCheckBox()->setChecked(false);
    expectShown(form, UIFormRankBoard::kShowGlobal);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(RankFormTest, AHighScoreOfZeroSendsNoRankRequest) {
    addPlayers(3);
    // The nickname is missing too, which would bring up the prompt if the score were above zero.
    // The zero score has to stop both the prompt and the requests.
    boot(0, false);
    const size_t before = rankRequests();
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(rankRequests(), before);
    EXPECT_EQ(ui()->getPopUpForm<kx::UIBase*>("player_id"), nullptr) << "no prompt either";
    EXPECT_FALSE(form->isGlobalInit());
    EXPECT_FALSE(form->isLocalInit());
    EXPECT_TRUE(form->getGlobalList()->getIndexItems().empty());
    EXPECT_FALSE(loadingShown(form));

    // The tabs ask nothing either.
    form->getLocalCheckBox()->setChecked(true);
    form->getGlobalCheckBox()->setChecked(true);
    ASSERT_TRUE(settle());
    // Still compared with the count from before the opening, so it covers the opening and both tab
    // changes.
    EXPECT_EQ(rankRequests(), before);
}

TEST_F(RankFormTest, WithoutANetworkTheFormAsksNothing) {
    addPlayers(3);
    boot(500, true);
    // The network goes only after boot, whose registration needs it. Score, nickname and
    // registration would all allow a refresh, so the network check alone must hold it back.
    engine::JniHelper::callStaticVoidMethod(testsupport::kCorvan, "setNetworkConnected", false);
    const size_t before = rankRequests();
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->hasNetwork());
    ASSERT_TRUE(settle());
    EXPECT_EQ(rankRequests(), before);
    EXPECT_FALSE(form->isGlobalInit());
}

// "RefreshLoading" shows the sign only while the shown list waits for its
// rows and the nickname prompt is not open.
TEST_F(RankFormTest, TheLoadingSignFollowsTheShownListAndTheNicknamePrompt) {
    player.HighestScore = 0;  // the form asks nothing by itself
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    // The event is called with false, and its effect is checked straight afterwards without
    // stepping a frame.
    const auto refresh = [] {
        ui()->callUIRefreshFunctionsWithName(UIFormRankBoard::kRefreshLoadingEvent, false);
    };

    struct Case {
        const char* what;
        UIFormRankBoard::ShowFormType shown;
        bool promptOpen;
        bool loading;
    };
    // No rows are held here, so both lists wait. The value 7 matches neither list, and a type the
    // form does not know must hide the sign.
    const Case waiting[] = {
        {"global list waits", UIFormRankBoard::kShowGlobal, false, true},
        {"country list waits", UIFormRankBoard::kShowLocal, false, true},
        {"prompt open", UIFormRankBoard::kShowGlobal, true, false},
        {"prompt open, country", UIFormRankBoard::kShowLocal, true, false},
        {"another show type", static_cast<UIFormRankBoard::ShowFormType>(7), false, false},
    };
    for (const Case& c : waiting) {
        SCOPED_TRACE(c.what);
        if (c.promptOpen) {
            ASSERT_NE(ui()->popUpFormByName("player_id", false), nullptr);
        }
        form->switchList(c.shown, true);
        // The sign is first set to the opposite of what is expected, so a refresh that did nothing
        // would fail in each case.
        form->setLoadingVisible(!c.loading);
        refresh();
        EXPECT_EQ(loadingShown(form), c.loading);
        // The prompt is closed again so that it cannot influence the case after it.
        if (c.promptOpen) ui()->removePopUpFormByName("player_id");
    }

    // Rows held: each list is built when its tab is shown; then the sign goes.
    rank()->getAllUserInfo() = {row(1, "a", "anna", "DE", 10)};
    // The rows are put straight into the client, without server or event, so the form has to pick
    // them up when a tab is shown.
    rank()->getCountryUserInfo() = {row(1, "a", "anna", "DE", 10)};
    form->switchList(UIFormRankBoard::kShowGlobal, false);
    ASSERT_TRUE(form->isGlobalInit());
    form->setLoadingVisible(true);
    refresh();
    EXPECT_FALSE(loadingShown(form));
    // With true the country tab is shown but its list is not built, although its rows are held;
    // the call with false further down builds it.
    form->switchList(UIFormRankBoard::kShowLocal, true);
    refresh();
    EXPECT_TRUE(loadingShown(form)) << "the country list is not built yet";
    form->switchList(UIFormRankBoard::kShowLocal, false);
    ASSERT_TRUE(form->isLocalInit());
    EXPECT_FALSE(loadingShown(form)) << "its list event hid the sign";
    form->setLoadingVisible(true);
    refresh();
    EXPECT_FALSE(loadingShown(form));

    // The global tab's handler fires the event for the next frame, after it
    // has switched the list.
    ui()->popUpFormByName("player_id", false);
    form->setLoadingVisible(true);
    form->getGlobalCheckBox()->setChecked(false);
    EXPECT_TRUE(loadingShown(form));
    et::step(1);
    EXPECT_FALSE(loadingShown(form));
}

TEST_F(RankFormTest, AFailedRequestLeavesTheLoadingSign) {
    addPlayers(3);
    boot(500, false);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    auto* prompt = ui()->getPopUpForm<qor::UIFormPlayerId*>("player_id");
    ASSERT_NE(prompt, nullptr);
    // The fault is set after boot, so the registration has succeeded and only the two list pulls
    // fail.
    server.setFault(LoopbackServer::kPull, LoopbackServer::Fault::Http500);
    player.UserDefault_NickName = "bob";
    rank()->setFirstPopNickName(true);
    ui()->removePopUpFormByName("player_id");
    prompt->confirmCallBack();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.recorded(LoopbackServer::kPull).size(), 2u);
    // The sign goes away with a list event, and a failed pull sends none, so it stays for as long
    // as no rows come.
    EXPECT_TRUE(loadingShown(form)) << "no list event came";
    EXPECT_FALSE(form->isGlobalInit());
    EXPECT_TRUE(form->getGlobalList()->getIndexItems().empty());
    // One warning for each of the two failed pulls, the global and the country one.
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "RankBoardSystem"), 2) << log.all();
}

TEST_F(RankFormTest, AMissingRowControlLeavesTheListEmptyWithOneLine) {
    // The lists themselves stay in the layout, so the form still asks for rows and receives them;
    // it only has nothing to build an item from.
    loadSampleUI([](rapidjson::Document&, rapidjson::Document& controls) {
        rapidjson::Value* rankForm = controlsOf(controls, "rank");
        ASSERT_NE(rankForm, nullptr);
        for (auto it = rankForm->Begin(); it != rankForm->End(); ++it)
            if (std::string((*it)["element"].GetString()) == "or8") {
                rankForm->Erase(it);
                break;
            }
    });
    addPlayers(6);
    boot(500, true);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(settle());
    // The flag tells that the list's rows were taken in, not that items exist: it is true here
    // while the cells stay empty.
    ASSERT_TRUE(form->isGlobalInit()) << "the rows arrived";
    et::step(30);
    EXPECT_TRUE(form->getGlobalList()->getCells().empty());
    EXPECT_TRUE(form->getGlobalList()->getIndexItems().empty());
    EXPECT_FALSE(loadingShown(form));
    // One warning for each list. The two filtered counts of 1 make up the total of 2, which leaves
    // no room for another warning.
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 2) << log.all();
    EXPECT_EQ(log.count(engine::LogLevel::Warn, {"or8", "global"}), 1) << log.all();
    EXPECT_EQ(log.count(engine::LogLevel::Warn, {"or8", "country"}), 1) << log.all();
}

// A layout without lists, tabs, close button or row shows less; opening,
// the prompt's confirm and the events do nothing harmful.
TEST_F(RankFormTest, ALayoutWithoutItsControlsIsOpenedAndRefreshedWithoutHarm) {
    loadSampleUI([](rapidjson::Document&, rapidjson::Document& controls) {
        rapidjson::Value* rankForm = controlsOf(controls, "rank");
        ASSERT_NE(rankForm, nullptr);
        // Erasing returns the element after the removed one, so the loop steps on by itself only
        // when nothing was erased; otherwise it would skip records.
        for (auto it = rankForm->Begin(); it != rankForm->End();) {
            const std::string name = (*it)["element"].GetString();
            if (name == "tb1" || name == "tb7" || name == "bt1" || name == "bt2" || name == "bt3")
                it = rankForm->Erase(it);
            else
                ++it;
        }
    });
    addPlayers(3);
    boot(500, false);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getGlobalList(), nullptr);
    EXPECT_EQ(form->getGlobalCheckBox(), nullptr);
    auto* prompt = ui()->getPopUpForm<qor::UIFormPlayerId*>("player_id");
    ASSERT_NE(prompt, nullptr);
    player.UserDefault_NickName = "bob";
    rank()->setFirstPopNickName(true);
    prompt->confirmCallBack();
    ASSERT_TRUE(settle());
    // These calls go straight to the code that handles the missing lists and tabs, so each has to
    // cope with null widgets.
    form->switchList(UIFormRankBoard::kShowLocal, false);
    form->enableOtherCheckBox(UIFormRankBoard::kShowGlobal);
    ui()->callUIRefreshFunctionsWithName(UIFormRankBoard::kRefreshLoadingEvent, false);
    ui()->callUIRefreshFunctionsWithName(RankBoardSystem::kGlobalListEvent, false);
    // Rows can arrive, but without a list there is nothing to build, so the flag stays false; with
    // only the row control missing it turns true.
    EXPECT_FALSE(form->isGlobalInit());
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

TEST_F(RankFormTest, ReopeningShowsTheRowsHeldWithoutAskingAgain) {
    addPlayers(5);
    boot(500, true);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(form->isGlobalInit());
    // Taken after the first opening has finished its requests, so a further one must come from the
    // second.
    const size_t before = rankRequests();
    ui()->removePopUpFormByName("rank");
    // Two frames let the first form leave before another of the same name is opened.
    et::step(2);

    UIFormRankBoard* again = open();
    ASSERT_NE(again, nullptr);
    // Checked before a frame is stepped. The rows belong to the rank client, which outlives the
    // form, so the new form can build its list while it opens.
    EXPECT_TRUE(again->isGlobalInit()) << "built on entering from the rows held";
    EXPECT_FALSE(loadingShown(again));
    ASSERT_TRUE(settle());
    EXPECT_EQ(rankRequests(), before);
    RankBoardItem* first = itemAt(again->getGlobalList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInfo().uid, "p0");
}

// The event of a list already built refreshes its pool for the new rows.
TEST_F(RankFormTest, ALaterListEventShowsTheNewRowsInTheBuiltList) {
    addPlayers(3);
    boot(500, true);
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(form->isGlobalInit());
    // Lets the entries of the three rows finish, so that the later checks meet items that have
    // already entered.
    et::step(60);
    RankBoardItem* first = itemAt(form->getGlobalList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInfo().uid, "p0");

    // The getter gives a reference, so this replaces the client's rows without a request. "p0"
    // moves to second place, which makes a list that was not refreshed easy to tell.
    rank()->getAllUserInfo() = {row(1, "new", "zoe", "FR", 99999), row(2, "p0", "nick0", "DE", 10000)};
    // Switched on by hand, so that the event has a sign to hide.
    form->setLoadingVisible(true);
    ui()->callUIRefreshFunctionsWithName(RankBoardSystem::kGlobalListEvent, false);
    EXPECT_FALSE(loadingShown(form));
    // The number of empty slots is not fixed: two here, against four in the test with rows 56
    // high.
    EXPECT_EQ(form->getGlobalList()->getDataCount(), 4) << "the rows and two empty slots";
    // The item is looked up again after a few frames, since a refresh may give index 0 to another
    // item than before.
    et::step(3);
    first = itemAt(form->getGlobalList(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getInfo().uid, "new");
    EXPECT_TRUE(first->isVisible());
}

TEST_F(RankFormTest, TheCloseButtonPlaysTheFormsOutActionWhichClosesIt) {
    player.HighestScore = 0;
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    const std::weak_ptr<void> alive = form->lifeToken();
    // The form's own entry has to be over first, so that the button is at its final place when its
    // touch area is read.
    et::step(30);
    const engine::Rect r = form->getCloseButton()->getTouchRectInWorldTransform();
    et::tap(engine::Vec2(r.getMidX(), r.getMidY()));
    et::step(2);
    // While the out action runs, the form counts as leaving but still exists; it is removed only
    // when the action ends.
    EXPECT_TRUE(ui()->isPopUpFormExit("rank")) << "the out action runs first";
    et::step(30);
    EXPECT_FALSE(ui()->isPopUpFormExit("rank"));
    et::step(2);
    engine::AutoreleasePool::instance().clear();
    // An expired token shows that nothing holds the form after closing, neither the UI manager nor
    // the pool.
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

// The pack as built (not its sources): the form, its row, the tab and
// button looks, the pictures, the loading skeleton, the flags and actions.
TEST_F(RankFormTest, TheBuiltPackHoldsTheFormItsRowAndEverythingTheyShow) {
    // SetUp has loaded data built from the sources. It is dropped so that what follows can only
    // come from the two built files.
    ui()->clearUIData();
    ASSERT_TRUE(ui()->initUIDataWithFile("UI/uiform.bin"));
    ASSERT_TRUE(ui()->initUIControlDataWithFile("UI/uicontrol.bin"));
    player.HighestScore = 0;
    UIFormRankBoard* form = open();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getGlobalList(), nullptr);
    ASSERT_NE(form->getLocalList(), nullptr);
    EXPECT_EQ(form->getGlobalListPos(), form->getLocalListPos()) << "the lists share one place";
    ASSERT_NE(form->getCloseButton(), nullptr);
    for (kx::UICheckBox* tab : {form->getGlobalCheckBox(), form->getLocalCheckBox()}) {
        ASSERT_NE(tab, nullptr);
        EXPECT_NE(tab->getNormalLook(), nullptr) << tab->getElementName();
        EXPECT_NE(tab->getCheckedLook(), nullptr) << tab->getElementName();
    }
    ASSERT_NE(form->getLoading(), nullptr);
    auto* bg = dynamic_cast<kx::UIScale9SpriteBox*>(form->findChildByName("rank", "bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getEnterActionID(), 0);
    EXPECT_EQ(bg->getOutActionID(), 1) << "the out action ends by closing the form";
    EXPECT_EQ(bg->getBoxTouchMode(), kx::UIScale9SpriteBox::kTouchModal);

    // The row comes from the built data as well, so each picture box is looked up in a real item.
    engine::RefPtr<RankBoardItem> item(RankBoardItem::create());
    ASSERT_NE(item.get(), nullptr);
    for (const char* picture : {"or5", "or6", "or9", "or10", "or11", "or12"}) {
        auto* box =
            dynamic_cast<kx::UIScale9SpriteBox*>(item->getControl()->findChildByName("rank", picture));
        ASSERT_NE(box, nullptr) << picture;
        // The box exists even if its picture does not; the sprite inside it shows that the picture
        // was loaded.
        EXPECT_NE(box->getScale9Sprite(), nullptr) << picture;
    }
    for (const char* code : {"WW", "DE", "FR", "ES", "HU", "CO"})
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string("flag/") + code +
                                                                                "@2x.png"),
                  nullptr)
            << code;
    // Both actions are looked up in the gameaction.bin that SetUp loaded, by the ids that the form
    // and the row use.
    const kx::ControlActionData* close = actions()->getControlActionData(UIFormRankBoard::kCloseAction);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->root.type, 48) << "the form of the node runs its out action";
    EXPECT_NE(actions()->getControlActionData(RankBoardItem::kEnterAction), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

}  // namespace
}  // namespace rankformtest
