/*
 * Passes one element's draw state to the engine and converts UI vertex lists to and from attribute
 * lists, both through internal calls named by script signature. The instance methods keep nothing
 * here; they hand the renderer itself over as the first argument. Material slots have to exist
 * before they are filled, so the count is set ahead of SetMaterial with an index. The static
 * stream methods take typed lists and pass them as plain objects to the Internal methods, which
 * make the engine calls.
 */
#include "ScriptAPI/UI/CanvasRenderer.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Textures/Texture.h"

namespace KestrumEngine
{
void CanvasRenderer::SetColor(Color color)
{
    // The engine signature takes the colour by reference, so the address of the by-value parameter
    // is passed; the caller's own colour cannot change through it.
    KS_INTERNAL_CALL(
        "KestrumEngine.CanvasRenderer::INTERNAL_CALL_SetColor(KestrumEngine.CanvasRenderer,KestrumEngine.Color&)",
        void(CanvasRenderer*, Color*))
    (this, &color);
}

Color CanvasRenderer::GetColor()
{
    // The engine writes its answer through the pointer into this local, which is then returned by
    // value.
    Color color{};
    KS_INTERNAL_CALL(
        "KestrumEngine.CanvasRenderer::INTERNAL_CALL_GetColor(KestrumEngine.CanvasRenderer,KestrumEngine.Color&)",
        void(CanvasRenderer*, Color*))
    (this, &color);
    return color;
}

void CanvasRenderer::EnableRectClipping(Rect rect)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping(KestrumEngine.CanvasRenderer,"
                     "KestrumEngine.Rect&)",
                     void(CanvasRenderer*, Rect*))
    (this, &rect);
}

void CanvasRenderer::DisableRectClipping()
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::DisableRectClipping()", void(CanvasRenderer*))(this);
}

void CanvasRenderer::set_hasPopInstruction(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::set_hasPopInstruction(System.Boolean)", void(CanvasRenderer*, bool))
    (this, value);
}

int32_t CanvasRenderer::get_materialCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::get_materialCount()", int32_t(CanvasRenderer*))(this);
}

void CanvasRenderer::set_materialCount(int32_t count)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::set_materialCount(System.Int32)", void(CanvasRenderer*, int32_t))
    (this, count);
}

// The index is not checked here and reaches the engine as given; slots are made through
// set_materialCount, not by this call.
void CanvasRenderer::SetMaterial(Material* material, int32_t index)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::SetMaterial(KestrumEngine.Material,System.Int32)",
                     void(CanvasRenderer*, Material*, int32_t))
    (this, material, index);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    // Keeps the slots that exist and makes one when there is none: a count of 0 becomes 1, while 3
    // stays 3. Without this, index 0 could lie outside the slots and the material would not be
    // set.
    const int32_t count = get_materialCount();
    set_materialCount(count > 1 ? count : 1);
    // The literal 0 matches int32_t exactly and so picks the index overload. A nullptr here would
    // pick the texture overload, which is this method, and recurse without end.
    SetMaterial(material, 0);
    SetTexture(texture);
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::SetTexture(KestrumEngine.Texture)", void(CanvasRenderer*, Texture*))
    (this, texture);
}

void CanvasRenderer::set_popMaterialCount(int32_t count)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::set_popMaterialCount(System.Int32)", void(CanvasRenderer*, int32_t))
    (this, count);
}

void CanvasRenderer::SetPopMaterial(Material* material, int32_t index)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::SetPopMaterial(KestrumEngine.Material,System.Int32)",
                     void(CanvasRenderer*, Material*, int32_t))
    (this, material, index);
}

void CanvasRenderer::SetMesh(Mesh* mesh)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::SetMesh(KestrumEngine.Mesh)", void(CanvasRenderer*, Mesh*))
    (this, mesh);
}

void CanvasRenderer::Clear()
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::Clear()", void(CanvasRenderer*))(this);
}

bool CanvasRenderer::get_cull()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::get_cull()", bool(CanvasRenderer*))(this);
}

void CanvasRenderer::set_cull(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::set_cull(System.Boolean)", void(CanvasRenderer*, bool))
    (this, value);
}

int32_t CanvasRenderer::get_absoluteDepth()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::get_absoluteDepth()", int32_t(CanvasRenderer*))(this);
}

bool CanvasRenderer::get_hasMoved()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::get_hasMoved()", bool(CanvasRenderer*))(this);
}

// Two engine calls fill the lists: the first the attributes, the second the indices, from the
// vertices alone. Three vertices give three entries in each attribute list and the indices 0, 1,
// 2.
void CanvasRenderer::SplitUIVertexStreams(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                          List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                          List<Vector4>* tangents, List<int32_t>* indices)
{
    SplitUIVertexStreamsInternal(vertices, positions, colors, uv0s, uv1s, normals, tangents);
    SplitIndiciesStreamsInternal(vertices, indices);
}

// Reverses SplitUIVertexStreams, but sharing is lost on the way. A quad with 4 positions and the
// indices 0, 1, 2, 2, 3, 0 becomes 6 vertices, and splitting those gives 6 positions with indices
// 0 to 5.
void CanvasRenderer::CreateUIVertexStream(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                          List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                          List<Vector4>* tangents, List<int32_t>* indices)
{
    CreateUIVertexStreamInternal(vertices, positions, colors, uv0s, uv1s, normals, tangents, indices);
}

// Makes only the first of the two calls in SplitUIVertexStreams. An index list the caller already
// holds stays as it was, so it has to suit the new vertex count.
void CanvasRenderer::WriteVertexStream(List<UIVertex>* vertices, List<Vector3>* positions, List<Color32>* colors,
                                       List<Vector2>* uv0s, List<Vector2>* uv1s, List<Vector3>* normals,
                                       List<Vector4>* tangents)
{
    SplitUIVertexStreamsInternal(vertices, positions, colors, uv0s, uv1s, normals, tangents);
}

using ScriptObject = corvane::Object;

// The lists are plain objects from here on, so the compiler no longer checks their element types;
// the typed methods above do that. The argument order must be kept by hand, since swapping uv0s
// and uv1s would still compile.
void CanvasRenderer::SplitUIVertexStreamsInternal(ScriptObject* vertices, ScriptObject* positions, ScriptObject* colors,
                                                  ScriptObject* uv0s, ScriptObject* uv1s, ScriptObject* normals,
                                                  ScriptObject* tangents)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.CanvasRenderer::SplitUIVertexStreamsInternal(System.Object,System.Object,"
        "System.Object,System.Object,System.Object,System.Object,System.Object)",
        void(ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*))
    (vertices, positions, colors, uv0s, uv1s, normals, tangents);
}

void CanvasRenderer::SplitIndiciesStreamsInternal(ScriptObject* vertices, ScriptObject* indices)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::SplitIndiciesStreamsInternal(System.Object,System.Object)",
                     void(ScriptObject*, ScriptObject*))
    (vertices, indices);
}

void CanvasRenderer::CreateUIVertexStreamInternal(ScriptObject* vertices, ScriptObject* positions, ScriptObject* colors,
                                                  ScriptObject* uv0s, ScriptObject* uv1s, ScriptObject* normals,
                                                  ScriptObject* tangents, ScriptObject* indices)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasRenderer::CreateUIVertexStreamInternal(System.Object,System.Object,"
                     "System.Object,System.Object,System.Object,System.Object,System.Object,System.Object)",
                     void(ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*, ScriptObject*,
                          ScriptObject*, ScriptObject*))
    (vertices, positions, colors, uv0s, uv1s, normals, tangents, indices);
}
}

using KestrumEngine::CanvasRenderer;

// Both SetMaterial overloads are registered under one script name. A bare member pointer would be
// ambiguous between them, so a static_cast to the exact signature picks each one.
CORVANE_DEFINE_CLASS(
    KestrumEngine::CanvasRenderer, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "CanvasRenderer",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(SetColor), CORVANE_METHOD(GetColor),
    CORVANE_METHOD(EnableRectClipping), CORVANE_METHOD(DisableRectClipping), CORVANE_METHOD(set_hasPopInstruction),
    CORVANE_METHOD(get_materialCount), CORVANE_METHOD(set_materialCount), CORVANE_METHOD(SetTexture),
    CORVANE_METHOD_NAMED("SetMaterial", static_cast<void (CanvasRenderer::*)(KestrumEngine::Material*, int32_t)>(
                                            &CanvasRenderer::SetMaterial)),
    CORVANE_METHOD_NAMED("SetMaterial",
                         static_cast<void (CanvasRenderer::*)(KestrumEngine::Material*, KestrumEngine::Texture*)>(
                             &CanvasRenderer::SetMaterial)),
    CORVANE_METHOD(SetPopMaterial), CORVANE_METHOD(SetMesh), CORVANE_METHOD(set_popMaterialCount),
    CORVANE_METHOD(Clear), CORVANE_METHOD(get_cull), CORVANE_METHOD(set_cull), CORVANE_METHOD(get_absoluteDepth),
    CORVANE_METHOD(get_hasMoved), CORVANE_METHOD(SplitUIVertexStreams), CORVANE_METHOD(CreateUIVertexStream),
    CORVANE_METHOD(WriteVertexStream), CORVANE_METHOD(SplitUIVertexStreamsInternal),
    CORVANE_METHOD(SplitIndiciesStreamsInternal), CORVANE_METHOD(CreateUIVertexStreamInternal))
