#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Material;
}

// Where the frames of a sheet are: the material (or its resource path), the lower-left corner of
// the first frame (pixels, y upward), the frame size and the inset cut from each side of a frame.
class SheetSpriteSource : public corvane::Object
{
    CORVANE_CLASS(SheetSpriteSource, corvane::Object)

    static SheetSpriteSource* New();

    corvane::String* resourcePath = nullptr;
    float originX = 0.0f;
    float originY = 0.0f;
    float insetX = 0.0f;
    float insetY = 0.0f;
    float frameWidth = 0.0f;
    float frameHeight = 0.0f;
    KestrumEngine::Material* material = nullptr;
};
