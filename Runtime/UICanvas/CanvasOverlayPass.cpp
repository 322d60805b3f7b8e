#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UICanvas/CanvasOpaqueCover.h"
#include "Runtime/UICanvas/CanvasPassSupport.h"
#include "Runtime/UICanvas/CanvasRenderPasses.h"

namespace UI
{
namespace
{
// Canvas pixels to clip space: an orthographic screen projection after the root canvas's matrix.
Matrix4x4f ScreenProjectionOf(Canvas& canvas)
{
    const ScreenManager* screen = GetScreenManager();
    const float width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
    if (Transform* transform = canvas.GetRootCanvas()->GetCanvasTransform())
        projection *= transform->GetLocalToWorldMatrix();
    return projection;
}

Material* FindBatchMaterial(const CanvasBatch& batch)
{
    Object* object = InstanceIDToObject(static_cast<int32_t>(batch.material));
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), Material::kClassID))
        return nullptr;
    return static_cast<Material*>(object);
}

// Source one, destination zero, every channel written: what blending at alpha 1 writes, without
// reading the target.
const DeviceBlendState* BlendingOff(GfxDevice& device)
{
    GfxBlendState state = {};
    state.renderTargetWriteMask = 15;
    state.sourceBlend = 1;
    state.sourceBlendAlpha = 1;
    return device.CreateBlendState(state);
}

void DrawBatch(GfxDevice& device, Canvas& canvas, const CanvasBatch& batch, bool opaque)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(ScreenProjectionOf(canvas));
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);

    // A material destroyed since the batches were built draws nothing; a material without a shader
    // draws with the error shader.
    Material* material = FindBatchMaterial(batch);
    if (material == nullptr)
        return;
    CanvasBatchData& data = canvas.GetBatchData();
    if (data.vertexBuffer == nullptr || data.indexBuffer == nullptr)
        return;
    const VertexStreamSource stream{data.vertexBuffer, static_cast<uint32_t>(sizeof(CanvasVertex))};
    const int32_t passCount = material->GetPassCount();
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        const ShaderChannelAssignments* channels = material->SetPass(pass, GetGlobalShaderState());
        if (channels == nullptr)
            continue;
        if (opaque)
            device.SetBlendState(BlendingOff(device));
        for (uint32_t i = 0; i < batch.subBatchCount; ++i)
        {
            const CanvasSubBatch& subBatch = data.subBatches[batch.firstSubBatch + i];
            if (subBatch.sheet != nullptr)
                device.ApplyShaderParameters(*subBatch.sheet);
            const DrawBuffersRange range = ToDrawBuffersRange(subBatch.range);
            device.DrawBuffers(data.indexBuffer, &stream, 1, &range, 1, data.vertexDeclaration, *channels);
        }
    }
}

// Nested canvases draw at the place of their placeholder batch.
void DrawCanvasDirect(GfxDevice& device, Canvas& canvas)
{
    canvas.WaitForGeometry();
    const bool opaque = CanvasDrawsOnlyOpaque(canvas);
    ForEachCanvasBatchInOrder(
        canvas, [&](const CanvasBatch& batch) { DrawBatch(device, canvas, batch, opaque); },
        [&](Canvas& nested) { DrawCanvasDirect(device, nested); });
}

// A canvas hidden under a cover draws nothing, but its geometry job is still finished and its
// buffers given back to the device.
void SettleCanvasGeometry(Canvas& canvas)
{
    canvas.WaitForGeometry();
    for (Canvas* nested : canvas.GetNestedCanvases())
        SettleCanvasGeometry(*nested);
}
}

void DrawOverlayCanvases(int32_t display)
{
    GfxDevice* device = GetGfxDevice();
    const ScreenManager* screen = GetScreenManager();
    if (device == nullptr || screen == nullptr)
        return;
    const float width = static_cast<float>(screen->GetWidth());
    const float height = static_cast<float>(screen->GetHeight());
    SetViewportFromRect(Rectf(0.0f, 0.0f, width, height));
    static int screenParams = -1;
    if (screenParams < 0)
        FindBuiltinVectorParam("_ScreenParams", &screenParams);
    device->GetBuiltinParamValues().SetVectorParam(screenParams,
                                                   Vector4f(width, height, 1.0f + 1.0f / width, 1.0f + 1.0f / height));
    SetCanvasZTestMode(kCanvasZTestAlways);
    // The canvases listed before an opaque full-screen cover would only be painted over.
    Canvas* cover = FindOpaqueOverlayCover(display);
    bool hidden = cover != nullptr;
    ForEachListedCanvas([&](Canvas& canvas) {
        if (canvas.GetTargetDisplay() != display || canvas.GetRenderMode() != kScreenSpaceOverlay)
            return;
        hidden = hidden && &canvas != cover;
        if (hidden)
            SettleCanvasGeometry(canvas);
        else
            DrawCanvasDirect(*device, canvas);
    });
}
}
