#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/data/InputStream.h"

namespace {

using datatest::Bytes;
using datatest::hex;
using datatest::LogCapture;
using datatest::str;

// Condition definition 1 with kinds 0, 1, 5, 9; action definition 2 with kind
// 6; one AI type "guard" with a state "idle" holding one block of one
// condition (flag 1; 42, "hi", (1, 2)) and one first action ([3, -1]).
std::string aiFile(const std::string& conditionId = "00 01", const std::string& listCount = "00 00 00 02") {
    return "00 01 | 00 01 00 04 00 00 00 01 00 05 00 09"
           "| 00 01 | 00 02 00 01 00 06"
           "| 00 01 " +
           str("guard") + "| 00 01 " + str("idle") +
           "| 00 01 | 00 01 00 01 00 00"
           "| 01 " +
           conditionId + "| 00 00 00 2A " + str("hi") + "00 00 00 01 00 00 00 02" + "| 00 02 " + listCount +
           "00 00 00 03 FF FF FF FF";
}

class AIDataTest : public datatest::DataTest {
protected:
    static kx::AIDataManager* ai() { return kx::SingletonT<kx::AIDataManager>::getInstance(); }
    bool load(const std::string& text) {
        Bytes bytes = hex(text);
        kx::InputStream s(bytes.data(), bytes.size());
        return ai()->initWithStream(s, "ai.bin");
    }
};

TEST_F(AIDataTest, RecordsKeepPoolIndexesOfTheirValues) {
    ASSERT_TRUE(load(aiFile()));
    const auto& types = ai()->getAITypes();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].name, "guard");
    ASSERT_EQ(types[0].states.size(), 1u);
    EXPECT_EQ(types[0].states[0].name, "idle");
    ASSERT_EQ(types[0].states[0].blocks.size(), 1u);
    const kx::AICondActionBlock& block = types[0].states[0].blocks[0];
    ASSERT_EQ(block.conds.size(), 1u);
    EXPECT_EQ(block.conds[0].flag, 1);
    EXPECT_EQ(block.conds[0].id, 1);
    // One index in each pool; the kind-9 value reads and records nothing.
    EXPECT_EQ(block.conds[0].values, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ai()->getIntValue(0), 42);
    EXPECT_EQ(ai()->getStringValue(0), "hi");
    EXPECT_EQ(ai()->getListValue(0), (std::vector<int>{1, 2}));
    ASSERT_EQ(block.firstActions.size(), 1u);
    EXPECT_TRUE(block.secondActions.empty());
    EXPECT_EQ(block.firstActions[0].values, std::vector<int>{1});
    EXPECT_EQ(ai()->getListValue(1), (std::vector<int>{3, -1}));
    EXPECT_EQ(ai()->getCondDefs().at(1).types, (std::vector<kx::AIElementType>{0, 1, 5, 9}));
}

TEST_F(AIDataTest, PoolsKeepCountingAcrossFiles) {
    ASSERT_TRUE(load(aiFile()));
    ASSERT_TRUE(load(aiFile()));
    EXPECT_EQ(ai()->getAITypes().size(), 2u);
    EXPECT_EQ(ai()->getAITypes()[1].states[0].blocks[0].conds[0].values, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(ai()->getIntPoolSize(), 2u);
    EXPECT_EQ(ai()->getListPoolSize(), 4u);
}

TEST_F(AIDataTest, ListCountsBeyondTheDataAndCutFilesRejectTheFile) {
    ASSERT_TRUE(load(aiFile()));
    const std::string good = aiFile();
    struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"list count beyond the data", aiFile("00 01", "10 00 00 00")},
        {"cut in the last value", good.substr(0, good.size() - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(load(c.text));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains("nothing added"));
        EXPECT_EQ(ai()->getAITypes().size(), 1u);
        EXPECT_EQ(ai()->getIntPoolSize(), 1u);
    }
}

// A record of an unknown definition finds an empty definition, created under
// its id with id -1 and no kinds, and reads no values: the next record starts
// right after the id.
TEST_F(AIDataTest, RecordsOfUnknownDefinitionsReadNoValues) {
    // 25 bytes: no definitions, one type "t", one state "s", one block of one
    // condition (flag 1, definition 7).
    const std::string tiny = "00 00 | 00 00 | 00 01 " + str("t") + "| 00 01 " + str("s") +
                             "| 00 01 | 00 01 00 00 00 00 | 01 00 07";
    ASSERT_EQ(hex(tiny).size(), 25u);
    ASSERT_TRUE(load(tiny));
    const kx::AICondActionBlock& block = ai()->getAITypes().at(0).states.at(0).blocks.at(0);
    ASSERT_EQ(block.conds.size(), 1u);
    EXPECT_EQ(block.conds[0].flag, 1);
    EXPECT_EQ(block.conds[0].id, 7);
    EXPECT_TRUE(block.conds[0].values.empty());
    ASSERT_EQ(ai()->getCondDefs().count(7), 1u);
    EXPECT_EQ(ai()->getCondDefs().at(7).id, -1);
    EXPECT_TRUE(ai()->getCondDefs().at(7).types.empty());
    EXPECT_TRUE(ai()->getActionDefs().empty());

    // An unknown action (id 5) before one of definition 2 (kind 0): the
    // second reads its int32 right after the first one's id.
    ai()->clear();
    ASSERT_TRUE(
        load("00 00 | 00 01 | 00 02 00 01 00 00"
             "| 00 01 " +
             str("t") + "| 00 01 " + str("s") +
             "| 00 01 | 00 00 00 02 00 00"
             "| 00 05 | 00 02 | 00 00 00 2A"));
    const kx::AICondActionBlock& actions = ai()->getAITypes().at(0).states.at(0).blocks.at(0);
    ASSERT_EQ(actions.firstActions.size(), 2u);
    EXPECT_EQ(actions.firstActions[0].id, 5);
    EXPECT_TRUE(actions.firstActions[0].values.empty());
    EXPECT_EQ(actions.firstActions[1].values, std::vector<int>{0});
    EXPECT_EQ(ai()->getIntValue(0), 42);
    EXPECT_EQ(ai()->getActionDefs().at(5).id, -1);
    EXPECT_TRUE(ai()->getCondDefs().empty());
}

// A kind-6 list of count -1 is an empty list: its record still gets a
// list-pool index, and the next record starts right after the count.
TEST_F(AIDataTest, NegativeListCountReadsAnEmptyList) {
    ASSERT_TRUE(
        load("00 00 | 00 01 | 00 02 00 02 00 06 00 00"
             "| 00 01 " +
             str("t") + "| 00 01 " + str("s") +
             "| 00 01 | 00 00 00 02 00 00"
             "| 00 02 | FF FF FF FF | 00 00 00 05"
             "| 00 02 | 00 00 00 01 00 00 00 09 | 00 00 00 07"));
    const kx::AICondActionBlock& block = ai()->getAITypes().at(0).states.at(0).blocks.at(0);
    ASSERT_EQ(block.firstActions.size(), 2u);
    EXPECT_EQ(block.firstActions[0].values, (std::vector<int>{0, 0}));
    EXPECT_EQ(block.firstActions[1].values, (std::vector<int>{1, 1}));
    EXPECT_TRUE(ai()->getListValue(0).empty());
    EXPECT_EQ(ai()->getIntValue(0), 5);
    EXPECT_EQ(ai()->getListValue(1), std::vector<int>{9});
    EXPECT_EQ(ai()->getIntValue(1), 7);
}

TEST_F(AIDataTest, CountsOfZeroOrBelowReadNothingAndLaterDefinitionsReplace) {
    // Two condition definitions of id 3 (the second, with kind 2, wins), no
    // action definitions, and a negative type count.
    ASSERT_TRUE(load("00 02 | 00 03 00 01 00 00 | 00 03 00 01 00 02 | 00 00 | FF FF"));
    EXPECT_EQ(ai()->getCondDefs().at(3).types, std::vector<kx::AIElementType>{2});
    EXPECT_TRUE(ai()->getAITypes().empty());

    engine::testing::TempAssetRoot root;
    LogCapture log;
    EXPECT_FALSE(ai()->initWithFile("AI/ai.bin"));
    EXPECT_TRUE(log.contains("LoadFile :AI/ai.bin Failed!"));
}

}  // namespace
