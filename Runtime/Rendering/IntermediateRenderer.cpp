/*
 * Creates a renderer with its own property sheet and gives it its matrix, bounds, material and
 * layer in a single Initialize call, which must come before the renderer is added to a list,
 * because Add copies the layer and world bounds.
 */
#include "Runtime/Rendering/IntermediateRenderer.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
constexpr float kTransformTypeTolerance = 0.00001f;
}

IntermediateRenderer::IntermediateRenderer()
    : BaseRenderer(kRendererIntermediate),
      m_Properties(KS_NEW(ShaderPropertySheet, MemoryLabel::Renderer)(MemoryLabel::Renderer)),
      m_Layer(0)
{
}

IntermediateRenderer::~IntermediateRenderer()
{
    m_Properties->Release(MemoryLabel::Renderer);
}

void* IntermediateRenderer::operator new(size_t size)
{
    return KS_MALLOC(size, MemoryLabel::Renderer);
}

void IntermediateRenderer::operator delete(void* block)
{
    KS_FREE(block, MemoryLabel::Renderer);
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t materialInstanceID,
                                      int32_t layer, uint8_t castShadows, uint8_t receiveShadows)
{
    // Negative layers fall back to 0 as well. GetLayerMask shifts 1u by this value, so it has to
    // stay within 0 to 31.
    m_Layer = (layer < 0 || layer > 31) ? 0 : layer;
    m_LocalToWorld = matrix;
    m_LocalAABB = localBounds;
    m_Material.SetInstanceID(materialInstanceID);
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    // Classified once here, as UpdateTransformInfo does nothing for this class.
    m_TransformType = static_cast<int32_t>(ClassifyScale(matrix, kTransformTypeTolerance));
    m_WorldAABB = TransformAABB(localBounds, matrix);
    BecameVisible();
    m_BoundsDirty = 0;
    m_TransformDirty = 0;
}
