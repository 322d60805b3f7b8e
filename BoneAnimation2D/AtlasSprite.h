#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class Mesh;
class MeshFilter;
class Renderer;
}

class TextureAtlas;

// One texture of a bone atlas drawn as a single quad on its own object: the stand-alone form of
// the quads a bone character is built from. The quad is sized from the texture's pixels times a
// scale, or given a size, and placed so that its pivot (a fraction of its size from its centre)
// sits at the object's origin. Vertices run top left, bottom left, bottom right, top right and
// face -z.
class AtlasSprite : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AtlasSprite, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr int32_t kSizeFromScale = 0;
    static constexpr int32_t kExplicitSize = 1;

    void Start() { Initialise(); }
    void OnDestroy() { ReleaseMesh(); }

    // Binds the mesh and the renderer. A sprite that arrives from scene data with its fields only
    // (no built arrays) builds its quad from them here, and a renderer without a material takes
    // the atlas's, so the sprite a scene places is drawn without a setter being called.
    void Initialise();
    void ReleaseMesh();
    void ClearMesh();
    void RebuildMesh();
    // Takes over the other sprite's arrays by reference; with rebind, loads them into the mesh of
    // this sprite's own object.
    void CopyFrom(AtlasSprite* other, bool rebind);

    void SetAtlas(TextureAtlas* value);
    void SetTexture(corvane::String* guid);
    void SetTextureByName(corvane::String* textureName);
    corvane::String* GetTextureName();
    void SetSizeMode(int32_t mode);
    void SetScale(float x, float y);
    void SetSize(float width, float height);
    // The offset given is taken only when the sprite was not on the atlas's default pivot.
    void SetPivot(bool useDefault, float x, float y);
    void SetColor(float r, float g, float b, float a);

    void ResolveTexture(corvane::String* guid);
    void RefreshSizeFromScale();
    void RebuildAll();
    void UpdateVertices();
    void UpdateUVs();
    void UpdateColors();
    void ComputeHalfExtents();

    KestrumEngine::Renderer* meshRenderer = nullptr;
    KestrumEngine::MeshFilter* meshFilter = nullptr;
    KestrumEngine::Mesh* mesh = nullptr;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    KestrumEngine::GameObject* ownObject = nullptr;
    int32_t textureIndex = 0;
    KestrumEngine::Vector2 topLeft{0.0f, 0.0f};
    KestrumEngine::Vector2 topRight{0.0f, 0.0f};
    KestrumEngine::Vector2 bottomLeft{0.0f, 0.0f};
    KestrumEngine::Vector2 bottomRight{0.0f, 0.0f};
    corvane::Array<KestrumEngine::Vector3>* vertices = nullptr;
    corvane::Array<KestrumEngine::Color>* colors = nullptr;
    corvane::Array<KestrumEngine::Vector2>* uvs = nullptr;
    corvane::Array<int32_t>* triangles = nullptr;
    corvane::Array<KestrumEngine::Vector3>* normals = nullptr;
    TextureAtlas* atlas = nullptr;
    corvane::String* textureGuid = nullptr;
    int32_t sizeMode = kSizeFromScale;
    KestrumEngine::Vector2 size{0.0f, 0.0f};
    KestrumEngine::Vector2 scale{1.0f, 1.0f};
    KestrumEngine::Vector2 pivotOffset{0.0f, 0.0f};
    KestrumEngine::Color color = KestrumEngine::Color::get_white();
    bool useDefaultPivot = false;

private:
    // An atlas, a GUID list that is not empty and an index inside the list read.
    bool KnowsTexture(int32_t listCount);
    int32_t SizeCount();
    int32_t UvCount();
    // Creates the arrays that are missing or empty; true when any was.
    bool EnsureArrays();
    void LoadArraysInto(KestrumEngine::Mesh* target);
};
