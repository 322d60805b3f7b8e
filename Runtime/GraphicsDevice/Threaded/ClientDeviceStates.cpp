/*
 * Builds the preset blend description and compares descriptions with it as raw bytes, so the field
 * order of GfxBlendState matters here.
 */
#include "Runtime/GraphicsDevice/Threaded/ClientDeviceStates.h"

GfxBlendState MakePresetBlendDescription(int32_t writeMask)
{
    GfxBlendState description;
    // Clears the padding too, because DescriptionBytesLess compares every byte.
    memset(&description, 0, sizeof(description));
    description.renderTargetWriteMask = writeMask;
    description.sourceBlend = 1;
    description.destinationBlend = 0;
    description.sourceBlendAlpha = 1;
    description.destinationBlendAlpha = 0;
    return description;
}

bool IsDefaultBlendDescription(const GfxBlendState& description, const GfxBlendState& preset)
{
    // Write mask (4 bytes) and the seven factor, operation and alpha-to-mask bytes.
    return memcmp(&description, &preset, 11) == 0;
}
