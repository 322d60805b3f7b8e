#pragma once

#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/UICanvas/CanvasBatchTypes.h"

struct CanvasBatchBuild;

// The global colour of a rebuild: white with alpha round(groupAlpha x 255) / 255.
ColorRGBAf MakeCanvasGlobalColour(float groupAlpha);
// The colour an input's vertices are multiplied with: in linear space the rgb of both colours is
// converted from sRGB first; alpha takes the group alpha of the element too.
ColorRGBAf ComputeFinalBatchColour(const ColorRGBAf& global, const ColorRGBAf& colour, float inheritedAlpha,
                                   ColorSpace colorSpace);

// Job D: batches, sub-batches with their property sheets, and one draw item per sorted input.
void BuildBatches(CanvasBatchBuild& build);
