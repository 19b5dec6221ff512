#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/widgets/UILabelTTF.h"
#include "tests/uicore/UICoreFixture.h"

namespace textwidgets_test {

using uicore_test::ui;

inline kx::MultiLanguageManager* languages() {
    return kx::SingletonT<kx::MultiLanguageManager>::getInstance();
}

// Control types of the test data: ids 0 to 23 with three int slots, the
// labels (2, 3), the rich text (12) and the edit box (13) with their own
// slot kinds.
inline std::string textControlTypes() {
    const std::string ttf = R"(["int", "int", "int", "string", "string", "int", "uint", "int", "int", "int",
        "uint", "int", "uint", "int", "int", "uint", "int", "int", "int", "int", "int", "int", "float",
        "float", "int", "int"])";
    const std::string fnt = R"(["int", "int", "int", "string", "string", "int", "uint", "int", "int", "uint",
        "int", "int", "int", "int", "int", "int", "float", "float", "int", "string", "int", "float",
        "float"])";
    const std::string edit = R"(["int", "int", "int", "string", "string", "string", "uint", "uint", "int",
        "int", "int", "int", "int", "int"])";
    const std::string rich =
        R"(["int", "int", "int", "string", "int", "string", "uint", "float", "float", "int"])";
    std::string types;
    for (int id = 0; id < 24; ++id) {
        if (!types.empty()) types += ",";
        const std::string slots = id == 2    ? ttf
                                  : id == 3  ? fnt
                                  : id == 12 ? rich
                                  : id == 13 ? edit
                                             : R"(["int", "int", "int"])";
        types += R"({"name": "T)" + std::to_string(id) + R"(", "slots": )" + slots + "}";
    }
    return "[" + types + "]";
}

// Two languages: "en" (the base, fonts DejaVu Sans, its bold face and the
// digits font) and "fr" (DejaVu Serif in place of DejaVu Sans, the bold
// face unmapped, the serif digits font), with the French texts of "Play"
// and "Your name" in the asset root.
inline void loadLanguages(const engine::testing::TempAssetRoot& root) {
    languages()->clear();
    const testsupport::Bytes index = testsupport::built("i18n", R"({
        "fonts": [{"tag": "en", "files": ["fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/digits.fnt"]},
                  {"tag": "fr", "files": ["fonts/DejaVuSerif.ttf", "", "fonts/serif-digits.fnt"]}],
        "languages": ["en", "fr"],
        "keys": {"1": [["Play", 1], ["Your name", 2]]}})");
    root.write("i18n/fr/data.bin",
               testsupport::built("i18ntexts", R"({"texts": {"1": [[1, "Jouer"], [2, "Votre nom"]]}})"));
    root.write("i18n/en/data.bin", testsupport::built("i18ntexts", R"({"keys": {"1": [["Play", 1]]}})"));
    kx::InputStream stream(index.data(), index.size());
    ASSERT_TRUE(languages()->initWithStream(stream, "i18n/i18n.bin"));
    languages()->changeLanguageByTag("en");
}

// Bitmap fonts of digits and signs drawn by the content builder: DejaVu
// Sans Bold as "fonts/digits.fnt", DejaVu Serif as "fonts/serif-digits.fnt".
inline void writeDigitsFont(const engine::testing::TempAssetRoot& root) {
    for (const char* name : {"digits", "serif-digits"}) {
        const std::string stem = std::string("fonts/") + name;
        const std::string face = stem == "fonts/digits" ? "DejaVuSans-Bold.ttf" : "DejaVuSerif.ttf";
        const std::string source = R"({"face": ")" + face +
                                   R"(", "size": 24, "chars": "0123456789+-", "page": ")" + stem +
                                   R"(.png"})";
        root.write(stem + ".fnt", testsupport::built("fnt", source));
        root.write(stem + ".png", testsupport::built("fntpage", source));
    }
}

// The UI core's director and scene, an asset root before the build's
// assets (which hold the pack's fonts), two languages and the test font.
class TextWidgetsTest : public uicore_test::UICoreTest {
protected:
    void SetUp() override {
        UICoreTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        writeDigitsFont(root);
        root.write("sound/tick.wav", std::string("RIFF tick"));
        loadLanguages(root);
        kx::SingletonT<kx::SoundManager>::getInstance()->setSoundCanPlay(true);
    }
    void TearDown() override {
        languages()->clear();
        kx::UILabelTTF::globalUseSystemFont = false;
        engine::AudioEngine::end();
        UICoreTest::TearDown();
        engine::FontCache::destroyInstance();
    }

    // Loads the forms and records; `forms` and `controls` as for the UI core.
    void load(const std::string& forms, const std::string& controls) {
        ui()->clearUIData();
        const testsupport::Bytes layout =
            testsupport::built("uiform", R"({"animations": [], "forms": )" + forms + "}");
        const testsupport::Bytes records = testsupport::built(
            "uicontrol", R"({"types": )" + textControlTypes() + R"(, "forms": )" + controls + "}");
        kx::InputStream a(layout.data(), layout.size());
        ASSERT_TRUE(ui()->initUIDataWithStream(a, "UI/uiform.bin"));
        kx::InputStream b(records.data(), records.size());
        ASSERT_TRUE(ui()->initUIControlDataWithStream(b, "UI/uicontrol.bin"));
    }
    // Builds the form and puts it on stage.
    kx::UIBase* open(const std::string& name) {
        kx::UIBase* form = ui()->createFormByName(name, false);
        EXPECT_NE(form, nullptr);
        if (form) ui()->getPopUpLayer()->addChild(form);
        return form;
    }

    engine::testing::TempAssetRoot root;
};

}  // namespace textwidgets_test
