// The cell pool that holds every window's virtual screen.
//
// Blocks are contiguous from the start of the pool in slot order; releasing a
// block moves everything after it down, so the pool never fragments. Slot 0
// is a fixed empty block at address 0.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "vls300_internal.h"

namespace tui::detail {
namespace {

// Hands out runs of screen cells to numbered owners, all from one vector. PoolReset comes first,
// since it sets the capacity and drops every block. The slot table keeps the blocks in address
// order, while the offset and has arrays are indexed by owner, so PoolBlock needs no search.
// Allocation appends after the last block; a release rewrites the offsets of the blocks behind it.
constexpr int SLOTS = 128;
constexpr int OWNERS = 257;  // 0..256

struct VirtualSlot {
  int owner = 0;
  int start = 0;
  int size = 0;
};

struct Pool {
  std::vector<screen::Cell> cells;
  int capacity = 0;
  VirtualSlot slots[SLOTS];
  int offset[OWNERS] = {};  // byte offset of each owner's block
  bool has[OWNERS] = {};
  int end = 0;
  int freeCells = 0;
};
Pool pool;

int SlotOf(int owner) {
  for (int i = 1; i < SLOTS; ++i)
    if (pool.slots[i].owner == owner) return i;
  return -1;
}

}  // namespace

void PoolReset(int capacity) {
  pool = Pool{};
  pool.capacity = capacity;
  pool.cells.assign(std::size_t(capacity), screen::MakeCell(' ', 0x07));
  pool.freeCells = capacity;
}

void PoolAllocate(int owner, int cells) {
  if (owner <= 0 || owner >= OWNERS || pool.has[owner])
    screen::Fatal("Duplicate virtual handle:" + Num(owner));
  int slot = -1;
  for (int i = 1; i < SLOTS; ++i)
    if (pool.slots[i].owner == 0) {
      slot = i;
      break;
    }
  if (slot < 0) screen::Fatal("Out of virtual handles:" + Num(owner));
  // Used slots have no gaps, so the slot before the first free one holds the last block, and the
  // new block starts where that one ends.
  const VirtualSlot& prev = pool.slots[slot - 1];
  int start = prev.start + prev.size;
  // The request must stay below the room left: with capacity 100 and start 60, 39 cells fit and 40
  // do not.
  if (cells < 0 || cells >= pool.capacity - start)
    screen::Fatal("Out of virtual memory at Ptr:" + Num(slot) + "Loc:" + Num(start) +
                  "Size:" + Num(cells));
  // The cells are not blanked here; they may still hold what a released block left.
  pool.slots[slot] = {owner, start, cells};
  pool.offset[owner] = start * 2;
  pool.has[owner] = true;
  pool.end = start + cells;
  pool.freeCells = pool.capacity - pool.end;
}

void PoolRelease(int owner) {
  if (owner == 0) screen::Fatal("Bad virtual handle:" + Num(0));
  if (owner < 0 || owner >= OWNERS || !pool.has[owner]) return;
  int slot = SlotOf(owner);
  VirtualSlot gone = pool.slots[slot];
  int after = gone.start + gone.size;
  std::memmove(pool.cells.data() + gone.start, pool.cells.data() + after,
               std::size_t(pool.end - after) * sizeof(screen::Cell));
  int last = slot;
  // With blocks at 0, 10 and 15, releasing the 5 cells at 10 moves the third block to 10 and its
  // slot down by one.
  for (int i = slot; i + 1 < SLOTS && pool.slots[i + 1].owner != 0; ++i) {
    pool.slots[i] = pool.slots[i + 1];
    pool.slots[i].start -= gone.size;
    pool.offset[pool.slots[i].owner] = pool.slots[i].start * 2;
    last = i + 1;
  }
  // After the shift this slot is a duplicate of the one before it, or the released slot itself
  // when nothing followed.
  pool.slots[last] = {};
  pool.has[owner] = false;
  pool.offset[owner] = 0;
  pool.end -= gone.size;
  pool.freeCells = pool.capacity - pool.end;
}

screen::Cell* PoolBlock(int owner) {
  if (owner <= 0 || owner >= OWNERS || !pool.has[owner]) return nullptr;
  return pool.cells.data() + pool.offset[owner] / 2;
}

int PoolFreeCells() { return pool.freeCells; }

std::string Num(int n) {
  std::string text(1, ' ');
  text += std::to_string(n);
  text += ' ';
  return text;
}

}  // namespace tui::detail
