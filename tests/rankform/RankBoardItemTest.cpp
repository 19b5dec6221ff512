// One row of the rank lists, built from the sample pack's "or8".
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "qorCore/widgets/UILabelBase.h"
#include "tests/rankform/RankFormFixture.h"

namespace rankformtest {
namespace {

// Adds lookups by element name to the rank form fixture. Widgets are searched below the item's row
// control under the form name "rank", so a test needs only the item and the element's name, and no
// open form.
class RankBoardItemTest : public RankFormTest {
protected:
    void SetUp() override {
        RankFormTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base setup has to
        // be noticed here before the rank client is used.
        if (HasFatalFailure()) return;
        rank()->load();  // the player's uid
    }
    kx::UIBase* part(RankBoardItem* item, const char* name) {
        return item->getControl()->findChildByName("rank", name);
    }
    // A missing widget counts as hidden but also records a failure, so an EXPECT_FALSE on the
    // result cannot pass unnoticed for a name that does not exist.
    bool shown(RankBoardItem* item, const char* name) {
        kx::UIBase* widget = part(item, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget && widget->isVisible();
    }
    std::string text(RankBoardItem* item, const char* name) {
        auto* label = dynamic_cast<kx::UILabelBase*>(part(item, name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->getString() : std::string();
    }
    // Gives null when "or7" has no child with the flag tag, or when that child is no sprite. The
    // item must have "or7" itself.
    engine::Sprite* flag(RankBoardItem* item) {
        return dynamic_cast<engine::Sprite*>(part(item, "or7")->getChildByTag(RankBoardItem::kFlagTag));
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

TEST_F(RankBoardItemTest, ARowIsTheRowControlCentredInAnItemOfItsSize) {
    engine::RefPtr<RankBoardItem> item(RankBoardItem::create());
    ASSERT_NE(item.get(), nullptr);
    kx::UIBase* control = item->getControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getElementName(), "or8");
    EXPECT_EQ(control->getParent(), item.get());
    EXPECT_TRUE(control->isVisible()) << "shown by its own flag, though its holder in the form is hidden";
    EXPECT_EQ(item->getContentSize().width, 600);
    EXPECT_EQ(item->getContentSize().height, 96);
    // 300 and 48 are half of the item's 600 by 96.
    EXPECT_FLOAT_EQ(control->getPositionX(), 300);
    EXPECT_FLOAT_EQ(control->getPositionY(), 48);
    EXPECT_TRUE(item->isCascadeOpacityEnabled());
    EXPECT_TRUE(control->isCascadeOpacityEnabled());
    for (const char* name :
         {"or5", "or6", "tb2", "tb3", "tb4", "tb5", "tb6", "tb8", "or7", "or9", "or10", "or11", "or12"})
        EXPECT_NE(part(item.get(), name), nullptr) << name;
    // Creating an item does not count as its entry; runEnterAction sets this flag.
    EXPECT_FALSE(item->isNodeInit());
    EXPECT_EQ(log.count(engine::LogLevel::Warn), 0) << log.all();
}

// One item shows the cases one after another, as a recycled list item does:
// each showing must set every mark afresh.
TEST_F(RankBoardItemTest, TheMedalFollowsTheRankAndNoRankShowsNone) {
    struct Case {
        int rank;
        const char* shownMark;  // null: none
    };
    // The order matters. Rank 57 followed by 0 shows whether "or12" is taken away again, and the
    // last two cases bring a medal back after showings without one.
    const Case cases[] = {{1, "or9"},   {2, "or10"},   {3, "or11"}, {4, "or12"}, {57, "or12"},
                          {0, nullptr}, {-1, nullptr}, {3, "or11"}, {1, "or9"}};
    engine::RefPtr<RankBoardItem> item(RankBoardItem::create());
    ASSERT_NE(item.get(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        item->initWith(row(c.rank, "other", "anna", "DE", 1234));
        // A null shownMark ends the && early, so no std::string is built from a null pointer; the
        // expected value is then false for all four marks.
        for (const char* mark : {"or9", "or10", "or11", "or12"})
            EXPECT_EQ(shown(item.get(), mark), c.shownMark && std::string(c.shownMark) == mark) << mark;
        // The rank text is written for ranks without a mark too: -1 gives "-1" in "tb2".
        EXPECT_EQ(text(item.get(), "tb2"), std::to_string(c.rank));
        EXPECT_TRUE(shown(item.get(), "tb2"));
        EXPECT_FALSE(shown(item.get(), "tb8"));
    }
}

TEST_F(RankBoardItemTest, ThePlayersOwnRowIsHighlightedWithTheNicknameOfThePlayerData) {
    player.UserDefault_NickName = "bob";
    engine::RefPtr<RankBoardItem> item(RankBoardItem::create());
    ASSERT_NE(item.get(), nullptr);

    // The nickname in this row differs from the player data on purpose: "tb5" has to read "bob",
    // not the row's text. The score and rank still come from the row.
    item->initWith(row(7, kUid, "what the server kept", "DE", 4321));
    EXPECT_TRUE(item->isSelf());
    EXPECT_TRUE(shown(item.get(), "or6"));
    EXPECT_FALSE(shown(item.get(), "or5"));
    EXPECT_TRUE(shown(item.get(), "tb8"));
    EXPECT_FALSE(shown(item.get(), "tb2"));
    EXPECT_EQ(text(item.get(), "tb5"), "bob");
    EXPECT_EQ(text(item.get(), "tb6"), "4321");
    EXPECT_EQ(text(item.get(), "tb8"), "7");

    // The same item, recycled for another player.
    item->initWith(row(8, "someone-else", "anna", "FR", 4000));
    EXPECT_FALSE(item->isSelf());
    EXPECT_TRUE(shown(item.get(), "or5"));
    EXPECT_FALSE(shown(item.get(), "or6"));
    EXPECT_TRUE(shown(item.get(), "tb2"));
    EXPECT_FALSE(shown(item.get(), "tb8"));
    // Name, score and rank now go to "tb3", "tb4" and "tb2", where the player's own row used
    // "tb5", "tb6" and "tb8". Recycling an item therefore has to fill one set of labels and also
    // swap which rank label and background are visible.
    EXPECT_EQ(text(item.get(), "tb3"), "anna");
    EXPECT_EQ(text(item.get(), "tb4"), "4000");
    EXPECT_EQ(text(item.get(), "tb2"), "8");
    EXPECT_EQ(item->getInfo().uid, "someone-else");

    // A uid that only starts like the player's is someone else's.
    item->initWith(row(9, std::string(kUid) + "x", "eve", "FR", 3000));
    EXPECT_FALSE(item->isSelf());
}

TEST_F(RankBoardItemTest, TheFlagIsTheCountrysFrameAndOneSpriteIsReusedOnRebind) {
    // Both frames must be in the cache first; otherwise the checks below would compare against
    // null.
    ASSERT_NE(frame("flag/DE@2x.png"), nullptr);
    ASSERT_NE(frame("flag/FR@2x.png"), nullptr);
    engine::RefPtr<RankBoardItem> item(RankBoardItem::create());
    ASSERT_NE(item.get(), nullptr);

    item->initWith(row(1, "a", "anna", "DE", 10));
    engine::Sprite* first = flag(item.get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isFrameDisplayed(frame("flag/DE@2x.png")));

    item->initWith(row(2, "b", "joe", "FR", 9));
    EXPECT_EQ(flag(item.get()), first) << "the flag child is reused";
    EXPECT_TRUE(first->isFrameDisplayed(frame("flag/FR@2x.png")));
    // One child after two bindings shows that the frame was swapped and no second sprite laid over
    // the first.
    EXPECT_EQ(part(item.get(), "or7")->getChildrenCount(), 1u);

    // A code without a picture keeps the flag shown before.
    item->initWith(row(3, "c", "max", "ZZ", 8));
    EXPECT_EQ(flag(item.get()), first);
    EXPECT_TRUE(first->isFrameDisplayed(frame("flag/FR@2x.png")));

    // changeCountry can also be called directly, with the name of the child that carries the flag.
    // A name that finds no child changes nothing, so "WW" stays.
    item->changeCountry("or7", "WW");
    EXPECT_TRUE(first->isFrameDisplayed(frame("flag/WW@2x.png")));
    item->changeCountry("no such child", "DE");
    EXPECT_TRUE(first->isFrameDisplayed(frame("flag/WW@2x.png")));
}

// The code comes from other players' rows: whatever it holds only names a
// frame that is not there.
TEST_F(RankBoardItemTest, ACountryCodeWithoutAPictureAddsNoFlag) {
    // The codes try an unknown country, an empty one, printf conversions, a path step, a line
    // break before a valid name and a very long text. Each needs a new item, because a flag from
    // an earlier code would be kept and the lookup would not be null.
    const std::vector<std::string> codes = {
        "ZZ", "", "%s%s%n%n", "../DE", "DE@2x.png\nflag/FR", std::string(5000, 'A')};
    for (const std::string& code : codes) {
        engine::RefPtr<RankBoardItem> item(RankBoardItem::create());
        ASSERT_NE(item.get(), nullptr);
        item->initWith(row(1, "a", "anna", code, 10));
        EXPECT_EQ(part(item.get(), "or7")->getChildByTag(RankBoardItem::kFlagTag), nullptr)
            << code.substr(0, 20);
    }
}

TEST_F(RankBoardItemTest, TheEntryHidesTheRowForItsDelayThenRunsTheEntryActionOnce) {
    engine::RefPtr<RankBoardItem> item(RankBoardItem::create());
    ASSERT_NE(item.get(), nullptr);
    // The row has to be in the running scene for its actions to advance with the stepped frames.
    scene->addChild(item.get());
    item->runEnterAction(0.5f);
    EXPECT_TRUE(item->isNodeInit());
    EXPECT_FALSE(item->isVisible());
    // At 60 frames a second the delay of 0.5 s is 30 frames: after 29 the row must still be
    // hidden, and after 31 it must be showing and sliding.
    engine::testing::step(29);
    EXPECT_FALSE(item->isVisible());
    engine::testing::step(2);
    EXPECT_TRUE(item->isVisible());
    EXPECT_GT(item->getNumberOfRunningActions(), 0u) << "the entry action runs";
    EXPECT_LT(item->getPositionX(), 0) << "it slides in from the left";
    engine::testing::step(30);
    EXPECT_FLOAT_EQ(item->getPositionX(), 0);
    EXPECT_EQ(item->getOpacity(), 255);

    item->runEnterAction(0.0f);
    EXPECT_TRUE(item->isVisible()) << "an entered row enters no more";
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);

    // Setting the flag by hand works like an earlier entry: the row starts no action and is
    // visible at once, although it never ran one.
    engine::RefPtr<RankBoardItem> skipped(RankBoardItem::create());
    skipped->setIsNodeInit(true);
    skipped->runEnterAction(0.0f);
    EXPECT_TRUE(skipped->isVisible());
    EXPECT_EQ(skipped->getNumberOfRunningActions(), 0u);
    item->removeFromParent();
}

TEST_F(RankBoardItemTest, WithoutTheRowControlThereIsNoItem) {
    // Only the control record is removed; the layout element stays. The row then has a rectangle
    // but nothing to build a widget from. This load replaces the UI data that SetUp loaded.
    loadSampleUI([](rapidjson::Document&, rapidjson::Document& controls) {
        rapidjson::Value* rank = controlsOf(controls, "rank");
        ASSERT_NE(rank, nullptr);
        for (auto it = rank->Begin(); it != rank->End(); ++it)
            if (std::string((*it)["element"].GetString()) == "or8") {
                // Erasing moves the later records down, so the loop ends here and does not step
                // past a moved one.
                rank->Erase(it);
                break;
            }
    });
    EXPECT_EQ(RankBoardItem::create(), nullptr);
}

}  // namespace
}  // namespace rankformtest
