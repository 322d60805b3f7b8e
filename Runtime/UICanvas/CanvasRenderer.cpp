/*
 * Holds the drawable state of a canvas element, such as mesh, colour, materials, texture and
 * clipping, and copies it into the canvas's element list. Setters store the value and gather
 * change bits through MarkChanges, which also reports the renderer to the canvas manager.
 * SyncChanges turns the gathered bits into element writes, for the main handle and for the pop
 * handle when that is attached, and then clears them. Transform, group and hierarchy messages add
 * to the same bits or ask for a new element order. The canvas is remembered by instance id, which
 * must still be set when the manager is told to drop the renderer.
 */
#include "Runtime/UICanvas/CanvasRenderer.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Runtime/UICanvas/CanvasManager.h"

#include <algorithm>

namespace
{
// Log mode of the sub-mesh warning: a plain log entry the script side may filter.
constexpr int32_t kLogModeSubMeshWarning = 512;
// Used on attaching to copy the whole state into a new element. The cleared bit stays out because
// it would let an inactive renderer pass the check in SyncChanges.
constexpr uint16_t kAllChangesButCleared = 0xFFFF & ~UI::kRendererCleared;
// Transform-change mask bits.
constexpr int32_t kTransformPositionChanged = 0x1;
constexpr int32_t kTransformRotationChanged = 0x2;
constexpr int32_t kTransformScaleChanged = 0x8;
constexpr int32_t kTransformParentChanged = 0x20;
constexpr int32_t kTransformSiblingOrderChanged = 0x80;
constexpr int32_t kTransformInherited = 0x100;

void HandleRendererTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    static_cast<UI::CanvasRenderer*>(receiver)->OnTransformChanged(static_cast<int32_t>(data->value.integerValue));
}

// Only marks the change; the alpha itself is fetched when ApplyChangesTo handles the bit, so
// several group messages before a sync cost one lookup per handle.
void HandleRendererGroupChanged(Object* receiver, int32_t, MessageData*)
{
    static_cast<UI::CanvasRenderer*>(receiver)->MarkChanges(UI::kRendererRebatch | UI::kRendererGroupAlphaChanged);
}

void HandleRendererHierarchyChanged(Object* receiver, int32_t, MessageData*)
{
    static_cast<UI::CanvasRenderer*>(receiver)->OnCanvasHierarchyChanged();
}

CanvasBounds BoundsOfAABB(const AABB& aabb)
{
    // The extent is a half size: centre 5 with extent 2 spans 3 to 7.
    return CanvasBounds{aabb.m_Center - aabb.m_Extent, aabb.m_Center + aabb.m_Extent};
}
}

void DetachCanvasElementHandle(CanvasElementHandle& handle)
{
    CanvasRenderData* data = handle.renderData;
    if (data != nullptr)
    {
        if (handle.elementIndex >= 0 && size_t(handle.elementIndex) < data->elements.size())
            data->elements[size_t(handle.elementIndex)].SetMeshData(nullptr);
        // The slot is emptied rather than removed, because the other handles store their positions
        // in this array and would otherwise point at the wrong slot.
        if (handle.handleSlot >= 0 && size_t(handle.handleSlot) < data->handles.size())
            data->handles[size_t(handle.handleSlot)] = nullptr;
        data->SetFlags(kCanvasRebuildBatches | kCanvasRebuildElementOrder);
    }
    // Resetting the handle makes a second detach harmless to the list: renderData is then null and
    // the block above is skipped.
    handle = CanvasElementHandle();
}

namespace UI
{
CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

CanvasRenderer::~CanvasRenderer()
{
    // Gives back the reference taken in SetMesh if one is still held.
    ReleaseCanvasMeshData(m_MeshData);
}

void CanvasRenderer::InitializeClass()
{
    // The handlers cast the receiver without checking it; registering them under this class id is
    // what makes the cast valid.
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleRendererTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnCanvasGroupChanged, &HandleRendererGroupChanged, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnCanvasHierarchyChanged, &HandleRendererHierarchyChanged, kNoMessageParameter);
}

int32_t CanvasRenderer::GetDynamicClassID() const
{
    return kClassID;
}

// Looks the canvas up by id on each call instead of keeping a pointer, so a canvas that no longer
// exists gives null. The class id must match exactly.
Canvas* CanvasRenderer::GetCanvas() const
{
    if (m_CanvasID == 0)
        return nullptr;
    Object* object = InstanceIDToObjectForLoading(m_CanvasID, InstanceIDLookupLock::kLocked);
    return object != nullptr && object->GetDynamicClassID() == Canvas::kClassID ? static_cast<Canvas*>(object)
                                                                                : nullptr;
}

void CanvasRenderer::CleanupBeforeDelete()
{
    // Batch building works on the element list, so it has to finish before the elements lose their
    // meshes below.
    if (Canvas* canvas = GetCanvas())
        canvas->WaitForBatches();
    DetachCanvasElementHandle(m_MainHandle);
    DetachCanvasElementHandle(m_PopHandle);
    Clear();
    // Must come after Clear, whose MarkChanges call reports this renderer to the manager again
    // while the canvas id is still set.
    ForgetCanvas();
    Super::CleanupBeforeDelete();
}

void CanvasRenderer::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // An attached renderer already has its element. One without a handle gets the canvas above it
    // to redo its element order.
    if (!IsActive() || (awakeMode & 0x1) != 0 || m_MainHandle.IsAttached())
        return;
    if (Canvas* canvas = FindOwnCanvas())
        canvas->MarkElementOrderDirtyUpToFirstWithElements();
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_MainHandle.IsAttached())
        m_MainHandle.renderData->SetFlags(kCanvasRebuildElementOrder);
}

void CanvasRenderer::PrepareForDestruction()
{
    ForgetCanvas();
    Super::PrepareForDestruction();
}

Canvas* CanvasRenderer::FindOwnCanvas() const
{
    return Canvas::FindCanvasAbove(GetGameObjectPtr());
}

void CanvasRenderer::ForgetCanvas()
{
    // The manager is told first, since GetCanvas depends on the id that is zeroed below.
    if (CanvasManager* manager = GetCanvasManager())
        manager->UnmarkRendererDirty(GetCanvas(), this);
    m_CanvasID = 0;
}

// Bits add up until SyncChanges clears them, so several setter calls between two syncs end in one
// update. The manager is called even when the renderer has no canvas, and then receives null.
void CanvasRenderer::MarkChanges(uint16_t bits)
{
    m_Changes = uint16_t(m_Changes | bits);
    if (CanvasManager* manager = GetCanvasManager())
        manager->MarkRendererDirty(GetCanvas(), this);
}

void CanvasRenderer::SetMesh(Mesh* mesh)
{
    ReleaseCanvasMeshData(m_MeshData);
    m_MeshData = nullptr;
    m_SubMeshes.clear();
    m_MeshBounds = CanvasBounds::Empty();
    if (mesh != nullptr)
    {
        m_MeshData = &mesh->GetSharedMeshData();
        // This renderer holds its own reference to the shared mesh data, given back by the next
        // SetMesh call or by the destructor.
        m_MeshData->AddRef();
        m_MeshBounds = BoundsOfAABB(mesh->GetLocalAABB());
        // The whole sub-mesh list is kept here; the slot limit is applied later, in
        // UpdateContributions and ApplyChangesTo.
        m_SubMeshes.assign(m_MeshData->m_SubMeshes.data(),
                           m_MeshData->m_SubMeshes.data() + m_MeshData->m_SubMeshes.size());
        if (m_SubMeshes.size() > kMaxCanvasElementSlots)
            LogAtF(kLogModeSubMeshWarning, __FILE__, __LINE__,
                   "Mesh has more than the %d submeshes. Extra submeshes will be ignored.",
                   int(kMaxCanvasElementSlots));
    }
    MarkChanges(kRendererRebatch | kRendererMeshChanged | kRendererMeshBoundsChanged | kRendererBoundsChanged);
}

void CanvasRenderer::SetColor(const ColorRGBAf& colour)
{
    m_Colour = colour;
    // There is no test for an equal colour, so setting the same one again still causes a rebuild.
    MarkChanges(kRendererRebatch | kRendererColourChanged);
}

void CanvasRenderer::SetMaterialCount(int32_t count)
{
    // A negative count is treated as zero.
    count = std::max(count, 0);
    if (size_t(count) == m_Materials.size())
        return;
    const size_t old = m_Materials.size();
    m_Materials.resize_uninitialized(size_t(count));
    // Resizing leaves new slots uninitialized. Growing from 1 to 3 sets slots 1 and 2 to 0, the id
    // for no material, and keeps slot 0.
    for (size_t i = old; i < m_Materials.size(); ++i)
        m_Materials[i] = 0;
    MarkChanges(kRendererRebatch | kRendererMaterialsChanged);
}

void CanvasRenderer::SetPopMaterialCount(int32_t count)
{
    count = std::max(count, 0);
    if (size_t(count) == m_PopMaterials.size())
        return;
    const size_t old = m_PopMaterials.size();
    m_PopMaterials.resize_uninitialized(size_t(count));
    for (size_t i = old; i < m_PopMaterials.size(); ++i)
        m_PopMaterials[i] = 0;
    MarkChanges(kRendererRebatch | kRendererMaterialsChanged);
}

// Shared by the main and the pop materials. Stores the material's instance id, with 0 for null; an
// index outside the list is logged and changes nothing, so the count has to be set first.
void CanvasRenderer::SetMaterialIn(dynamic_array<int32_t>& list, Material* material, int32_t index)
{
    if (index < 0 || size_t(index) >= list.size())
    {
        LogAtF(kLogModeError, __FILE__, __LINE__, "Failed setting material. Index is out of bounds.");
        return;
    }
    const int32_t id = material != nullptr ? material->GetInstanceID() : 0;
    if (list[size_t(index)] == id)
        return;
    list[size_t(index)] = id;
    MarkChanges(kRendererRebatch | kRendererMaterialsChanged);
}

void CanvasRenderer::SetMaterial(Material* material, int32_t index)
{
    SetMaterialIn(m_Materials, material, index);
}

void CanvasRenderer::SetPopMaterial(Material* material, int32_t index)
{
    SetMaterialIn(m_PopMaterials, material, index);
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    const int32_t id = texture != nullptr ? int32_t(texture->GetTextureID().value) : 0;
    // An alpha-only texture samples black: its colours come from the vertices instead.
    const bool alphaTexture = texture != nullptr &&
                              ClassRegistry::IsDerivedFrom(texture->GetDynamicClassID(), Texture2D::kClassID) &&
                              static_cast<Texture2D*>(texture)->GetTextureFormat() == kTexFormatAlpha8;
    m_TextureParams = texture != nullptr ? Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                                    float(texture->GetGLWidth()), float(texture->GetGLHeight()))
                                         : Vector4f(0, 0, 0, 0);
    if (id == m_TextureID && alphaTexture == m_AlphaTexture)
        return;
    m_TextureID = id;
    m_AlphaTexture = alphaTexture;
    MarkChanges(kRendererRebatch | kRendererMaterialsChanged);
}

void CanvasRenderer::EnableRectClipping(const Vector4f& rect)
{
    // The stored rectangle counts only while clipping is on, so enabling it again with the same
    // rectangle still marks a change.
    if (m_Clipping && m_ClipRect.x == rect.x && m_ClipRect.y == rect.y && m_ClipRect.z == rect.z &&
        m_ClipRect.w == rect.w)
        return;
    m_ClipRect = rect;
    m_Clipping = true;
    MarkChanges(kRendererRebatch | kRendererClipChanged);
}

void CanvasRenderer::DisableRectClipping()
{
    if (!m_Clipping)
        return;
    m_Clipping = false;
    MarkChanges(kRendererRebatch | kRendererClipChanged);
}

void CanvasRenderer::SetHasPopInstruction(bool hasPopInstruction)
{
    if (hasPopInstruction == m_HasPopInstruction)
        return;
    m_HasPopInstruction = hasPopInstruction;
    // The flag affects which elements the canvas needs, not the values in one, so the element
    // order is rebuilt instead of marking changes. Without a canvas the flag is just stored.
    if (Canvas* canvas = GetCanvas())
        canvas->GetRenderData().SetFlags(kCanvasRebuildElementOrder);
}

void CanvasRenderer::SetCull(bool cull)
{
    if (cull == m_Cull)
        return;
    m_Cull = cull;
    MarkChanges(kRendererRebatch | kRendererCullChanged);
}

// Resets mesh, colour, main materials and texture. The clip rectangle, cull state, pop instruction
// flag and pop materials stay as they are.
void CanvasRenderer::Clear()
{
    SetMesh(nullptr);
    if (!(m_Colour.r == 1 && m_Colour.g == 1 && m_Colour.b == 1 && m_Colour.a == 1))
        m_Colour = ColorRGBAf(1, 1, 1, 1);
    SetMaterialCount(0);
    SetTexture(nullptr);
    // Cleared renderers sync even while their game object is inactive.
    MarkChanges(0xC6D);
}

// Looks at bits not yet synced, so the answer turns false once SyncChanges has cleared them.
bool CanvasRenderer::HasMoved() const
{
    return (m_Changes &
            (kRendererBoundsChanged | kRendererMatrixChanged | kRendererMeshBoundsChanged | kRendererCleared)) != 0;
}

void CanvasRenderer::OnAttached(Canvas* canvas)
{
    Canvas* previous = GetCanvas();
    // The renderer leaves the previous canvas's dirty list before the id changes; afterwards that
    // canvas could no longer be found from here.
    if (previous != nullptr && previous != canvas)
        if (CanvasManager* manager = GetCanvasManager())
            manager->UnmarkRendererDirty(previous, this);
    m_CanvasID = canvas != nullptr ? canvas->GetInstanceID() : 0;
    // The totals of the new element list do not include this renderer yet. Keeping the old shares
    // would make UpdateContributions subtract amounts that were not added there.
    m_VertexContribution = 0;
    m_IndexContribution = 0;
    MarkChanges(kAllChangesButCleared);
}

void CanvasRenderer::UpdateContributions()
{
    if (!m_MainHandle.IsAttached())
        return;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    // A culled renderer contributes nothing, so its share drops to zero.
    if (!m_Cull)
    {
        const size_t count = std::min<size_t>(m_SubMeshes.size(), kMaxCanvasElementSlots);
        for (size_t i = 0; i < count; ++i)
        {
            vertices += m_SubMeshes[i].vertexCount;
            indices += m_SubMeshes[i].indexCount;
        }
        // With a pop instruction the same mesh is drawn by a second element, which needs as much
        // room again.
        if (m_HasPopInstruction)
        {
            vertices *= 2;
            indices *= 2;
        }
    }
    CanvasRenderData& data = *m_MainHandle.renderData;
    // Swaps the old share for the new one without walking the other elements: a total of 100 with
    // an old share of 20 and a new one of 36 becomes 116. The share must be stored afterwards, or
    // the next update would subtract the wrong amount.
    data.vertexTotal = data.vertexTotal - m_VertexContribution + vertices;
    data.indexTotal = data.indexTotal - m_IndexContribution + indices;
    m_VertexContribution = vertices;
    m_IndexContribution = indices;
}

// Copies the state named by the change bits into the handle's element and decides whether the
// canvas must rebuild its batches. The handle must be attached, as its renderData and element
// index are used without a check. Both handles get the same mesh and colour but each its own
// material list.
void CanvasRenderer::ApplyChangesTo(CanvasElementHandle& handle, const dynamic_array<int32_t>& materials,
                                    uint16_t changes)
{
    CanvasRenderData& data = *handle.renderData;
    Canvas* canvas = GetCanvas();
    CanvasElement& element = data.elements[size_t(handle.elementIndex)];
    // Matrix, bounds and clip changes rebuild batches only when this bit comes with them; the
    // other kinds handled below do so by themselves. An inherited move, for example, updates the
    // element but keeps the batches.
    const bool rebatch = (changes & kRendererRebatch) != 0;
    bool rebuild = false;
    const uint32_t copiedSubMeshes = uint32_t(std::min<size_t>(m_SubMeshes.size(), kMaxCanvasElementSlots));
    const uint32_t materialSlots = uint32_t(std::min<size_t>(materials.size(), kMaxCanvasElementSlots));
    if (changes & kRendererReattached)
        rebuild = true;
    if (changes & kRendererMatrixChanged)
    {
        Transform* transform = GetGameObjectPtr()->GetTransform();
        // Local space to world, then world to root canvas space, so elements of one canvas share a
        // space and can be batched together.
        MultiplyMatrices4x4(data.canvasMatrix, transform->GetLocalToWorldMatrix(), element.matrix);
        rebuild = rebuild || rebatch;
    }
    if (changes & kRendererCullChanged)
    {
        element.culled = m_Cull ? 1 : 0;
        rebuild = true;
    }
    if (changes & kRendererMeshChanged)
    {
        element.SetMeshData(m_MeshData);
        for (uint32_t k = 0; k < copiedSubMeshes; ++k)
            element.submeshes[k] = m_SubMeshes[k];
        // A slot needs both a sub-mesh and a material: 3 sub-meshes with 2 materials give 2 slots.
        // The materials branch repeats this because either side can change alone.
        element.slotCount = std::min(copiedSubMeshes, materialSlots);
        rebuild = true;
    }
    if (changes & kRendererMeshBoundsChanged)
    {
        element.meshBounds = m_MeshBounds;
        rebuild = true;
    }
    if (changes & kRendererBoundsChanged)
    {
        // Runs after the matrix and mesh bounds have been written, so the element's bounds are
        // worked out from current values.
        element.UpdateCanvasBounds();
        rebuild = rebuild || rebatch;
    }
    if (changes & kRendererClipChanged)
    {
        element.clipping = m_Clipping ? 1 : 0;
        element.clipRect = m_ClipRect;
        rebuild = rebuild || rebatch;
    }
    if (changes & kRendererColourChanged)
    {
        element.colour = m_Colour;
        rebuild = true;
    }
    if (changes & kRendererGroupAlphaChanged)
    {
        element.inheritedAlpha = GetGroupAlpha(GetGameObjectPtr()->GetTransform(),
                                               canvas != nullptr ? canvas->GetCanvasTransform() : nullptr, 1.0f);
        rebuild = true;
    }
    if (changes & kRendererMaterialsChanged)
    {
        // Slots past the list keep their earlier ids, but slotCount, computed next, does not count
        // them.
        for (uint32_t k = 0; k < materialSlots; ++k)
            element.materials[k] = materials[k];
        element.slotCount = std::min(copiedSubMeshes, materialSlots);
        element.textureID = m_TextureID;
        element.textureParams = m_TextureParams;
        element.alphaTexture = m_AlphaTexture ? 1 : 0;
        rebuild = true;
    }
    if (rebuild)
        data.SetFlags(kCanvasRebuildBatches);
}

void CanvasRenderer::SyncChanges()
{
    // Without an element the bits are kept, to be applied after attaching.
    if (!m_MainHandle.IsAttached() || m_Changes == 0)
        return;
    // An inactive renderer keeps its changes for later, unless it was cleared: then the element
    // has to let go of its old content now.
    if (!IsActive() && (m_Changes & kRendererCleared) == 0)
        return;
    const uint16_t changes = m_Changes;
    // Mesh and cull changes are the ones that alter the vertex and index counts, so the totals are
    // renewed only for them.
    if (changes & (kRendererMeshChanged | kRendererCullChanged))
        UpdateContributions();
    ApplyChangesTo(m_MainHandle, m_Materials, changes);
    if (m_PopHandle.IsAttached())
        ApplyChangesTo(m_PopHandle, m_PopMaterials, changes);
    // Cleared once both handles have been served from the same set of bits; clearing earlier would
    // lose nothing here but any early return above must leave them set.
    m_Changes = 0;
}

void CanvasRenderer::OnTransformChanged(int32_t mask)
{
    Canvas* ownCanvas = GetCanvas();
    const bool pixelPerfect =
        ownCanvas != nullptr && ownCanvas->GetRenderMode() != kWorldSpace && ownCanvas->GetPixelPerfect();
    // The flag is good for one message. If the move was inherited, the rebatch bit is left out, so
    // matrix, bounds and clip are updated without new batches. Pixel-perfect canvases go on to the
    // full handling below.
    if (m_ParentMoved)
    {
        m_ParentMoved = false;
        if ((mask & kTransformInherited) != 0 && !pixelPerfect)
        {
            MarkChanges(kRendererBoundsChanged | kRendererMatrixChanged | kRendererClipChanged);
            return;
        }
    }
    if (mask & kTransformParentChanged)
    {
        Canvas* canvas = FindOwnCanvas();
        // A changed canvas, or none at all, makes the remembered id stale.
        if (canvas != ownCanvas)
            ForgetCanvas();
        if (canvas != nullptr)
        {
            canvas->MarkElementOrderDirtyUpToFirstWithElements();
            // The element still sits in the old canvas's list, so that list must be reordered as
            // well as the new one.
            if (m_MainHandle.IsAttached() && m_MainHandle.renderData != &canvas->GetRenderData())
                m_MainHandle.renderData->SetFlags(kCanvasRebuildElementOrder);
            return;
        }
        // No canvas is above any more, so just the list still holding the element is reordered. A
        // renderer without an element falls through to the general marking.
        if (m_MainHandle.IsAttached())
        {
            m_MainHandle.renderData->SetFlags(kCanvasRebuildElementOrder);
            return;
        }
    }
    // A new sibling position changes the drawing order and not the geometry, so no change bits are
    // needed.
    if ((mask & kTransformSiblingOrderChanged) && m_MainHandle.IsAttached())
    {
        m_MainHandle.renderData->SetFlags(kCanvasRebuildElementOrder);
        return;
    }
    // On a pixel-perfect canvas a move can change how the rect falls on the pixel grid, so
    // components on the game object are told as if its dimensions had changed.
    if ((mask & (kTransformPositionChanged | kTransformRotationChanged | kTransformScaleChanged)) && pixelPerfect)
    {
        MessageData data;
        GetGameObjectPtr()->SendMessage(kOnRectTransformDimensionsChange, data);
    }
    // The general case, also reached after the message above, marks the rebatch bit so that
    // batches are rebuilt with the new matrix.
    MarkChanges(kRendererRebatch | kRendererBoundsChanged | kRendererMatrixChanged | kRendererClipChanged);
}

void CanvasRenderer::OnCanvasHierarchyChanged()
{
    // The canvas is marked before it is forgotten, because GetCanvas returns null once the id is
    // zero.
    if (Canvas* canvas = GetCanvas())
        canvas->MarkElementOrderDirtyUpToFirstWithElements();
    ForgetCanvas();
}
}
