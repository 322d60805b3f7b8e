#include "Runtime/Rendering/IntermediateRenderer.h"

#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Material.h"

namespace
{
constexpr float kTransformTypeTolerance = 0.00001f;
}

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererIntermediate), m_Layer(0) {}

IntermediateRenderer::~IntermediateRenderer() = default;

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t materialInstanceID,
                                      int32_t layer, uint8_t castShadows, uint8_t receiveShadows)
{
    m_Layer = (layer < 0 || layer > 31) ? 0 : layer;
    m_LocalToWorld = matrix;
    m_LocalAABB = localBounds;
    m_Material.SetInstanceID(materialInstanceID);
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_TransformType = static_cast<int32_t>(ClassifyScale(matrix, kTransformTypeTolerance));
    m_WorldAABB = TransformAABB(localBounds, matrix);
    BecameVisible();
    m_BoundsDirty = 0;
    m_TransformDirty = 0;
}
