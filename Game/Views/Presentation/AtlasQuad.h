#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

class KitAtlas;
namespace KestrumEngine
{
class GameObject;
class Material;
class Mesh;
}

// A rectangle of a texture: its corner and size in pixels (origin at the texture's bottom left) and
// its material, set directly or loaded from a resource path.
class AtlasQuadFrame : public corvane::Object
{
    CORVANE_CLASS(AtlasQuadFrame, corvane::Object)

public:
    static AtlasQuadFrame* New();

    // The material when set, else the one at the resource path, loaded on every call.
    KestrumEngine::Material* GetMaterial();
    void set_Material(KestrumEngine::Material* value) { material = value; }

    corvane::String* resourcePath = nullptr;
    KestrumEngine::Vector2 pixelOffset{0.0f, 0.0f};
    // Pixels other consumers trim on each side; not used by the quad.
    KestrumEngine::Vector2 inset{0.0f, 0.0f};
    KestrumEngine::Vector2 pixelSize{256.0f, 256.0f};
    KestrumEngine::Material* material = nullptr;
};

// A data asset holding one frame.
class AtlasQuadFrameAsset : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(AtlasQuadFrameAsset, KestrumEngine::ScriptableObject)

public:
    AtlasQuadFrame* frame = nullptr;
};

// Shows one frame of a texture on a flat quad: its own copy of the engine's quad mesh, the frame's
// material on its renderer and the frame's rectangle in the mesh's UVs, optionally with the
// transform scaled so that one texture pixel is pixelScale local units. The frame comes from the
// frame record, else the frame asset, else a sprite of a widget-kit atlas; a cell offset moves the
// rectangle by whole frame sizes.
class AtlasQuad : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AtlasQuad, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr int32_t kQuadPrimitive = 5;
    static constexpr char kMissingSpriteStart[] = "AtlasQuad: the atlas has no sprite '";
    static constexpr char kMissingSpriteEnd[] = "'";

    void Awake();
    // The first available frame source; a sprite name the atlas lacks logs one error line and
    // leaves the quad as it was.
    void Start() { Begin(); }
    void Begin();
    void OnDestroy();

    KestrumEngine::Vector2 get_Cell() { return cell; }
    void SetCell(float x, float y);
    float get_PixelScale() { return pixelScale; }
    void set_PixelScale(float value);
    void SetFrame(AtlasQuadFrame* value);
    void SetFrameAsset(AtlasQuadFrameAsset* asset);
    // Raises System.ArgumentException naming the sprite when the atlas lacks it; nothing changes.
    void SetSprite(KitAtlas* spriteAtlas, corvane::String* name);
    void Refresh();
    KestrumEngine::Rect ComputeUvRect();
    void EnsureMesh();

    static KestrumEngine::Rect PixelRectToUv(int32_t x, int32_t y, int32_t w, int32_t h, int32_t textureWidth,
                                             int32_t textureHeight);
    // The quad's corners in the engine primitive's order: bottom left, top right, bottom right, top
    // left.
    static void ApplyUvs(KestrumEngine::Mesh* mesh, KestrumEngine::Rect rect);
    // Gives the object a renderer (no shadows) and a mesh filter when it lacks them and a copy of
    // the shared quad mesh, made once per process from the engine's quad primitive.
    static KestrumEngine::Mesh* CreateQuadMesh(KestrumEngine::GameObject* object);

    AtlasQuadFrameAsset* frameAsset = nullptr;
    KitAtlas* atlas = nullptr;
    corvane::String* spriteName = nullptr;
    KestrumEngine::Vector2 cell{0.0f, 0.0f};
    bool fitToPixels = true;
    float pixelScale = 1.0f;
    AtlasQuadFrame* frame = nullptr;
    KestrumEngine::Vector3 capturedScale{0.0f, 0.0f, 0.0f};
    KestrumEngine::Mesh* quadMesh = nullptr;

    static KestrumEngine::Mesh* s_TemplateMesh;
    static corvane::Array<KestrumEngine::Vector2>* s_UvBuffer;
};
