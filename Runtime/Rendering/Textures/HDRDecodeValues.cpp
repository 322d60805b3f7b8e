/*
 * Maps a usage mode to decode constants; in linear space modes 2 and 5 also raise the second
 * component to 2.2.
 */
#include "Runtime/Rendering/Textures/HDRDecodeValues.h"

Vector4f GetHDRDecodeValues(int32_t usageMode, bool linear)
{
    switch (usageMode)
    {
    case 1:
    case 7: return Vector4f(linear ? 4.5948f : 2.0f, 0.01f, 0.0f, 0.0f);
    case 2:
    case 5: return Vector4f(linear ? 34.4932f : 5.0f, linear ? 2.2f : 1.0f, 0.0f, 0.0f);
    case 4: return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
    default: return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}
