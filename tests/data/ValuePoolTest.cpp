#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "qorCore/data/ValuePool.h"

namespace {

using kx::ValuePool;

// Indexes count from 0 in order of first appearance and stay with their
// value while the table grows many times over.
TEST(ValuePoolTest, AValueKeepsTheIndexOfItsFirstAppearance) {
    ValuePool<int> pool;
    std::vector<int> firstSeen;  // index -> value
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5000; ++i) {
            // Multiples of a large power of two collide in a table that
            // takes the low bits of the value as its slot.
            const int value = (i % 2 ? i : -i) * 4096;
            bool added = false;
            const int32_t index = pool.intern(value, &added);
            if (round == 0 && (i == 0 || value != 0)) {
                EXPECT_TRUE(added) << value;
                firstSeen.push_back(value);
            } else {
                EXPECT_FALSE(added) << value;
            }
            ASSERT_LT(static_cast<size_t>(index), firstSeen.size());
            EXPECT_EQ(firstSeen[static_cast<size_t>(index)], value);
        }
    }
    EXPECT_EQ(pool.size(), firstSeen.size());
    EXPECT_EQ(pool.values(), firstSeen);
    EXPECT_EQ(pool.find(-1), nullptr);
    EXPECT_EQ(pool.find(static_cast<int64_t>(pool.size())), nullptr);
    EXPECT_EQ(*pool.find(1), firstSeen[1]);
}

// A string is looked up by a view and kept as a copy of its own.
TEST(ValuePoolTest, StringsAreLookedUpByViewsAndKeptAsCopies) {
    ValuePool<std::string, std::string_view> pool;
    std::string buffer = "alpha";
    EXPECT_EQ(pool.intern(buffer), 0);
    EXPECT_EQ(pool.intern(std::string_view("", 0)), 1);
    buffer = "omega";  // the bytes the first view pointed at change
    EXPECT_EQ(pool.intern("alpha"), 0);
    EXPECT_EQ(pool.intern(buffer), 2);
    EXPECT_EQ(pool.intern(std::string_view("alp", 3)), 3) << "a prefix is another value";
    EXPECT_EQ(pool.values(), (std::vector<std::string>{"alpha", "", "omega", "alp"}));

    std::vector<std::string> taken = pool.takeValues();
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(pool.intern("omega"), 0) << "an emptied pool starts again from 0";
}

// Floats are one value when they compare equal, so both zeros share an index.
TEST(ValuePoolTest, FloatsEqualByValueShareAnIndex) {
    ValuePool<float> pool;
    EXPECT_EQ(pool.intern(0.0f), 0);
    EXPECT_EQ(pool.intern(-0.0f), 0);
    EXPECT_EQ(pool.intern(1.25f), 1);
    EXPECT_EQ(pool.intern(-1.25f), 2);
    for (int i = 0; i < 1000; ++i) pool.intern(static_cast<float>(i) / 100.0f);
    EXPECT_EQ(pool.intern(-0.0f), 0) << "after the table grew";
    EXPECT_EQ(pool.intern(1.25f), 1);
    EXPECT_EQ(pool.size(), 1001u);  // 0 and 1.25 were there already
}

}  // namespace
