#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/time/FramePool.h"

namespace {

struct Block {
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
};

// Frames of several sizes, some cut from a reserve and some, past its end,
// from the heap: each must keep what is written into it, however its
// neighbours are written, and be aligned as the heap aligns.
TEST(FramePoolTest, BlocksFromAReserveAndBeyondItStayApartAndAligned) {
    engine::FramePool::Reserve(16 * 1024);
    const std::size_t sizes[] = {40, 100, 150, 700};
    std::vector<Block> blocks;
    for (int round = 0; round < 60; ++round) {
        for (const std::size_t size : sizes) {
            auto* bytes = static_cast<unsigned char*>(engine::FramePool::Allocate(size));
            const auto mark = static_cast<unsigned char>(blocks.size() * 7 + 1);
            std::memset(bytes, mark, size);
            blocks.push_back({bytes, size, mark});
        }
    }
    for (const Block& block : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.bytes) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(std::all_of(block.bytes, block.bytes + block.size,
                                [&](unsigned char byte) { return byte == block.mark; }));
    }
    for (const Block& block : blocks) engine::FramePool::Release(block.bytes, block.size);
}

}  // namespace
