/*
 * Caches a renderer's matrix, transform type and bounds behind two dirty flags. Both flags start
 * set, so the first request for bounds or a render node calls the subclass's UpdateTransformInfo,
 * and one call serves both flags. GetWorldMatrix and GetTransformType do not refresh, so their
 * callers must do so first.
 */
#include "Runtime/Rendering/BaseRenderer.h"

#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"

// The sorting key 0x80008000 is layer 0 and order 0, each stored with 32768 added.
BaseRenderer::BaseRenderer(uint8_t rendererType)
    : m_LightmapScaleOffset(1.0f, 1.0f, 0.0f, 0.0f),
      m_RealtimeLightmapScaleOffset(1.0f, 1.0f, 0.0f, 0.0f),
      m_LightmapIndex(kNoLightmapIndex),
      m_RealtimeLightmapIndex(kNoLightmapIndex),
      m_RendererType(rendererType),
      m_CastShadows(1),
      m_ReceiveShadows(true),
      m_Visible(0),
      m_ReflectionProbeUsage(0),
      m_RenderValue(0),
      m_BoundsDirty(1),
      m_TransformDirty(1),
      m_WorldAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_TransformType(0),
      m_CustomProperties(nullptr),
      m_SortingKey(0x80008000u),
      m_LightProbeUsage(0),
      m_LightProbeTetrahedronHint(-1),
      m_SceneHandle(-1)
{
    m_LocalToWorld.SetIdentity();
}

BaseRenderer::~BaseRenderer() = default;

void BaseRenderer::UpdateTransformInfoIfDirty()
{
    if (!IsTransformInfoDirty())
        return;
    UpdateTransformInfo();
    // Cleared after the update, so a flag set while it runs is dropped too.
    m_BoundsDirty = 0;
    m_TransformDirty = 0;
}

int32_t BaseRenderer::AddRenderNode(RenderNodeQueue& queue)
{
    // The node is filled straight from the cached fields, so the refresh has to come first.
    UpdateTransformInfoIfDirty();
    RenderNode node{nullptr, nullptr, 0, 0};
    node.worldMatrix = m_LocalToWorld;
    node.worldAABB = m_WorldAABB;
    node.transformType = m_TransformType;
    node.renderer = this;
    node.rendererType = m_RendererType;
    node.flags = (CanBatch() ? RenderNode::kFlagBatchable : 0) |
                 (m_CastShadows == 2 ? RenderNode::kFlagTwoSidedShadows : 0) |
                 (m_ReceiveShadows ? RenderNode::kFlagReceiveShadows : 0);
    queue.nodes.push_back(node);
    return static_cast<int32_t>(queue.nodes.size() - 1);
}

void BaseRenderer::GetWorldAABB(AABB& out)
{
    UpdateTransformInfoIfDirty();
    out = m_WorldAABB;
}

void BaseRenderer::GetLocalAABB(AABB& out)
{
    UpdateTransformInfoIfDirty();
    out = m_LocalAABB;
}
