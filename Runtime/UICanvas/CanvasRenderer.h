#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/UICanvas/CanvasRenderData.h"

class Material;
class Mesh;
class Texture;

namespace UI
{
class Canvas;

// What changed since the renderer last copied itself into its elements.
enum CanvasRendererChanges : uint16_t
{
    kRendererBoundsChanged = 0x1,
    kRendererMatrixChanged = 0x2,
    kRendererMeshBoundsChanged = 0x4,
    kRendererMaterialsChanged = 0x8,
    kRendererClipChanged = 0x10,
    kRendererMeshChanged = 0x20,
    kRendererColourChanged = 0x40,
    kRendererGroupAlphaChanged = 0x80,
    kRendererReattached = 0x100,
    kRendererCullChanged = 0x200,
    // Lets the sync run while the game object is inactive.
    kRendererCleared = 0x400,
    // Makes matrix, bounds and clip changes rebuild the batches.
    kRendererRebatch = 0x800,
};

// The per-element renderer of the retained-mode UI: script code gives it a mesh, materials, a
// texture, a colour and clipping; it records what changed and copies the changes into its canvas
// elements once per frame, before the canvas rebuilds its batches.
class CanvasRenderer : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 222;
    static constexpr char kClassName[] = "CanvasRenderer";

    CanvasRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasRenderer() override;

    static void InitializeClass();

    int32_t GetDynamicClassID() const override;
    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void PrepareForDestruction() override;

    void SetMesh(Mesh* mesh);
    void SetColor(const ColorRGBAf& colour);
    const ColorRGBAf& GetColor() const { return m_Colour; }
    void SetMaterialCount(int32_t count);
    int32_t GetMaterialCount() const { return int32_t(m_Materials.size()); }
    void SetMaterial(Material* material, int32_t index);
    void SetPopMaterialCount(int32_t count);
    int32_t GetPopMaterialCount() const { return int32_t(m_PopMaterials.size()); }
    void SetPopMaterial(Material* material, int32_t index);
    void SetTexture(Texture* texture);
    void EnableRectClipping(const Vector4f& rect);
    void DisableRectClipping();
    void SetHasPopInstruction(bool hasPopInstruction);
    bool GetHasPopInstruction() const { return m_HasPopInstruction; }
    void SetCull(bool cull);
    bool GetCull() const { return m_Cull; }
    void Clear();
    // The draw order of the main element; -1 while detached.
    int32_t GetAbsoluteDepth() const { return m_MainHandle.drawOrder; }
    bool HasMoved() const;

    // Copies the pending changes into the attached elements, then forgets them.
    void SyncChanges();

    // Called by the canvas.
    CanvasElementHandle& GetMainHandle() { return m_MainHandle; }
    CanvasElementHandle& GetPopHandle() { return m_PopHandle; }
    // Moves the renderer to the canvas and makes every change pending except the cleared bit.
    void OnAttached(Canvas* canvas);
    // The canvas the elements belong to, while it lives.
    Canvas* GetCanvas() const;
    void SetParentMoved() { m_ParentMoved = true; }
    uint16_t GetPendingChanges() const { return m_Changes; }
    uint32_t GetVertexContribution() const { return m_VertexContribution; }
    uint32_t GetIndexContribution() const { return m_IndexContribution; }

    void OnTransformChanged(int32_t mask);
    void OnCanvasHierarchyChanged();
    void MarkChanges(uint16_t bits);

private:
    void SetMaterialIn(dynamic_array<int32_t>& list, Material* material, int32_t index);
    void UpdateContributions();
    void ApplyChangesTo(CanvasElementHandle& handle, const dynamic_array<int32_t>& materials, uint16_t changes);
    void ForgetCanvas();
    // The nearest enabled canvas on the game object or above it, or null.
    Canvas* FindOwnCanvas() const;

    ColorRGBAf m_Colour = ColorRGBAf(1, 1, 1, 1);
    SharedMeshData* m_MeshData = nullptr;
    CanvasBounds m_MeshBounds = CanvasBounds::Empty();
    dynamic_array<SubMesh> m_SubMeshes{MemoryLabel::Renderer};
    dynamic_array<int32_t> m_Materials{MemoryLabel::Renderer};
    dynamic_array<int32_t> m_PopMaterials{MemoryLabel::Renderer};
    int32_t m_TextureID = 0;
    Vector4f m_TextureParams = Vector4f(0, 0, 0, 0);
    bool m_AlphaTexture = false;
    uint16_t m_Changes = 0;
    bool m_Cull = false;
    bool m_Clipping = false;
    Vector4f m_ClipRect = Vector4f(0, 0, 0, 0);
    bool m_HasPopInstruction = false;
    // Held by instance ID: the canvas may be destroyed before the renderer.
    int32_t m_CanvasID = 0;
    uint32_t m_VertexContribution = 0;
    uint32_t m_IndexContribution = 0;
    bool m_ParentMoved = false;
    CanvasElementHandle m_MainHandle;
    CanvasElementHandle m_PopHandle;
};
}
