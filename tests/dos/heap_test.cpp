#include "platform/dos/heap.h"

#include <array>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace kestrel::dos {
namespace {

class DosHeap : public ::testing::Test {
 protected:
  void SetUp() override { heap_.reset(room_.data(), room_.data() + room_.size()); }

  alignas(16) std::array<char, 16384> room_{};
  Heap heap_;
};

// Strings that grow a step at a time, each freed as the next is made (what a lookup that copies every
// entry of a long environment does), leave the whole room free again: freed blocks merge.
TEST_F(DosHeap, GrowingAndFreedBlocksLeaveTheRoomWhole) {
  const std::size_t whole = heap_.largestBlock();
  void* kept = heap_.allocate(16);  // something that stays, below the growing ones
  ASSERT_NE(kept, nullptr);
  const std::size_t rest = heap_.largestBlock();
  void* previous = nullptr;
  for (std::size_t size = 8; size < 6000; size += size / 2) {
    void* next = heap_.allocate(size);
    ASSERT_NE(next, nullptr) << size;
    std::memset(next, 0x5A, size);
    heap_.release(previous);
    previous = next;
  }
  heap_.release(previous);
  EXPECT_EQ(heap_.largestBlock(), rest);
  heap_.release(kept);
  EXPECT_EQ(heap_.largestBlock(), whole);
  // What the run needed at most stays known: at least the last two strings side by side.
  EXPECT_GE(heap_.peak() - room_.data(), 3888 + 5832);
  EXPECT_LE(heap_.peak(), room_.data() + room_.size());
}

// Three blocks side by side, freed in any order, merge into one that holds what all three did.
TEST_F(DosHeap, NeighboursMergeWhicheverIsFreedFirst) {
  for (const std::array<int, 3> order : {std::array{0, 1, 2}, std::array{2, 1, 0}, std::array{0, 2, 1},
                                         std::array{1, 0, 2}, std::array{1, 2, 0}, std::array{2, 0, 1}}) {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    heap_.reset(room_.data(), room_.data() + room_.size());
    std::array<void*, 3> blocks{};
    for (void*& block : blocks) block = heap_.allocate(1000);
    ASSERT_NE(heap_.allocate(8), nullptr);  // above them: they cannot merge with the untouched room
    for (const int which : order) heap_.release(blocks[static_cast<std::size_t>(which)]);
    EXPECT_EQ(heap_.allocate(3000), blocks[0]);
  }
}

TEST_F(DosHeap, TooLargeIsNullAndTheRoomIsNeverOverrun) {
  EXPECT_EQ(heap_.allocate(room_.size()), nullptr);
  EXPECT_EQ(heap_.allocate(static_cast<std::size_t>(-8)), nullptr);  // the size would wrap around
  std::vector<char*> blocks;
  while (char* block = static_cast<char*>(heap_.allocate(100))) blocks.push_back(block);
  ASSERT_FALSE(blocks.empty());
  for (char* block : blocks) {
    EXPECT_GE(block, room_.data());
    EXPECT_LE(block + 100, room_.data() + room_.size());
  }
  heap_.release(blocks[1]);
  EXPECT_EQ(heap_.allocate(100), blocks[1]);  // the freed block is handed out again, first fit
}

}  // namespace
}  // namespace kestrel::dos
