// Forms built from damaged UI data: whatever the loader accepts, building,
// laying out, showing and closing the forms stays within bounds.
#include "tests/support/DamagedCopies.h"
#include "tests/support/LogCapture.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {
namespace {

class DamagedDataTest : public UICoreTest {};

TEST_F(DamagedDataTest, BuildingFromDamagedFilesNeverLeavesBounds) {
    // The elements form a chain, f to box to in to plain, so damage to one father or rect reaches
    // the layout of everything beneath it.
    const testsupport::Bytes layout = testsupport::built("uiform", R"({"animations": ["a"], "forms": [
        {"name": "f", "elements": [{"name": "f", "rect": [0, 0, 720, 1280]},
            {"name": "box", "rect": [10, 10, 300, 200], "align": 36, "adapt": 2, "dissolve": 1},
            {"name": "in", "father": "box", "rect": [20, 20, 50, 50], "align": 18, "adapt": 1},
            {"name": "plain", "father": "in", "rect": [0, 0, 5, 5], "hidden": 1}]}]})");
    // The control types are spliced in from the fixture between two raw strings. The value
    // 2147483648 is one more than a signed 32-bit integer can hold.
    const testsupport::Bytes records = testsupport::built(
        "uicontrol", R"({"types": )" + controlTypes() + R"(, "forms": [{"name": "f", "controls": [
            {"element": "box", "type": "T18", "values": [0, 1, "missing.png", 1, 2, 3, 4, 2147483648, 2, 0]},
            {"element": "in", "type": "T18", "values": [1, 0, "", 0, 0, 0, 0, 0, 1]},
            {"element": "plain", "type": "T3", "values": [1, 2, 3]}]}]})");
    testsupport::QuietLog quiet;
    int built = 0;  // forms that still build: the damage does not stop everything
    auto buildAll = [&built] {
        for (const char* name : {"f", "box", "in"}) {
            // A damaged copy may have lost the form, so a null pop-up is normal here and is simply
            // not counted.
            if (UIBase* popup = ui()->popUpFormByName(name, false)) {
                ++built;
                popup->runOutAction();
            }
            ui()->runWithFormByName(name, 0);
            ui()->createUIControlByName<UIBase*>("f", name, true);
        }
        // The tap sends a touch through whatever was built, before the pop-ups are closed and two
        // more frames run.
        et::tap(engine::Vec2(100, 100));
        ui()->removeAllPopUpForm();
        et::step(2);
    };
    testsupport::forEachDamagedCopy(layout, 11, 150, [&](const testsupport::Bytes& damaged) {
        // Without this, forms from the copy before could stand in for those the damaged one lacks.
        ui()->clearUIData();
        kx::InputStream a(damaged.data(), damaged.size());
        kx::InputStream b(records.data(), records.size());
        // The results of both loads are ignored on purpose of the test: a refused file must leave
        // the forms just as usable, so building is tried either way.
        ui()->initUIDataWithStream(a, "UI/uiform.bin");
        ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin");
        buildAll();
    });
    // The second round swaps the roles: the layout is intact and the control records are damaged.
    testsupport::forEachDamagedCopy(records, 12, 150, [&](const testsupport::Bytes& damaged) {
        ui()->clearUIData();
        kx::InputStream a(layout.data(), layout.size());
        kx::InputStream b(damaged.data(), damaged.size());
        ui()->initUIDataWithStream(a, "UI/uiform.bin");
        ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin");
        buildAll();
    });
    // Each copy adds at most three. If the loader refused nearly everything, the test would pass
    // without building anything, and this bound rules that out.
    EXPECT_GT(built, 100);
}

}  // namespace
}  // namespace uicore_test
