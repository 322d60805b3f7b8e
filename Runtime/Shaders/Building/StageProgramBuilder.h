#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

struct ShaderAssetView;
struct SubProgramData;

namespace Vellumor
{
class Program;
class SubProgram;
struct ParserProgram;

// The variants of one stage of a pass, built from the parsed sub-programs the device can use
// (reference count 1). The first variant's GPU program is created at once.
Program* BuildStageProgram(const ParserProgram& record, int32_t stage, int32_t gpuProgramId,
                           dynamic_array<int32_t>* extraPropertyNames, const ShaderAssetView* shader);

// One variant with its parameters and channel bindings, or null when the device cannot use it. A
// record that names an entry of the shader's compiled blob is built from that entry when it reads;
// otherwise (logged as a warning) from the record itself.
SubProgram* BuildSubProgram(const SubProgramData& record, dynamic_array<int32_t>* extraPropertyNames,
                            const ShaderAssetView* shader);

// Whether the current device runs programs of the type.
bool CheckProgramType(int32_t programType);
}
