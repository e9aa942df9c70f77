// The row memory under the grid's rows: blocks of every size class are
// distinct, aligned and keep what is written into them across regions, a
// block given back serves the next request of its size, big requests go
// to the free store, and threads may take and give at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "grid/core/gxstore.h"

namespace {

using gx::rowmem::give;
using gx::rowmem::kLargest;
using gx::rowmem::take;

struct block {
    unsigned char* p;
    std::size_t size;
    unsigned char mark;
};

// Fills each block with its own mark, then checks every block still holds
// it: blocks that overlapped would have overwritten one another.
void fill_and_check(const std::vector<block>& blocks) {
    for (const block& b : blocks) std::memset(b.p, b.mark, b.size);
    for (const block& b : blocks)
        for (std::size_t i = 0; i < b.size; ++i) ASSERT_EQ(b.p[i], b.mark) << "block of " << b.size;
}

TEST(GridRowMemory, BlocksOfEverySizeAreAlignedAndApart) {
    // Sizes on and beside the steps, a row's array, and beside the largest
    // pooled request.
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 24, 64, 288, 4096, kLargest - 1, kLargest, kLargest + 1};
    std::vector<block> blocks;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(take(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
            blocks.push_back({p, size, mark++});
        }
    fill_and_check(blocks);
    for (const block& b : blocks) give(b.p, b.size);
    give(nullptr, 24);  // ignored
}

TEST(GridRowMemory, ManyRowsCrossRegionsAndKeepTheirCells) {
    // Five MiB of rows of twelve 24-byte cells: three regions at least.
    constexpr std::size_t kRow = 12 * 24;
    const std::size_t before = gx::rowmem::region_bytes();
    std::vector<block> rows;
    for (std::size_t i = 0; i < (std::size_t{5} << 20) / kRow; ++i)
        rows.push_back(
            {static_cast<unsigned char*>(take(kRow)), kRow, static_cast<unsigned char>(i % 251 + 1)});
    EXPECT_GE(gx::rowmem::region_bytes(), before + (std::size_t{2} << 20));
    fill_and_check(rows);
    for (const block& b : rows) give(b.p, b.size);
    // Given back, they serve the next rows without a new region.
    const std::size_t after = gx::rowmem::region_bytes();
    for (block& b : rows) b.p = static_cast<unsigned char*>(take(kRow));
    EXPECT_EQ(gx::rowmem::region_bytes(), after);
    fill_and_check(rows);
    for (const block& b : rows) give(b.p, b.size);
}

TEST(GridRowMemory, AGivenBlockServesTheNextRequestOfItsSize) {
    void* a = take(40);
    give(a, 40);
    // 40 and 48 bytes are one step of 16.
    void* b = take(48);
    EXPECT_EQ(a, b);
    give(b, 48);
}

TEST(GridRowMemory, ThreadsTakeAndGiveAtOnce) {
    auto work = [](unsigned char mark) {
        std::vector<block> mine;
        for (int round = 0; round < 20; ++round) {
            for (std::size_t i = 0; i < 500; ++i) {
                const std::size_t size = 16 + (i % 20) * 24;
                mine.push_back({static_cast<unsigned char*>(take(size)), size, mark});
                std::memset(mine.back().p, mark, size);
            }
            for (const block& b : mine) {
                for (std::size_t i = 0; i < b.size; ++i)
                    if (b.p[i] != mark) ADD_FAILURE() << "a block of another thread's";
                give(b.p, b.size);
            }
            mine.clear();
        }
    };
    std::thread one(work, 0x5A), two(work, 0xA5);
    work(0x3C);
    one.join();
    two.join();
}

}  // namespace
