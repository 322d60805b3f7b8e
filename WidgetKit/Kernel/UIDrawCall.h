#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <climits>
#include <cstdint>

namespace KestrumEngine
{
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Shader;
class Texture;
class Transform;
}
class KitPanel;

// Called with the material a draw call is about to render with; panels combine the callbacks of
// the widgets of one batch.
class KitRenderHook : public System::MulticastDelegate
{
    CORVANE_CLASS(KitRenderHook, System::MulticastDelegate)
    void Invoke(KestrumEngine::Material* material);
};

// One batch of a panel: a hidden game object with a mesh filter, a mesh renderer and this
// component, drawing the quads of a run of widgets that share material, texture and shader. It
// owns a private copy of the material with the clipping variant of the shader, sets the clip
// regions just before it renders, and is pooled while the game runs instead of destroyed.
class UIDrawCall : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIDrawCall, KestrumEngine::CorvaneBehaviour)

    using DrawCallList = KitGrowableList<UIDrawCall*>;
    // Geometry of this many vertices or more is never uploaded.
    static constexpr int32_t kMaxVertices = 65000;
    // The shader every lookup falls back to, and the names the variants are built from.
    static constexpr char kDefaultShaderName[] = "Kit/Tinted";
    static constexpr char kVariantPrefix[] = "Hidden/";
    static constexpr char kCountSeparator[] = " ";
    static constexpr char kTextureMaskSuffix[] = " (Mask)";
    static constexpr char kLegacyClipSuffix[] = " (SoftClip)";

    int32_t get_drawQueue() { return queueValue; }
    void set_drawQueue(int32_t value);
    int32_t get_effectiveQueue();
    int32_t get_drawSortingOrder();
    void set_drawSortingOrder(int32_t value);
    KestrumEngine::Transform* get_ownTransform();
    void set_sourceMaterial(KestrumEngine::Material* value);
    void set_sourceShader(KestrumEngine::Shader* value);
    void set_sourceTexture(KestrumEngine::Texture* value);
    KestrumEngine::Material* get_liveMaterial() { return liveMaterial; }
    int32_t get_triangleCount();
    bool get_isClipping() { return clipLevels != 0; }

    void UploadGeometry(int32_t widgetCount);

    // The pool.
    static DrawCallList* get_activeList();
    static DrawCallList* get_pooledList();
    static UIDrawCall* Acquire(KitPanel* panel, KestrumEngine::Material* material, KestrumEngine::Texture* texture,
                               KestrumEngine::Shader* shader);
    static UIDrawCall* Acquire(corvane::String* name, KitPanel* panel, KestrumEngine::Material* material,
                               KestrumEngine::Texture* texture, KestrumEngine::Shader* shader);
    static void Recycle(UIDrawCall* drawCall);
    static void DeactivateAll();
    static void DestroyAll();
    static void DestroyPooled();
    static int32_t CountForPanel(KitPanel* panel);
    // The shared, read-only index array of vertexCount / 4 quads (indexCount indices).
    static corvane::Array<int32_t>* GetQuadIndices(int32_t vertexCount, int32_t indexCount);
    static int32_t CachedIndexArrayCount();

    // The shader name with the clip-count digit, the variant prefix and the clip suffixes taken off.
    static corvane::String* NormaliseShaderName(corvane::String* name);
    void ChooseShaderAndMaterial();
    KestrumEngine::Material* RecreateMaterial();
    void RefreshMaterials();
    void ApplyClipRegion(int32_t index, float x, float y, float z, float w, KestrumEngine::Vector2 softness,
                         float angle);

    // Engine messages.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnWillRenderObject();

    int32_t widgetsWritten = 0;
    int32_t firstDepth = INT32_MAX;
    int32_t lastDepth = INT32_MIN;
    KitPanel* ownerPanel = nullptr;
    KitPanel* clipPanel = nullptr;
    KestrumEngine::Texture* maskTexture = nullptr;
    bool keepBounds = false;
    bool keptWithoutGeometry = false;
    KitGrowableList<KestrumEngine::Vector3>* vertexPositions = KitGrowableList<KestrumEngine::Vector3>::New();
    KitGrowableList<KestrumEngine::Vector3>* vertexNormals = KitGrowableList<KestrumEngine::Vector3>::New();
    KitGrowableList<KestrumEngine::Vector4>* vertexTangents = KitGrowableList<KestrumEngine::Vector4>::New();
    KitGrowableList<KestrumEngine::Vector2>* vertexUVs = KitGrowableList<KestrumEngine::Vector2>::New();
    KitGrowableList<KestrumEngine::Color32>* vertexColors = KitGrowableList<KestrumEngine::Color32>::New();
    KestrumEngine::Material* sourceMaterial = nullptr;
    KestrumEngine::Texture* sourceTexture = nullptr;
    KestrumEngine::Shader* sourceShader = nullptr;
    int32_t clipLevels = 0;
    KestrumEngine::Transform* ownTransform = nullptr;
    KestrumEngine::Mesh* drawMesh = nullptr;
    KestrumEngine::MeshFilter* filterComponent = nullptr;
    KestrumEngine::MeshRenderer* rendererComponent = nullptr;
    KestrumEngine::Material* liveMaterial = nullptr;
    corvane::Array<int32_t>* triangleIndices = nullptr;
    bool materialStale = true;
    bool legacyClip = false;
    int32_t queueValue = 3000;
    int32_t triangleCount = 0;
    bool refillNeeded = false;
    bool maskClip = false;
    KitRenderHook* renderHook = nullptr;

private:
    KestrumEngine::MeshFilter* FilterComponent();
    KestrumEngine::MeshRenderer* RendererComponent();
    void ClearMesh();
    void ClearVertexLists();
    void UploadTrimmed();
    void UploadBackingArrays();
    // The clip properties of every clipping panel from clipPanel up.
    void ApplyClipChain();

    static inline DrawCallList* s_ActiveList = nullptr;
    static inline DrawCallList* s_PooledList = nullptr;
    static inline KitGrowableList<corvane::Array<int32_t>*>* s_IndexCache = nullptr;
    static inline corvane::Array<int32_t>* s_ClipRangeIds = nullptr;
    static inline corvane::Array<int32_t>* s_ClipArgIds = nullptr;
};
