#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/UI/UIVertex.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;
class Mesh;
class Texture;

// The twin of a canvas renderer: one UI element's geometry, colour, materials and clipping, which
// its canvas batches. Also converts between UI vertices and separate attribute lists; the engine
// writes those lists in place, reusing their arrays once they are long enough.
class CanvasRenderer : public Component
{
    CORVANE_CLASS(CanvasRenderer, Component)
    template<class T>
    using List = System::Collections::Generic::List<T>;

    void SetColor(Color color);
    Color GetColor();
    void EnableRectClipping(Rect rect);
    void DisableRectClipping();
    void set_hasPopInstruction(bool value);
    int32_t get_materialCount();
    void set_materialCount(int32_t count);
    // An index outside the material slots is logged by the engine and changes nothing.
    void SetMaterial(Material* material, int32_t index);
    // The first material slot, made when there is none, and the texture.
    void SetMaterial(Material* material, Texture* texture);
    void SetTexture(Texture* texture);
    void set_popMaterialCount(int32_t count);
    void SetPopMaterial(Material* material, int32_t index);
    void SetMesh(Mesh* mesh);
    // No mesh, white, no materials and no texture.
    void Clear();
    bool get_cull();
    void set_cull(bool value);
    int32_t get_absoluteDepth();
    bool get_hasMoved();

    // Each attribute list gets the matching field of every vertex, and the index list 0 .. n - 1.
    static void SplitUIVertexStreams(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                     List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                     List<Vector4>* tangents, List<int32_t>* indices);
    // The vertex list gets one vertex per index, gathered from the attribute lists.
    static void CreateUIVertexStream(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                     List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                     List<Vector4>* tangents, List<int32_t>* indices);
    // The attribute lists only; no index list is touched.
    static void WriteVertexStream(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                  List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                  List<Vector4>* tangents);

    static void SplitUIVertexStreamsInternal(corvane::Object* vertices, corvane::Object* positions,
                                             corvane::Object* colors, corvane::Object* uv0s, corvane::Object* uv1s,
                                             corvane::Object* normals, corvane::Object* tangents);
    static void SplitIndiciesStreamsInternal(corvane::Object* vertices, corvane::Object* indices);
    static void CreateUIVertexStreamInternal(corvane::Object* vertices, corvane::Object* positions,
                                             corvane::Object* colors, corvane::Object* uv0s, corvane::Object* uv1s,
                                             corvane::Object* normals, corvane::Object* tangents,
                                             corvane::Object* indices);
};
}
