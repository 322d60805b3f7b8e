#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

class BoneColliderShape;
class TextureAtlas;

// The step changes of one bone at one frame of a clip, by kind. The texture a key sets is kept
// twice: as it is now and as authored, so a texture swapped at run time can be put back.
class BoneFrameKey : public corvane::Object
{
    CORVANE_CLASS(BoneFrameKey, corvane::Object)

public:
    using KindList = System::Collections::Generic::List<int32_t>;

    static constexpr int32_t kUserTrigger = 0;
    static constexpr int32_t kHide = 1;
    static constexpr int32_t kMaterial = 2;
    static constexpr int32_t kDepth = 3;
    // Moves the quad's corners and sets its UV rectangle.
    static constexpr int32_t kTexture = 4;
    // Moves the quad's corners only.
    static constexpr int32_t kCorners = 5;
    static constexpr int32_t kCollider = 6;
    static constexpr int32_t kCornerCount = 4;

    static BoneFrameKey* New(int32_t boneIndex);
    // Every field of the other, with lists and collider of its own.
    static BoneFrameKey* New(BoneFrameKey* other);

    // Each kind is held once.
    void AddKind(int32_t kind);
    void ClearKinds();
    bool HasKind(int32_t kind);
    void SetUserTrigger(corvane::String* tag);
    // A hidden bone carries no other change.
    void SetHidden();
    void SetMaterial(int32_t index);
    void SetDepth(int32_t value);
    void SetTextureKey(TextureAtlas* textureAtlas, corvane::String* guid, int32_t index, float pivotX, float pivotY);
    void SetCornerKey(TextureAtlas* textureAtlas, corvane::String* guid, float pivotX, float pivotY);
    void SetCollider(BoneColliderShape* shape);
    // Takes the atlas and GUID; with an atlas, the pivot; with a texture the atlas holds, the
    // corners of its quad around the pivot and its UV rectangle.
    void SetTexture(TextureAtlas* textureAtlas, corvane::String* guid, float pivotX, float pivotY);
    void SaveAuthored();
    // Back to the authored texture, corners recomputed from it.
    void RestoreAuthored();

    corvane::String* userTriggerTag = nullptr;
    int32_t boneIndex = 0;
    KindList* kinds = nullptr;
    // A fraction of the texture's size, from the quad's centre.
    KestrumEngine::Vector2 pivot{0.0f, 0.0f};
    // Top left, bottom left, bottom right, top right, in the bone's space.
    corvane::Array<KestrumEngine::Vector3>* corners = nullptr;
    KestrumEngine::Rect uvRect{0.0f, 0.0f, 0.0f, 0.0f};
    // Kept for the authoring tool.
    float toolValue0 = 0.0f;
    float toolValue1 = 0.0f;
    float toolValue2 = 0.0f;
    float toolValue3 = 0.0f;
    float toolValue4 = 0.0f;
    float toolValue5 = 0.0f;
    TextureAtlas* atlas = nullptr;
    corvane::String* textureGuid = nullptr;
    int32_t materialIndex = 0;
    int32_t depth = 0;
    BoneColliderShape* collider = nullptr;
    TextureAtlas* authoredAtlas = nullptr;
    corvane::String* authoredTextureGuid = nullptr;
    int32_t authoredMaterialIndex = 0;
    KestrumEngine::Rect authoredUvRect{0.0f, 0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector2 authoredPivot{0.0f, 0.0f};

private:
    KindList* Kinds();
};
