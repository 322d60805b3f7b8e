/*
 * Fills and draws the mesh of one batch. Once the vertex lists are filled, UploadGeometry checks
 * them, copies them into drawMesh, makes sure the filter and renderer exist, refreshes the
 * material and empties the lists for the next fill. The material and shader setters only mark the
 * live material stale; the rebuild waits for RefreshMaterials, which runs at upload and again just
 * before rendering. The live material is destroyed on disable and rebuilt after enable, while the
 * mesh is kept until OnDestroy.
 */
#include "WidgetKit/Kernel/UIDrawCall.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <string>

using KestrumEngine::Material;
using KestrumEngine::Mesh;

namespace
{
constexpr char kTooManyVertices[] = "Too many vertices on one panel: ";
constexpr char kNotWholeQuads[] =
    "Widgets must fill whole quads of four vertices with matching channels; vertex count: ";
constexpr char kMeshNamePrefix[] = "[Kit] ";
constexpr char kMeshName[] = "[Kit] Mesh";

void LogWithCount(const char* text, int32_t count)
{
    KestrumEngine::Debug::LogError(corvane::String::New((text + std::to_string(count)).c_str()));
}
}

// The delegate call takes its arguments as an array of pointers. The hook returns nothing, so the
// result slot is null.
void KitRenderHook::Invoke(Material* material)
{
    void* arguments[] = {material};
    InvokeInto(arguments, nullptr);
}

// queueValue outlives the material: RecreateMaterial copies it to each new one, so a queue set
// while no material exists still takes effect.
void UIDrawCall::set_drawQueue(int32_t value)
{
    if (value == queueValue)
        return;
    queueValue = value;
    if (KitAlive(liveMaterial))
        liveMaterial->set_renderQueue(value);
}

// The live material can hold a different queue from queueValue, for instance after a render hook
// changed it, so it is asked first.
int32_t UIDrawCall::get_effectiveQueue()
{
    return KitAlive(liveMaterial) ? liveMaterial->get_renderQueue() : queueValue;
}

int32_t UIDrawCall::get_drawSortingOrder()
{
    return KitAlive(rendererComponent) ? rendererComponent->get_sortingOrder() : 0;
}

// The order is kept only on the renderer. Without one the value is dropped here and the getter
// reads 0, so set it once the renderer exists.
void UIDrawCall::set_drawSortingOrder(int32_t value)
{
    if (KitAlive(rendererComponent) && rendererComponent->get_sortingOrder() != value)
        rendererComponent->set_sortingOrder(value);
}

KestrumEngine::Transform* UIDrawCall::get_ownTransform()
{
    if (!KitAlive(ownTransform))
        ownTransform = get_transform();
    return ownTransform;
}

// Only marks the material, so several changes before the next RefreshMaterials cost a single
// rebuild.
void UIDrawCall::set_sourceMaterial(Material* value)
{
    if (value == sourceMaterial)
        return;
    sourceMaterial = value;
    materialStale = true;
}

// ChooseShaderAndMaterial also calls this with the variant it picked, so the flag can be raised in
// the middle of a rebuild. RefreshMaterials lowers it afterwards.
void UIDrawCall::set_sourceShader(KestrumEngine::Shader* value)
{
    if (value == sourceShader)
        return;
    sourceShader = value;
    materialStale = true;
}

// A new texture needs no other shader, so it goes straight to the live material. With none alive,
// RecreateMaterial applies the stored texture later.
void UIDrawCall::set_sourceTexture(KestrumEngine::Texture* value)
{
    sourceTexture = value;
    if (KitAlive(liveMaterial))
        liveMaterial->set_baseTexture(value);
}

int32_t UIDrawCall::get_triangleCount()
{
    return KitAlive(drawMesh) ? triangleCount : 0;
}

// Looks on the game object before adding, so a filter that is already there is reused. The result
// is cached in filterComponent, which UploadGeometry then uses directly.
KestrumEngine::MeshFilter* UIDrawCall::FilterComponent()
{
    if (!KitAlive(filterComponent))
        filterComponent = get_gameObject()->GetComponent<KestrumEngine::MeshFilter>();
    if (!KitAlive(filterComponent))
        filterComponent = get_gameObject()->AddComponent<KestrumEngine::MeshFilter>();
    return filterComponent;
}

KestrumEngine::MeshRenderer* UIDrawCall::RendererComponent()
{
    if (!KitAlive(rendererComponent))
        rendererComponent = get_gameObject()->GetComponent<KestrumEngine::MeshRenderer>();
    if (!KitAlive(rendererComponent))
        rendererComponent = get_gameObject()->AddComponent<KestrumEngine::MeshRenderer>();
    return rendererComponent;
}

// Empties the mesh but keeps the object, and never adds a filter just to clear it. An emptied mesh
// has no vertices, so the next upload finds a different vertex count and sets the indices again.
void UIDrawCall::ClearMesh()
{
    KestrumEngine::MeshFilter* filter =
        KitAlive(filterComponent) ? filterComponent : get_gameObject()->GetComponent<KestrumEngine::MeshFilter>();
    if (KitAlive(filter))
        if (Mesh* mesh = filter->get_sharedMesh(); KitAlive(mesh))
            mesh->Clear();
}

void UIDrawCall::ClearVertexLists()
{
    vertexPositions->Clear();
    vertexUVs->Clear();
    vertexColors->Clear();
    vertexNormals->Clear();
    vertexTangents->Clear();
}

// Sends arrays cut to the filled entries, so the mesh gets n vertices and no spare ones. Normals
// and tangents are optional and skipped when empty.
void UIDrawCall::UploadTrimmed()
{
    drawMesh->set_vertices(vertexPositions->TrimmedItems());
    drawMesh->set_uv(vertexUVs->TrimmedItems());
    drawMesh->set_colors32(vertexColors->TrimmedItems());
    if (vertexNormals->count > 0)
        drawMesh->set_normals(vertexNormals->TrimmedItems());
    if (vertexTangents->count > 0)
        drawMesh->set_tangents(vertexTangents->TrimmedItems());
}

// Hands over the whole stores, unused tail included, which avoids cutting them to size. The used
// channels must have equal capacities, which UploadGeometry checks before it takes this path. No
// index points at the tail, so it is not drawn.
void UIDrawCall::UploadBackingArrays()
{
    drawMesh->set_vertices(vertexPositions->items);
    drawMesh->set_uv(vertexUVs->items);
    drawMesh->set_colors32(vertexColors->items);
    if (vertexNormals->count > 0)
        drawMesh->set_normals(vertexNormals->items);
    if (vertexTangents->count > 0)
        drawMesh->set_tangents(vertexTangents->items);
}

// Four vertices make one quad, which is two triangles or six indices. The lists are emptied on the
// failing paths too, so a bad fill cannot leak into the next one.
void UIDrawCall::UploadGeometry(int32_t widgetCount)
{
    widgetsWritten = widgetCount;
    const int32_t n = vertexPositions->count;
    // Checked before any index arithmetic, so a bad list never reads past a store.
    if (n <= 0 || n != vertexUVs->count || n != vertexColors->count || n % 4 != 0)
    {
        // Zero vertices end up here as well, so an empty upload logs an error. So do 6 vertices,
        // or 8 positions with 7 UVs.
        ClearMesh();
        LogWithCount(kNotWholeQuads, n);
        ClearVertexLists();
        return;
    }
    // Called for its side effect: filterComponent must be set before the mesh is assigned to it
    // below.
    FilterComponent();
    // The limit itself is refused. Counts are multiples of four here, so 64996 is the largest that
    // passes.
    if (n >= kMaxVertices)
    {
        triangleCount = 0;
        ClearMesh();
        LogWithCount(kTooManyVertices, n);
    }
    else
    {
        // For n = 40 this is 20 triangles times 3, or 60 indices.
        const int32_t indexCount = (n >> 1) * 3;
        // Quad indices depend only on the number of quads, so an array of the right length already
        // has the right content and can stay.
        bool setIndices =
            triangleIndices == nullptr || static_cast<int32_t>(triangleIndices->GetLength()) != indexCount;
        if (!KitAlive(drawMesh))
        {
            drawMesh = Mesh::New();
            drawMesh->set_hideFlags(KestrumEngine::HideFlags::DontSave);
            // The name is taken once, when the mesh is made; a later change of material does not
            // rename it.
            drawMesh->set_name(KitAlive(sourceMaterial) ? corvane::String::Concat(corvane::String::New(kMeshNamePrefix),
                                                                                  sourceMaterial->get_name())
                                                        : corvane::String::New(kMeshName));
            drawMesh->MarkDynamic();
            setIndices = true;
        }
        const int32_t length = vertexPositions->Capacity();
        // Equal counts do not mean equal capacities. With 64 slots for positions and 128 for UVs
        // the raw arrays would differ in length, so the channels have to be trimmed.
        bool trim = vertexUVs->Capacity() != length || vertexColors->Capacity() != length ||
                    (vertexNormals->count > 0 && vertexNormals->Capacity() != length) ||
                    (vertexTangents->count > 0 && vertexTangents->Capacity() != length);
        // Under a clip panel that is not chained, raw stores are used only if the mesh already has
        // exactly their length. Otherwise stores less than half full are trimmed: 40 vertices in
        // 128 slots are (80 < 128), but in 64 slots they are not, and the 24 spare entries go
        // along.
        if (!trim && KitAlive(clipPanel) && clipPanel->queueMode != KitQueueMode::Chained)
            trim = drawMesh->get_vertexCount() != length;
        else if (!trim)
            trim = 2 * n < length;
        triangleCount = n >> 1;

        // A store can exceed the limit although n does not: 40000 vertices in 65536 slots are more
        // than half full, yet only the 40000 may be sent.
        if (!trim && length > kMaxVertices)
        {
            if (drawMesh->get_vertexCount() != n)
            {
                drawMesh->Clear();
                setIndices = true;
            }
            UploadTrimmed();
        }
        else if (!trim)
        {
            // Compared with the store's length, not n, because spare entries become vertices too.
            // More quads within the same capacity therefore need new indices but no clear. When
            // the length changes, clearing first keeps old indices from meeting a vertex array of
            // another size.
            if (drawMesh->get_vertexCount() != length)
            {
                drawMesh->Clear();
                setIndices = true;
            }
            UploadBackingArrays();
        }
        else
        {
            drawMesh->Clear();
            setIndices = true;
            UploadTrimmed();
        }
        if (setIndices)
        {
            // This array is shared between draw calls, so it must not be written to.
            triangleIndices = GetQuadIndices(n, indexCount);
            drawMesh->set_triangles(triangleIndices);
        }
        // keepBounds has no effect on a trimmed upload, which recalculates the bounds regardless.
        if (trim || !keepBounds)
            drawMesh->RecalculateBounds();
        filterComponent->set_sharedMesh(drawMesh);
    }
    // Must come before RefreshMaterials, which hands the material only to a live
    // rendererComponent.
    RendererComponent();
    RefreshMaterials();
    ClearVertexLists();
}

// The ids are static and shared by all draw calls, so the first Awake looks them up and later ones
// return early. ApplyClipRegion does nothing while they are null.
void UIDrawCall::Awake()
{
    if (s_ClipRangeIds != nullptr && s_ClipArgIds != nullptr)
        return;
    s_ClipRangeIds = corvane::Array<int32_t>::New(4);
    s_ClipArgIds = corvane::Array<int32_t>::New(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        const std::string digit = std::to_string(i);
        (*s_ClipRangeIds)[i] =
            KestrumEngine::Shader::PropertyToID(corvane::String::New(("_ClipRange" + digit).c_str()));
        (*s_ClipArgIds)[i] = KestrumEngine::Shader::PropertyToID(corvane::String::New(("_ClipArgs" + digit).c_str()));
    }
}

void UIDrawCall::OnEnable()
{
    materialStale = true;
}

// Lets go of the panels, source material and textures, so an idle draw call does not hold on to
// them. The mesh and the cached components stay for reuse.
void UIDrawCall::OnDisable()
{
    // First above last marks an empty depth range.
    firstDepth = INT32_MAX;
    lastDepth = INT32_MIN;
    clipPanel = nullptr;
    maskTexture = nullptr;
    ownerPanel = nullptr;
    sourceMaterial = nullptr;
    sourceTexture = nullptr;
    // The renderer gives up the material before it is destroyed, so it is not left pointing at a
    // dead one.
    if (KitAlive(rendererComponent))
        rendererComponent->set_sharedMaterials(corvane::Array<Material*>::New(0));
    ZindleTools::DestroyEditorAware(liveMaterial);
    liveMaterial = nullptr;
}

void UIDrawCall::OnDestroy()
{
    ZindleTools::DestroyEditorAware(drawMesh);
    drawMesh = nullptr;
}

// Registers both classes with the script runtime by name. Acquire is overloaded, so each entry
// needs a cast to its exact signature to select the function.
CORVANE_DEFINE_CLASS(KitRenderHook, WidgetKitAssembly, "", "KitRenderHook",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(Material*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    UIDrawCall, WidgetKitAssembly, "", "UIDrawCall", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Internal/Draw Call")),
    CORVANE_FIELD(widgetsWritten, corvane::kFieldPublic), CORVANE_FIELD(firstDepth, corvane::kFieldPublic),
    CORVANE_FIELD(lastDepth, corvane::kFieldPublic), CORVANE_FIELD(ownerPanel, corvane::kFieldPublic),
    CORVANE_FIELD(clipPanel, corvane::kFieldPublic), CORVANE_FIELD(maskTexture, corvane::kFieldPublic),
    CORVANE_FIELD(keepBounds, corvane::kFieldPublic), CORVANE_FIELD(keptWithoutGeometry, corvane::kFieldPublic),
    CORVANE_FIELD(vertexPositions, corvane::kFieldPublic), CORVANE_FIELD(vertexNormals, corvane::kFieldPublic),
    CORVANE_FIELD(vertexTangents, corvane::kFieldPublic), CORVANE_FIELD(vertexUVs, corvane::kFieldPublic),
    CORVANE_FIELD(vertexColors, corvane::kFieldPublic), CORVANE_FIELD(sourceMaterial, corvane::kFieldPrivate),
    CORVANE_FIELD(sourceTexture, corvane::kFieldPrivate), CORVANE_FIELD(sourceShader, corvane::kFieldPrivate),
    CORVANE_FIELD(clipLevels, corvane::kFieldPrivate), CORVANE_FIELD(ownTransform, corvane::kFieldPrivate),
    CORVANE_FIELD(drawMesh, corvane::kFieldPrivate), CORVANE_FIELD(filterComponent, corvane::kFieldPrivate),
    CORVANE_FIELD(rendererComponent, corvane::kFieldPrivate), CORVANE_FIELD(liveMaterial, corvane::kFieldPrivate),
    CORVANE_FIELD(triangleIndices, corvane::kFieldPrivate), CORVANE_FIELD(materialStale, corvane::kFieldPrivate),
    CORVANE_FIELD(legacyClip, corvane::kFieldPrivate), CORVANE_FIELD(queueValue, corvane::kFieldPrivate),
    CORVANE_FIELD(triangleCount, corvane::kFieldPrivate), CORVANE_FIELD(refillNeeded, corvane::kFieldPublic),
    CORVANE_FIELD(maskClip, corvane::kFieldPrivate), CORVANE_FIELD(renderHook, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(s_ActiveList, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(s_PooledList, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(s_IndexCache, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ClipRangeIds, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ClipArgIds, corvane::kFieldPrivate), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate), CORVANE_METHOD(OnWillRenderObject, corvane::kMethodPrivate),
    CORVANE_METHOD(UploadGeometry),
    CORVANE_METHOD_NAMED("Acquire",
                         static_cast<UIDrawCall* (*)(KitPanel*, KestrumEngine::Material*, KestrumEngine::Texture*,
                                                     KestrumEngine::Shader*)>(&UIDrawCall::Acquire)),
    CORVANE_METHOD_NAMED(
        "Acquire", static_cast<UIDrawCall* (*)(corvane::String*, KitPanel*, KestrumEngine::Material*,
                                               KestrumEngine::Texture*, KestrumEngine::Shader*)>(&UIDrawCall::Acquire)),
    CORVANE_METHOD(CountForPanel), CORVANE_METHOD(DeactivateAll), CORVANE_METHOD(DestroyAll),
    CORVANE_METHOD(DestroyPooled), CORVANE_METHOD(Recycle), CORVANE_METHOD(get_activeList),
    CORVANE_METHOD(get_drawQueue), CORVANE_METHOD(get_drawSortingOrder), CORVANE_METHOD(get_effectiveQueue),
    CORVANE_METHOD(get_isClipping), CORVANE_METHOD(get_pooledList), CORVANE_METHOD(set_drawQueue),
    CORVANE_METHOD(set_drawSortingOrder))
