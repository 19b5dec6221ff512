/*
 * Tests file lookup and access through the shared FileUtils object: search roots, reads, the
 * writable path, atomic writes and the replaceable delegate that answers existence checks and
 * reads. A relative name is joined to each root in turn until the delegate reports a file, and the
 * resulting full path is then read through the same delegate. Relative write paths go below the
 * writable path instead. Roots, writable path and delegate belong to the one shared object, so a
 * test that changes them saves the old value and puts it back.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/TempFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorkingDirectory.h"

namespace {

using engine::Data;
using engine::FileUtils;
using engine::FileUtilsDelegate;
using engine::LogLevel;
using engine::testing::TempAssetRoot;
using engine::testing::TempDir;
using engine::testing::TempWritablePath;
using testsupport::LogCapture;

// Short name for the one shared object; whatever a test sets through it stays set for the tests
// after it.
FileUtils* files() { return FileUtils::getInstance(); }

// Lists the names directly inside the folder, without going deeper. The error code keeps a folder
// that can't be opened from throwing; it gives an empty set instead. Comparing whole sets also
// reveals leftover files whose names the test doesn't know.
std::set<std::string> entriesOf(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

// Reads through the default delegate with a path used as it stands, so neither the search roots
// nor an installed delegate can affect what a test sees on the disk. The result of the read is
// dropped: a failed read isn't reported here, so tests that expect an empty file also check that
// its name is in the folder.
std::string readDisk(const std::string& path) {
    Data d;
    files()->getDefaultDelegate().getContents(path, d);
    return d.toString();
}

// --- search roots ----------------------------------------------------------

TEST(FileUtilsSearchRoots, FirstRootHoldingTheFileWins) {
    // Each new asset root puts itself in front of the existing ones, so the order of these two
    // declarations decides which copy wins.
    TempAssetRoot back;
    TempAssetRoot front;  // built last, so first in the roots
    back.write("data/a.txt", "back");
    front.write("data/a.txt", "front");
    back.write("data/b.txt", "only back");

    EXPECT_EQ(files()->getStringFromFile("data/a.txt"), "front");
    EXPECT_EQ(files()->fullPathForFilename("data/a.txt"), front.fullPath("data/a.txt"));
    EXPECT_EQ(files()->getStringFromFile("data/b.txt"), "only back");

    // Lookups are not cached: once the front copy goes, the back one is found.
    std::filesystem::remove(front.fullPath("data/a.txt"));
    EXPECT_EQ(files()->getStringFromFile("data/a.txt"), "back");
}

TEST(FileUtilsSearchRoots, RootsKeepTheirOrderAndGetATrailingSlash) {
    // The list is replaced as a whole below, so it is copied first and set again at the end;
    // otherwise later tests would search folders that don't exist.
    std::vector<std::string> saved = files()->getSearchPaths();
    files()->setSearchPaths({"/r/one", "/r/two/"});
    files()->addSearchPath("/r/last");
    // The flag puts the root at the front instead of the end. "/r/two/" already ends in a slash
    // and must not get a second one.
    files()->addSearchPath("/r/first", true);
    EXPECT_EQ(files()->getSearchPaths(),
              (std::vector<std::string>{"/r/first/", "/r/one/", "/r/two/", "/r/last/"}));
    files()->setSearchPaths(saved);
}

// Callers resolve a name and read the full path later (the challenge maps,
// the font loaders); a relative root would hand them a relative path that a
// second lookup runs through the roots again and finds nowhere.
TEST(FileUtilsSearchRoots, RelativeRootsAreMadeAbsoluteWhenTheyAreSet) {
    const std::vector<std::string> savedRoots = files()->getSearchPaths();
    const std::string savedAssets = files()->getAssetDirectory();
    TempDir work;
    work.write("pack/maps/a.json", "map");
    // Canonical, because the temporary folder may be reached through a symbolic link, while paths
    // made absolute from the working directory can carry the resolved name. Without it the
    // comparisons could fail on spelling alone.
    const std::string base = std::filesystem::canonical(work.path()).string() + "/";
    std::string full;
    {
        testsupport::WorkingDirectory cwd(work.path());
        // The folder x doesn't exist: "x/.." must drop out of the path when the root is set, not
        // be left for the file system to resolve.
        files()->setSearchPaths({"pack", "./x/../pack/maps/", ""});
        // The same folder is already in the list through the line above. It is added again and not
        // merged, so the expected list holds it twice.
        files()->addSearchPath("pack/maps", true);
        files()->setAssetDirectory("./pack/");
        EXPECT_EQ(files()->getSearchPaths(),
                  (std::vector<std::string>{base + "pack/maps/", base + "pack/", base + "pack/maps/", base}));
        EXPECT_EQ(files()->getAssetDirectory(), base + "pack/");
        // The first root gives pack/maps/maps/a.json, which doesn't exist, so the search moves on
        // to pack/ and finds pack/maps/a.json.
        full = files()->fullPathForFilename("maps/a.json");
        EXPECT_EQ(full, base + "pack/maps/a.json");
        EXPECT_EQ(files()->getStringFromFile(full), "map") << "a resolved path reads as it is";
    }
    // The roots stay where they were set, whatever the working directory is now.
    EXPECT_EQ(files()->getStringFromFile("maps/a.json"), "map");
    // Read again after the block that changed the working directory has ended: a full path handed
    // out earlier must not depend on where the process stands now.
    EXPECT_EQ(files()->getStringFromFile(full), "map");
    files()->setAssetDirectory("");
    EXPECT_EQ(files()->getAssetDirectory(), "");
    files()->setSearchPaths(savedRoots);
    files()->setAssetDirectory(savedAssets);
}

TEST(FileUtilsSearchRoots, AbsolutePathIsTakenAsItIsAndNotSearched) {
    TempAssetRoot root;
    TempDir outside;
    // write returns the full path of the new file, so the name below is absolute and lies outside
    // the asset root.
    std::string abs = outside.write("x.bin", "outside");
    // substr drops the leading slash, which rebuilds the whole absolute path as a relative one
    // below the root. Joining root and name would therefore find this file, and the content tells
    // which of the two was read.
    root.write(abs.substr(1), "inside a root");  // the same name below the root must not be picked

    EXPECT_EQ(files()->fullPathForFilename(abs), abs);
    EXPECT_EQ(files()->getStringFromFile(abs), "outside");
    EXPECT_TRUE(files()->isFileExist(abs));

    std::filesystem::remove(abs);
    // The copy below the root still exists at this point, so an empty result shows that a missing
    // absolute path doesn't fall back to the roots.
    EXPECT_EQ(files()->fullPathForFilename(abs), "");
    EXPECT_FALSE(files()->isFileExist(abs));
}

TEST(FileUtilsSearchRoots, DirectoryIsNotAFile) {
    TempAssetRoot root;
    root.write("dir/inner.txt", "x");
    EXPECT_FALSE(files()->isFileExist("dir"));
    EXPECT_EQ(files()->fullPathForFilename("dir"), "");
    // Folders are looked up like files, by a name relative to the roots or by an absolute path,
    // but the two kinds are kept apart: each check refuses the other kind.
    EXPECT_TRUE(files()->isDirectoryExist("dir"));
    EXPECT_TRUE(files()->isDirectoryExist(root.path()));
    EXPECT_FALSE(files()->isDirectoryExist("dir/inner.txt"));
}

// --- reads -----------------------------------------------------------------

TEST(FileUtilsReads, BytesComeBackExactlyIncludingZeros) {
    TempAssetRoot root;
    // The length is passed because the literal contains zero bytes; without it the string would
    // end before the first one and be empty.
    std::string bytes("\x00\x01\xff\x00z", 5);
    root.write("blob.bin", bytes);
    Data d = files()->getDataFromFile("blob.bin");
    ASSERT_EQ(d.getSize(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.getBytes()), d.getSize()), bytes);
    EXPECT_EQ(files()->getStringFromFile("blob.bin"), bytes);
}

TEST(FileUtilsReads, EmptyFileExistsAndReadsEmptyWithoutComplaint) {
    TempAssetRoot root;
    root.write("empty.txt", "");
    LogCapture log;
    EXPECT_TRUE(files()->isFileExist("empty.txt"));
    Data d = files()->getDataFromFile("empty.txt");
    // An empty file gives the same null data as a missing one. Only isFileExist and the absent
    // warning tell the two apart.
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getBytes(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn), 0);
}

TEST(FileUtilsReads, MissingFilesGiveEmptyWithOneWarningNamingThem) {
    TempAssetRoot root;
    root.write("folder/file.txt", "x");
    const std::string missingAbsolute = root.fullPath("gone.txt");
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"relative name in no root", "nowhere/missing.json"},
        {"absolute path", missingAbsolute},
        {"a directory", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, cleared between the two reads, so each read must log its
        // own single warning containing the name the caller passed.
        LogCapture log;
        EXPECT_TRUE(files()->getDataFromFile(c.name).isNull());
        EXPECT_EQ(log.count(LogLevel::Warn, c.name), 1);
        log.clear();
        EXPECT_EQ(files()->getStringFromFile(c.name), "");
        EXPECT_EQ(log.count(LogLevel::Warn, c.name), 1);
    }
    LogCapture log;
    EXPECT_TRUE(files()->getDataFromFile("").isNull());
    // Counted without a text filter, since an empty name leaves nothing to search for in the
    // message.
    EXPECT_EQ(log.count(LogLevel::Warn), 1);
}

// --- writable path ---------------------------------------------------------

class EnvVar {
public:
    // Notes whether the variable was set at all, because an unset variable and an empty one must
    // be restored differently. The value is copied, since the pointer from getenv may stop being
    // valid once the variable is changed. The name is kept as a pointer, so it has to outlive the
    // object; the tests pass literals.
    explicit EnvVar(const char* name) : _name(name) {
        const char* v = std::getenv(name);
        _had = v != nullptr;
        if (_had) _value = v;
    }
    // Restores on every way out of the test, so a failed assertion can't leave a changed
    // environment to the next one.
    ~EnvVar() {
        if (_had) {
            setenv(_name, _value.c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    void set(const std::string& v) { setenv(_name, v.c_str(), 1); }
    void unset() { unsetenv(_name); }

private:
    const char* _name;
    bool _had = false;
    std::string _value;
};

TEST(FileUtilsWritablePath, DefaultFollowsXdgDataHomeThenHome) {
    std::string savedOverride = files()->getWritablePathOverride();
    // With the override cleared, the path comes from the environment. The saved override is set
    // again as the last step.
    files()->setWritablePath("");
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    TempDir dir;

    xdg.set(dir.path() + "xdg");
    EXPECT_EQ(files()->getWritablePath(), dir.path() + "xdg/marrowgate/");
    // Nothing in the test creates this folder, so getWritablePath itself must have made it, parent
    // included. The variables are read at each call too: the changes below take effect at once.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "xdg/marrowgate"));

    // A relative XDG directory is ignored, as is an unset one.
    home.set(dir.path() + "home");
    for (bool relative : {true, false}) {
        if (relative) {
            xdg.set("relative/dir");
        } else {
            xdg.unset();
        }
        EXPECT_EQ(files()->getWritablePath(), dir.path() + "home/.local/share/marrowgate/");
    }
    files()->setWritablePath(savedOverride);
}

TEST(FileUtilsWritablePath, SetPathGetsATrailingSlashAndEmptyRestoresTheDefault) {
    TempDir dir;
    EnvVar xdg("XDG_DATA_HOME");
    // Set before the override is cleared below, so that the default leads into the temporary
    // folder and not into the real home of whoever runs the tests.
    xdg.set(dir.path() + "xdg");
    std::string savedOverride = files()->getWritablePathOverride();
    files()->setWritablePath(dir.path() + "w");
    EXPECT_EQ(files()->getWritablePath(), dir.path() + "w/");
    // The getter returns the stored form with its slash, not the text that was passed in. Saving
    // and setting it again must therefore not add another slash.
    EXPECT_EQ(files()->getWritablePathOverride(), dir.path() + "w/");
    files()->setWritablePath("");
    EXPECT_EQ(files()->getWritablePathOverride(), "");
    EXPECT_EQ(files()->getWritablePath(), dir.path() + "xdg/marrowgate/");
    files()->setWritablePath(savedOverride);
}

// --- writes ----------------------------------------------------------------

TEST(FileUtilsWrites, AtomicWriteCreatesAndReplacesWithoutLeavingATempFile) {
    TempDir dir;
    std::string target = dir.path() + "save.json";
    ASSERT_TRUE(files()->writeFileAtomically(target, std::string("first")));
    EXPECT_EQ(readDisk(target), "first");
    // Replaces a short content by a longer one and then by an empty one, so neither a cut nor a
    // leftover tail of the old content can pass unnoticed.
    ASSERT_TRUE(files()->writeFileAtomically(target, std::string("second, longer")));
    EXPECT_EQ(readDisk(target), "second, longer");
    ASSERT_TRUE(files()->writeFileAtomically(target, std::string()));
    EXPECT_EQ(readDisk(target), "");
    // The written file must be the only entry: a temporary file left by any of the three writes
    // would show up here.
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"save.json"});
}

TEST(FileUtilsWrites, RelativeWritePathsAreUnderTheWritablePath) {
    TempWritablePath writable;
    // Creates both levels in one call. The write that follows needs the folder to exist, as a
    // write doesn't create missing parents.
    ASSERT_TRUE(files()->createDirectory("saves/slot1"));
    EXPECT_TRUE(std::filesystem::is_directory(writable.path() + "saves/slot1"));
    ASSERT_TRUE(files()->writeFileAtomically("saves/slot1/a.txt", std::string("abc")));
    EXPECT_EQ(readDisk(writable.path() + "saves/slot1/a.txt"), "abc");
    EXPECT_TRUE(files()->removeFile("saves/slot1/a.txt"));
    EXPECT_FALSE(files()->removeFile("saves/slot1/a.txt"));  // nothing left to remove
    // The folder still contains slot1, so removal has to take the content along.
    EXPECT_TRUE(files()->removeDirectory("saves"));
    EXPECT_FALSE(std::filesystem::exists(writable.path() + "saves"));
}

// Limits the size of files this process may write, so that a write fails
// part way even for a user the permission bits do not stop.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered. By default SIGXFSZ ends the process at
    // the first write past the limit; when it is ignored, that write returns an error which the
    // code under test can handle. Only the soft limit changes, because an ordinary user can't
    // raise a hard limit again once it is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps so that the limit is lifted before the old handler returns; in the other
    // order a write in between could still end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _saved{};
    // Whatever handled the signal before, kept so the destructor can put it back.
    void (*_oldHandler)(int);
};

TEST(FileUtilsWrites, FailedWriteKeepsTheOldContentAndLeavesNoTempFile) {
    TempDir dir;
    std::string target = dir.path() + "save.json";
    ASSERT_TRUE(files()->writeFileAtomically(target, std::string("old content")));
    LogCapture log;
    {
        // 64 KiB against a limit of 1024 bytes: the write starts and then fails part way, which is
        // the moment when a file written in place would already have lost its old content. The
        // limit holds for every file the process writes, so the block ends it before the results
        // are checked.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(files()->writeFileAtomically(target, std::string(64 * 1024, 'n')));
    }
    EXPECT_EQ(readDisk(target), "old content");
    EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"save.json"});
    EXPECT_EQ(log.count(LogLevel::Error, target), 1);
}

TEST(FileUtilsWrites, WriteThatCannotLandFailsCleanly) {
    TempDir dir;
    // The inner folder makes "taken" non-empty, so replacing it by a file can't succeed, and its
    // presence afterwards shows that nothing was removed.
    std::filesystem::create_directories(dir.path() + "taken/inner");
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"target is a directory", dir.path() + "taken"},
        {"parent folder is missing", dir.path() + "no/such/folder/f.txt"},
        {"empty name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(files()->writeFileAtomically(c.path, std::string("data")));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // Checked after each case: the missing parent folders must not have been created, and no
        // temporary file may remain beside or inside the folder.
        EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"taken"});
        EXPECT_EQ(entriesOf(dir.path() + "taken"), std::set<std::string>{"inner"});
    }
}

// --- delegate --------------------------------------------------------------

// Answers from the disk and records every question it is asked.
class RecordingDelegate : public FileUtilsDelegate {
public:
    // Asks the default delegate by name. Going through FileUtils for the read would lead back to
    // the installed delegate, which is this object, and never end.
    bool getContents(const std::string& fullPath, Data& out) const override {
        reads.push_back(fullPath);
        return FileUtils::getInstance()->getDefaultDelegate().getContents(fullPath, out);
    }
    bool exists(const std::string& fullPath) const override {
        existsChecks.push_back(fullPath);
        return FileUtils::getInstance()->getDefaultDelegate().exists(fullPath);
    }
    // The interface methods are const, so the records must be mutable to be filled from them.
    mutable std::vector<std::string> reads;
    mutable std::vector<std::string> existsChecks;
};

class DelegateInstalled : public ::testing::Test {
protected:
    // setDelegate returns the delegate it replaces. It is kept here and installed again after each
    // test, even when an assertion ended the test early.
    void SetUp() override {
        recorder = std::make_shared<RecordingDelegate>();
        previous = files()->setDelegate(recorder);
    }
    void TearDown() override { files()->setDelegate(previous); }

    std::shared_ptr<RecordingDelegate> recorder;
    std::shared_ptr<FileUtilsDelegate> previous;
};

TEST_F(DelegateInstalled, EveryReadAndLookupGoesThroughItWithFullPaths) {
    TempAssetRoot back;
    TempAssetRoot front;
    back.write("a.txt", "A");
    const std::string full = back.fullPath("a.txt");

    EXPECT_EQ(files()->getStringFromFile("a.txt"), "A");
    // Candidates are asked in root order; the found one is read.
    EXPECT_EQ(recorder->existsChecks, (std::vector<std::string>{front.fullPath("a.txt"), full}));
    EXPECT_EQ(recorder->reads, std::vector<std::string>{full});

    struct Call {
        const char* what;
        std::function<void()> run;
        size_t reads;
    };
    // Reads must reach the delegate exactly once, while pure lookups may ask for existence but
    // never open the file.
    const Call calls[] = {
        {"getDataFromFile", [] { files()->getDataFromFile("a.txt"); }, 1},
        {"getDataFromFile absolute", [&] { files()->getDataFromFile(full); }, 1},
        {"getStringFromFile absolute", [&] { files()->getStringFromFile(full); }, 1},
        {"isFileExist", [] { files()->isFileExist("a.txt"); }, 0},
        {"fullPathForFilename", [] { files()->fullPathForFilename("a.txt"); }, 0},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        recorder->reads.clear();
        recorder->existsChecks.clear();
        c.run();
        EXPECT_FALSE(recorder->existsChecks.empty());
        // Only the last question is fixed. A relative name may be asked in the front root first,
        // whereas an absolute one has no other candidate; both must end at the path that was
        // found.
        EXPECT_EQ(recorder->existsChecks.back(), full);
        EXPECT_EQ(recorder->reads.size(), c.reads);
    }
}

TEST_F(DelegateInstalled, SetDelegateHandsBackThePreviousOneAndNullRestoresTheDisk) {
    EXPECT_EQ(files()->getDelegate(), recorder);
    std::shared_ptr<FileUtilsDelegate> mine = files()->setDelegate(nullptr);
    EXPECT_EQ(mine, recorder);
    // Passing null installs the default delegate, so getDelegate afterwards returns a usable
    // object and not null.
    EXPECT_EQ(files()->getDelegate().get(), &files()->getDefaultDelegate());
    TempAssetRoot root;
    root.write("x", "disk");
    // Cleared so that an entry found below could only come from a read made after the recorder was
    // taken out.
    recorder->reads.clear();
    EXPECT_EQ(files()->getStringFromFile("x"), "disk");
    EXPECT_TRUE(recorder->reads.empty());
}

// Substitutes a file by the file named in "<path>.alias", the way a
// redirection does: it reads the alias through the disk reader (not through
// itself), and the target through FileUtils, so the target may be
// substituted in turn.
class AliasDelegate : public FileUtilsDelegate {
public:
    bool getContents(const std::string& fullPath, Data& out) const override {
        const FileUtilsDelegate& disk = FileUtils::getInstance()->getDefaultDelegate();
        Data alias;
        // No alias file means that the path stands for itself, which ends a chain. The path is
        // noted before the read, so opened lists attempts and not only successes.
        if (!disk.getContents(fullPath + ".alias", alias)) {
            opened.push_back(fullPath);
            return disk.getContents(fullPath, out);
        }
        // The alias holds a name relative to the roots, so it goes through the full lookup and
        // comes back into this delegate if it has an alias of its own. Since null data stands for
        // both a missing and an empty file, either kind of target gives false.
        out = FileUtils::getInstance()->getDataFromFile(alias.toString());
        return !out.isNull();
    }
    // Has to accept a path that exists only as an alias; otherwise the search through the roots
    // would drop the name before getContents is asked.
    bool exists(const std::string& fullPath) const override {
        const FileUtilsDelegate& disk = FileUtils::getInstance()->getDefaultDelegate();
        return disk.exists(fullPath + ".alias") || disk.exists(fullPath);
    }
    mutable std::vector<std::string> opened;  // files read from the disk as themselves
};

TEST(FileUtilsDelegate, SubstitutingDelegateServesFilesThatExistOnlyThroughIt) {
    TempAssetRoot root;
    root.write("real.bin", "REAL");
    root.write("second.bin.alias", "real.bin");
    root.write("first.bin.alias", "second.bin");  // a chain: first -> second -> real
    root.write("shadowed.bin", "never read");
    root.write("shadowed.bin.alias", "real.bin");

    auto alias = std::make_shared<AliasDelegate>();
    std::shared_ptr<FileUtilsDelegate> previous = files()->setDelegate(alias);
    EXPECT_TRUE(files()->isFileExist("first.bin"));
    // Lookup returns the path that was asked for, not the target's: the substitution happens only
    // when the content is read.
    EXPECT_EQ(files()->fullPathForFilename("first.bin"), root.fullPath("first.bin"));
    EXPECT_EQ(files()->getStringFromFile("first.bin"), "REAL");
    EXPECT_EQ(files()->getStringFromFile("shadowed.bin"), "REAL");
    // Each of the two reads ends at real.bin, so it appears twice. The other names in the chain,
    // and shadowed.bin with its own content, are never opened as themselves.
    EXPECT_EQ(alias->opened,
              (std::vector<std::string>{root.fullPath("real.bin"), root.fullPath("real.bin")}));
    files()->setDelegate(previous);

    // With the old delegate back, the alias files have no meaning: first.bin has no file of its
    // own, and shadowed.bin gives its own content again.
    EXPECT_FALSE(files()->isFileExist("first.bin"));
    EXPECT_EQ(files()->getStringFromFile("shadowed.bin"), "never read");
}

}  // namespace
