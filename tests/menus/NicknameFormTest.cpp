// The nickname form "player_id": the name rule, what an accepted name
// stores before anyone is told, and the message a refused one shows.
#include <string>
#include <vector>

#include "engine/ui/EditBox.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/widgets/UIEditBox.h"
#include "tests/menus/MenuFormsFixture.h"
#include "tests/support/LogCapture.h"

namespace menus_test {
namespace {

class NicknameFormTest : public MenuFormsTest {
protected:
    // A player who already has a stored name and has not confirmed one in
    // the rank board yet.
    void storeEarlierName() {
        player()->UserDefault_NickName = "Earlier";
        RankBoardSystem::getInstance()->setFirstPopNickName(false);
        ASSERT_TRUE(player()->saveUserData());
    }

    // Types `name` into the form's edit box as a player does: a tap opens the
    // keyboard on the box, the old text is deleted, the name typed, then return.
    void typeName(UIBase* form, const std::string& name) {
        auto* field = dynamic_cast<kx::UIEditBox*>(child(form, "tb1"));
        ASSERT_NE(field, nullptr);
        engine::ui::EditBox* box = field->getEditBox();
        ASSERT_NE(box, nullptr);
        tapOn(field);
        ASSERT_TRUE(box->isEditing());
        while (box->getTextLength() > 0) box->deleteBackward();
        box->insertText(name);
        box->sendReturn();
        ASSERT_EQ(box->getText(), name);
    }

    // The copies of "tb5" floating under the form's "or6".
    static int messages(UIBase* form) {
        UIBase* holder = child(form, "or6");
        if (!holder) return 0;
        int n = 0;
        for (engine::Node* node : holder->getChildren()) {
            auto* widget = dynamic_cast<UIBase*>(node);
            n += widget && widget->getElementName() == "tb5" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(NicknameFormTest, OpensWithTheStoredNameAndTheTranslatedPlaceholder) {
    player()->UserDefault_NickName = "Robin";
    UIBase* form = open("player_id");
    auto* field = dynamic_cast<kx::UIEditBox*>(child(form, "tb1"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getEditBox(), nullptr);
    EXPECT_EQ(field->getEditBox()->getText(), "Robin");
    EXPECT_EQ(field->getEditBox()->getPlaceHolder(), "Your name");
}

// Only the space byte counts as a blank, and the limit is in bytes, not in
// characters.
TEST_F(NicknameFormTest, TheNameRuleAcceptsOneToTwentyBytesThatAreNotAllSpaces) {
    struct Case {
        const char* what;
        std::string name;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"spaces only", "   ", false},
        {"one letter", "a", true},
        {"one letter between spaces", "  a  ", true},
        {"20 bytes", std::string(20, 'n'), true},
        {"21 bytes", std::string(21, 'n'), false},
        {"seven characters of three bytes (21 bytes)",
         "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
         "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5",
         false},
        {"six characters of three bytes (18 bytes)",
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
         "\xE2\x82\xAC\xE2\x82\xAC",
         true},
        {"tabs", "\t\t", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeEarlierName();
        const std::map<std::string, std::string> before = stored();
        engine::RefPtr<UIBase> form(open("player_id"));
        ASSERT_NE(form.get(), nullptr);
        typeName(form.get(), c.name);
        tapOn(child(form.get(), "bt2"));
        if (c.accepted) {
            EXPECT_EQ(player()->UserDefault_NickName, c.name);
            EXPECT_EQ(stored()["UserDefault_NickName"], c.name);
            EXPECT_EQ(stored()["IsFirstPopNickName"], "1");
            EXPECT_TRUE(RankBoardSystem::getInstance()->getFirstPopNickName());
            EXPECT_FALSE(form->isTouchEnable());
            EXPECT_EQ(messages(form.get()), 0);
            et::advance(0.5f);
            EXPECT_FALSE(ui()->isPopUpFormExit("player_id"));  // its out action closed it
        } else {
            EXPECT_EQ(player()->UserDefault_NickName, "Earlier");
            EXPECT_FALSE(player()->IsFirstPopNickName);
            EXPECT_FALSE(RankBoardSystem::getInstance()->getFirstPopNickName());
            EXPECT_EQ(stored(), before);
            EXPECT_TRUE(form->isTouchEnable());
            EXPECT_EQ(messages(form.get()), 1);
            et::advance(0.5f);
            EXPECT_TRUE(ui()->isPopUpFormExit("player_id"));
            ui()->removeAllPopUpForm();
            et::step(2);
        }
    }
}

TEST_F(NicknameFormTest, TheNameIsStoredAndSavedBeforeTheCallbackRuns) {
    storeEarlierName();
    auto* form = open<qor::UIFormPlayerId>("player_id");
    ASSERT_NE(form, nullptr);
    int calls = 0;
    std::string nameSeen, fileNameSeen, fileFlagSeen;
    form->confirmCallBack = [&] {
        ++calls;
        nameSeen = player()->UserDefault_NickName;
        const std::map<std::string, std::string> file = stored();
        fileNameSeen = file.count("UserDefault_NickName") ? file.at("UserDefault_NickName") : "";
        fileFlagSeen = file.count("IsFirstPopNickName") ? file.at("IsFirstPopNickName") : "";
    };
    typeName(form, "Marlow");
    tapOn(child(form, "bt2"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(nameSeen, "Marlow");
    EXPECT_EQ(fileNameSeen, "Marlow");
    EXPECT_EQ(fileFlagSeen, "1");
}

TEST_F(NicknameFormTest, EachRefusalFloatsOneMessageThatGoesByItselfWhileTheFormStaysUsable) {
    storeEarlierName();
    auto* form = open<qor::UIFormPlayerId>("player_id");
    ASSERT_NE(form, nullptr);
    int calls = 0;
    form->confirmCallBack = [&] { ++calls; };
    typeName(form, "    ");
    tapOn(child(form, "bt2"));
    EXPECT_EQ(messages(form), 1);
    et::advance(0.3f);
    tapOn(child(form, "bt2"));
    EXPECT_EQ(messages(form), 2);
    // Copies of the layout's message, shown although the original's holder is hidden.
    UIBase* original = child(form, "tb5");
    ASSERT_NE(original, nullptr);
    EXPECT_FALSE(original->getParent()->isVisible());
    for (engine::Node* node : child(form, "or6")->getChildren()) {
        EXPECT_NE(node, original);
        EXPECT_TRUE(node->isVisible());
    }
    et::advance(0.8f);
    EXPECT_EQ(messages(form), 1);
    et::advance(0.4f);
    EXPECT_EQ(messages(form), 0);
    EXPECT_EQ(calls, 0);

    // The player corrects the name: it is taken.
    typeName(form, "Wren");
    tapOn(child(form, "bt2"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stored()["UserDefault_NickName"], "Wren");
}

// The form class over a layout without "tb1", "tb5" and "or6": every name is
// empty, so refused, and there is nowhere to show the message.
TEST_F(NicknameFormTest, ALayoutWithoutTheMessageOrItsHolderRefusesSilently) {
    registerForm<qor::UIFormPlayerId>("gameexit");
    storeEarlierName();
    const std::map<std::string, std::string> before = stored();
    UIBase* form = open("gameexit");
    ASSERT_NE(form, nullptr);
    UIBase* confirm = child(form, "bt2");
    tapOn(confirm);
    et::step(1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(player()->UserDefault_NickName, "Earlier");
    EXPECT_TRUE(form->isTouchEnable());
    int widgets = 0;
    for (engine::Node* node : form->getChildren()) widgets += dynamic_cast<UIBase*>(node) ? 1 : 0;
    EXPECT_EQ(widgets, 1);  // the panel, nothing added beside it
}

TEST_F(NicknameFormTest, WithoutTheMessageActionARefusalShowsNothingAndSaysWhy) {
    storeEarlierName();
    auto* form = open<qor::UIFormPlayerId>("player_id");
    ASSERT_NE(form, nullptr);
    typeName(form, "");
    kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->clear();
    testsupport::LogCapture log;
    tapOn(child(form, "bt2"));
    EXPECT_EQ(messages(form), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warn, "101"), 1) << log.all();
    EXPECT_EQ(player()->UserDefault_NickName, "Earlier");
    EXPECT_TRUE(ui()->isPopUpFormExit("player_id"));
}

TEST_F(NicknameFormTest, BackFiresBackToCoverAndTheLayoutClosesTheForm) {
    UIBase* listener = UIBase::create();
    scene->addChild(listener);
    int backs = 0;
    ui()->registerUIRefreshFunctionWithName("BackToCover", listener, [&backs] { ++backs; });
    storeEarlierName();
    const std::map<std::string, std::string> before = stored();
    UIBase* form = open("player_id");
    ASSERT_NE(form, nullptr);
    tapOn(child(form, "bt1"));
    EXPECT_EQ(backs, 0);  // fired deferred: the handler runs in the next frame
    et::step(1);
    EXPECT_EQ(backs, 1);
    et::advance(0.5f);
    EXPECT_FALSE(ui()->isPopUpFormExit("player_id"));
    EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace menus_test
