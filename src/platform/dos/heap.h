// The DOS program's heap: the room between its data and its stack's reserve, handed out first fit in
// blocks headed by their size. A block freed merges with the free blocks beside it, and one at the top
// goes back to the untouched room, so that a run's short-lived strings of every length never wear the
// heap down to pieces too small for the next one.
//
// It holds no pointer to anything outside its room and calls nothing, so the same code runs in the
// tests of this machine over a buffer of their own.
#pragma once

#include <cstddef>

namespace kestrel::dos {

class Heap {
 public:
  // The room is [start, end); nothing is handed out before this is called.
  void reset(char* start, char* end);
  // A block of at least `bytes`, or null when the room has none.
  void* allocate(std::size_t bytes);
  // Gives back a block from allocate; null is ignored.
  void release(void* pointer);
  // The largest block allocate could hand out now, for the tests.
  std::size_t largestBlock() const;
  // The highest the heap has reached since reset: what a run needed of its room; and the room's end.
  const char* peak() const { return peak_; }
  const char* end() const { return end_; }

 private:
  struct Block {
    std::size_t size;  // of the whole block, its header included
    Block* next;       // while it is free: the next free block, at a higher address
  };
  static constexpr std::size_t kHeader = sizeof(std::size_t);

  Block* free_ = nullptr;  // by address
  char* top_ = nullptr;    // where the untouched room begins
  char* peak_ = nullptr;   // the highest top_ was
  char* end_ = nullptr;
};

}  // namespace kestrel::dos
