#pragma once

// Frees the TempAlloc block that the slot points at (a null slot or block is ignored) and clears
// the slot, so a second call does nothing. Meant as the clean-up of a scoped temporary buffer:
//
//   char* buffer __attribute__((cleanup(FreeTempBlock))) = ...;
void FreeTempBlock(void* slot);
