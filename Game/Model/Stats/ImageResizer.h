#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
class Texture2D;
}

// Resizes a readable texture in place by taking, for each new pixel, the old pixel its centre
// falls on (no filtering, so flat areas keep their exact colours).
class ImageResizer : public corvane::Object
{
    CORVANE_CLASS(ImageResizer, corvane::Object)

public:
    // False (the texture left as it was) for a missing texture or a size below 1.
    static bool ResizeNearest(KestrumEngine::Texture2D* texture, int32_t width, int32_t height);
};
