#include "Tests/Support/FixtureRenderLoop.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/SharedMeshData.h"
#include "Runtime/Shaders/GlobalShaderState.h"

namespace kestrum::test
{
namespace
{
Material* s_Material = nullptr;
const ShaderChannelAssignments* s_Channels = nullptr;
}

void FixtureQuadRenderer::Render(int)
{
    GfxDevice& device = *GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads, s_Channels);
    device.ImmediateColor(m_Color.r, m_Color.g, m_Color.b, m_Color.a);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0] + 0.5f, corner[1] + 0.5f, 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

void AddFixtureQuad(const Vector3f& center, float side, int32_t layer, const ColorRGBAf& color)
{
    FixtureQuadRenderer* quad = new FixtureQuadRenderer(color);
    Matrix4x4f matrix;
    matrix.SetTranslate(center);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(side, side, 1.0f));
    matrix *= scale;
    quad->Initialize(matrix, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.01f)), 0, layer, 0, 0);
    GetRendererScene()->GetIntermediateRenderers().Add(quad);
}

void RenderFixtureLoop(Camera& camera, CullingOutput& results, uint32_t)
{
    camera.Clear();
    if (s_Material == nullptr)
        return;
    GfxDevice& device = *GetGfxDevice();
    for (const VisibleNode& node : results.visibleNodes)
    {
        device.SetWorldMatrix(node.worldMatrix);
        s_Channels = s_Material->SetPass(0, GetGlobalShaderState());
        if (s_Channels != nullptr)
            node.renderer->Render(0);
    }
    s_Channels = nullptr;
}

void SetFixtureLoopMaterial(Material* material)
{
    s_Material = material;
}
}
