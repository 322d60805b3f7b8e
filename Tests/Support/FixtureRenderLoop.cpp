#include "Tests/Support/FixtureRenderLoop.h"

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/GlobalShaderState.h"

namespace kestrum::test
{
namespace
{
Material* s_Material = nullptr;
const ShaderChannelAssignments* s_Channels = nullptr;

void DrawQuad(const ShaderChannelAssignments* channels, const ColorRGBAf& color)
{
    GfxDevice& device = *GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(color.r, color.g, color.b, color.a);
    const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0] + 0.5f, corner[1] + 0.5f, 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}
}

void FixtureQuadRenderer::Render(int)
{
    DrawQuad(s_Channels, m_Color);
}

void FixtureQuadRenderer::RenderWithChannels(int, const ShaderChannelAssignments& channels)
{
    DrawQuad(&channels, m_Color);
}

void AddFixtureQuad(const Matrix4x4f& matrix, int32_t layer, const ColorRGBAf& color)
{
    FixtureQuadRenderer* quad = new FixtureQuadRenderer(color);
    const int32_t material = s_Material != nullptr ? s_Material->GetInstanceID() : 0;
    quad->Initialize(matrix, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.01f)), material, layer, 0, 0);
    GetRendererScene()->GetIntermediateRenderers().Add(quad);
}

void AddFixtureQuad(const Vector3f& center, float side, int32_t layer, const ColorRGBAf& color)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(center);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(side, side, 1.0f));
    matrix *= scale;
    AddFixtureQuad(matrix, layer, color);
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
