#pragma once

#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/UICanvas/CanvasBatchBuild.h"

// Writes the vertices and indices of every drawn item, in item order, into the target: positions,
// normals and tangents mapped into canvas space, colours multiplied by the item colour, indices
// made relative to their sub-batch's first vertex. Never writes past the target's capacities.
// Gives back every item's mesh-data reference.
void WriteBatchGeometry(const BatchDrawItem* items, int32_t itemCount, ColorSpace colorSpace,
                        const CanvasGeometryTarget& target);

// The colour the writer gives a vertex: the mesh's colour bytes (white without them; made linear
// in linear colour space) times the item's colour, as bytes.
ColorRGBA32 MakeCanvasVertexColour(const uint8_t* meshColour, const ColorRGBAf& itemColour, ColorSpace colorSpace);
