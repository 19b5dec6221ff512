// Every stored key of the player data: its type in the store, its value on
// an empty store, and its value after a save and a restart; the list texts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "tests/support/PlayerDataFixture.h"

namespace {

using engine::SettingsStore;
using testsupport::player;
using ValueType = SettingsStore::ValueType;

SettingsStore* store() { return SettingsStore::getInstance(); }

// The overloads of show turn each value type into text, so that keys of different types fit in one
// table and failures print readably. A quoted literal must be wrapped in std::string first: a bare
// char pointer converts to bool more readily than to std::string and would print as "true".
std::string show(int v) { return std::to_string(v); }
std::string show(bool v) { return v ? "true" : "false"; }
std::string show(double v) {
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart. The default of six would
    // print 1781092800.25 as 1.78109e+09 and hide a lost fraction.
    out.precision(17);
    out << v;
    return out.str();
}
// The quotes make an empty text visible in a failure message.
std::string show(const std::string& v) { return "\"" + v + "\""; }
std::string show(const std::vector<int>& v) {
    std::string s = "[";
    // The space keeps neighbours apart: {1, 2} gives "[1 2 ]", which can't be mistaken for {12}.
    // The bool list needs none, as each entry is a single digit.
    for (int i : v) s += std::to_string(i) + " ";
    return s + "]";
}
std::string show(const std::vector<bool>& v) {
    std::string s = "[";
    for (bool b : v) s += b ? "1" : "0";
    return s + "]";
}

// One row of the key table. The expected values are kept as text, and the two functions hide which
// field and which type the row is about, so the tests can loop over all rows alike.
struct Key {
    std::string name;
    ValueType type;
    std::string onEmptyStore;  // after loadUserData on an empty store
    std::string saved;         // after `write`, a save, a restart and a load
    std::function<std::string(const uiData&)> read;
    std::function<void(uiData&)> write;
};

// T is deduced from the field and from both values, and they must agree exactly. That is why the
// rows for text fields pass std::string objects and the time row passes 0.0 and not 0.
template <class T>
Key key(const char* name, T uiData::*field, ValueType type, const T& onEmpty, const T& saved) {
    // The lambdas hold the member pointer and the saved value by copy, because they are called
    // long after the arguments of this function are gone.
    return {name,
            type,
            show(onEmpty),
            show(saved),
            [field](const uiData& d) { return show(d.*field); },
            [field, saved](uiData& d) { d.*field = saved; }};
}

const std::vector<int> kEmptyGrid(100, -1);
const std::vector<int> kEmptyHand(4, -1);
const std::vector<int> kNoLevels(5, -1);
const std::vector<bool> kNoneDone(5, false);

// Fills the first and last cells, so that a shift or a cut at either end shows, and puts a 0
// inside, which must stay distinct from the -1 of an empty cell.
std::vector<int> someGrid() {
    std::vector<int> grid(100, -1);
    grid[0] = 3;
    grid[99] = 7;
    grid[45] = 0;
    return grid;
}

// The table of the player data, in the store's order, written from the
// documented keys (not from the code's own list).
std::vector<Key> keys() {
    // Lists are rows of type String, because a whole list is stored as one text.
    const auto I = ValueType::Integer;
    const auto B = ValueType::Bool;
    const auto S = ValueType::String;
    // In each row the saved value differs from the one on an empty store, so a key that the save
    // or the load leaves out fails the restart test. A new row has to keep to that. The nickname
    // holds a comma, which separates list entries, and a letter outside ASCII, and both must come
    // back unchanged.
    return {
        key("GameScore", &uiData::GameScore, I, 0, 1234),
        key("AwardScore", &uiData::AwardScore, I, 0, 300),
        key("HighestScore", &uiData::HighestScore, I, 0, 98765),
        key("GridData", &uiData::GridData, S, kEmptyGrid, someGrid()),
        key("RotatingCoin", &uiData::RotatingCoin, I, 4, 17),
        key("ModeData", &uiData::ModeData, S, kEmptyHand, std::vector<int>{12, -1, 0, 3}),
        key("FreeCoinNumberOneDay", &uiData::FreeCoinNumberOneDay, I, 0, 2),
        key("FreeCoinVideoStartTime", &uiData::FreeCoinVideoStartTime, ValueType::Double, 0.0, 1781092800.25),
        key("Day", &uiData::Day, I, 0, 739776),
        key("UserDefault_NickName", &uiData::UserDefault_NickName, S, std::string(), std::string("Ann é,b")),
        key("UserDefault_IsSoundCanPlay", &uiData::UserDefault_IsSoundCanPlay, B, true, false),
        key("UserDefault_CountryCode", &uiData::UserDefault_CountryCode, S, std::string("WW"),
            std::string("DE")),
        key("IsRatetused", &uiData::IsRatetused, B, false, true),
        key("GameCounterOneDay", &uiData::GameCounterOneDay, I, 0, 5),
        key("CurVersion", &uiData::CurVersion, S, std::string(), std::string("1.2.3")),
        key("FirstGameDay", &uiData::FirstGameDay, I, 0, 739770),
        key("IsVibrateOpen", &uiData::IsVibrateOpen, B, true, false),
        key("IsFirstPopNickName", &uiData::IsFirstPopNickName, B, false, true),
        key("PopUpRateFormDay", &uiData::PopUpRateFormDay, I, 0, 739771),
        key("AwardGet1", &uiData::AwardGet1, B, false, true),
        key("AwardGet2", &uiData::AwardGet2, B, false, true),
        key("BombCount", &uiData::BombCount, I, 0, 3),
        key("HammerCount", &uiData::HammerCount, I, 0, 4),
        key("BoxCount", &uiData::BoxCount, I, 0, 5),
        key("GameTime", &uiData::GameTime, I, 0, 3600),
        key("IsTeached", &uiData::IsTeached, B, false, true),
        key("AwardProgress", &uiData::AwardProgress, I, 1, 2),
        key("GetDailyAward", &uiData::GetDailyAward, B, false, true),
        key("DontShowFreeHints", &uiData::DontShowFreeHints, B, false, true),
        key("AllGameCounter", &uiData::AllGameCounter, I, 0, 42),
        key("VipHammerStartTime", &uiData::VipHammerStartTime, I, 0, 1781092800),
        key("IsTodayChallengeOpen", &uiData::IsTodayChallengeOpen, B, false, true),
        key("ChallengeDate", &uiData::ChallengeDate, I, 0, 739776),
        key("ChallengeTotalScore", &uiData::ChallengeTotalScore, I, 0, 6500),
        key("ChallengeLevelNumber", &uiData::ChallengeLevelNumber, S, kNoLevels,
            std::vector<int>{0, 25, 47, 61, 99}),
        key("IsChallengeGameDone", &uiData::IsChallengeGameDone, S, kNoneDone,
            std::vector<bool>{true, false, true, false, false}),
        key("ReviveCount", &uiData::ReviveCount, I, 0, 1),
        key("useRatoteNum", &uiData::useRatoteNum, I, 0, 6),
        key("useHummerNum", &uiData::useHummerNum, I, 0, 7),
        key("ChallengeGuideCompleted", &uiData::ChallengeGuideCompleted, B, false, true),
        key("LogOnTime", &uiData::LogOnTime, I, 0, 9),
    };
}

// Counts the rows over a separate read-only connection, so it sees what has been committed to the
// file and not what the store holds in memory. When the file or the table can't be read, the
// statement stays null, the step does not return a row and the result is -1, which no expected
// count matches.
int storedRows(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM settings", -1, &q, nullptr);
    int n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    // The statement goes before the connection, since sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
}

class PlayerDataKeys : public ::testing::Test {
protected:
    testsupport::PlayerDataWorld world;
};

// The save follows a load without changes, so it also shows that defaults are written out and not
// skipped.
TEST_F(PlayerDataKeys, EveryKeyHasItsDefaultOnAnEmptyStoreAndItsTypeOnceSaved) {
    player()->loadUserData();
    for (const Key& k : keys()) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.read(*player()), k.onEmptyStore);
    }
    EXPECT_TRUE(player()->saveUserData());
    for (const Key& k : keys()) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(store()->getValueType(k.name), k.type);
    }
    // Exactly these 41 keys: nothing else is stored.
    EXPECT_EQ(keys().size(), 41u);
    // The loop above only asks for keys that the table knows. Counting the rows in the file
    // catches a key that the save writes and the table lacks.
    EXPECT_EQ(storedRows(world.file.path()), 41);
}

// Writes a new value to every field, saves, and reads the fields back through a reopened file and
// a new object.
TEST_F(PlayerDataKeys, EveryKeyComesBackAfterASaveAndARestart) {
    player()->loadUserData();
    for (const Key& k : keys()) k.write(*player());
    EXPECT_TRUE(player()->saveUserData());

    world.file.reopen();
    // Without a new object, a field that loadUserData forgets would still hold the value written
    // above and the test would pass.
    testsupport::PlayerDataWorld::freshSingletons();
    player()->loadUserData();
    for (const Key& k : keys()) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.read(*player()), k.saved);
    }
}

// The two sets of defaults are separate: the object's own initial values and the ones loadUserData
// uses for absent keys. The grid differs as well, being empty before the load and 100 cells of -1
// after it.
TEST_F(PlayerDataKeys, ANewObjectHasOneCoinWhereAnEmptyStoreGivesFour) {
    // Kept as the game has it: the object before any load owns 1 coin.
    EXPECT_EQ(player()->RotatingCoin, 1);
    EXPECT_EQ(player()->AwardProgress, 1);
    EXPECT_EQ(player()->UserDefault_CountryCode, "WW");
    EXPECT_TRUE(player()->UserDefault_IsSoundCanPlay);
    EXPECT_TRUE(player()->IsVibrateOpen);
    EXPECT_TRUE(player()->GridData.empty());
    EXPECT_EQ(uiData::engineStarX, 60);
    EXPECT_EQ(uiData::engineStarY, 1100);
    player()->loadUserData();
    EXPECT_EQ(player()->RotatingCoin, 4);
}

// The comma also follows the last entry, so {3, -1, 0, 12} becomes "3,-1,0,12,". Flags are written
// as 1 and 0.
TEST_F(PlayerDataKeys, ListsAreStoredAsDecimalsEachFollowedByAComma) {
    player()->loadUserData();
    player()->ModeData = {3, -1, 0, 12};
    player()->ChallengeLevelNumber = {0, 25, 47, 61, 99};
    player()->IsChallengeGameDone = {true, false, false, true, false};
    player()->saveUserData();
    EXPECT_EQ(store()->getStringForKey("ModeData"), "3,-1,0,12,");
    EXPECT_EQ(store()->getStringForKey("ChallengeLevelNumber"), "0,25,47,61,99,");
    EXPECT_EQ(store()->getStringForKey("IsChallengeGameDone"), "1,0,0,1,0,");
    std::string grid;
    for (int i = 0; i < 100; ++i) grid += "-1,";
    EXPECT_EQ(store()->getStringForKey("GridData"), grid);
}

// Reading is more lenient than writing: a missing last comma is accepted, short lists are filled
// up with -1 or false, and longer ones are not cut.
TEST_F(PlayerDataKeys, ListTextsReadAsWrittenAndArePaddedToTheirLengths) {
    struct Case {
        const char* key;
        std::string text;
        std::string loaded;
    };
    std::string grid120;
    std::vector<int> long120;
    for (int i = 0; i < 120; ++i) {
        grid120 += std::to_string(i % 8) + ",";
        long120.push_back(i % 8);
    }
    std::vector<int> padded(100, -1);
    padded[0] = 5;
    padded[1] = 6;
    // In "3,,-1" the empty piece vanishes, leaving 3 and -1, and two more -1 fill the hand to
    // four. In "x,2," the first piece is not empty, so it keeps its place and reads 0. For flags a
    // number other than 0, such as 7, reads as true.
    const std::vector<Case> cases = {
        {"GridData", grid120, show(long120)},  // longer lists stay as read
        {"GridData", "5,6,", show(padded)},
        {"GridData", "", show(kEmptyGrid)},
        {"ModeData", "3,,-1", show(std::vector<int>{3, -1, -1, -1})},  // empty pieces dropped
        {"ModeData", "x,2,", show(std::vector<int>{0, 2, -1, -1})},    // a part that is no number reads 0
        {"ModeData", "1,2,3,4,5,", show(std::vector<int>{1, 2, 3, 4, 5})},
        {"ChallengeLevelNumber", "7,", show(std::vector<int>{7, -1, -1, -1, -1})},
        {"IsChallengeGameDone", "1,0,1,", show(std::vector<bool>{true, false, true, false, false})},
        {"IsChallengeGameDone", "7,1", show(std::vector<bool>{true, true, false, false, false})},
        {"IsChallengeGameDone", "1,1,1,1,1,1,", show(std::vector<bool>(6, true))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " \"" + c.text.substr(0, 20) + "\"");
        // The text goes in before the load, and it survives freshSingletons, which renews the
        // player object but leaves the stored values in place.
        store()->setStringForKey(c.key, c.text);
        testsupport::PlayerDataWorld::freshSingletons();
        player()->loadUserData();
        const uiData& d = *player();
        const std::string key = c.key;
        // The last branch takes every key not named before it, so a case for another list key
        // needs a branch of its own.
        const std::string got = key == "GridData"               ? show(d.GridData)
                                : key == "ModeData"             ? show(d.ModeData)
                                : key == "ChallengeLevelNumber" ? show(d.ChallengeLevelNumber)
                                                                : show(d.IsChallengeGameDone);
        EXPECT_EQ(got, c.loaded);
        store()->deleteValueForKey(c.key);
    }
}

TEST_F(PlayerDataKeys, AGridOf120IsSavedWithAll120) {
    player()->loadUserData();
    player()->GridData.assign(120, 2);
    player()->saveUserData();
    world.file.reopen();
    testsupport::PlayerDataWorld::freshSingletons();
    player()->loadUserData();
    EXPECT_EQ(player()->GridData, std::vector<int>(120, 2));
}

// A value of another type is not converted: the number 49 does not become the country "49", and
// "lots" does not become 0 coins. Both keys count as absent and get their defaults, which the save
// then writes with the proper type.
TEST_F(PlayerDataKeys, AValueOfTheWrongTypeGivesTheDefaultAndTheNextSaveMendsIt) {
    store()->setStringForKey("RotatingCoin", "lots");
    store()->setIntegerForKey("UserDefault_CountryCode", 49);
    player()->loadUserData();
    EXPECT_EQ(player()->RotatingCoin, 4);
    EXPECT_EQ(player()->UserDefault_CountryCode, "WW");
    player()->saveUserData();
    EXPECT_EQ(store()->getValueType("RotatingCoin"), ValueType::Integer);
    EXPECT_EQ(store()->getStringForKey("UserDefault_CountryCode"), "WW");
}

TEST_F(PlayerDataKeys, LoadingKeepsTheShapesAndTheUnstoredContinueFlag) {
    player()->shapes = {{RowColData{0, 0, 0.0f, 0.0f}}};
    player()->continueOffered = true;
    // The stored score proves that the load really ran. The shapes and the flag have no key in the
    // store, so loading must leave them as they are in memory.
    store()->setIntegerForKey("GameScore", 50);
    player()->loadUserData();
    EXPECT_EQ(player()->GameScore, 50);
    EXPECT_EQ(player()->shapes.size(), 1u);
    EXPECT_TRUE(player()->continueOffered);
}

}  // namespace
