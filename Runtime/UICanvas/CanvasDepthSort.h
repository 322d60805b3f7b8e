#pragma once

#include "Runtime/UICanvas/CanvasBatchTypes.h"

#include <cstdint>

struct CanvasBatchBuild;

// A cell is at most this many cells wide per axis over the canvas: a tiny bucket size enlarges the
// cells instead of multiplying them.
constexpr int32_t kMaxDepthGridCellsPerAxis = 256;

// True when the candidate may share a depth (and so a draw call) with an input already placed.
bool AreBatchCompatible(const BatchInput& placed, const BatchInput& candidate);

// Gives every input a depth so that inputs that do not overlap may share a draw call while
// overlapping ones keep their order, and fills the keys (one per input, in input order).
void ComputeBatchDepths(const BatchInput* inputs, int32_t count, const CanvasBatchSettings& settings,
                        BatchSortKey* keys);
// Orders keys by depth, material, texture and index.
void SortBatchKeys(BatchSortKey* keys, int32_t count);

// Job C: depths, key order and the sorted copy of the inputs.
void SortBatchInputs(CanvasBatchBuild& build);
