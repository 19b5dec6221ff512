/*
 * Turns small JSON sources into binary game data and checks the result from three sides: byte for
 * byte against layouts written in hex, through the managers that load the data, and by the error
 * text for sources that cannot be encoded. The round trips go from JSON through built() to a
 * stream or a temporary asset root, and then to a manager's getters. A last fixture loads the
 * sample pack from the game's asset folder. Several managers are singletons shared by the whole
 * process, so the fixtures empty them after each test to keep one test's data out of the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/FileUtils.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/FileEncryptManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/ResourceManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/data/UIDataManager.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"
#include "tools/content/InterfaceKinds.h"

namespace {

using testsupport::buildError;
using testsupport::built;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::str;

// The block values a source element gets when it sets none: animations and
// alignment -1, scale 100, the rest 0.
const char* kDefaultBlock =
    "0000 0000 FFFF FFFF FFFF FFFF 0000 0000 0000 0000 0000 0000 0000 0000 0000 0064 0064 0000 0000 FFFF "
    "FFFF FFFF";

class InterfaceBuilderTest : public ::testing::Test {
protected:
    // UIDataManager has no line here because the tests create it as a local object.
    // FileEncryptManager is listed for the redirection that the split-resource test switches on
    // with active().
    void TearDown() override {
        kx::SingletonT<kx::MultiLanguageManager>::getInstance()->clear();
        kx::SingletonT<kx::TeachDataManager>::getInstance()->clear();
        kx::SingletonT<kx::SoundManager>::getInstance()->clear();
        kx::SingletonT<kx::FileEncryptManager>::getInstance()->reset();
    }
};

// --- the builder writes the hand-written layouts ---------------------------------

TEST_F(InterfaceBuilderTest, SoundTableMatchesTheLayout) {
    // The leading 00 02 is the number of sounds, 16 bits with the high byte first. The names are
    // stored as written in the source; the "sounds/" in front of them appears only in the loaded
    // table.
    EXPECT_EQ(built("music", R"({"sounds": ["a.mp3", "fx/b.ogg"]})"),
              hex("00 02 |" + str("a.mp3") + str("fx/b.ogg")));
}

TEST_F(InterfaceBuilderTest, LanguageIndexAndTextsMatchTheLayout) {
    const char* index = R"({"pairs": [["k", "v"]], "fonts": [{"tag": "en", "files": ["a.ttf"]}],
        "languages": ["en", "fr"], "keys": {"1": [["Play", 1]], "3": [["Zero", 9]]}})";
    // Pairs, fonts and languages carry 16-bit counts. After them come four key groups, for types 0
    // to 3, each with a 32-bit count that is written even when the group is empty: 0, then 1 with
    // Play and id 1, then 0, then 1 with Zero and id 9.
    EXPECT_EQ(built("i18n", index),
              hex("00 01 |" + str("k") + str("v") + "| 00 01 |" + str("en") + "00 01" + str("a.ttf") +
                  "| 00 02 |" + str("en") + str("fr") + "| 00 00 00 00 | 00 00 00 01 |" + str("Play") +
                  "00 00 00 01 | 00 00 00 00 | 00 00 00 01 |" + str("Zero") + "00 00 00 09"));
    // A text file has the same four groups, but each entry is the id followed by the text, the
    // reverse of the index. The id is what ties "Jouer" to the key "Play".
    EXPECT_EQ(
        built("i18ntexts", R"({"texts": {"1": [[1, "Jouer"]]}})"),
        hex("00 00 00 00 | 00 00 00 01 | 00 00 00 01 |" + str("Jouer") + "| 00 00 00 00 | 00 00 00 00"));
    // The base language's texts are its keys.
    EXPECT_EQ(built("i18ntexts", index), hex("00 00 00 00 | 00 00 00 01 | 00 00 00 01 |" + str("Play") +
                                             "| 00 00 00 00 | 00 00 00 01 | 00 00 00 09 |" + str("Zero")));
}

TEST_F(InterfaceBuilderTest, UIFormsMatchTheLayout) {
    const char* json = R"({"animations": ["ani"], "second": [{"values": [5], "text": "s"}],
        "forms": [{"name": "f", "elements": [
            {"name": "f"},
            {"name": "e", "father": "f2", "kind": 3, "z": 2, "rect": [1, 2, 3, 4], "ani3": [7, 8, 9],
             "values": {"13": -3}}]}]})";
    // Block values are 16-bit and found by position: kind is 0, z is 1, the rect is 9 to 12, and
    // the scales of 100 (0064) are 15 and 16. The "13": -3 of the source therefore lands as FFFD
    // right after the rect. Kind 3 adds the three ani3 values as positions 22 to 24, so this
    // element has 25 values where the default block has 22.
    std::string element =
        "0003 0002 FFFF FFFF FFFF FFFF 0000 0000 0000 0001 0002 0003 0004 FFFD 0000 0064 0064 "
        "0000 0000 FFFF FFFF FFFF 0007 0008 0009";
    // Each element is its name, its father's name and its block. An element without a father still
    // writes an empty string, since the block is expected right after two strings.
    EXPECT_EQ(built("uiform", json), hex("00 01 |" + str("ani") + "| 00 01 | 00 01 00 05 |" + str("s") +
                                         "| 00 01 | 00 02 |" + str("f") + "|" + str("f") + str("") +
                                         kDefaultBlock + "|" + str("e") + str("f2") + element));
}

TEST_F(InterfaceBuilderTest, UIControlsMatchTheLayout) {
    const char* json =
        R"({"types": [{"name": "t", "slots": ["string", "int", "short", "uint", "float", "short2", 9]}],
        "forms": [{"name": "f", "controls": [
            {"element": "a", "type": "t", "values": ["x", -1, 2, 4294967295, -0.05, 7, null]},
            {"element": "b", "type": -1}]}]})";
    // Slot kinds are written as numbers, string 1 up to short2 6, and the unnamed 9 goes through
    // as it is. Floats are stored as hundredths in 32 bits, so -0.05 becomes -5, or FF FF FF FB.
    // The null in the kind-9 slot counts among the 7 values but writes no bytes. A control of type
    // -1 ends after its type, with neither count nor values.
    EXPECT_EQ(built("uicontrol", json),
              hex("00 01 |" + str("t") + "00 07 | 0001 0002 0003 0004 0005 0006 0009" + "| 00 01 |" +
                  str("f") + "00 02 |" + str("a") + "00 00 | 00 07 |" + str("x") +
                  "FF FF FF FF | 00 02 | FF FF FF FF | FF FF FF FB | 00 07 |" + str("b") + "FF FF"));
}

TEST_F(InterfaceBuilderTest, TeachDataMatchesTheLayout) {
    // Type "u" is an int, a kind-9 position and nothing more: a count of 4
    // adds positions that take no bytes.
    const char* json = R"({"types": [{"name": "t", "elements": ["int", "string", "rect", "float", "animation",
                                                                "short", "vec2", "list"]},
                                     {"name": "u", "elements": ["int", 9]}],
        "teaches": [{"steps": [{"type": "t", "values": [5, "s", [1, 2, 3, 4], 1.5, [1, 2], -2, [2.5, -1], 3]},
                               {"type": 1, "values": [1], "count": 4}]}]})";
    // A step is its type, its value count and then the bare values, whose widths follow from the
    // type's element kinds. Fractions are hundredths: 1.5 is 150 (96), 2.5 is 250 (FA) and -1 is
    // -100 (FF FF FF 9C). The animation pair takes two 16-bit values and the rect four 32-bit
    // ones. A step may name its type or give its index, as the two steps here do.
    EXPECT_EQ(built("teach", json),
              hex("00 02 |" + str("t") + "00 08 | 0001 0002 0003 0004 0005 0006 0007 0008 |" + str("u") +
                  "00 02 | 0001 0009 | 00 01 | 00 02" + "| 00 00 00 08 | 00 00 00 05 |" + str("s") +
                  "| 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 | 00 00 00 96 | 00 01 00 02 | FF FE" +
                  "| 00 00 00 FA FF FF FF 9C | 00 03 | 00 01 00 04 | 00 00 00 01"));
}

// The key takes two bytes (90 is 5A) and the head count one. Each piece name is a 16-bit length,
// the 16-bit value 5C and the characters XORed with it.
TEST_F(InterfaceBuilderTest, PieceIndexMatchesTheLayout) {
    // "p1" XOR 5C is 2C 6D; "q" XOR 5C is 2D.
    EXPECT_EQ(built("meta", R"({"key": 90, "head": 4, "first": "p1", "second": "q"})"),
              hex("00 5A | 04 | 00 02 00 5C 2C 6D | 00 01 00 5C 2D"));
}

TEST_F(InterfaceBuilderTest, SourcesTheFormatsCannotHoldAreRefused) {
    // The error is a fragment that must occur somewhere in the builder's message, so wording
    // around it can change without breaking the test.
    struct Case {
        const char* kind;
        const char* json;
        const char* error;
    };
    // Each source breaks one rule. For example, ani3 is given to an element whose kind stays at
    // the default 0, block position 25 lies one past the last, and a z of 40000 exceeds the 32767
    // that a signed 16-bit value can hold.
    const Case cases[] = {
        {"music", R"({})", "sounds: missing"},
        {"music", R"({"sounds": [1]})", "sounds[0]: expected a string"},
        {"i18n", R"({"languages": []})", "base language"},
        {"i18n", R"({"languages": ["en"], "keys": {"4": []}})", "0 to 3"},
        {"uiform", R"({"forms": [{"name": "f", "elements": [{"name": "f", "ani3": [1, 2, 3]}]}]})", "kind 3"},
        {"uiform", R"({"forms": [{"name": "f", "elements": [{"name": "f", "rect": [1, 2]}]}]})", "4 values"},
        {"uiform", R"({"forms": [{"name": "f", "elements": [{"name": "f", "values": {"25": 1}}]}]})",
         "0 to 24"},
        {"uiform", R"({"forms": [{"name": "f", "elements": [{"name": "f", "z": 40000}]}]})", "does not fit"},
        {"uicontrol", R"({"types": [{"name": "t", "slots": ["int"]}],
                         "forms": [{"name": "f", "controls": [{"element": "a", "type": 0, "values": [1, 2]}]}]})",
         "more values than the type has slots"},
        {"uicontrol",
         R"({"types": [], "forms": [{"name": "f", "controls": [{"element": "a", "type": "x"}]}]})",
         "no such control type"},
        {"uicontrol", R"({"types": [{"name": "t", "slots": ["uint"]}],
                         "forms": [{"name": "f", "controls": [{"element": "a", "type": 0, "values": [-1]}]}]})",
         "unsigned"},
        {"teach", R"({"types": [], "teaches": [{"steps": [{"type": 0}]}]})", "no such teach type"},
        {"teach", R"({"types": [{"name": "t", "elements": ["rect"]}],
                     "teaches": [{"steps": [{"type": 0, "values": [[1, 2]]}]}]})",
         "4 numbers expected"},
        {"teach", R"({"types": [{"name": "t", "elements": ["int"]}],
                     "teaches": [{"steps": [{"type": 0, "values": [1, 2]}]}]})",
         "past the type's elements"},
        // Position 1 is a string: the reader would take its bytes from the next step.
        {"teach", R"({"types": [{"name": "t", "elements": ["int", "string"]}],
                     "teaches": [{"steps": [{"type": 0, "values": [1], "count": 2}]}]})",
         "position 1 of the type carries a value"},
        {"meta", R"({"key": 1, "head": 200, "first": "a", "second": "b"})", "head"},
    };
    for (const Case& c : cases) {
        const std::string error = buildError(c.kind, c.json);
        // The kind, source and actual message are printed on failure, because the loop would
        // otherwise not show which case went wrong.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.kind << " " << c.json << "\n  gave: " << error;
    }
}

// --- round trips through the readers ---------------------------------------------

TEST_F(InterfaceBuilderTest, TextsReadBackThroughTheLanguageManager) {
    engine::testing::TempAssetRoot root;
    root.write("i18n/i18n.bin",
               built("i18n", R"({"languages": ["en", "fr"], "keys": {"1": [["Play", 1]]}})"));
    // The path contains the language tag, so this file is the one picked up when the language
    // changes to "fr".
    root.write("i18n/fr/data.bin", built("i18ntexts", R"({"texts": {"1": [[1, "Jouer"]]}})"));
    auto* texts = kx::SingletonT<kx::MultiLanguageManager>::getInstance();
    // The index has to be loaded before the language is changed: it supplies the tags and the key
    // ids. The lookup then goes from "Play" to id 1 in the index, and from id 1 to "Jouer" in the
    // French texts.
    ASSERT_TRUE(texts->initWithFile("i18n/i18n.bin"));
    texts->changeLanguageByTag("fr");
    EXPECT_EQ(texts->getString("Play"), "Jouer");
}

TEST_F(InterfaceBuilderTest, UIDataReadsBackThroughTheDataManager) {
    Bytes forms = built("uiform", R"({"forms": [{"name": "f", "elements": [
        {"name": "f"}, {"name": "b", "rect": [10, 20, 30, 40]}, {"name": "a", "father": "b", "kind": 3, "ani3": [1, 2, 3]}]}]})");
    Bytes controls = built("uicontrol", R"({"types": [{"name": "t", "slots": ["string", "float"]}],
        "forms": [{"name": "f", "controls": [{"element": "a", "type": 0, "values": ["img", 2.25]}]}]})");
    kx::UIDataManager ui;
    kx::InputStream formStream(forms.data(), forms.size());
    kx::InputStream controlStream(controls.data(), controls.size());
    ASSERT_TRUE(ui.initUIDataWithStream(formStream, "forms"));
    ASSERT_TRUE(ui.initUIControlDataWithStream(controlStream, "controls"));
    EXPECT_EQ(ui.getBlockRect("f", "b"), engine::Rect(10, 20, 30, 40));
    // Position 24 is the last of the three ani3 values, which occupy 22 to 24, so reading 3 shows
    // that the whole longer block was kept.
    EXPECT_EQ(ui.getBlockDataByType("f", "a", 24), 3);
    EXPECT_EQ(ui.getBlockDataByType("f", "b", kx::UIDataManager::kScaleX), 100);
    ASSERT_NE(ui.getBlockTreeDataByName("f", "a"), nullptr);
    // A record holds indexes into value pools, not the values themselves, so each entry must go
    // through the getter of its slot's kind: string for the first, float for the second.
    const kx::UISourceControlData& record = ui.getUISourceControlData("f", "a");
    ASSERT_EQ(record.values.size(), 2u);
    EXPECT_EQ(ui.getControlStringDataByFindIndex(record.values[0]), "img");
    // 2.25 has no more than two decimals, so it survives being stored as 225 hundredths.
    EXPECT_FLOAT_EQ(ui.getControlFloatDataByFindIndex(record.values[1]), 2.25f);
}

TEST_F(InterfaceBuilderTest, TeachDataReadsBackThroughTheTeachManager) {
    Bytes bytes = built("teach", R"({"types": [{"name": "t", "elements": ["vec2", "animation"]}],
        "teaches": [{"steps": [{"type": "t", "values": [[0.25, -3], [4, 5]]}]}]})");
    auto* teach = kx::SingletonT<kx::TeachDataManager>::getInstance();
    kx::InputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(teach->initWithStream(stream, "teach"));
    // The three indexes are teach, step and value position. Both components are exact in
    // hundredths, 25 and -300, which allows an exact comparison.
    EXPECT_EQ(teach->getTeachVec2DataBy(0, 0, 0), engine::Vec2(0.25f, -3.0f));
    EXPECT_EQ(teach->getTeachAniDataBy(0, 0, 1), (std::vector<int>{4, 5}));
}

TEST_F(InterfaceBuilderTest, SplitResourceReadsBackThroughTheRedirection) {
    engine::testing::TempAssetRoot root;
    const std::string text = "{\"hello\": \"redirected world\"}";
    const Bytes content(text.begin(), text.end());
    content::RedirectedResource parts =
        content::splitResource(content, 12, 0xA7, 9, "pieces/c.0", "pieces/c.1");
    // The first nine bytes of the first piece must differ from the plain text in at least one
    // place. Without this check, a split that left the head readable would still pass the round
    // trip below.
    EXPECT_NE(Bytes(parts.first.begin(), parts.first.begin() + 9),
              Bytes(content.begin(), content.begin() + 9));
    // No config.json is written, only its .meta and the two pieces, so the text can come back only
    // if the read is redirected and the pieces are joined.
    root.write("config.json.meta", parts.meta);
    root.write("pieces/c.0", parts.first);
    root.write("pieces/c.1", parts.second);
    auto* manager = kx::SingletonT<kx::FileEncryptManager>::getInstance();
    // The root is set and the redirection switched on before the read, which goes through the
    // ordinary FileUtils call just as game code would make it.
    manager->setAssetRoot(root.path());
    manager->active();
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile("config.json"), text);
}

// --- the sample pack ---------------------------------------------------------------

class InterfacePackTest : public InterfaceBuilderTest {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR, true); }
    void TearDown() override {
        // The search paths go back first, then the base class empties its managers.
        // ResourceManager is cleared here because only this fixture's test loads it.
        engine::FileUtils::getInstance()->setSearchPaths(saved);
        InterfaceBuilderTest::TearDown();
        kx::SingletonT<ResourceManager>::getInstance()->clear();
    }
    // The initializer runs while the fixture is constructed, before SetUp adds the asset folder,
    // so it holds the paths to return to.
    std::vector<std::string> saved = engine::FileUtils::getInstance()->getSearchPaths();
};

TEST_F(InterfacePackTest, EveryFileOfTheseFormatsLoads) {
    // The capture starts before the first load because the test ends by requiring that no load
    // logged a line. A file that loads with a warning therefore fails as well.
    testsupport::LogCapture log;
    auto* sound = kx::SingletonT<kx::SoundManager>::getInstance();
    ASSERT_TRUE(sound->initWithFile("Scene/music.bin"));
    EXPECT_EQ(sound->getSoundTable().front(), "sounds/button_push.mp3");

    auto* texts = kx::SingletonT<kx::MultiLanguageManager>::getInstance();
    ASSERT_TRUE(texts->initWithFile("i18n/i18n.bin"));
    texts->changeLanguageByTag("en");
    // English has index 0, which makes it the base language, the one whose keys are its own texts.
    EXPECT_EQ(texts->getCurrentLanguageIndex(), 0);
    EXPECT_EQ(texts->getString("Play"), "Play");
    ASSERT_TRUE(texts->initAnotherLanguageDataWithTag("en"));
    EXPECT_TRUE(texts->isStringExists("Play")) << "the base language's texts are its keys";

    kx::UIDataManager ui;
    ASSERT_TRUE(ui.initUIDataWithFile("UI/uiform.bin"));
    ASSERT_TRUE(ui.initUIControlDataWithFile("UI/uicontrol.bin"));
    EXPECT_NE(ui.getBlockTreeDataByName("sample", "title"), nullptr);
    EXPECT_EQ(ui.getUISourceControlData("sample", "title").type, 2);
    // The pack declares 24 control types, the same number as the table of default creators holds.
    EXPECT_EQ(ui.getControlTypes().size(), 24u);

    auto* teach = kx::SingletonT<kx::TeachDataManager>::getInstance();
    ASSERT_TRUE(teach->initWithFile("teachData.bin"));
    EXPECT_GE(teach->getTeachDataCount(), 1);
    EXPECT_EQ(teach->getTeachActionDataBy(0, 0, 0), 10);  // the first tutorial dims the screen

    EXPECT_TRUE(kx::SingletonT<ResourceManager>::getInstance()->loadResourceConfig("resourceConfig.json"));
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

}  // namespace
