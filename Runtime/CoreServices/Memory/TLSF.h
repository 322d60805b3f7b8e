#pragma once

#include <cstddef>

// Two-level segregated-fit allocation inside one memory block: the control structure (free-list
// heads and their bitmaps) sits at the start of the block and the rest is one pool of blocks.
// Allocation and free take constant time. Sizes are multiples of 8; 8 bytes of overhead per used
// block; blocks of at least 24 and at most 2^32 bytes. No locking: the caller serialises.
typedef void* tlsf_t;

// Receives each block of a pool: payload address, size, and whether it is in use.
typedef void (*tlsf_walker)(void* pointer, size_t size, bool used, void* user);

// The control structure and the pool's own overhead (first header offset, closing sentinel).
constexpr size_t kTlsfControlSize = 6536;
constexpr size_t kTlsfPoolOverhead = 16;
// The smallest block that a pool can be made from.
constexpr size_t kTlsfMinimumBytes = kTlsfControlSize + kTlsfPoolOverhead + 24;

// Lays the control structure and a pool over bytes of memory. Too small (or too large) a block
// prints a message and gives null.
tlsf_t tlsf_create_with_pool(void* memory, size_t bytes);
// Nothing is owned beyond the memory given to create, so there is nothing to release.
void tlsf_destroy(tlsf_t tlsf);

// A block of at least size bytes whose address is a multiple of alignment; null when none fits.
void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size);
void tlsf_free(tlsf_t tlsf, void* pointer);
// Null allocates; size 0 frees and gives null. Grows or shrinks in place when the block is
// aligned and it (with a free next neighbour) is large enough; otherwise moves the contents to a
// new block. A failed move gives null and leaves the old block as it was.
void* tlsf_realloc_aligned(tlsf_t tlsf, void* pointer, size_t alignment, size_t size);
// The usable size of a block; 0 for null.
size_t tlsf_block_size(const void* pointer);

// Consistency check of the control structure and the pool of a block made with
// tlsf_create_with_pool (memory, bytes): false when anything is damaged. Reads nothing outside
// the block, whatever the damage.
bool tlsf_check(tlsf_t tlsf, size_t bytes);
// Visits every block of the pool in address order; a null walker prints each block. False (and
// the walk stops) when the chain of blocks is damaged.
bool tlsf_walk_pool(tlsf_t tlsf, size_t bytes, tlsf_walker walker, void* user);
