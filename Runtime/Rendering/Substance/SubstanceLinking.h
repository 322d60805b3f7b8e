#pragma once

#include "Platform/Substance/SubstanceKit.h"

#include <vector>

class SubstanceSystem;
struct ProceduralInputImage;
struct ProceduralMaterialData;
struct ProceduralOutputInfo;
struct SubstanceInput;

// Links every linkable material of the list into one linked assembly and kit handle shared by
// the batch; failures mark materials broken with a logged error. Worker thread.
void PackSubstances(SubstanceSystem& system, const std::vector<ProceduralMaterialData*>& list);
// Adds one shuffled output per texture, arranging the package output's channels in the texture's
// layout and format; the first kit failure is returned.
substance::Result ShuffleOutputs(substance::Kit& kit, substance::LinkerHandle* handle,
                                 std::vector<ProceduralOutputInfo>& outputs, std::vector<SubstanceInput>& inputs);
// The shuffle of one output, as ShuffleOutputs gives it to the linker.
substance::ShuffleRecord MakeShuffleRecord(const ProceduralOutputInfo& output);
// The kit output format an engine texture format is generated in.
uint32_t GetKitOutputFormat(int32_t engineFormat);
// The linker's callback: UIDs the push of a second copy of a graph renamed.
void OnUIDCollision(substance::LinkerHandle* handle, uint32_t kind, uint32_t previousUID, uint32_t newUID);
