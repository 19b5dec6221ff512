/*
 * Checks that looking up the director does not create it, with the checks made in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/Director.h"

namespace {

// Looking never builds a director; run in a fresh process, which has none yet.
TEST(DirectorInstance, LookingBuildsNothing) {
    // The threadsafe style starts the test binary anew for the child, so a director built earlier
    // in this process does not exist there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool noneAtFirst = engine::Director::getInstanceIfCreated() == nullptr;
            const bool stillNone = engine::Director::getInstanceIfCreated() == nullptr;
            engine::Director* built = engine::Director::getInstance();
            const bool found = engine::Director::getInstanceIfCreated() == built;
            engine::Director::reset();
            const bool replaced = engine::Director::getInstanceIfCreated() == engine::Director::getInstance();
            std::exit(noneAtFirst && stillNone && found && replaced ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
