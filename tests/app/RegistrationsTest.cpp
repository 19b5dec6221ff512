// What boot step 2 registers: the widget class of every control type id, the
// form class of every named form, the scene of every game state.
#include "app/RuntimeConfigManager.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/CoverScene.h"
#include "app/DailyChallengeScene.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/UIFormCover.h"
#include "app/UIFormGameExit.h"
#include "app/UIFormMainMenu.h"
#include "app/UIFormOption.h"
#include "app/UIFormPlayerId.h"
#include "app/UIFormRateus.h"
#include "board/UIFormFreeHints.h"
#include "board/UIFormGame.h"
#include "board/UIFormLose.h"
#include "bridge/UIFormVideo.h"
#include "engine/runtime/Transition.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/UIControlCreaters.h"
#include "qorCore/widgets/UIBGSprite.h"
#include "qorCore/widgets/UIProgressBar.h"
#include "rankboard/UIFormRankBoard.h"
#include "tests/app/SceneFixture.h"

namespace scenetest {
namespace {

// The dynamic class of what a creator makes, or "none".
template <class T>
std::string classOf(T* object) {
    // typeid of a dereferenced pointer gives the dynamic class for a polymorphic type, but throws
    // on null, so null is handled first.
    return object ? typeid(*object).name() : "none";
}

// The class the UI manager's creator of the id builds from an empty record.
std::string widgetClass(int id) {
    kx::UISourceControlData record;
    record.type = id;
    // The RefPtr holds the widget while its class is read and lets go of it on return.
    engine::RefPtr<kx::UIBase> widget(ui()->createUIControlBySourceControlType(id, "cover", "tb1", record));
    return classOf(widget.get());
}

std::string formClass(const std::string& name) {
    engine::RefPtr<kx::UIBase> form(ui()->createFormByName(name, false));
    return classOf(form.get());
}

std::string sceneClass(int state) {
    // Each call builds a scene with its forms, so asking for a class has side effects on the UI
    // system.
    engine::RefPtr<engine::Scene> scene(states()->getScene(state));
    return classOf(scene.get());
}

// Every registry as its products show it: widget classes by id (-2 to 30),
// form classes by the test forms' names, scene classes by state (0 to 10).
std::map<std::string, std::string> registries() {
    std::map<std::string, std::string> seen;
    // The range runs past the registered ids 0 to 23 on both sides, so a creator added outside the
    // table would show up as well.
    for (int id = -2; id <= 30; ++id) seen["widget " + std::to_string(id)] = widgetClass(id);
    for (const std::string& name : kFormNames) seen["form " + name] = formClass(name);
    for (int state = 0; state <= 10; ++state) seen["state " + std::to_string(state)] = sceneClass(state);
    return seen;
}

using Registrations = SceneTest;

// The same record goes once through the UI manager and once straight to the table's creator, and
// both products must be of the same class.
TEST_F(Registrations, EveryControlTypeGetsTheFrameworksWidgetClass) {
    // Stand-ins first, so the classes below can only come from registerUI.
    for (int id = 0; id <= 23; ++id)
        ui()->registerUIControlCreateFunc(
            id, [](const std::string&, const std::string&, const kx::UISourceControlData&) -> kx::UIBase* {
                return nullptr;
            });
    config()->registerUI();
    const std::vector<kx::UIControlCreaterEntry>& table = kx::uiControlCreaterTable();
    ASSERT_EQ(table.size(), 24u);
    for (int id = 0; id <= 23; ++id) {
        SCOPED_TRACE(id);
        // The table is read by position below, so entry n has to carry id n.
        ASSERT_EQ(table[static_cast<size_t>(id)].id, id);
        kx::UISourceControlData record;
        record.type = id;
        engine::RefPtr<kx::UIBase> expected(table[static_cast<size_t>(id)].creater("cover", "tb1", record));
        // Without this, a creator that returned null on both routes would compare equal as "none".
        ASSERT_NE(expected.get(), nullptr);
        EXPECT_EQ(widgetClass(id), classOf(expected.get()));
    }
    // The loop only holds the manager against the table; this pins one id to a class named
    // outright, so a wrong table entry there can't pass.
    EXPECT_EQ(widgetClass(4), typeid(kx::UIProgressBar).name());
}

TEST_F(Registrations, TheFrameworksTeachTypesAreRegistered) {
    config()->registerUI();
    kx::TeachManager* teach = kx::SingletonT<kx::TeachManager>::getInstance();
    for (int type : {0, 1, 2, 3, 4, 6}) EXPECT_TRUE(teach->hasTeachSourceTypeCallBack(type)) << type;
    // Type 5 is the gap in the list above: the query must be able to say no, or the checks before
    // it would prove nothing.
    EXPECT_FALSE(teach->hasTeachSourceTypeCallBack(5));
}

struct FormCase {
    const char* name;
    // A type_info can't be copied, so its copyable wrapper is stored to let the case travel
    // through gtest's parameter list.
    std::type_index type;
};
// gtest prints a parameter with this operator when there is one, and shows its raw bytes
// otherwise.
std::ostream& operator<<(std::ostream& out, const FormCase& c) { return out << c.name; }

class FormsByName : public SceneTest, public ::testing::WithParamInterface<FormCase> {};

// Names of the table whose class has not landed, and names of no row, build
// plain forms from their layouts.
TEST_P(FormsByName, EachNameBuildsItsClass) {
    // Two kinds of rows pass through here: names with a class of their own, and names such as
    // "daily" that must come out as a plain kx::UIBase, without a warning.
    EXPECT_EQ(formClass(GetParam().name), GetParam().type.name());
    expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormsByName,
    ::testing::Values(
        FormCase{"cover", typeid(qor::UIFormCover)}, FormCase{"map", typeid(qor::UIFormMainMenu)},
        FormCase{"option", typeid(qor::UIFormOption)}, FormCase{"rank", typeid(qor::UIFormRankBoard)},
        FormCase{"player_id", typeid(qor::UIFormPlayerId)}, FormCase{"gameexit", typeid(qor::UIFormGameExit)},
        FormCase{"video", typeid(qor::UIFormVideo)}, FormCase{"rate_us", typeid(qor::UIFormRateus)},
        FormCase{"battle", typeid(qor::UIFormGame)}, FormCase{"lose", typeid(qor::UIFormLose)},
        FormCase{"lose_new", typeid(qor::UIFormLoseNew)},
        FormCase{"free_hints", typeid(qor::UIFormFreeHints)}, FormCase{"mrtz", typeid(kx::UIBase)},
        FormCase{"daily", typeid(kx::UIBase)}));

TEST_F(Registrations, ALaterFormRegistrationReplacesTheEarlierOne) {
    config()->registUIFormCreate<qor::UIFormVideo>("cover");
    EXPECT_EQ(formClass("cover"), typeid(qor::UIFormVideo).name());
    // Checks the replacement a second time and also leaves "cover" with the class its table row
    // expects, so later tests find it as before.
    config()->registUIFormCreate<qor::UIFormCover>("cover");
    EXPECT_EQ(formClass("cover"), typeid(qor::UIFormCover).name());
}

// A game state, the class of the scene it builds and the name of the main form that must be up
// once the scene exists.
struct SceneCase {
    int state;
    std::type_index type;
    const char* mainForm;
};
std::ostream& operator<<(std::ostream& out, const SceneCase& c) { return out << "state " << c.state; }

class ScenesByState : public SceneTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ScenesByState, EachCallBuildsANewSceneOfTheStatesClassWithItsMainForm) {
    const SceneCase& c = GetParam();
    // Held until the end of the test: with the first scene alive, the second can't be given the
    // same address, so the pointer comparison below is sound.
    engine::RefPtr<engine::Scene> first(states()->getScene(c.state));
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(std::type_index(typeid(*first)), c.type);
    EXPECT_EQ(ui()->getUIRoot()->getParent(), first.get()) << "the UI system is in the newest scene";
    // Read while the first scene is the newest, because building the second one moves the UI
    // system on.
    kx::UIBase* main = ui()->getCurrentMainForm(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getFormName(), c.mainForm);
    engine::RefPtr<engine::Scene> second(states()->getScene(c.state));
    ASSERT_NE(second.get(), nullptr);
    EXPECT_NE(second.get(), first.get());
    // Compares the class again, since a different address alone would not show that the second
    // call used the same factory.
    EXPECT_EQ(std::type_index(typeid(*second)), c.type);
    expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(States, ScenesByState,
                         ::testing::Values(SceneCase{2, typeid(qor::CoverScene), "cover"},
                                           SceneCase{3, typeid(qor::MainScene), "map"},
                                           SceneCase{4, typeid(qor::GameScene), "battle"},
                                           SceneCase{6, typeid(qor::DailyChallengeScene), "mrtz"}));

TEST_F(Registrations, StatesWithoutAFactoryHaveNoScene) {
    // Covers a negative state, unused low numbers, the gap at 5 and a number past the last
    // registered state 6; each must give null.
    for (int state : {-1, 0, 1, 5, 7}) EXPECT_EQ(states()->getScene(state), nullptr) << state;
    // A factory stored as empty counts as none.
    states()->regiterGameState(5, nullptr);
    EXPECT_EQ(states()->getScene(5), nullptr);
    // Asking for scenes leaves the current state alone, so it still has the value that stands for
    // none.
    EXPECT_EQ(states()->getCurrentGameState(), -1);
}

TEST_F(Registrations, TheGameStateManagerRunsOrReplacesWithTheStatesScene) {
    states()->setGameState(5, true);  // no scene: nothing
    et::step(1);
    EXPECT_EQ(running(), nullptr);
    // With nothing running yet, this must start the scene itself; the call further down meets a
    // running scene and has to replace it.
    states()->setGameState(3, true);
    et::step(1);
    EXPECT_NE(dynamic_cast<qor::MainScene*>(running()), nullptr);
    engine::Scene* wrapped = nullptr;
    // The hook receives the newly built scene and returns the one to run in its place. It writes
    // to a local by reference, so that local has to outlive the call.
    states()->setGameState(4, false, [&wrapped](engine::Scene* scene) -> engine::Scene* {
        wrapped = scene;
        return engine::TransitionFade::create(0.5f, scene);
    });
    et::step(1);
    ASSERT_NE(dynamic_cast<qor::GameScene*>(wrapped), nullptr);
    // The fade lasts half a second, so after a single step it is still the running scene and holds
    // the new one inside.
    auto* fade = dynamic_cast<engine::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), wrapped);
    // Neither switch above records its state: the number stays -1 even though scenes 3 and 4 were
    // shown.
    EXPECT_EQ(states()->getCurrentGameState(), -1);
}

// Takes a snapshot of what all registries produce, runs the hook and takes another; the maps must
// be equal entry by entry.
TEST_F(Registrations, TheCustomisationHookChangesNoRegistry) {
    const std::map<std::string, std::string> before = registries();
    // These three entries prove that the snapshot holds real classes; two maps filled with "none"
    // would be equal too.
    EXPECT_EQ(before.at("widget 22"), typeid(kx::UIBGSprite).name());
    EXPECT_EQ(before.at("widget 24"), typeid(kx::UIBase).name()) << "no creator: a plain widget";
    EXPECT_EQ(before.at("state 2"), typeid(qor::CoverScene).name());
    config()->registerCustomizeUI();
    EXPECT_EQ(registries(), before);
}

}  // namespace
}  // namespace scenetest
