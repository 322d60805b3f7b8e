#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"

class TextureAtlas;

// What game code asks to show instead of a keyed texture: the texture as keyed, the one to show
// and the pivot to show it at, given or the to texture's default.
class BoneTextureSwap : public corvane::Object
{
    CORVANE_CLASS(BoneTextureSwap, corvane::Object)

public:
    static BoneTextureSwap* New();

    TextureAtlas* fromAtlas = nullptr;
    corvane::String* fromGuid = nullptr;
    TextureAtlas* toAtlas = nullptr;
    corvane::String* toGuid = nullptr;
    KestrumEngine::Vector2 pivot{0.0f, 0.0f};
    bool useAtlasPivot = true;
};
