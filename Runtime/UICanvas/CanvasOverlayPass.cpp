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
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UICanvas/CanvasOpaqueCover.h"
#include "Runtime/UICanvas/CanvasPassSupport.h"
#include "Runtime/UICanvas/CanvasRenderPasses.h"

#include <algorithm>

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

// The part of the sub-batch's range at or past the first index; false when nothing is left.
bool TrimDrawRange(const CanvasDrawRange& range, uint32_t firstIndex, DrawBuffersRange& drawn)
{
    const uint32_t start = range.firstIndexByte / 2;
    const uint32_t end = start + range.indexCount;
    if (end <= firstIndex)
        return false;
    CanvasDrawRange trimmed = range;
    if (start < firstIndex)
    {
        trimmed.firstIndexByte = firstIndex * 2;
        trimmed.indexCount = end - firstIndex;
    }
    drawn = ToDrawBuffersRange(trimmed);
    return true;
}

// Where the batch's indices end (its last sub-batch's end).
uint32_t BatchIndexEnd(const CanvasBatchData& data, const CanvasBatch& batch)
{
    if (batch.subBatchCount == 0)
        return 0;
    const CanvasDrawRange& last = data.subBatches[batch.firstSubBatch + batch.subBatchCount - 1].range;
    return last.firstIndexByte / 2 + last.indexCount;
}

// The UI shader's variant keywords, looked up each time: tests clear the keyword registry, which may
// give the names other indices.
struct CanvasVariantKeywords
{
    int unclipped = GetShaderKeywordIndex("UI_UNCLIPPED");
    int unclippedAlpha8 = GetShaderKeywordIndex("UI_UNCLIPPED_ALPHA8");
};

// How a sub-batch is shaded: clipped (the full program), or unclipped with a colour texture or
// with an alpha-only one (the UI shader's variants that know what the sheet adds to the sample).
// One keyword each, so that a material's alpha-clip keyword still wins a tie over either.
enum class SubBatchShading
{
    kClipped,
    kUnclipped,
    kUnclippedAlpha8,
};

SubBatchShading ShadingOf(const CanvasSubBatch& subBatch)
{
    if (subBatch.clipping)
        return SubBatchShading::kClipped;
    return subBatch.alphaTexture ? SubBatchShading::kUnclippedAlpha8 : SubBatchShading::kUnclipped;
}

void SetKeyword(ShaderKeywordMask& keywords, int keyword, bool enabled)
{
    if (enabled)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);
}

// Sets the pass with the variant keywords of the sub-batch's shading.
const ShaderChannelAssignments* SetPassForShading(GfxDevice& device, Material& material, int32_t pass,
                                                  SubBatchShading shading, bool opaque,
                                                  const CanvasVariantKeywords& variants)
{
    GlobalShaderState& global = GetGlobalShaderState();
    SetKeyword(global.keywords, variants.unclipped, shading == SubBatchShading::kUnclipped);
    SetKeyword(global.keywords, variants.unclippedAlpha8, shading == SubBatchShading::kUnclippedAlpha8);
    const ShaderChannelAssignments* channels = material.SetPass(pass, global);
    if (channels != nullptr && opaque)
        device.SetBlendState(BlendingOff(device));
    return channels;
}

// Draws what of the batch lies at or past the first index (from 0: all of it).
void DrawBatch(GfxDevice& device, Canvas& canvas, const CanvasBatch& batch, bool opaque, uint32_t firstIndex)
{
    CanvasBatchData& data = canvas.GetBatchData();
    if (BatchIndexEnd(data, batch) <= firstIndex)
        return;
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
    if (data.vertexBuffer == nullptr || data.indexBuffer == nullptr)
        return;
    const VertexStreamSource stream{data.vertexBuffer, static_cast<uint32_t>(sizeof(CanvasVertex))};
    GlobalShaderState& global = GetGlobalShaderState();
    const CanvasVariantKeywords variants;
    // The variant keywords are the pass's own: the global ones are put back after the batch.
    const ShaderKeywordMask before = global.keywords;
    const int32_t passCount = material->GetPassCount();
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        // The pass is set again only where the sub-batches change how they are shaded.
        const ShaderChannelAssignments* channels = nullptr;
        bool set = false;
        SubBatchShading setFor = SubBatchShading::kClipped;
        for (uint32_t i = 0; i < batch.subBatchCount; ++i)
        {
            const CanvasSubBatch& subBatch = data.subBatches[batch.firstSubBatch + i];
            DrawBuffersRange range;
            if (!TrimDrawRange(subBatch.range, firstIndex, range))
                continue;
            if (!set || setFor != ShadingOf(subBatch))
            {
                set = true;
                setFor = ShadingOf(subBatch);
                channels = SetPassForShading(device, *material, pass, setFor, opaque, variants);
            }
            if (channels == nullptr)
                continue;
            if (subBatch.sheet != nullptr)
                device.ApplyShaderParameters(*subBatch.sheet);
            device.DrawBuffers(data.indexBuffer, &stream, 1, &range, 1, data.vertexDeclaration, *channels);
        }
    }
    global.keywords = before;
}

// A canvas hidden under a cover draws nothing, but its geometry job is still finished and its
// buffers given back to the device.
void SettleCanvasGeometry(Canvas& canvas)
{
    canvas.WaitForGeometry();
    for (Canvas* nested : canvas.GetNestedCanvases())
        SettleCanvasGeometry(*nested);
}

// Draws the canvas from its first index on: what is sorted before that index, nested canvases
// included, lies under a cover. Nested canvases draw at the place of their placeholder batch.
void DrawCanvasDirect(GfxDevice& device, Canvas& canvas, uint32_t firstIndex = 0)
{
    canvas.WaitForGeometry();
    const bool opaque = CanvasDrawsOnlyOpaque(canvas);
    bool reached = firstIndex == 0;
    ForEachCanvasBatchInOrder(
        canvas,
        [&](const CanvasBatch& batch) {
            reached = reached || BatchIndexEnd(canvas.GetBatchData(), batch) >= firstIndex;
            DrawBatch(device, canvas, batch, opaque, firstIndex);
        },
        [&](Canvas& nested) {
            if (reached)
                DrawCanvasDirect(device, nested);
            else
                SettleCanvasGeometry(nested);
        });
}

RectInt IntersectRects(const RectInt& a, const RectInt& b)
{
    const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int32_t x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return RectInt{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Clears the pixels the cover's quad would draw (the viewport, inside the scissor when one is set)
// to the colour it would write and returns the first index after the cover; 0 (the whole canvas is
// drawn) when a clear cannot write what its draw writes or the batches do not hold it.
uint32_t ClearUnderCover(GfxDevice& device, const OverlayCover& cover)
{
    cover.canvas->WaitForGeometry();
    const dynamic_array<uint32_t>& ends = cover.canvas->GetBatchData().elementIndexEnds;
    ColorRGBA32 colour;
    if (ends.size() != cover.canvas->GetRenderData().elements.size() || size_t(cover.element) >= ends.size() ||
        ends[size_t(cover.element)] == 0 || !FindCoverClearColour(cover, colour))
        return 0;
    const RectInt viewport = device.GetViewport();
    const bool scissored = device.IsScissorEnabled();
    const RectInt scissor = device.GetScissorRect();
    device.SetScissorRect(scissored ? IntersectRects(viewport, scissor) : viewport);
    device.Clear(kGfxClearColor, ColorRGBAf(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f),
                 1.0f, 0);
    if (scissored)
        device.SetScissorRect(scissor);
    else
        device.DisableScissor();
    return ends[size_t(cover.element)];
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
    // The canvases listed before an opaque full-screen cover would only be painted over, and the
    // cover itself is a clear of its colour (far cheaper than shading its quad).
    const OverlayCover cover = FindOpaqueOverlayCover(display);
    bool hidden = cover.canvas != nullptr;
    ForEachListedCanvas([&](Canvas& canvas) {
        if (canvas.GetTargetDisplay() != display || canvas.GetRenderMode() != kScreenSpaceOverlay)
            return;
        hidden = hidden && &canvas != cover.canvas;
        if (hidden)
            SettleCanvasGeometry(canvas);
        else
            DrawCanvasDirect(*device, canvas, &canvas == cover.canvas ? ClearUnderCover(*device, cover) : 0);
    });
}
}
