/*
 * Checks the UI data manager against two binary files built in hex here: form layouts and control
 * values. formFile() and controlFile() give the bytes, the fixture's loaders stream them into a
 * manager owned by the test, and the getters are compared with numbers worked out from those
 * bytes. block() makes an element's values predictable, so a wrong number shows how far a read has
 * slipped. The first half covers layouts and the trees built from father names, the second the
 * control records and their value pools. Damaged input goes to a fresh manager per case.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/testing/TempFiles.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/UIDataManager.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace {

using kx::UIDataManager;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::str;

// The block values of an element as hex: value i is base + i, value 0 the
// kind; 22 values, or 25 for kind 3.
std::string block(int kind, int base) {
    // Example: block(3, 100) starts with 3 and runs 101, 102 up to 124, while block(0, 200) ends
    // at 221. A reader that took 25 values for both would swallow the start of the next element.
    std::string out;
    const int count = kind == 3 ? 25 : 22;
    for (int i = 0; i < count; ++i) {
        char text[8];
        // The mask keeps four hex digits, so with the space and the terminator six of the eight
        // chars are used.
        std::snprintf(text, sizeof text, "%04X ", static_cast<unsigned>(i == 0 ? kind : base + i) & 0xFFFFu);
        out += text;
    }
    return out;
}

// Form "main": its own block, "zeta" (kind 3) and "beta" under the form,
// "alpha" under zeta, an element without a name and "orphan" under an
// unknown father. Form "loop": "self" under itself, "a" and "b" under each
// other.
std::string formFile() {
    // Two animation names, one second-table entry (a count of 2, the numbers 7 and 8, then its
    // string) and two forms. A form gives its element count before its name, and each element is a
    // name, a father name and a block. File order sets the element indexes: main 0, zeta 1, alpha
    // 2, the unnamed one 3, orphan 4, beta 5.
    return "00 02 |" + str("ani_a") + str("ani_b") +          //
           "| 00 01 | 00 02 00 07 00 08 |" + str("second") +  //
           "| 00 02"                                          //
           "| 00 06 |" +
           str("main") +                                          //
           "|" + str("main") + str("") + block(0, 0) +            //
           "|" + str("zeta") + str("") + block(3, 100) +          //
           "|" + str("alpha") + str("zeta") + block(0, 200) +     //
           "|" + str("") + str("") + block(0, 300) +              //
           "|" + str("orphan") + str("nobody") + block(0, 400) +  //
           "|" + str("beta") + str("") + block(0, 500) +          //
           "| 00 04 |" + str("loop") +                            //
           "|" + str("loop") + str("") + block(0, 0) +            //
           "|" + str("self") + str("self") + block(0, 100) +      //
           "|" + str("a") + str("b") + block(0, 200) +            //
           "|" + str("b") + str("a") + block(0, 300);
}

// Types: 0 "button" (string, int, short, float), 1 "label" (uint, short2,
// a kind that carries nothing).
std::string controlFile() {
    // A control is a name, a type id, a value count and the values in the order of the type's
    // slots. "skip" stops after its type id of -1, and "beta" fills two of the four button slots.
    // Zeta's count of 3 includes the kind-9 slot, which takes no bytes.
    return "00 02 |" + str("button") + "00 04 | 00 01 00 02 00 03 00 05" +  //
           "|" + str("label") + "00 03 | 00 04 00 06 00 09" +               //
           "| 00 02 |" + str("main") + "00 04" +                            //
           "|" + str("alpha") + "00 00 | 00 04 |" + str("img.png") + "00 00 00 64 | 00 64 | 00 00 00 96" +
           "|" + str("skip") + "FF FF" +  //
           "|" + str("beta") + "00 00 | 00 02 |" + str("img.png") + "FF FF FF FB" + "|" + str("zeta") +
           "00 01 | 00 03 | FF FF FF FF | FF FB" +  //
           "|" + str("other") + "00 01" +           //
           "|" + str("f") + "00 00 | 00 04 |" + str("x") + "00 00 00 07 | 00 07 | FF FF FF FB";
}

// GoogleTest makes a new fixture object for each test, so ui starts empty and needs no clearing.
// Both loaders fill the same manager, one with layouts and one with controls.
class UIDataTest : public ::testing::Test {
protected:
    bool loadForms(const Bytes& bytes) {
        kx::InputStream stream(bytes.data(), bytes.size());
        return ui.initUIDataWithStream(stream, "UI/uiform.bin");
    }
    bool loadControls(const Bytes& bytes) {
        kx::InputStream stream(bytes.data(), bytes.size());
        return ui.initUIControlDataWithStream(stream, "UI/uicontrol.bin");
    }
    UIDataManager ui;
};

// --- "UI/uiform.bin" -------------------------------------------------------------

TEST_F(UIDataTest, LayoutTablesReadAsLaidOut) {
    ASSERT_TRUE(loadForms(hex(formFile())));
    EXPECT_EQ(ui.getFormCount(), 2);
    EXPECT_EQ(ui.getAniFileNameByUIAniID(1), "ani_b");
    EXPECT_EQ(ui.getAniFileNames().size(), 2u);
    EXPECT_EQ(ui.getSecondStrings(), std::vector<std::string>{"second"});

    const UIDataManager::UIDataIndex& alpha = ui.getUIDataIndexByName("main", "alpha");
    EXPECT_EQ(alpha.formIndex, 0);
    EXPECT_EQ(alpha.elementIndex, 2);
    EXPECT_EQ(alpha.fatherName, "zeta");
    EXPECT_EQ(ui.getUIDataIndexByName("main", "main").elementIndex, 0)
        << "element 0 is looked up like any other";
    EXPECT_EQ(ui.getUIDataIndexByName("loop", "b").formIndex, 1);
    EXPECT_EQ(ui.getBlockFatherName("main", "alpha"), "zeta");
    // The empty string is also the father the file gives to elements directly under the form, so
    // it does not show that an element is missing.
    EXPECT_EQ(ui.getBlockFatherName("main", "nothing"), "");
}

TEST_F(UIDataTest, OnlyKindThreeElementsCarryTheLastThreeValues) {
    ASSERT_TRUE(loadForms(hex(formFile())));
    struct Case {
        const char* form;
        const char* element;
        int type;
        int expected;
    };
    // Values 22 to 24 give -1 on an element of another kind than 3, while an index outside 0 to 24
    // or an unknown name gives 0. From index 1 on, the expected number is the block's base plus
    // the index: zeta has base 100, so 21 gives 121.
    const Case cases[] = {
        {"main", "zeta", UIDataManager::kBlockKind, 3},
        {"main", "zeta", 21, 121},
        {"main", "zeta", UIDataManager::kAnimation3Id, 122},
        {"main", "zeta", 24, 124},
        {"main", "alpha", 21, 221},  // the next element starts right after 22 values
        {"main", "alpha", 22, -1},
        {"main", "alpha", 24, -1},
        {"main", "beta", UIDataManager::kRectX, 509},
        {"main", "orphan", 1, 401},  // unreachable in the tree, but its values exist
        {"main", "alpha", 25, 0},
        {"main", "alpha", -1, 0},
        {"main", "nothing", 1, 0},
        {"nothing", "alpha", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui.getBlockDataByType(c.form, c.element, c.type), c.expected)
            << c.form << "/" << c.element << " value " << c.type;
    EXPECT_EQ(ui.getBlockDataByType(0, 3, 1), 301) << "an element without a name has values but no name";
    EXPECT_EQ(ui.getUIDataIndexByName("main", "").formIndex, -1);
    // The file has two forms and form 0 has six elements, so each pair lies one step outside.
    for (auto indexes : {std::pair<int, int>{-1, 0}, {2, 0}, {0, -1}, {0, 6}})
        EXPECT_EQ(ui.getBlockDataByType(indexes.first, indexes.second, 1), 0);
    EXPECT_EQ(ui.getBlockRect("main", "alpha"), engine::Rect(209, 210, 211, 212));
    EXPECT_EQ(ui.getBlockRect("main", "nothing"), engine::Rect::ZERO);
}

TEST_F(UIDataTest, AnimationNamesOutsideTheTableAreUnknownFiles) {
    ASSERT_TRUE(loadForms(hex(formFile())));
    for (int id : {-1, 2, 1000}) EXPECT_EQ(ui.getAniFileNameByUIAniID(id), "unknownFile") << id;
}

TEST_F(UIDataTest, TreesHangChildrenInNameOrderAndLeaveUnknownFathersOut) {
    ASSERT_TRUE(loadForms(hex(formFile())));
    kx::BlockTreeData* root = ui.getFormTree("main");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "main");
    std::vector<std::string> children;
    // The empty name sorts first: the unnamed element has a node, although getUIDataIndexByName
    // finds nothing under that name.
    for (const auto& child : root->children) children.push_back(child.first);
    EXPECT_EQ(children, (std::vector<std::string>{"", "beta", "zeta"})) << "name order, not file order";

    kx::BlockTreeData* alpha = ui.getBlockTreeDataByName("main", "alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->fatherName, "zeta");
    EXPECT_EQ(ui.getBlockTreeDataByName(root->children.at("zeta"), "alpha"), alpha);
    EXPECT_EQ(ui.getBlockTreeDataByName("main", "orphan"), nullptr);
    EXPECT_EQ(ui.getBlockTreeDataByName("main", "main"), nullptr) << "the root is not below itself";
    EXPECT_EQ(ui.getBlockTreeDataByName("nothing", "alpha"), nullptr);
    // A null node is what getFormTree gives for a form it lacks, so its result can be passed on
    // unchecked.
    EXPECT_EQ(ui.getBlockTreeDataByName(nullptr, "alpha"), nullptr);
}

TEST_F(UIDataTest, FatherLinksThatWouldLoopAreRefused) {
    testsupport::LogCapture log;
    ASSERT_TRUE(loadForms(hex(formFile())));
    EXPECT_TRUE(log.contains("would make a loop")) << log.all();
    kx::BlockTreeData* root = ui.getFormTree("loop");
    ASSERT_NE(root, nullptr);
    // "self" is its own father, and "a" and "b" have each other, so no chain of fathers reaches
    // the form and the root stays bare.
    EXPECT_TRUE(root->children.empty());
    // Every search ends.
    for (const char* name : {"self", "a", "b", "none"})
        EXPECT_EQ(ui.getBlockTreeDataByName("loop", name), nullptr);
}

TEST_F(UIDataTest, DeepTreesAreSearchedWithoutRecursion) {
    // A chain of 3000 elements, each under the one before.
    std::string file = "00 00 | 00 00 | 00 01 | 0B B9 |" + str("deep") + str("deep") + str("") + block(0, 0);
    // 0x0BB9 is 3001: the form's own element and these 3000. e1 hangs under the form, and each
    // later father comes before its child in the file.
    for (int i = 1; i <= 3000; ++i)
        file += str("e" + std::to_string(i)) + str(i == 1 ? "" : "e" + std::to_string(i - 1)) + block(0, 0);
    ASSERT_TRUE(loadForms(hex(file)));
    kx::BlockTreeData* last = ui.getBlockTreeDataByName("deep", "e3000");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->fatherName, "e2999");
}

TEST_F(UIDataTest, ASecondReadAddsFormsAndKeepsEarlierTreesValid) {
    ASSERT_TRUE(loadForms(hex(formFile())));
    kx::BlockTreeData* first = ui.getBlockTreeDataByName("main", "alpha");
    ASSERT_TRUE(loadForms(hex(formFile())));
    // The second read appends the same two forms as 2 and 3, and a name leads to the newest one.
    // Second-table strings are added again too, without merging equal ones.
    EXPECT_EQ(ui.getUIDataIndexByName("main", "alpha").formIndex, 2);
    EXPECT_EQ(ui.getBlockDataByType("main", "alpha", 1), 201);
    EXPECT_EQ(first->name, "alpha") << "nodes of the first read are never freed";
    EXPECT_EQ(ui.getSecondStrings().size(), 2u);
}

TEST_F(UIDataTest, DamagedLayoutFileAddsNothing) {
    Bytes whole = hex(formFile());
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Three bytes are the last value and half of the one before. Form "main" was complete by then,
    // yet it must not be found either.
    Bytes cut(whole.begin(), whole.end() - 3);
    const Case cases[] = {
        {"cut inside the last element", cut},
        {"negative form count", hex("00 00 | 00 00 | FF FE")},
        {"negative element count", hex("00 00 | 00 00 | 00 01 | FF FF |" + str("f"))},
        {"more forms than bytes", hex("00 00 | 00 00 | 7F FF | 00 01")},
        {"negative second-table count", hex("00 00 | 00 01 | FF FF |" + str("s") + "| 00 00")},
    };
    for (const Case& c : cases) {
        UIDataManager fresh;
        kx::InputStream stream(c.bytes.data(), c.bytes.size());
        testsupport::LogCapture log;
        EXPECT_FALSE(fresh.initUIDataWithStream(stream, "UI/uiform.bin")) << c.name;
        EXPECT_TRUE(log.contains("UI/uiform.bin")) << c.name;
        EXPECT_EQ(fresh.getFormTree("main"), nullptr) << c.name;
        EXPECT_EQ(fresh.getFormCount(), 0) << c.name;
    }
}

TEST_F(UIDataTest, MissingFilesAreLogged) {
    engine::testing::TempAssetRoot root;
    testsupport::LogCapture log;
    EXPECT_FALSE(ui.initUIDataWithFile("UI/uiform.bin"));
    EXPECT_FALSE(ui.initUIControlDataWithFile("UI/uicontrol.bin"));
    EXPECT_TRUE(log.contains("LoadFile :UI/uiform.bin Failed!")) << log.all();
    EXPECT_TRUE(log.contains("LoadFile :UI/uicontrol.bin Failed!")) << log.all();
}

// --- "UI/uicontrol.bin" ----------------------------------------------------------

TEST_F(UIDataTest, ControlValuesArePooledOncePerDistinctValue) {
    ASSERT_TRUE(loadControls(hex(controlFile())));
    ASSERT_EQ(ui.getControlTypes().size(), 2u);
    EXPECT_EQ(ui.getControlTypes()[1].name, "label");

    const kx::UISourceControlData& alpha = ui.getUISourceControlData("main", "alpha");
    EXPECT_EQ(alpha.type, 0);
    EXPECT_EQ(alpha.values, (std::vector<int32_t>{0, 0, 0, 0}))
        << "a 16-bit 100 shares the 32-bit 100's index";
    // Index 0 is "img.png" again, shared with alpha; index 1 is -5, the second distinct int.
    EXPECT_EQ(ui.getUISourceControlData("main", "beta").values, (std::vector<int32_t>{0, 1}));
    const kx::UISourceControlData& zeta = ui.getUISourceControlData("main", "zeta");
    EXPECT_EQ(zeta.type, 1);
    EXPECT_EQ(zeta.values, (std::vector<int32_t>{0, 1})) << "the slot that carries nothing stores nothing";
    // These stand for "x", 7, 7 and -0.05. Each number counts within the pool of its own kind, so
    // the last 1 is a float index.
    EXPECT_EQ(ui.getUISourceControlData("other", "f").values, (std::vector<int32_t>{1, 2, 2, 1}));

    EXPECT_EQ(ui.getControlStringDataByFindIndex(0), "img.png");
    EXPECT_EQ(ui.getControlStringDataByFindIndex(1), "x");
    EXPECT_EQ(ui.getControlIntDataByFindIndex(0), 100);
    EXPECT_EQ(ui.getControlIntDataByFindIndex(1), -5);
    EXPECT_EQ(ui.getControlIntDataByFindIndex(2), 7);
    EXPECT_EQ(ui.getControlUIntDataByFindIndex(0), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(ui.getControlFloatDataByFindIndex(0), 1.5f);
    EXPECT_FLOAT_EQ(ui.getControlFloatDataByFindIndex(1), -0.05f);
    EXPECT_EQ(ui.getStringPoolSize(), 2u);
    // Six int values were read, 100 twice, -5 twice and 7 twice, and they leave three entries.
    EXPECT_EQ(ui.getIntPoolSize(), 3u);
    EXPECT_EQ(ui.getUIntPoolSize(), 1u);
    EXPECT_EQ(ui.getFloatPoolSize(), 2u);

    // Absent indexes give the defaults.
    EXPECT_EQ(ui.getControlStringDataByFindIndex(9), "");
    EXPECT_EQ(ui.getControlIntDataByFindIndex(-1), 0);
    EXPECT_EQ(ui.getControlUIntDataByFindIndex(9), 0u);
    EXPECT_EQ(ui.getControlFloatDataByFindIndex(9), 0.0f);
}

TEST_F(UIDataTest, NegativeTypeIdEndsTheControlWithoutARecord) {
    ASSERT_TRUE(loadControls(hex(controlFile())));
    const kx::UISourceControlData& skip = ui.getUISourceControlData("main", "skip");
    EXPECT_EQ(skip.type, -1);
    EXPECT_TRUE(skip.values.empty());
    ASSERT_NE(ui.getFormControls("main"), nullptr);
    // Four controls were declared and "skip" left no record behind. The bytes right after its type
    // id are already beta's name.
    EXPECT_EQ(ui.getFormControls("main")->size(), 3u);
    EXPECT_EQ(ui.getFormControls("nothing"), nullptr);
    EXPECT_EQ(ui.getUISourceControlData("nothing", "alpha").type, -1);
}

TEST_F(UIDataTest, RecordsOutsideTheirTypeRefuseTheFile) {
    const std::string types =
        "00 01 |" + str("t") + "00 01 | 00 02 | 00 01 |" + str("form") + "00 01 |" + str("c");
    struct Case {
        const char* name;
        std::string record;
    };
    // The only type has one slot, so type id 0 with at most one value would fit; the last case has
    // two of an int's four bytes.
    const Case cases[] = {
        {"type id past the types", "00 01 | 00 00"},
        {"more values than slots", "00 00 | 00 02 | 00 00 00 01 | 00 00 00 02"},
        {"negative value count", "00 00 | FF FF"},
        {"value cut short", "00 00 | 00 01 | 00 00"},
    };
    for (const Case& c : cases) {
        UIDataManager fresh;
        const Bytes bytes = hex(types + "|" + c.record);
        kx::InputStream stream(bytes.data(), bytes.size());
        testsupport::LogCapture log;
        EXPECT_FALSE(fresh.initUIControlDataWithStream(stream, "UI/uicontrol.bin")) << c.name;
        EXPECT_TRUE(log.contains("UI/uicontrol.bin")) << c.name;
        EXPECT_EQ(fresh.getUISourceControlData("form", "c").type, -1) << c.name;
        // The type list ahead of the record was well formed, and still nothing of it may stay once
        // the record fails.
        EXPECT_TRUE(fresh.getControlTypes().empty()) << c.name;
        EXPECT_EQ(fresh.getIntPoolSize(), 0u) << c.name;
    }
}

TEST_F(UIDataTest, ALaterRecordOfTheSameNamesReplacesTheEarlier) {
    const Bytes bytes =
        hex("00 01 |" + str("t") + "00 01 | 00 02 | 00 01 |" + str("form") + "00 02 |" + str("c") +
            "00 00 | 00 01 | 00 00 00 01 |" + str("c") + "00 00 | 00 01 | 00 00 00 02");
    ASSERT_TRUE(loadControls(bytes));
    const kx::UISourceControlData& c = ui.getUISourceControlData("form", "c");
    ASSERT_EQ(c.values.size(), 1u);
    // The int is reached through the record's index, so the test does not depend on where the pool
    // puts 2.
    EXPECT_EQ(ui.getControlIntDataByFindIndex(c.values[0]), 2);
}

}  // namespace
