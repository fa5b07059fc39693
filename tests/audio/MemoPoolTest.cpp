/*
 * Checks that the pool keeps its contents and never shrinks, and how it divides itself into
 * blocks.
 */
#include <cstdint>

#include <gmock/gmock.h>

#include "audio/MemoPool.h"

namespace vorlane {
namespace {

using testing::ElementsAre;

TEST(MemoPool, OnlyGrows) {
    MemoPool pool;
    // An empty pool yields blocks of size zero.
    EXPECT_EQ(pool.CreateBlocs(4), 0u);
    ASSERT_TRUE(pool.SetSize(10));
    *pool.GetPool(9) = std::byte{7};

    EXPECT_TRUE(pool.SetSize(4));
    EXPECT_EQ(pool.PoolSize(), 10u);
    EXPECT_EQ(*pool.GetPool(9), std::byte{7});

    EXPECT_TRUE(pool.SetSize(100));
    EXPECT_EQ(pool.CreateBlocs(1), 100u);
}

TEST(MemoPool, SplitsIntoEqualBlocksWithAlignedViews) {
    MemoPool pool;
    ASSERT_TRUE(pool.SetSize(10));
    std::ranges::fill(pool.PoolAs<std::uint8_t>(), 1);

    EXPECT_EQ(pool.CreateBlocs(3), 3u);
    pool.ClearBloc(1);
    EXPECT_THAT(pool.PoolAs<std::uint8_t>(), ElementsAre(1, 1, 1, 0, 0, 0, 1, 1, 1, 1));

    // Ten bytes make three blocks of 3, with one byte over. Block 1 starts at byte 3, so its
    // 16-bit view begins at byte 4 and has room for one value.
    const auto odd = pool.BlocAs<std::int16_t>(1);
    EXPECT_EQ(static_cast<void*>(odd.data()), pool.GetPool(4));
    EXPECT_EQ(odd.size(), 1u);
}

}  // namespace
}  // namespace vorlane
