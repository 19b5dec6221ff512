#include <gtest/gtest.h>

#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::Bytes;
using testsupport::hex;
using testsupport::str;

// Three languages: en (base), fr (translated) and de (no text file). Type 0
// knows "Zero" and "Mixed", type 1 "Play", "Untranslated" and "Mixed" (the
// last two under an id that fr has no type-1 text for).
std::string indexFile() {
    return "00 01 |" + str("pairKey") + str("pairValue") + "| 00 03 |" + str("en") + "00 03" + str("a.ttf") +
           str("b.ttf") + str("c.ttf") +                                                       //
           "|" + str("fr") + "00 03" + str("fa.ttf") + str("") + str("fc.ttf") +               //
           "|" + str("de") + "00 01" + str("da.ttf") +                                         //
           "| 00 03 |" + str("en") + str("fr") + str("de") +                                   //
           "| 00 00 00 02 |" + str("Zero") + "00 00 00 05 |" + str("Mixed") + "00 00 00 05" +  //
           "| 00 00 00 03 |" + str("Play") + "00 00 00 01 |" + str("Untranslated") + "00 00 00 02 |" +
           str("Mixed") + "00 00 00 02" + "| 00 00 00 00 | 00 00 00 00";
}

std::string frenchTexts() {
    return "00 00 00 01 | 00 00 00 05" + str("Z\xc3\xa9ro") +  //
           "| 00 00 00 02 | 00 00 00 01" + str("Jouer") + "| 00 00 00 01" + str("doublon") +
           "| 00 00 00 00 | 00 00 00 00";
}

class MultiLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { texts()->clear(); }
    void TearDown() override { texts()->clear(); }
    static kx::MultiLanguageManager* texts() {
        return kx::SingletonT<kx::MultiLanguageManager>::getInstance();
    }

    void writePack() {
        root.write("i18n/i18n.bin", hex(indexFile()));
        root.write("i18n/fr/data.bin", hex(frenchTexts()));
        ASSERT_TRUE(texts()->initWithFile("i18n/i18n.bin"));
    }
    engine::testing::TempAssetRoot root;
};

TEST_F(MultiLanguageTest, BaseLanguageShowsKeysEvenWhenATextExists) {
    writePack();
    texts()->changeLanguageByTag("fr");
    texts()->changeLanguageByTag("en");
    EXPECT_EQ(texts()->getCurrentLanguageIndex(), 0);
    EXPECT_EQ(texts()->getString("Play", 1, true), "Play");
    EXPECT_EQ(texts()->getBaseLanguageTag(), "en");
    EXPECT_EQ(texts()->getLanguageCount(), 3);
    EXPECT_EQ(texts()->getPairs().at("pairKey"), "pairValue");
}

TEST_F(MultiLanguageTest, TranslatedLanguageLooksKeysUpByType) {
    writePack();
    texts()->changeLanguageByTag("fr");
    EXPECT_EQ(texts()->getCurrentLanguageTag(), "fr");
    EXPECT_EQ(texts()->getCurrentLanguageIndex(), 1);
    struct Case {
        const char* key;
        int type;
        bool searchAll;
        const char* expected;
    };
    const Case cases[] = {
        {"Play", 1, true, "Jouer"},  // the first text of an id wins
        {"Play", 1, false, "Jouer"},
        {"Zero", 1, true, "Z\xc3\xa9ro"},           // found in type 0 by searching all
        {"Zero", 1, false, "Zero"},                 // type 1 alone does not know it
        {"Untranslated", 1, true, "Untranslated"},  // no text: the key, not a blank
        {"Mixed", 1, true, "Mixed"},                // type 1 knows it: type 0's text is not used
        {"Mixed", 0, false, "Z\xc3\xa9ro"},
        {"Mixed", 2, true, "Z\xc3\xa9ro"},  // the first type that knows it decides
        {"Unknown", 1, true, "Unknown"},
        {"Play", 3, true, "Jouer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts()->getString(c.key, c.type, c.searchAll), c.expected) << c.key << " type " << c.type;
    EXPECT_TRUE(texts()->isStringExists("Play"));
    EXPECT_FALSE(texts()->isStringExists("Untranslated")) << "a look-up must not create an empty text";
    // Returned by value: a temporary key cannot leave a dangling result.
    const std::string& held = texts()->getString(std::string("Temporary") + " key");
    EXPECT_EQ(held, "Temporary key");
}

TEST_F(MultiLanguageTest, FontsFollowTheirPositionInTheBaseList) {
    writePack();
    texts()->changeLanguageByTag("fr");
    EXPECT_EQ(texts()->getCurrentLanguageFontPath("a.ttf"), "fa.ttf");
    EXPECT_EQ(texts()->getCurrentLanguageFontPath("b.ttf"), "b.ttf") << "an empty entry keeps the font";
    EXPECT_EQ(texts()->getCurrentLanguageFontPath("c.ttf"), "fc.ttf");
    EXPECT_EQ(texts()->getCurrentLanguageFontPath("z.ttf"), "z.ttf") << "not in the base list";
    texts()->changeLanguageByTag("de");
    EXPECT_EQ(texts()->getCurrentLanguageFontPath("a.ttf"), "da.ttf");
    EXPECT_EQ(texts()->getCurrentLanguageFontPath("c.ttf"), "c.ttf") << "past the end of the list";
}

TEST_F(MultiLanguageTest, MissingTextFileSwitchesButShowsKeysNotTheOldLanguage) {
    writePack();
    texts()->changeLanguageByTag("fr");
    testsupport::LogCapture log;
    texts()->changeLanguageByTag("de");
    EXPECT_TRUE(log.contains("LoadFile :i18n/de/data.bin Failed!")) << log.all();
    EXPECT_EQ(texts()->getCurrentLanguageTag(), "de");
    EXPECT_EQ(texts()->getCurrentLanguageIndex(), 2);
    EXPECT_EQ(texts()->getString("Play"), "Play");
}

TEST_F(MultiLanguageTest, DamagedTextFileLoadsNoTexts) {
    writePack();
    texts()->changeLanguageByTag("fr");
    // A count far beyond the file's bytes.
    root.write("i18n/de/data.bin", hex("7F FF FF FF | 00 00 00 01" + str("x")));
    testsupport::LogCapture log;
    texts()->changeLanguageByTag("de");
    EXPECT_TRUE(log.contains("i18n/de/data.bin")) << log.all();
    EXPECT_EQ(texts()->getString("Play"), "Play");
}

TEST_F(MultiLanguageTest, UnknownTagChangesNothingAndCallsNoListener) {
    writePack();
    texts()->changeLanguageByTag("fr");
    int calls = 0;
    texts()->addLanguageChangedListener([&] { ++calls; });
    texts()->changeLanguageByTag("xx");
    texts()->changeLanguageByTag("../fr");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(texts()->getCurrentLanguageTag(), "fr");
    EXPECT_EQ(texts()->getString("Play"), "Jouer");
}

TEST_F(MultiLanguageTest, ListenersRunInOrderBeforeTheChangeIsApplied) {
    writePack();
    std::vector<std::string> calls;
    texts()->addLanguageChangedListener(
        [&] { calls.push_back("plain1 applied=" + texts()->getAppliedLanguageTag()); });
    texts()->addLanguageChangedListener([&] { calls.push_back("plain2"); });
    texts()->setLanguageChangedListener("b",
                                        [&](const std::string& key) { calls.push_back("keyed " + key); });
    texts()->setLanguageChangedListener("a",
                                        [&](const std::string& key) { calls.push_back("keyed " + key); });
    texts()->setLanguageChangedListener("c",
                                        [&](const std::string& key) { calls.push_back("keyed " + key); });
    texts()->removeLanguageChangedListener("c");
    texts()->changeLanguageByTag("fr");
    EXPECT_EQ(calls, (std::vector<std::string>{"plain1 applied=en", "plain2", "keyed a", "keyed b"}));
    EXPECT_EQ(texts()->getAppliedLanguageTag(), "fr");
    EXPECT_EQ(texts()->getStringBySaveMoment("Play"), "Jouer");
}

TEST_F(MultiLanguageTest, SingleLanguageFileReadsNoFurtherTagBeforeTheKeys) {
    root.write("i18n/i18n.bin", hex("00 00 | 00 00 | 00 01 |" + str("en") + "| 00 00 00 01 |" + str("Zero") +
                                    "00 00 00 09 | 00 00 00 00 | 00 00 00 00 | 00 00 00 00"));
    ASSERT_TRUE(texts()->initWithFile("i18n/i18n.bin"));
    EXPECT_EQ(texts()->getExistLanguageTag().size(), 1u);
    EXPECT_EQ(texts()->getCurrentLanguageTag(), "en");
    EXPECT_EQ(texts()->getCurrentLanguageFontPath("a.ttf"), "a.ttf");
}

TEST_F(MultiLanguageTest, MissingOrDamagedIndexLeavesKeysShownAsTheyAre) {
    testsupport::LogCapture log;
    EXPECT_FALSE(texts()->initWithFile("i18n/i18n.bin"));
    EXPECT_TRUE(log.contains("LoadFile :i18n/i18n.bin Failed!")) << log.all();
    EXPECT_EQ(texts()->getString("Play"), "Play");
    texts()->changeLanguageByTag("fr");
    EXPECT_EQ(texts()->getCurrentLanguageIndex(), -1) << "no tag is known";

    writePack();
    Bytes cut = hex(indexFile());
    cut.resize(cut.size() - 6);
    kx::InputStream stream(cut.data(), cut.size());
    EXPECT_FALSE(texts()->initWithStream(stream, "i18n/i18n.bin"));
    EXPECT_EQ(texts()->getExistLanguageTag().size(), 3u) << "the tables read before stay";
}

}  // namespace
