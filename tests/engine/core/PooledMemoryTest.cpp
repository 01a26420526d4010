/*
 * Checks the pooled allocator from outside: blocks start on a line, do not overlap, and go back to
 * the size class they came from. Blocks are filled with a byte pattern that is checked once others
 * have been allocated or released around them. Reuse is checked by comparing addresses after a
 * release and a new request, which means something only while the pool is in use, so those tests
 * skip themselves when blocks go to the heap. The caller passes the size again on release, and it
 * must be the size that was asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HugePageSlab.h"
#include "engine/core/PooledMemory.h"
#include "support/EngineFixture.h"

namespace {

using engine::PooledMemory;

#if defined(KORVO_POOLS_ON_HEAP)
// With the heap behind it the allocator promises nothing about which address comes next, so the
// tests that compare addresses look at this first.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// A block filled with a pattern of its own, so that two live blocks sharing
// any byte show up as a broken pattern.
struct Filled {
    // Kept because Release needs it again: the block alone is not enough to give it back.
    std::size_t size;
    unsigned char mark;
    unsigned char* bytes;

    static Filled Make(std::size_t size, unsigned char mark) {
        Filled filled{size, mark, static_cast<unsigned char*>(PooledMemory::Allocate(size))};
        std::memset(filled.bytes, mark, size);
        return filled;
    }
    // Reads every byte, so an overlap of a single byte at either end is enough to fail.
    bool Intact() const {
        return std::all_of(bytes, bytes + size, [&](unsigned char b) { return b == mark; });
    }
    void Release() const { PooledMemory::Release(bytes, size); }
};

// Both sides of every class edge, the largest class and past it.
constexpr std::array<std::size_t, 14> kSizes = {1,    8,    64,   65,   200,  512,  513,
                                                1024, 1025, 3000, 4097, 8192, 8193, 40000};

TEST(PooledMemoryTest, BlocksOfEverySizeStartOnALineAndNeverShareBytes) {
    std::vector<Filled> live;
    for (int round = 0; round < 40; ++round) {
        // Forty rounds of fourteen sizes make 560 live blocks. The mark wraps round at 256, so
        // blocks share one only when they are 256 places apart, and neighbours always differ.
        for (std::size_t size : kSizes)
            live.push_back(Filled::Make(size, static_cast<unsigned char>(live.size())));
    }
    // Checked only after the last block is filled, so that a later fill spilling into an earlier
    // block is seen.
    for (const Filled& block : live) {
        SCOPED_TRACE(block.size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.bytes) % PooledMemory::kLine, 0u);
        EXPECT_TRUE(block.Intact());
    }
    for (const Filled& block : live) block.Release();
}

TEST(PooledMemoryTest, ReleasingSomeLeavesTheOthersIntactAndTheirPlacesServeNewBlocks) {
    std::vector<Filled> live;
    for (int i = 0; i < 600; ++i)
        live.push_back(Filled::Make(kSizes[i % kSizes.size()], static_cast<unsigned char>(i)));
    std::vector<Filled> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
        // Of 600 blocks 200 go back and 400 stay, which leaves holes between live blocks for the
        // next round to fill.
        if (i % 3 == 0) {
            live[i].Release();
        } else {
            kept.push_back(live[i]);
        }
    }
    // Refilled with other sizes, so that freed places are taken by blocks of
    // other sizes in the same class.
    for (int i = 0; i < 400; ++i) kept.push_back(Filled::Make(kSizes[(i * 5) % kSizes.size()] + 7, 0xA5));
    // The step of 5 shares no factor with 14, so all the sizes come up. Adding 7 keeps most in
    // their class but carries those on an edge over it: 64 becomes 71.
    for (const Filled& block : kept) {
        SCOPED_TRACE(block.size);
        EXPECT_TRUE(block.Intact());
    }
    for (const Filled& block : kept) block.Release();
}

TEST(PooledMemoryTest, AFreedBlockIsReusedBySizesOfItsClassOnly) {
    if (!kPooled) GTEST_SKIP() << "blocks go to the heap under the address sanitizer";
    struct Case {
        std::size_t freed;
        std::size_t next;
        bool reused;
    };
    // The pairs sit on both sides of the class edges. 65 to 128 share a class, so a freed 100
    // serves 65 and 128 but neither 64 nor 129.
    const Case cases[] = {
        {100, 128, true},  {100, 65, true},    {100, 64, false},    {100, 129, false},  {600, 1024, true},
        {600, 512, false}, {3000, 2049, true}, {3000, 4097, false}, {8192, 4097, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freed << " then " << c.next);
        void* freed = PooledMemory::Allocate(c.freed);
        PooledMemory::Release(freed, c.freed);
        void* next = PooledMemory::Allocate(c.next);
        if (c.reused) {
            // The block freed last is the first to be handed out again within its class. The old
            // pointer is only compared, never read through.
            EXPECT_EQ(next, freed);
        } else {
            EXPECT_NE(next, freed);
        }
        PooledMemory::Release(next, c.next);
    }
}

class PooledComponentTest : public testing_support::EngineFixture {};

struct Small : engine::Component {
    std::uint64_t value = 1;
};
// The array alone takes 480 bytes, which keeps this type well apart in size from Small.
struct Large : engine::Component {
    std::array<std::uint64_t, 60> values{};
};

// A component is freed through its base, and must go back with its own size,
// not the base's, or a block of one class would later serve another.
TEST_F(PooledComponentTest, ComponentsGoBackToTheClassOfTheirOwnSize) {
    if (!kPooled) GTEST_SKIP() << "blocks go to the heap under the address sanitizer";
    engine::GameObject* object = engine::GameObject::Create("holder");
    Small& small = object->AddComponent<Small>();
    Large& large = object->AddComponent<Large>();
    // Plain addresses, noted now because the components themselves may not be touched once the
    // step below has freed them.
    void* smallPlace = &small;
    void* largePlace = &large;
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(largePlace) % PooledMemory::kLine, 0u);
    engine::Destroy(object);
    // Destroy only marks the object, and the blocks return to the pool at the end of the frame.
    Step();

    void* nextLarge = PooledMemory::Allocate(sizeof(Large));
    void* nextSmall = PooledMemory::Allocate(sizeof(Small));
    // Had the component gone back with the size of its base, its block would wait in another class
    // and this request would be served from elsewhere.
    EXPECT_EQ(nextLarge, largePlace);
    EXPECT_EQ(nextSmall, smallPlace);
    PooledMemory::Release(nextLarge, sizeof(Large));
    PooledMemory::Release(nextSmall, sizeof(Small));
}

}  // namespace
