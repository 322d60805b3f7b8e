#pragma once

#include "Platform/Substance/SubstanceKit.h"

#include <cstdint>
#include <map>
#include <set>

class SubstanceSystem;
struct ProceduralMaterialData;

// Computes one snapshot's outputs on the worker: from the output cache when it holds them all,
// else by pushing the changed inputs and the outputs they affect and starting the kit. True when
// the snapshot counts as computed (its results are in the map), false when nothing needed it.
bool RunComputation(SubstanceSystem& system, ProceduralMaterialData& data,
                    std::map<int32_t, substance::OutputTexture>& results);
// Pass 0 pushes values, pass 1 hints; requested collects the package UIDs of outputs to compute.
void ApplyInputs(SubstanceSystem& system, ProceduralMaterialData& data, bool& changed, int pass,
                 std::set<uint32_t>& requested);
void ApplyOutputs(SubstanceSystem& system, ProceduralMaterialData& data, bool& changed, int pass,
                  std::set<uint32_t>& requested, const std::set<uint32_t>& cached);
