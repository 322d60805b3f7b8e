/*
 * Stores a texture in a property slot and reports mismatched dimensions by name.
 */
#include "Runtime/Shaders/TexturePropertySlot.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <iterator>

namespace
{
const char* const kTextureDimensionNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
constexpr int32_t kAnyTextureDimension = 5;
}

const char* GetTextureDimensionName(int32_t dimension)
{
    // Keeps the table index in range: -1 or 6 gives "", which can still be printed with %s.
    if (dimension < 0 || dimension >= static_cast<int32_t>(std::size(kTextureDimensionNames)))
        return "";
    return kTextureDimensionNames[dimension];
}

void TexturePropertySlot::SetTexture(int32_t newTextureID, int32_t newDimension, FastPropertyName name)
{
    textureID = newTextureID;
    dimension = newDimension;
    // Clearing a slot is no mismatch; without this return, emptying one declared 2D would log
    // "NONE" against "2D".
    if (newTextureID == 0 && newDimension == 0)
        return;
    if (declaredDimension != kAnyTextureDimension && declaredDimension != newDimension)
        ErrorStringF("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                     GetTextureDimensionName(newDimension), GetTextureDimensionName(declaredDimension), name.GetName());
}
