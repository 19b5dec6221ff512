/*
 * Checks the scoped helpers that point the engine's asset search paths, settings file and writable
 * path at temporary places. Each test notes the engine's state, lets a helper live inside an inner
 * block, and compares again once the block has ended, because the helper's destructor does the
 * restoring. FileUtils and SettingsStore are shared singletons, so a path left behind would reach
 * the tests that run later in the same process.
 */
#include "engine/testing/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

namespace {

using engine::FileUtils;
using engine::SettingsStore;
using namespace engine::testing;

TEST(TempFiles, AssetRootGoesFirstAndEverythingIsPutBackAfter) {
    std::vector<std::string> before = FileUtils::getInstance()->getSearchPaths();
    std::string dir;
    {
        TempAssetRoot root;
        // Copied out of the block, because root no longer exists when the removal of its directory
        // is checked.
        dir = root.path();
        ASSERT_FALSE(dir.empty());
        EXPECT_EQ(dir.back(), '/');
        EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), dir);
        EXPECT_EQ(root.write("deep/er/file.txt", "x"), dir + "deep/er/file.txt");
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("deep/er/file.txt"), "x");
    }
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), before);
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(TempFiles, SettingsFileIsFreshAndTheStoresPathIsPutBackAfter) {
    std::string before = SettingsStore::getInstance()->getFilePathOverride();
    std::string path;
    {
        TempSettingsFile file;
        path = file.path();
        EXPECT_EQ(SettingsStore::getInstance()->getFilePath(), path);
        EXPECT_FALSE(SettingsStore::getInstance()->hasKey("anything"));
        // This write makes sure the file is on disk, so that its absence after the block shows a
        // real removal.
        SettingsStore::getInstance()->setIntegerForKey("k", 1);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(SettingsStore::getInstance()->isOpen());
    EXPECT_EQ(SettingsStore::getInstance()->getFilePathOverride(), before);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempFiles, WritablePathIsPutBackAfter) {
    std::string before = FileUtils::getInstance()->getWritablePathOverride();
    {
        TempWritablePath writable;
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), writable.path());
    }
    EXPECT_EQ(FileUtils::getInstance()->getWritablePathOverride(), before);
}

}  // namespace
