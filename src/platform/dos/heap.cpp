/*
 * Keeps the free blocks in a list by rising address, linked through the blocks themselves, all
 * below top_. Allocation searches that list before it raises top_; release puts a block back in
 * its place and may lower top_ again. Block sizes stay multiples of sizeof(Block), so a freed
 * block has room for its link.
 */
#include "platform/dos/heap.h"

namespace kestrel::dos {
namespace {

char* endOf(void* block, std::size_t size) { return static_cast<char*>(block) + size; }

}  // namespace

void Heap::reset(char* start, char* end) {
  free_ = nullptr;
  top_ = start;
  peak_ = start;
  end_ = end;
}

void* Heap::allocate(std::size_t bytes) {
  // With 4-byte sizes and pointers, 10 bytes and the header round up to 16; 0 bytes still take 8.
  const std::size_t size = (bytes + kHeader + sizeof(Block) - 1) / sizeof(Block) * sizeof(Block);
  if (size < bytes) return nullptr;  // so large that the size wrapped around
  for (Block** link = &free_; *link != nullptr; link = &(*link)->next) {
    Block* block = *link;
    if (block->size < size) continue;
    // A smaller remainder goes with the block, whose size still counts it, so release gets it
    // back.
    if (block->size - size >= 2 * sizeof(Block)) {  // the rest stays free where it is
      Block* rest = reinterpret_cast<Block*>(endOf(block, size));
      rest->size = block->size - size;
      rest->next = block->next;
      block->size = size;
      *link = rest;
    } else {
      *link = block->next;
    }
    return endOf(block, kHeader);
  }
  if (static_cast<std::size_t>(end_ - top_) < size) return nullptr;
  Block* block = reinterpret_cast<Block*>(top_);
  block->size = size;
  top_ += size;
  if (top_ > peak_) peak_ = top_;
  return endOf(block, kHeader);
}

void Heap::release(void* pointer) {
  if (pointer == nullptr) return;
  Block* block = reinterpret_cast<Block*>(static_cast<char*>(pointer) - kHeader);
  // The link to the first free block above this one, and the link to the one just below.
  Block** link = &free_;
  Block** previousLink = nullptr;
  while (*link != nullptr && *link < block) {
    previousLink = link;
    link = &(*link)->next;
  }
  Block* next = *link;
  if (next != nullptr && endOf(block, block->size) == reinterpret_cast<char*>(next)) {
    block->size += next->size;
    next = next->next;
  }
  block->next = next;
  Block* previous = previousLink != nullptr ? *previousLink : nullptr;
  // The block above is already merged in, so freeing a gap between two free blocks leaves one.
  if (previous != nullptr && endOf(previous, previous->size) == reinterpret_cast<char*>(block)) {
    previous->size += block->size;
    previous->next = next;
    block = previous;
    link = previousLink;
  } else {
    *link = block;
  }
  // The highest free block, when it reaches the untouched room, becomes part of it.
  if (block->next == nullptr && endOf(block, block->size) == top_) {
    // One step is enough: free neighbours are already merged, so none ends at the new top_.
    top_ = reinterpret_cast<char*>(block);
    *link = nullptr;
  }
}

std::size_t Heap::largestBlock() const {
  const auto usable = [](std::size_t size) {
    // Rounds down as allocate rounds up: 30 bytes of room give 24, of which 20 are usable.
    size = size / sizeof(Block) * sizeof(Block);
    return size > kHeader ? size - kHeader : 0;
  };
  std::size_t largest = usable(static_cast<std::size_t>(end_ - top_));
  for (const Block* block = free_; block != nullptr; block = block->next) {
    if (usable(block->size) > largest) largest = usable(block->size);
  }
  return largest;
}

}  // namespace kestrel::dos
