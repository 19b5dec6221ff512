/*
 * Runs the process-wide settings store on temporary SQLite files and checks it from two sides:
 * through its own getters, and through separate raw SQLite connections that see only what was
 * committed. A TempSettingsFile points the store at its file for the length of a test, and calling
 * reopen() between a set and a get makes the answer come from the file rather than from memory.
 * The batch tests hold locks on the second connection to make commits fail. The damaged-file tests
 * pin the clock, because the name given to a file moved aside contains the time.
 */
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TempFiles.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::LogLevel;
using engine::SettingsStore;
using engine::testing::ScopedClock;
using engine::testing::TempDir;
using engine::testing::TempSettingsFile;
using engine::testing::TempWritablePath;
using testsupport::LogCapture;
using ValueType = SettingsStore::ValueType;

// Asks for the instance on each call, so no test keeps a pointer across a close, a reopen or a
// change of file.
SettingsStore* store() { return SettingsStore::getInstance(); }

// Bare names of the direct children, without recursion. A set makes the comparison independent of
// directory order.
std::set<std::string> entriesOf(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Reads the raw file through the default delegate, so tests can compare what is on disk byte for
// byte.
std::string readFile(const std::string& path) {
    engine::Data d;
    engine::FileUtils::getInstance()->getDefaultDelegate().getContents(path, d);
    return d.toString();
}

// ASSERT_TRUE needs a void function and leaves only this helper, so after a failed write the
// calling test still goes on.
void writeFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomically(path, bytes));
}

// Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal and a NaN as different
// from itself. memcpy is the defined way to get at them.
uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The overload follows the argument's type: a float passed here by way of the other getter would
// be compared in 32 bits, a double in 64.
uint64_t bitsOf(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// --- round trips -----------------------------------------------------------

TEST(SettingsStoreValues, IntegersAndBoolsRoundTripAcrossAReopen) {
    TempSettingsFile file;
    // Includes both ends of the int range. The default 77 used below is not in the list, so a lost
    // value can't pass for a stored one.
    const int ints[] = {0, 1, -1, 4, INT_MAX, INT_MIN};
    for (int v : ints) {
        SCOPED_TRACE(v);
        store()->setIntegerForKey("i", v);
        // Read twice: here from the open store, then again after the reopen, from the file.
        EXPECT_EQ(store()->getIntegerForKey("i", 77), v);
        file.reopen();
        EXPECT_EQ(store()->getIntegerForKey("i", 77), v);
    }
    for (bool v : {true, false}) {
        store()->setBoolForKey("b", v);
        file.reopen();
        // The default is the opposite of the stored value, so a missing row fails for true and for
        // false alike.
        EXPECT_EQ(store()->getBoolForKey("b", !v), v);
    }
}

TEST(SettingsStoreValues, FloatsAndDoublesComeBackBitForBit) {
    TempSettingsFile file;
    // SQLite keeps reals as 64-bit doubles, which hold any float exactly, so even the smallest
    // denormal must survive. 16777217 is 2^24 + 1, which a float can't hold; the literal is
    // already rounded to 16777216 before it is stored.
    const float floats[] = {0.1f,         1.0f / 3.0f, -2.5f,    16777217.0f, FLT_MIN,
                            FLT_TRUE_MIN, FLT_MAX,     -FLT_MAX, INFINITY,    -INFINITY};
    for (float v : floats) {
        SCOPED_TRACE(v);
        store()->setFloatForKey("f", v);
        file.reopen();
        EXPECT_EQ(bitsOf(store()->getFloatForKey("f", 9.0f)), bitsOf(v));
    }
    // These need the full 64 bits: 0.1 or 1700000000.123456 would come back with other bits if the
    // value passed through a float on the way.
    const double doubles[] = {0.1, 1.0 / 3.0, -1e300, DBL_TRUE_MIN, DBL_MAX, 1700000000.123456};
    for (double v : doubles) {
        SCOPED_TRACE(v);
        store()->setDoubleForKey("d", v);
        file.reopen();
        EXPECT_EQ(bitsOf(store()->getDoubleForKey("d", 9.0)), bitsOf(v));
    }
    // SQLite has no NaN; it still reads back as a NaN, not as the default.
    store()->setFloatForKey("nan", std::numeric_limits<float>::quiet_NaN());
    file.reopen();
    // isnan is needed because a NaN never equals itself; the default 1.0f is not a NaN, so falling
    // back to it would fail.
    EXPECT_TRUE(std::isnan(store()->getFloatForKey("nan", 1.0f)));
}

TEST(SettingsStoreValues, StringsKeepEveryByte) {
    TempSettingsFile file;
    // The explicit length 3 keeps the zero byte in the middle; without it the string would end
    // after "a". The last entry is long enough to show a limit on length.
    const std::string strings[] = {
        "", "WW", std::string("a\0b", 3), "\xe4\xbd\xa0\xe5\xa5\xbd", "3,-1,", std::string(100000, 'x')};
    for (const std::string& v : strings) {
        // Traces the size, since the text itself may hold a zero byte or run to 100000 characters.
        SCOPED_TRACE(v.size());
        store()->setStringForKey("s", v);
        file.reopen();
        EXPECT_EQ(store()->getStringForKey("s", "default"), v);
        EXPECT_EQ(store()->getValueType("s"), ValueType::String);
    }
}

TEST(SettingsStoreValues, KeysAndValuesAreDataNotSql) {
    TempSettingsFile file;
    // Pasted into a statement, the quotes would end the literal and the rest would run as SQL. The
    // row "other" is there to show that neither the DROP nor the DELETE took effect.
    const std::string key = "it's \"odd\"; DROP TABLE settings; --";
    store()->setStringForKey(key, "'); DELETE FROM settings; --");
    store()->setIntegerForKey("other", 5);
    file.reopen();
    EXPECT_EQ(store()->getStringForKey(key), "'); DELETE FROM settings; --");
    EXPECT_EQ(store()->getIntegerForKey("other"), 5);
}

TEST(SettingsStoreValues, AbsentKeysGiveTheDefaultSilently) {
    TempSettingsFile file;
    // Started after the file is set up, so only the lookups below are counted.
    LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey("RotatingCoin", 4), 4);
    EXPECT_EQ(store()->getIntegerForKey("RotatingCoin"), 0);
    EXPECT_TRUE(store()->getBoolForKey("IsVibrateOpen", true));
    EXPECT_FALSE(store()->getBoolForKey("IsVibrateOpen"));
    EXPECT_EQ(store()->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(store()->getDoubleForKey("FreeCoinVideoStartTime"), 0.0);
    EXPECT_EQ(store()->getStringForKey("UserDefault_CountryCode", "WW"), "WW");
    EXPECT_EQ(store()->getStringForKey("UserDefault_NickName"), "");
    // Reading with a default must not store that default.
    EXPECT_FALSE(store()->hasKey("RotatingCoin"));
    EXPECT_EQ(store()->getValueType("RotatingCoin"), ValueType::None);
    EXPECT_EQ(log.count(LogLevel::Warn), 0);
}

TEST(SettingsStoreValues, DeleteRemovesTheKeyForGood) {
    TempSettingsFile file;
    store()->setIntegerForKey("k", 3);
    EXPECT_TRUE(store()->hasKey("k"));
    store()->deleteValueForKey("k");
    // Reopening shows that the row is gone from the file, not just hidden in memory.
    file.reopen();
    EXPECT_FALSE(store()->hasKey("k"));
    EXPECT_EQ(store()->getIntegerForKey("k", -1), -1);
    store()->deleteValueForKey("never there");  // harmless
}

// --- durability ------------------------------------------------------------

TEST(SettingsStoreDurability, EverySetIsCommittedAtOnce) {
    TempSettingsFile file;
    store()->setIntegerForKey("HighestScore", 1234);
    store()->setStringForKey("UserDefault_NickName", "Ann");

    // A second connection sees both while the store is still open: nothing
    // waits in a transaction or a buffer.
    sqlite3* other = nullptr;
    // Read-only, so this connection can neither create the file nor change what it is checking.
    ASSERT_EQ(sqlite3_open_v2(file.path().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT COUNT(*) FROM settings", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // Two sets, two rows, with no close or reopen in between.
    EXPECT_EQ(sqlite3_column_int(q, 0), 2);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(q);
    sqlite3_close(other);
}

TEST(SettingsStoreDurability, SettingTheStoredValueAgainWritesNothing) {
    TempSettingsFile file;
    store()->setIntegerForKey("BombCount", 2);
    store()->setStringForKey("GridData", "-1,-1,");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.path().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // data_version moves whenever another connection commits a change.
    auto version = [other] {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(other, "PRAGMA data_version", -1, &q, nullptr);
        sqlite3_step(q);
        int v = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
        return v;
    };
    // The number is comparable only with others from the same connection, so `other` stays open
    // for the whole test.
    int before = version();
    store()->setIntegerForKey("BombCount", 2);
    store()->setStringForKey("GridData", "-1,-1,");
    EXPECT_EQ(version(), before);
    // The counter-check: a real change, 2 to 3, must move the version, or the equality above would
    // prove nothing.
    store()->setIntegerForKey("BombCount", 3);
    EXPECT_NE(version(), before);
    sqlite3_close(other);
}

TEST(SettingsStoreDurability, CloseThenUseOpensTheSameFileAgain) {
    TempSettingsFile file;
    store()->setIntegerForKey("Day", 739000);
    SettingsStore::close();
    // Has to come before the read: getting the instance leaves the store closed, and the first
    // access to a value opens it.
    EXPECT_FALSE(store()->isOpen());
    EXPECT_EQ(store()->getIntegerForKey("Day"), 739000);
    EXPECT_TRUE(store()->isPersistent());
    EXPECT_EQ(store()->getFilePath(), file.path());
}

TEST(SettingsStoreDurability, DefaultFileLivesUnderTheWritablePath) {
    // Declared before `file`, so it is destroyed after it: the store is put back on its earlier
    // file while the temporary folder is still there.
    TempWritablePath writable;
    TempSettingsFile file;  // restores whatever the store used before
    SettingsStore::setFilePath("");
    EXPECT_EQ(store()->getFilePath(), writable.path() + "UserDefault.sqlite");
    // The set makes the store open and write its file, so the existence check comes after it.
    store()->setBoolForKey("IsRatetused", true);
    EXPECT_TRUE(std::filesystem::exists(writable.path() + "UserDefault.sqlite"));

    // A relative path is taken under the writable path too.
    SettingsStore::setFilePath("sub/other.sqlite");
    EXPECT_EQ(store()->getFilePath(), writable.path() + "sub/other.sqlite");
    store()->setBoolForKey("x", true);
    // Nothing in this test makes the folder "sub"; the store must create missing folders itself.
    EXPECT_TRUE(std::filesystem::exists(writable.path() + "sub/other.sqlite"));
    // Lets go of the file before the temporary folder goes away.
    SettingsStore::close();
}

// --- batches ---------------------------------------------------------------

// A second connection to the store's file, as another process would have.
class OtherConnection {
public:
    // Opens without the CREATE flag, so the store must have written its file before one of these
    // is made.
    explicit OtherConnection(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherConnection() { sqlite3_close(_db); }
    void exec(const char* sql) {
        // Leaves only exec() on failure, not the test; the statement is printed to show which one
        // it was.
        ASSERT_EQ(sqlite3_exec(_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The stored integer of `key`, -999 when the key is absent.
    int integer(const std::string& key) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(_db, "SELECT value FROM settings WHERE key = ?1", -1, &q, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key. Parameters are numbered from
        // 1.
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        int v = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -999;
        // Finalizing also ends the read and drops its lock, so a check made outside a BEGIN
        // doesn't block the store's next commit.
        sqlite3_finalize(q);
        return v;
    }
    int rows() {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(_db, "SELECT COUNT(*) FROM settings", -1, &q, nullptr);
        // -1 marks a failed query, which can't be mistaken for an empty table.
        int n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        return n;
    }
    // Moves whenever another connection commits a change.
    int dataVersion() {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(_db, "PRAGMA data_version", -1, &q, nullptr);
        sqlite3_step(q);
        int v = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
        return v;
    }

private:
    sqlite3* _db = nullptr;
};

TEST(SettingsStoreBatch, SetsWaitInMemoryAndReachTheFileTogetherAtCommit) {
    TempSettingsFile file;
    store()->setIntegerForKey("GameScore", 1);  // creates the table
    OtherConnection other(file.path());
    // Taken after the table exists, so that creating it isn't counted as a change.
    const int before = other.dataVersion();

    store()->beginBatch();
    EXPECT_TRUE(store()->isInBatch());
    store()->setIntegerForKey("GameScore", 120);
    store()->setStringForKey("GridData", "1,-1,");
    store()->setBoolForKey("AwardGet1", true);
    store()->deleteValueForKey("gone");
    // The store reads its own pending values; the file has none of them yet.
    EXPECT_EQ(store()->getIntegerForKey("GameScore"), 120);
    EXPECT_EQ(store()->getStringForKey("GridData"), "1,-1,");
    // Three sets and one delete. The delete is pending too, although "gone" was never stored.
    EXPECT_EQ(store()->getPendingCount(), 4u);
    // Still the value from before the batch, and still one row.
    EXPECT_EQ(other.integer("GameScore"), 1);
    EXPECT_EQ(other.rows(), 1);

    EXPECT_TRUE(store()->commitBatch());
    EXPECT_FALSE(store()->isInBatch());
    EXPECT_EQ(store()->getPendingCount(), 0u);
    EXPECT_EQ(other.integer("GameScore"), 120);
    // GameScore was replaced, GridData and AwardGet1 were added, and the delete had nothing to
    // remove: 1 + 2 = 3.
    EXPECT_EQ(other.rows(), 3);
    EXPECT_NE(other.dataVersion(), before);
    file.reopen();
    EXPECT_EQ(store()->getStringForKey("GridData"), "1,-1,");
    EXPECT_TRUE(store()->getBoolForKey("AwardGet1"));
}

TEST(SettingsStoreBatch, OnlyTheOutermostCommitWritesAndAnUnchangedBatchWritesNothing) {
    TempSettingsFile file;
    store()->setIntegerForKey("BombCount", 2);
    OtherConnection other(file.path());

    store()->beginBatch();
    // Batches nest by count: after two begins, the first commit only steps back one level and
    // reports success without writing.
    store()->beginBatch();
    store()->setIntegerForKey("BombCount", 3);
    EXPECT_TRUE(store()->commitBatch());  // inner
    EXPECT_EQ(other.integer("BombCount"), 2);
    EXPECT_TRUE(store()->commitBatch());  // outer
    EXPECT_EQ(other.integer("BombCount"), 3);

    const int before = other.dataVersion();
    store()->beginBatch();
    // The file already holds 3, so the commit finds nothing to change and the version stays put.
    store()->setIntegerForKey("BombCount", 3);
    EXPECT_TRUE(store()->commitBatch());
    EXPECT_EQ(other.dataVersion(), before);

    // An empty batch and a stray commit are harmless.
    store()->beginBatch();
    EXPECT_TRUE(store()->commitBatch());
    LogCapture log;
    // A commit with no open batch returns true but warns once. The capture starts just before it,
    // so the empty batch above isn't counted.
    EXPECT_TRUE(store()->commitBatch());
    EXPECT_EQ(log.count(LogLevel::Warn, "without beginBatch"), 1);
}

TEST(SettingsStoreBatch, AFailedCommitIsRolledBackWholeAndItsValuesStayPending) {
    TempSettingsFile file;
    store()->setIntegerForKey("GameScore", 1);
    store()->setIntegerForKey("HighestScore", 1);
    OtherConnection other(file.path());
    // A reader in the middle of a transaction: the batch's writes go through,
    // but its COMMIT cannot get the file to itself.
    other.exec("BEGIN");
    EXPECT_EQ(other.integer("GameScore"), 1);

    LogCapture log;
    store()->beginBatch();
    store()->setIntegerForKey("GameScore", 2);
    store()->setIntegerForKey("HighestScore", 2);
    store()->setIntegerForKey("AwardScore", 2);
    // The failed commit still ends the batch: the single set further down counts as being outside
    // one.
    EXPECT_FALSE(store()->commitBatch());
    EXPECT_EQ(log.errors("rolled back, they stay pending"), 1) << log.all();
    // Drops the shared lock. The checks that follow then read the file afresh rather than inside
    // the old transaction.
    other.exec("COMMIT");

    // Nothing of the batch reached the file; the store still shows all of it.
    EXPECT_EQ(other.integer("GameScore"), 1);
    EXPECT_EQ(other.integer("HighestScore"), 1);
    // -999 means there is no row: the insert was undone along with the two updates.
    EXPECT_EQ(other.integer("AwardScore"), -999);
    EXPECT_EQ(store()->getIntegerForKey("HighestScore"), 2);
    // GameScore, HighestScore and AwardScore.
    EXPECT_EQ(store()->getPendingCount(), 3u);

    // The next set outside a batch writes it with the kept ones, together.
    store()->setIntegerForKey("BoxCount", 5);
    EXPECT_EQ(store()->getPendingCount(), 0u);
    EXPECT_EQ(other.integer("GameScore"), 2);
    EXPECT_EQ(other.integer("AwardScore"), 2);
    EXPECT_EQ(other.integer("BoxCount"), 5);
    file.reopen();
    EXPECT_EQ(store()->getIntegerForKey("HighestScore"), 2);
}

TEST(SettingsStoreBatch, ALockedFileFailsTheCommitAndTheNextCommitWritesTheKeptValues) {
    TempSettingsFile file;
    store()->setIntegerForKey("Day", 1);
    OtherConnection other(file.path());
    // Stronger than the reader above: an exclusive lock keeps the store from even starting its
    // write, so this covers failure at the beginning rather than at COMMIT.
    other.exec("BEGIN EXCLUSIVE");
    LogCapture log;
    store()->beginBatch();
    store()->setIntegerForKey("Day", 2);
    EXPECT_FALSE(store()->commitBatch());
    EXPECT_EQ(log.errors("stay pending"), 1);
    other.exec("COMMIT");

    // A new batch, because the failed commit closed the first one. Its single commit writes the
    // kept Day as well as FirstGameDay.
    store()->beginBatch();
    store()->setIntegerForKey("FirstGameDay", 2);
    EXPECT_TRUE(store()->commitBatch());
    EXPECT_EQ(other.integer("Day"), 2);
    EXPECT_EQ(other.integer("FirstGameDay"), 2);
}

TEST(SettingsStoreBatch, SwitchingToAnotherFileDropsWhatNeverReachedTheFirst) {
    TempSettingsFile file;
    // Left open on purpose: the switch of file below has to deal with both the pending value and
    // the open batch.
    store()->beginBatch();
    store()->setIntegerForKey("GameScore", 7);
    LogCapture log;
    {
        // Constructing this moves the store to another file. The pending GameScore is dropped with
        // one warning, and must not turn up in the second file.
        TempSettingsFile second("second.sqlite");
        EXPECT_EQ(log.count(LogLevel::Warn, "never reached"), 1);
        EXPECT_FALSE(store()->isInBatch());
        EXPECT_FALSE(store()->hasKey("GameScore"));
    }
}

// --- type rule -------------------------------------------------------------

TEST(SettingsStoreTypes, ReadingAsAnotherTypeGivesTheDefaultAndWarns) {
    TempSettingsFile file;
    store()->setIntegerForKey("int", 7);
    store()->setBoolForKey("bool", true);
    store()->setFloatForKey("float", 2.5f);
    store()->setDoubleForKey("double", 2.5);
    store()->setStringForKey("string", "12");

    struct Case {
        // Also the text looked for in the warning, so the message must name the key.
        const char* key;
        std::function<bool()> readsDefault;
    };
    // The defaults differ from what a conversion would give: 7 as a bool would be true, "12" as an
    // int would be 12. Even float to double, which loses nothing, must be refused.
    const Case cases[] = {
        {"int", [] { return store()->getBoolForKey("int", false) == false; }},
        {"int", [] { return store()->getFloatForKey("int", -1.0f) == -1.0f; }},
        {"int", [] { return store()->getStringForKey("int", "d") == "d"; }},
        {"bool", [] { return store()->getIntegerForKey("bool", -1) == -1; }},
        {"float", [] { return store()->getDoubleForKey("float", -1.0) == -1.0; }},
        {"double", [] { return store()->getFloatForKey("double", -1.0f) == -1.0f; }},
        {"string", [] { return store()->getIntegerForKey("string", -1) == -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new capture per case, so each count starts at zero.
        LogCapture log;
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(log.count(LogLevel::Warn, c.key), 1);
    }
    // The stored values are untouched by the failed reads.
    EXPECT_EQ(store()->getIntegerForKey("int"), 7);
    EXPECT_EQ(store()->getStringForKey("string"), "12");
}

TEST(SettingsStoreTypes, SetOfAnotherTypeReplacesValueAndType) {
    TempSettingsFile file;
    store()->setIntegerForKey("k", 1);
    store()->setStringForKey("k", "one");
    // The type must come back from the file along with the value. The change to bool further down
    // is checked without a reopen.
    file.reopen();
    EXPECT_EQ(store()->getValueType("k"), ValueType::String);
    EXPECT_EQ(store()->getStringForKey("k"), "one");
    store()->setBoolForKey("k", true);
    EXPECT_EQ(store()->getValueType("k"), ValueType::Bool);
    EXPECT_TRUE(store()->getBoolForKey("k"));
}

TEST(SettingsStoreTypes, TamperedRowsGiveTheDefaultWithAWarning) {
    TempSettingsFile file;
    store()->setIntegerForKey("seed", 0);  // creates the file and table
    // Closed while another connection edits the rows; the first getter below opens the file again.
    SettingsStore::close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &db), SQLITE_OK);
    // Columns are key, type and value. 9999999999 is above INT_MAX (2147483647), 2 is neither 0
    // nor 1 for a bool, 'abc' is not a number, and the type 42 is read as None.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('big', 1, 9999999999);"
                           "INSERT INTO settings VALUES ('two', 2, 2);"
                           "INSERT INTO settings VALUES ('text', 3, 'abc');"
                           "INSERT INTO settings VALUES ('odd', 42, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey("big", -1), -1);
    EXPECT_EQ(store()->getBoolForKey("two", false), false);
    EXPECT_EQ(store()->getFloatForKey("text", -1.0f), -1.0f);
    EXPECT_EQ(store()->getIntegerForKey("odd", -1), -1);
    EXPECT_EQ(store()->getValueType("odd"), ValueType::None);
    // Five calls, four warnings in total.
    EXPECT_EQ(log.count(LogLevel::Warn), 4);
}

// --- damaged and unusable files --------------------------------------------

class DamagedFile : public ::testing::Test {
protected:
    // 2 January 2025, 03:04:05 local time.
    static int64_t fixedInstant() {
        // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 mean January 2025. With
        // tm_isdst at -1, mktime works out daylight saving itself.
        std::tm tm{};
        tm.tm_year = 125;
        tm.tm_mon = 0;
        tm.tm_mday = 2;
        tm.tm_hour = 3;
        tm.tm_min = 4;
        tm.tm_sec = 5;
        tm.tm_isdst = -1;
        // mktime gives seconds; the factor turns them into microseconds.
        return static_cast<int64_t>(std::mktime(&tm)) * 1000000;
    }

    // Declared before `file`, so the time is already pinned when the store is first pointed at
    // that file, and stays so until it is restored.
    ScopedClock clock{fixedInstant()};
    TempSettingsFile file;
    // The pinned time written out. Since fixedInstant starts from local time, a name made from
    // local time is the same in any time zone.
    const std::string suffix = ".corrupt-20250102-030405";
};

TEST_F(DamagedFile, GarbageIsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    const std::string garbage = "this was never a database, but it is someone's data \x01\x02";
    writeFile(file.path(), garbage);

    LogCapture log;
    // True although the old contents were unusable: the store now runs on a new file at the same
    // path.
    EXPECT_TRUE(SettingsStore::reopen(file.path()));
    const std::string aside = file.path() + suffix;
    EXPECT_EQ(readFile(aside), garbage);  // kept byte for byte, never wiped
    // Exactly one error, and the next line checks that it says where the data went.
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "moved it aside to " + aside), 1);

    EXPECT_EQ(store()->getIntegerForKey("GameScore", 5), 5);
    store()->setIntegerForKey("GameScore", 42);
    file.reopen();
    EXPECT_EQ(store()->getIntegerForKey("GameScore"), 42);
    // Still one: the reopen found a sound database and had nothing to move.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(DamagedFile, SecondDamageInTheSameSecondGetsItsOwnName) {
    for (const char* garbage : {"first garbage", "second garbage"}) {
        // In the second round the store is open on its replacement file; it must let go before
        // that file is overwritten.
        SettingsStore::close();
        writeFile(file.path(), garbage);
        LogCapture log;
        // Any read will do; it makes the store open the file and find the damage.
        store()->getIntegerForKey("any");
        EXPECT_EQ(log.count(LogLevel::Error, "moved it aside"), 1);
    }
    EXPECT_EQ(readFile(file.path() + suffix), "first garbage");
    // With the clock pinned, both files would get the same name. The second gets "-2", so the
    // first is not overwritten.
    EXPECT_EQ(readFile(file.path() + suffix + "-2"), "second garbage");
}

TEST_F(DamagedFile, DatabaseOfAnotherKindIsMovedAsideToo) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &db), SQLITE_OK);
    // A valid database whose "settings" table has other columns, so checking that SQLite can open
    // the file isn't enough to accept it.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    EXPECT_TRUE(SettingsStore::reopen(file.path()));
    EXPECT_EQ(log.count(LogLevel::Error, "moved it aside"), 1);
    EXPECT_TRUE(std::filesystem::exists(file.path() + suffix));
    store()->setStringForKey("k", "v");
    EXPECT_EQ(store()->getStringForKey("k"), "v");
}

TEST_F(DamagedFile, PathThatCannotBeOpenedRunsFromMemoryAndTouchesNothing) {
    std::filesystem::create_directories(file.path() + "/inside");  // the "file" is a directory
    LogCapture log;
    // False means that values won't outlast the process, not that the store is unusable: it is
    // open below and takes a set.
    EXPECT_FALSE(SettingsStore::reopen(file.path()));
    EXPECT_EQ(log.count(LogLevel::Error, file.path()), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "memory"), 1);
    EXPECT_TRUE(store()->isOpen());
    EXPECT_FALSE(store()->isPersistent());

    store()->setIntegerForKey("k", 3);
    EXPECT_EQ(store()->getIntegerForKey("k"), 3);
    // Only the directory standing in for the file: nothing was moved aside and no new file was
    // made next to it.
    EXPECT_EQ(entriesOf(file.directory()), std::set<std::string>{"settings.sqlite"});
    EXPECT_EQ(entriesOf(file.path()), std::set<std::string>{"inside"});
}

TEST_F(DamagedFile, FolderThatCannotBeMadeRunsFromMemory) {
    // A plain file with the folder's name makes creating the folder impossible.
    writeFile(file.directory() + "plain", "a file where a folder should be");
    LogCapture log;
    EXPECT_FALSE(SettingsStore::reopen(file.directory() + "plain/settings.sqlite"));
    EXPECT_EQ(log.count(LogLevel::Error, "memory"), 1);
    store()->setBoolForKey("b", true);
    EXPECT_TRUE(store()->getBoolForKey("b"));
    // The file in the way must be left as it was, neither replaced nor moved aside.
    EXPECT_EQ(readFile(file.directory() + "plain"), "a file where a folder should be");
}

}  // namespace
