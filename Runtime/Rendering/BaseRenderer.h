#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstddef>
#include <cstdint>

class Material;
class RenderNodeQueue;
class ShaderPropertySheet;
class Transform;
struct BatchRendererInstance;
struct ShaderChannelAssignments;

// Renderer types as culling and the module callbacks index them.
constexpr int kRendererTypeCount = 11;
constexpr uint8_t kRendererMesh = 1;
constexpr uint8_t kRendererSkinnedMesh = 2;
constexpr uint8_t kRendererSprite = 4;
constexpr uint8_t kRendererParticleSystem = 8;
constexpr uint8_t kRendererIntermediate = 10;
constexpr uint16_t kNoLightmapIndex = 0xFFFF;

// What culling and the render loops see of anything that draws: scene renderers and one-frame
// renderers alike. Holds the transform and bounds the culling reads and the shadow and lightmap
// settings the render loops read.
class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void Render(int subsetIndex) = 0;
    // The draw of one subset with the vertex channels of the pass applied for it; renderers whose
    // draw reads the channels override it.
    virtual void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels)
    {
        (void)channels;
        Render(subsetIndex);
    }
    // Draws a run of queued draws that share material and pass, all of this renderer's kind, in as
    // few device draws as the kind allows; false (nothing drawn) for kinds that draw one at a time.
    virtual bool RenderMultiple(const BatchRendererInstance* instances, size_t count,
                                const ShaderChannelAssignments& channels)
    {
        (void)instances;
        (void)count;
        (void)channels;
        return false;
    }
    virtual void BecameVisible() { m_Visible = 1; }
    virtual void BecameInvisible() { m_Visible = 0; }
    virtual int32_t GetLayer() const = 0;
    virtual int32_t GetMaterialCount() const = 0;
    // The material's instance ID (0: none).
    virtual int32_t GetMaterial(int32_t index) const = 0;
    virtual int32_t GetSubsetIndex(int32_t index) const { return index; }
    // How the renderer takes part in lightmapping: 0 not at all, 1 baked, 2 realtime.
    virtual int32_t GetLightmappingState() const { return 0; }
    // Refreshes the local-to-world matrix, the transform type and both bounds.
    virtual void UpdateTransformInfo() = 0;
    // Whether consecutive draws of the renderer may be submitted as one batch.
    virtual bool CanBatch() const { return false; }
    // For a statically batched renderer the instance ID of its combined mesh, else 0.
    virtual int32_t GetStaticBatchKey() const { return 0; }
    // The order among objects of equal sorting keys (a UI canvas batch's order).
    virtual uint16_t GetSecondarySortOrder() const { return 0; }
    // Subtracted from the sort distance (particle systems).
    virtual float GetSortingDistanceBias() const { return 0.0f; }

    // Appends a render node built from the renderer's data to the queue and returns its index;
    // renderers that draw from their nodes fill in their draw data, and may add none (-1).
    virtual int32_t AddRenderNode(RenderNodeQueue& queue);

    // Refresh first when the transform or the bounds changed.
    void GetWorldAABB(AABB& out);
    void GetLocalAABB(AABB& out);
    const Matrix4x4f& GetWorldMatrix() const { return m_LocalToWorld; }
    bool IsTransformInfoDirty() const { return m_BoundsDirty != 0 || m_TransformDirty != 0; }
    void UpdateTransformInfoIfDirty();
    void SetTransformDirty() { m_TransformDirty = 1; }
    void SetBoundsDirty() { m_BoundsDirty = 1; }

    uint8_t GetRendererType() const { return m_RendererType; }
    uint8_t GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(uint8_t mode) { m_CastShadows = mode; }
    uint8_t GetReceiveShadows() const { return m_ReceiveShadows ? 1 : 0; }
    void SetReceiveShadows(uint8_t receive) { m_ReceiveShadows = receive != 0; }
    bool IsVisible() const { return m_Visible != 0; }
    uint16_t GetLightmapIndex() const { return m_LightmapIndex; }
    uint16_t GetRealtimeLightmapIndex() const { return m_RealtimeLightmapIndex; }
    void SetLightmapIndex(uint16_t index) { m_LightmapIndex = index; }
    void SetRealtimeLightmapIndex(uint16_t index) { m_RealtimeLightmapIndex = index; }
    const Vector4f& GetLightmapScaleOffset() const { return m_LightmapScaleOffset; }
    void SetLightmapScaleOffset(const Vector4f& scaleOffset) { m_LightmapScaleOffset = scaleOffset; }
    const Vector4f& GetRealtimeLightmapScaleOffset() const { return m_RealtimeLightmapScaleOffset; }
    void SetRealtimeLightmapScaleOffset(const Vector4f& scaleOffset) { m_RealtimeLightmapScaleOffset = scaleOffset; }
    int32_t GetReflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    void SetReflectionProbeUsage(int32_t usage) { m_ReflectionProbeUsage = usage; }
    // 0 off, 1 blended probes; 2 takes the probe named by the tetrahedron hint as it is.
    int32_t GetLightProbeUsage() const { return m_LightProbeUsage; }
    void SetLightProbeUsage(int32_t usage) { m_LightProbeUsage = usage; }
    int32_t GetLightProbeTetrahedronHint() const { return m_LightProbeTetrahedronHint; }
    void SetLightProbeTetrahedronHint(int32_t hint) { m_LightProbeTetrahedronHint = hint; }
    const PPtr<Transform>& GetProbeAnchor() const { return m_ProbeAnchor; }
    void SetProbeAnchor(const PPtr<Transform>& anchor) { m_ProbeAnchor = anchor; }
    // Layer value in the upper 16 bits, order in the lower, both offset by 32768: compared as
    // unsigned numbers, keys order by sorting layer and then by order.
    uint32_t GetSortingKey() const { return m_SortingKey; }
    // The renderer's shader property overrides; null when it has none.
    ShaderPropertySheet* GetCustomProperties() const { return m_CustomProperties; }
    uint32_t GetRenderValue() const { return m_RenderValue; }
    int32_t GetTransformType() const { return m_TransformType; }
    // The renderer's slot in the renderer scene; -1 while it is not in the scene.
    int32_t GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int32_t handle) { m_SceneHandle = handle; }

protected:
    Vector4f m_LightmapScaleOffset;
    Vector4f m_RealtimeLightmapScaleOffset;
    uint16_t m_LightmapIndex;
    uint16_t m_RealtimeLightmapIndex;
    uint8_t m_RendererType;
    uint8_t m_CastShadows;
    bool m_ReceiveShadows;
    uint8_t m_Visible;
    int32_t m_ReflectionProbeUsage;
    uint32_t m_RenderValue;
    uint8_t m_BoundsDirty;
    uint8_t m_TransformDirty;
    Matrix4x4f m_LocalToWorld;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    // 0 no scale, 1 uniform, 2 non-uniform.
    int32_t m_TransformType;
    // Counted: render nodes built from the renderer hold references of their own.
    ShaderPropertySheet* m_CustomProperties;
    uint32_t m_SortingKey;
    int32_t m_LightProbeUsage;
    int32_t m_LightProbeTetrahedronHint;
    PPtr<Transform> m_ProbeAnchor;
    int32_t m_SceneHandle;
};
