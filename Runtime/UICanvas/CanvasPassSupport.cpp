/*
 * Sets the depth-compare value the canvas shaders read and copies a batch's index and vertex range
 * into the device's draw range, for the passes that submit canvas batches.
 */
#include "Runtime/UICanvas/CanvasPassSupport.h"

#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/UICanvas/CanvasShaderProperties.h"

namespace UI
{
void SetCanvasZTestMode(float mode)
{
    // Without a global shader state the call does nothing.
    if (GlobalShaderState* global = GetGlobalShaderStatePointer())
        global->properties.SetFloat(GetCanvasShaderProperties().guiZTestMode, mode);
}

DrawBuffersRange ToDrawBuffersRange(const CanvasDrawRange& range)
{
    DrawBuffersRange device;
    device.topology = static_cast<int32_t>(range.topology);
    device.firstIndexByte = range.firstIndexByte;
    device.indexCount = range.indexCount;
    device.baseVertex = range.baseVertex;
    device.firstVertex = range.firstVertex;
    device.vertexCount = range.vertexCount;
    return device;
}
}
