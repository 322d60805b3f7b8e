/*
 * Turns the sorted inputs of a canvas rebuild into batches, sub-batches and draw items.
 * BuildBatches groups neighbouring inputs by material into batches, and SharesSubBatch splits
 * these by texture and clipping; OpenSubBatch supplies each sub-batch with a reusable property
 * sheet. Running vertex and index totals give every sub-batch its range in the shared geometry.
 * The colour helpers compute the global colour and the final colour stored in each draw item.
 */
#include "Runtime/UICanvas/CanvasBatchBuilder.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UICanvas/CanvasBatchBuild.h"
#include "Runtime/UICanvas/CanvasBatchData.h"
#include "Runtime/UICanvas/CanvasShaderProperties.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kSubBatchClipTolerance = 0.000001f;
// 2D texture, declared for any dimension, no default texture.
constexpr uint32_t kTextureDimension2D = 2;
constexpr uint32_t kTextureDimensionAny = 5;

// The comparison is with the first input of the sub-batch, not with the previous one, so small
// clip differences cannot add up along a run. Clip rects are compared only when clipping is on.
bool SharesSubBatch(const BatchInput& first, const BatchInput& next)
{
    if (next.nestedCanvas || next.material != first.material || next.clipping != first.clipping ||
        next.textureID != first.textureID || next.alphaTexture != first.alphaTexture)
        return false;
    if (!first.clipping)
        return true;
    return std::fabs(next.clipRect.x - first.clipRect.x) <= kSubBatchClipTolerance &&
           std::fabs(next.clipRect.y - first.clipRect.y) <= kSubBatchClipTolerance &&
           std::fabs(next.clipRect.z - first.clipRect.z) <= kSubBatchClipTolerance &&
           std::fabs(next.clipRect.w - first.clipRect.w) <= kSubBatchClipTolerance;
}

// Takes the next sub-batch entry (its sheet survives rebuilds) and sets its properties.
CanvasSubBatch& OpenSubBatch(CanvasBatchData& data, const BatchInput& input, uint32_t vertex, uint32_t index)
{
    // Entries beyond usedSubBatches are left from earlier rebuilds and are reused with their
    // sheets; a new one is made only when none is left. The reference is taken after push_back,
    // which may move the entries.
    if (data.usedSubBatches == static_cast<int32_t>(data.subBatches.size()))
    {
        CanvasSubBatch& fresh = data.subBatches.push_back();
        fresh.sheet = KS_NEW(ShaderPropertySheet, MemoryLabel::Renderer)(MemoryLabel::Renderer);
    }
    CanvasSubBatch& sub = data.subBatches[size_t(data.usedSubBatches++)];
    const CanvasShaderProperties& names = GetCanvasShaderProperties();
    ShaderPropertySheet& sheet = *sub.sheet;
    sheet.SetTextureIDAndDimension(names.mainTexture, input.textureID, kTextureDimension2D);
    sheet.SetVector(names.mainTextureTexelSize, input.textureParams, ShaderPropertySheet::kDerivedFlag);
    sheet.SetVector(names.textureSampleAdd, input.alphaTexture ? Vector4f(1, 1, 1, 0) : Vector4f(0, 0, 0, 0), 0);
    sheet.SetFloat(names.useClipRect, input.clipping ? 1.0f : 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const Vector4f& clip = input.clipRect;
    // The input holds position and size, the shader property two corners: (10, 20, 100, 50)
    // becomes (10, 20, 110, 70). Without clipping the rect is infinite. Since sheets are reused,
    // each property is set in both cases, or an old value would remain.
    sheet.SetVector(names.clipRect,
                    input.clipping ? Vector4f(clip.x, clip.y, clip.x + clip.z, clip.y + clip.w)
                                   : Vector4f(-inf, -inf, inf, inf),
                    0);
    // The index start is kept in bytes, two for each 16-bit index, so index 300 gives 600. The
    // counts stay 0 until BuildBatches closes the sub-batch.
    sub.range = CanvasDrawRange{0, index * 2, 0, vertex, 0, 0, 0};
    sub.clipping = input.clipping;
    sub.alphaTexture = input.alphaTexture;
    return sub;
}

float ToLinearIfNeeded(float value, ColorSpace colorSpace)
{
    return colorSpace == ColorSpace::kLinear ? GammaToLinearSpace(value) : value;
}
}

ColorRGBAf MakeCanvasGlobalColour(float groupAlpha)
{
    // The nearest byte, halves away from zero; clamped so that alpha 1 stays 255 instead of
    // wrapping, and NaN counts as 0.
    const float scaled = groupAlpha * 255.0f;
    // An alpha of 0.5 gives 127.5, which rounds to 128 and comes back as about 0.502.
    const long alphaByte = scaled > 0.0f ? std::lround(std::min(scaled, 255.0f)) : 0;
    return ColorRGBAf(1, 1, 1, static_cast<float>(alphaByte) / 255.0f);
}

ColorRGBAf ComputeFinalBatchColour(const ColorRGBAf& global, const ColorRGBAf& colour, float inheritedAlpha,
                                   ColorSpace colorSpace)
{
    // Only the colour channels are converted for linear space; alpha is a plain product, so 0.5 *
    // 0.5 * 0.8 gives 0.2 in either colour space.
    return ColorRGBAf(ToLinearIfNeeded(global.r, colorSpace) * ToLinearIfNeeded(colour.r, colorSpace),
                      ToLinearIfNeeded(global.g, colorSpace) * ToLinearIfNeeded(colour.g, colorSpace),
                      ToLinearIfNeeded(global.b, colorSpace) * ToLinearIfNeeded(colour.b, colorSpace),
                      global.a * colour.a * inheritedAlpha);
}

// Three nested loops share the cursor i: the outer one opens batches, the middle one sub-batches,
// and the inner one consumes inputs. Batches, used sub-batches and bounds are added to without
// being cleared, so they must be reset before the call.
void BuildBatches(CanvasBatchBuild& build)
{
    CanvasBatchData& data = *build.batchData;
    uint32_t vertex = 0;
    uint32_t index = 0;
    int32_t itemCount = 0;
    const BatchInput* sorted = build.sorted;
    data.elementIndexEnds.resize_uninitialized(size_t(build.elementCount));
    // Indexed by element, not by sorted position. Elements that draw nothing keep 0, and one with
    // several inputs ends with the value of the input handled last.
    std::fill(data.elementIndexEnds.begin(), data.elementIndexEnds.end(), 0u);
    int32_t i = 0;
    while (i < build.inputCount)
    {
        const BatchInput& first = sorted[i];
        // A nested canvas gets a batch without sub-batches and an item that draws nothing. It also
        // ends the current run, so inputs before and after it are never merged, even with the same
        // material.
        if (first.nestedCanvas)
        {
            data.batches.push_back(CanvasBatch{1, 0, uint32_t(data.usedSubBatches), 0});
            BatchDrawItem& item = build.items[itemCount++];
            item = BatchDrawItem();
            item.draw = 0;
            ++i;
            continue;
        }
        CanvasBatch batch{0, uint32_t(first.material), uint32_t(data.usedSubBatches), 0};
        while (i < build.inputCount && !sorted[i].nestedCanvas && sorted[i].material == first.material)
        {
            const BatchInput& subFirst = sorted[i];
            CanvasSubBatch& sub = OpenSubBatch(data, subFirst, vertex, index);
            ++batch.subBatchCount;
            uint32_t subVertices = 0;
            // The vertex limit can end a sub-batch although the next input would match; the middle
            // loop then opens another one in the same batch.
            while (i < build.inputCount && SharesSubBatch(subFirst, sorted[i]) &&
                   subVertices + sorted[i].submesh.vertexCount <= kMaxCanvasSubBatchVertices)
            {
                const BatchInput& input = sorted[i];
                BatchDrawItem& item = build.items[itemCount++];
                item.meshData = input.meshData;
                item.firstVertex = input.submesh.firstVertex;
                item.vertexCount = input.submesh.vertexCount;
                item.firstByte = input.submesh.firstByte;
                item.indexCount = input.submesh.indexCount;
                item.matrix = input.matrix;
                item.colour =
                    ComputeFinalBatchColour(build.globalColour, input.colour, input.inheritedAlpha, build.colorSpace);
                // The item keeps the sub-batch's first vertex so that its indices can be made
                // relative to it.
                item.subBatchBaseVertex = sub.range.baseVertex;
                item.draw = 1;
                subVertices += input.submesh.vertexCount;
                vertex += input.submesh.vertexCount;
                index += input.submesh.indexCount;
                data.elementIndexEnds[size_t(input.element)] = index;
                data.bounds.Encapsulate(input.canvasBounds);
                ++i;
            }
            // The counts are differences of the running totals. After two quads of 4 vertices and
            // 6 indices, a new sub-batch starts at vertex 8 and byte 24; one more quad gives 12 -
            // 8 = 4 vertices and 18 - 24 / 2 = 6 indices.
            sub.range.vertexCount = vertex - sub.range.baseVertex;
            sub.range.indexCount = index - sub.range.firstIndexByte / 2;
        }
        data.batches.push_back(batch);
    }
    build.itemCount = itemCount;
}
