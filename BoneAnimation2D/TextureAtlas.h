#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Material;
}

// Many textures packed into one material. The lists are parallel: index i of each describes
// texture i; keyframes name a texture by its GUID. Lookups never fail: what the atlas does not
// hold answers -1, the empty text or (0, 0).
class TextureAtlas : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(TextureAtlas, KestrumEngine::ScriptableObject)

public:
    using TextList = System::Collections::Generic::List<corvane::String*>;
    using RectList = System::Collections::Generic::List<KestrumEngine::Rect>;
    using SizeList = System::Collections::Generic::List<KestrumEngine::Vector2>;

    static constexpr int32_t kCurrentVersion = 4;
    // Where the build settings come from when an older atlas is upgraded.
    static constexpr const char* kBuildSizeKey = "BoneAtlasBuildSize";
    static constexpr const char* kBuildPaddingKey = "BoneAtlasBuildPadding";
    static constexpr const char* kBuildFlagKey = "BoneAtlasBuildFlag";

    // The constructor: every list empty.
    void Construct();

    // The first position of the GUID in textureGuids.
    int32_t IndexOfGuid(corvane::String* guid);
    corvane::String* GetTextureName(corvane::String* guid);
    corvane::String* GetGuidOfName(corvane::String* textureName);
    KestrumEngine::Vector2 GetTextureSize(int32_t textureIndex);
    KestrumEngine::Vector2 GetDefaultPivot(int32_t textureIndex);
    KestrumEngine::Vector2 GetDefaultPivotOfGuid(corvane::String* guid);
    // Brings an older layout to the current one, reading the build settings from the
    // preferences; true when the version changed.
    bool Upgrade();

    KestrumEngine::Material* material = nullptr;
    // 0..1 coordinates, origin bottom left.
    RectList* uvRects = nullptr;
    TextList* textureGuids = nullptr;
    // Pixels: the quad size at scale 1.
    SizeList* textureSizes = nullptr;
    // Fractions of the texture's size.
    SizeList* defaultPivots = nullptr;
    TextList* textureNames = nullptr;
    // Kept for the authoring tool.
    TextList* textureExtra = nullptr;
    int32_t atlasVersion = 0;
    int32_t buildSize = 1024;
    int32_t buildPadding = 1;
    bool buildFlag = false;
};
