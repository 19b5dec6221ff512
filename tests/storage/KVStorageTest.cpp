/*
 * Exercises a key-value store that holds its values in memory under a pair of keys and mirrors
 * them to an SQLite table. Setting and removing change memory and leave one pending operation per
 * pair; saving writes the pending operations as one transaction and clears them on success, while
 * import and reset reach the table at once. The tests look at both sides, the store through its
 * getters and the table through SQL on the shared connection. Where persistence matters, the first
 * store lives in an inner block, so it is destroyed before a second connection reads the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "engine/testing/TempFiles.h"
#include "qorCore/data/KVStorage2D.h"
#include "qorCore/data/SQLite.h"
#include "tests/support/LogCapture.h"

namespace {

using kx::KVStorage2D;
using kx::SQLite;

class KVStorageTest : public ::testing::Test {
protected:
    // Every call opens a new connection to the same file, so a second call within a test sees only
    // what reached the database. A failed open is recorded but does not stop the test.
    std::shared_ptr<SQLite> connect() {
        auto connection = std::make_shared<SQLite>();
        EXPECT_EQ(connection->open(path().c_str(), "ignored"), SQLITE_OK);
        return connection;
    }
    std::string path() const { return dir.fullPath("store.db"); }
    // Every cell of a query, joined by "|", rows by ";".
    static std::string query(const std::shared_ptr<SQLite>& connection, const std::string& sql) {
        std::string out;
        // The callback runs once per cell with a zero-based column, so the last column is the one
        // where column + 1 equals columns. A row of three cells comes out as "blob|1|2;".
        // Appending by size keeps text with embedded zero bytes whole.
        connection->execute(sql, [&](int columns, int column, const char* text, unsigned long size) {
            out.append(text, size);
            out += column + 1 == columns ? ";" : "|";
        });
        return out;
    }
    // gtest builds a new fixture for each test, so no test shares this object with another.
    engine::testing::TempDir dir;
};

TEST_F(KVStorageTest, SavedValuesSurviveAReopen) {
    {
        auto connection = connect();
        KVStorage2D store(connection, "progress");
        ASSERT_TRUE(store.isUsable());
        // The explicit length 9 (5 + 1 + 3) keeps the zero byte and what follows it; built from
        // the bare literal, the string would end at "level".
        store.set(1, 2, std::string("level\0two", 9));
        store.set(7, 70, 5);
        // The largest 32-bit unsigned key, which would come back as another key if it passed
        // through a signed int as -1.
        store.set(4294967295u, 0, true);
        EXPECT_TRUE(store.save());
        EXPECT_TRUE(store.getPendingOperations().empty());
    }
    auto connection = connect();
    KVStorage2D store(connection, "progress");
    std::string text;
    ASSERT_TRUE(store.get(1, 2, text));
    EXPECT_EQ(text, std::string("level\0two", 9));
    int number = 0;
    ASSERT_TRUE(store.get(7, 70, number));
    EXPECT_EQ(number, 5);
    bool flag = false;
    ASSERT_TRUE(store.get(4294967295u, 0, flag));
    EXPECT_TRUE(flag);
    // Keys are the blobs of their decimal texts.
    EXPECT_EQ(query(connection,
                    "SELECT typeof(key0), length(key0), length(key1) FROM progress WHERE key1 = X'3730';"),
              "blob|1|2;");
}

TEST_F(KVStorageTest, PendingOperationsFollowTheLatestChangeOfAPair) {
    auto connection = connect();
    KVStorage2D store(connection, "kv");
    store.set(1, 1, std::string("a"));
    ASSERT_TRUE(store.save());
    store.set(1, 1, std::string("a"));
    EXPECT_TRUE(store.getPendingOperations().empty()) << "the same value is no change";

    // This pair never reaches the table: the removal replaces the pending write instead of queuing
    // behind it, so one operation remains, and saving a delete for an absent row must still
    // succeed.
    store.set(2, 2, std::string("b"));
    EXPECT_TRUE(store.remove(2, 2));
    ASSERT_EQ(store.getPendingOperations().size(), 1u);
    EXPECT_EQ(store.getPendingOperations().begin()->second.opt, KVStorage2D::kOptDelete);
    EXPECT_FALSE(store.remove(2, 2));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(query(connection, "SELECT count(*) FROM kv;"), "1;");
}

TEST_F(KVStorageTest, TypedValuesConvertAsText) {
    auto connection = connect();
    KVStorage2D store(connection, "kv");
    store.set(1, 0, std::string("2"));
    // Starts as true so that the false expected below can only come from get.
    bool flag = true;
    ASSERT_TRUE(store.get(1, 0, flag));
    EXPECT_FALSE(flag) << "only the integer 1 is true";
    store.set(1, 1, false);
    ASSERT_TRUE(store.get(1, 1, flag));
    EXPECT_FALSE(flag);

    // Six significant digits would not be enough here: 3.14159274f would return as 3.14159. The
    // last literal has no exact float and is rounded to 16777216 before it is stored.
    for (float value : {0.1f, 3.14159274f, -1.0e-7f, 16777217.0f}) {
        store.set(2, 0, value);
        float back = 0.0f;
        ASSERT_TRUE(store.get(2, 0, back));
        EXPECT_EQ(back, value) << "floats read back exactly";
    }
    // Above 2147483647, so a conversion through a signed int would not bring it back.
    store.set(3, 0, 4000000000u);
    unsigned int big = 0;
    ASSERT_TRUE(store.get(3, 0, big));
    EXPECT_EQ(big, 4000000000u);

    int untouched = 42;
    EXPECT_FALSE(store.get(9, 9, untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(KVStorageTest, RemovalsAndIteration) {
    auto connection = connect();
    KVStorage2D store(connection, "kv");
    // Second key 3 goes in before 1, yet the walk yields "1a3c": iteration follows key order, not
    // insertion order, and stays within first key 5.
    store.set(5, 3, std::string("c"));
    store.set(5, 1, std::string("a"));
    store.set(6, 1, std::string("z"));
    std::string keys;
    for (auto it = store.begin(5); it != store.end(5); ++it) keys += std::to_string(it->first) + it->second;
    EXPECT_EQ(keys, "1a3c");
    EXPECT_TRUE(store.begin(99) == store.end(99));

    EXPECT_TRUE(store.remove(5));
    EXPECT_FALSE(store.remove(5));
    // Two deletes for the pairs under 5, plus the write of (6, 1) that is still waiting.
    EXPECT_EQ(store.getPendingOperations().size(), 3u);
    EXPECT_TRUE(store.removeAll());
    EXPECT_TRUE(store.getData().empty());
    ASSERT_TRUE(store.save());
    EXPECT_EQ(query(connection, "SELECT count(*) FROM kv;"), "0;");
}

TEST_F(KVStorageTest, ResetEmptiesTheTableAtOnce) {
    auto connection = connect();
    KVStorage2D store(connection, "kv");
    store.set(1, 1, std::string("a"));
    ASSERT_TRUE(store.save());
    // Left unsaved on purpose: reset has to drop this pending write as well as the saved row, or a
    // later save would bring the pair back.
    store.set(2, 2, std::string("b"));
    EXPECT_TRUE(store.reset());
    EXPECT_TRUE(store.getPendingOperations().empty());
    EXPECT_EQ(query(connection, "SELECT count(*) FROM kv;"), "0;");
}

// An import is newer than a change still pending for the same pair, so a
// later save must not put the older value back.
TEST_F(KVStorageTest, ImportWinsOverAnOlderPendingChange) {
    {
        auto connection = connect();
        KVStorage2D store(connection, "kv");
        store.set(1, 1, std::string("pending"));
        EXPECT_TRUE(store.import(1, 1, std::string("imported")));
        EXPECT_EQ(query(connection, "SELECT value FROM kv;"), "imported;") << "written at once";
        EXPECT_TRUE(store.getPendingOperations().empty());
        EXPECT_TRUE(store.save());
    }
    // Reads through a new connection and store, so the value must come from the file and not from
    // the first store's memory.
    auto connection = connect();
    KVStorage2D store(connection, "kv");
    std::string value;
    ASSERT_TRUE(store.get(1, 1, value));
    EXPECT_EQ(value, "imported");
}

TEST_F(KVStorageTest, FailedSaveRollsBackReportsAndKeepsThePendingChanges) {
    auto connection = connect();
    KVStorage2D store(connection, "kv");
    // X'3133' is the text "13", the stored form of the key refused below. RAISE(ABORT) undoes only
    // the failing statement and leaves the transaction open, so an empty table afterwards depends
    // on save rolling back. The trigger needs the table, which constructing the store has created.
    ASSERT_EQ(connection->execute("CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key0 = X'3133' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              SQLITE_OK);
    store.set(1, 1, std::string("first"));
    store.set(13, 1, std::string("refused"));
    {
        testsupport::LogCapture log;
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(log.contains("stay pending")) << log.all();
    }
    EXPECT_EQ(store.getPendingOperations().size(), 2u);
    EXPECT_EQ(query(connection, "SELECT count(*) FROM kv;"), "0;") << "the first write was rolled back too";
    std::string value;
    EXPECT_TRUE(store.get(13, 1, value)) << "memory still shows the change";

    // With the trigger gone, the same two pending operations go through without being set again.
    ASSERT_EQ(connection->execute("DROP TRIGGER refuse;"), SQLITE_OK);
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.getPendingOperations().empty());
    EXPECT_EQ(query(connection, "SELECT count(*) FROM kv;"), "2;");
}

TEST_F(KVStorageTest, DestructionSavesWhatIsPending) {
    {
        auto connection = connect();
        // Declared after the connection and therefore destroyed first, so the database is still
        // open when the destructor saves.
        KVStorage2D store(connection, "kv");
        store.set(3, 4, std::string("kept"));
    }
    auto connection = connect();
    EXPECT_EQ(query(connection, "SELECT value FROM kv;"), "kept;");
}

TEST_F(KVStorageTest, HostileTableNamesAreRefusedAndReachNoSql) {
    auto connection = connect();
    ASSERT_EQ(connection->execute("CREATE TABLE canary (x);"), SQLITE_OK);
    // Covers SQL punctuation and quotes, a leading digit, the prefix SQLite reserves for itself in
    // either letter case, a non-ASCII letter, a space and a very long run of letters.
    const char* names[] = {"kv; DROP TABLE canary",
                           "kv\"(a); DROP TABLE canary; --",
                           "",
                           "1abc",
                           "sqlite_master",
                           "SQLITE_x",
                           "na\xc3\xafve",
                           "a b",
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
    for (const char* name : names) {
        testsupport::LogCapture log;
        KVStorage2D store(connection, name);
        EXPECT_FALSE(store.isUsable()) << name;
        EXPECT_TRUE(log.contains("refused the table name")) << name;
        // A refused store still accepts values in memory; the failed save leaves the operation
        // pending.
        store.set(1, 1, std::string("memory only"));
        EXPECT_FALSE(store.save()) << name;
        EXPECT_EQ(store.getPendingOperations().size(), 1u);
        EXPECT_FALSE(store.import(1, 2, std::string("x")));
    }
    EXPECT_TRUE(connection->tableExist("canary"));
    // The one table is canary, so no refused name created another. This has to be counted before
    // the keyword store below adds its own.
    EXPECT_EQ(query(connection, "SELECT count(*) FROM sqlite_master WHERE type='table';"), "1;");

    // A keyword is a fine name once quoted.
    KVStorage2D keyword(connection, "order");
    EXPECT_TRUE(keyword.isUsable());
    keyword.set(1, 1, std::string("x"));
    EXPECT_TRUE(keyword.save());
}

TEST_F(KVStorageTest, TableExistBindsTheName) {
    auto connection = connect();
    KVStorage2D store(connection, "kv");
    EXPECT_TRUE(connection->tableExist("kv"));
    EXPECT_FALSE(connection->tableExist("nothing"));
    // Pasted into the SQL text, this name would make the condition true for every row; bound as a
    // value, it is just a name that no table has.
    EXPECT_FALSE(connection->tableExist("x' OR '1'='1"));
}

TEST_F(KVStorageTest, ClosedConnectionKeepsValuesInMemoryAndReportsFailure) {
    auto connection = std::make_shared<SQLite>();
    // SQLite can create a missing file but not the missing directories above it, so this open
    // fails.
    EXPECT_NE(connection->open(dir.fullPath("missing/dir/x.db").c_str(), ""), SQLITE_OK);
    KVStorage2D store(connection, "kv");
    EXPECT_FALSE(store.isUsable());
    store.set(1, 1, std::string("v"));
    std::string value;
    EXPECT_TRUE(store.get(1, 1, value));
    EXPECT_FALSE(store.save());
}

TEST_F(KVStorageTest, FrameworkDatabaseLivesInTheWritableDirectory) {
    // Must exist before databasePath() is called, since the expected path is built from this
    // object's directory.
    engine::testing::TempWritablePath writable;
    EXPECT_EQ(kx::SQLInstance::databasePath(), writable.path() + "qorGame.db");
    EXPECT_EQ(kx::SQLInstance::getOpenKey().size(), 11u);
}

}  // namespace
