#include "Runtime/UICanvas/CanvasOpaqueCover.h"

#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/UICanvas/CanvasBatchBuilder.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/CanvasGeometryWriter.h"
#include "Runtime/UICanvas/CanvasPassSupport.h"

#include <algorithm>
#include <cstring>

namespace UI
{
namespace
{
// Pixel centres lie half a pixel inside the screen's edges; a quad edge within this of the edge
// still covers them.
constexpr float kEdgeSlack = 0.25f;
// The overlay projection's depth range: vertices beyond it are clipped away.
constexpr float kOverlayDepthLimit = 1000.0f;
// The default UI shader's colour mask and stencil compare that write every pixel it covers.
constexpr float kAllColourChannels = 15.0f;
constexpr float kStencilCompareAlways = 8.0f;
constexpr float kStencilOperationKeep = 0.0f;

const FastPropertyName& TintName()
{
    static const FastPropertyName tint = FastPropertyName::Named("_Color");
    return tint;
}

struct ScreenExtent
{
    float width;
    float height;
};

Vector3f TransformPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}

// The default material with the state its shader was written with (a material of its own, a
// mask's or an effect's, may discard, blend differently or write only some channels), sampling
// the white texture: the element's own, or with none the material's, which then names none.
bool SlotDrawsOpaquely(const CanvasElement& element, uint32_t slot)
{
    Material* defaultMaterial = FindDefaultCanvasMaterial();
    if (defaultMaterial == nullptr || InstanceIDToObject(element.materials[slot]) != defaultMaterial)
        return false;
    Material& material = *defaultMaterial;
    static const FastPropertyName colourMask = FastPropertyName::Named("_ColorMask");
    static const FastPropertyName stencilCompare = FastPropertyName::Named("_StencilComp");
    static const FastPropertyName mainTexture = FastPropertyName::Named("_MainTex");
    // Added to every texture sample before the vertex colour multiplies: a negative alpha thins it.
    static const FastPropertyName textureSampleAdd = FastPropertyName::Named("_TextureSampleAdd");
    if (material.GetFloat(colourMask) != kAllColourChannels ||
        material.GetFloat(stencilCompare) != kStencilCompareAlways ||
        !(material.GetColor(textureSampleAdd).a >= 0.0f) || !(material.GetColor(TintName()).a >= 1.0f))
        return false;
    if (element.textureID == 0)
        return material.GetTexture(mainTexture) == nullptr;
    const Texture2D* white = GetWhiteTexture();
    return white != nullptr && element.textureID == int32_t(white->GetTextureID().value);
}

// Every vertex of the sub-mesh opaque in the mesh's own colours (no colour channel is white).
bool MeshColoursOpaque(const VertexData& vertices, const SubMesh& submesh)
{
    const ChannelInfo& info = vertices.GetChannel(kShaderChannelColor);
    if (!info.IsValid())
        return true;
    if (info.format != kChannelFormatColor || info.dimension < 4)
        return false;
    const StrideIterator<uint8_t> colours = vertices.MakeStrideIterator(kShaderChannelColor, submesh.firstVertex);
    if (colours.pointer == nullptr || uint64_t(submesh.firstVertex) + submesh.vertexCount > vertices.GetVertexCount())
        return false;
    for (uint32_t v = 0; v < submesh.vertexCount; ++v)
        if (colours.pointer[int64_t(v) * colours.stride + 3] != 255)
            return false;
    return true;
}

// The four vertices of the sub-mesh on screen, when it is one quad of two triangles.
bool ReadQuadCorners(const SharedMeshData& mesh, const SubMesh& submesh, const Matrix4x4f& toScreen,
                     Vector3f corners[4], uint16_t indices[6])
{
    if (submesh.topology != kPrimitiveTriangles || submesh.vertexCount != 4 || submesh.indexCount != 6)
        return false;
    const VertexData& vertices = mesh.m_VertexData;
    if (submesh.firstVertex + 4 > vertices.GetVertexCount() ||
        size_t(submesh.firstByte) + 6 * sizeof(uint16_t) > mesh.m_IndexBuffer.size())
        return false;
    const ChannelInfo& info = vertices.GetChannel(kShaderChannelVertex);
    const StrideIterator<uint8_t> positions = vertices.MakeStrideIterator(kShaderChannelVertex, submesh.firstVertex);
    if (info.format != kChannelFormatFloat || info.dimension < 3 || positions.pointer == nullptr)
        return false;
    for (int32_t v = 0; v < 4; ++v)
    {
        Vector3f position;
        memcpy(&position, positions.pointer + int64_t(v) * positions.stride, sizeof(position));
        corners[v] = TransformPoint(toScreen, position);
    }
    memcpy(indices, mesh.m_IndexBuffer.data() + submesh.firstByte, 6 * sizeof(uint16_t));
    for (int32_t i = 0; i < 6; ++i)
    {
        const uint32_t local = uint32_t(indices[i]) + submesh.baseVertex;
        if (local < submesh.firstVertex || local >= submesh.firstVertex + 4)
            return false;
        indices[i] = uint16_t(local - submesh.firstVertex);
    }
    return true;
}

// Which screen corner (bit 0: right, bit 1: top) each vertex sits on; false unless the vertices are
// the four distinct corners of an upright rectangle that spans the screen, inside the depth range.
bool MapToScreenCorners(const Vector3f corners[4], const ScreenExtent& screen, int32_t cornerOf[4])
{
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (int32_t v = 1; v < 4; ++v)
    {
        minX = std::min(minX, corners[v].x);
        maxX = std::max(maxX, corners[v].x);
        minY = std::min(minY, corners[v].y);
        maxY = std::max(maxY, corners[v].y);
    }
    if (!(minX <= kEdgeSlack && minY <= kEdgeSlack && maxX >= screen.width - kEdgeSlack &&
          maxY >= screen.height - kEdgeSlack))
        return false;
    int32_t seen = 0;
    for (int32_t v = 0; v < 4; ++v)
    {
        const Vector3f& c = corners[v];
        if (!(c.z > -kOverlayDepthLimit && c.z < kOverlayDepthLimit))
            return false;
        const bool onLeft = c.x == minX, onRight = c.x == maxX, onBottom = c.y == minY, onTop = c.y == maxY;
        if (onLeft == onRight || onBottom == onTop)
            return false;
        cornerOf[v] = (onRight ? 1 : 0) | (onTop ? 2 : 0);
        seen |= 1 << cornerOf[v];
    }
    return seen == 0xF;
}

// Two triangles fill the rectangle exactly when each leaves out one corner and those corners are
// opposite: the triangles then share the other diagonal.
bool TrianglesFillRectangle(const uint16_t indices[6], const int32_t cornerOf[4])
{
    int32_t missing[2];
    for (int32_t t = 0; t < 2; ++t)
    {
        int32_t used = 0;
        for (int32_t i = 0; i < 3; ++i)
            used |= 1 << cornerOf[indices[t * 3 + i]];
        if (__builtin_popcount(unsigned(used)) != 3)
            return false;
        missing[t] = __builtin_ctz(unsigned(~used & 0xF));
    }
    return (missing[0] ^ missing[1]) == 3;
}

// Every pixel the element draws replaces what was there: its colour, its groups, its canvas and
// every vertex at alpha 1, unclipped, every slot drawn opaquely.
bool ElementIsOpaque(const CanvasElement& element, float canvasAlpha)
{
    if (element.nestedCanvas || element.clipping || element.alphaTexture || element.meshData == nullptr ||
        element.slotCount == 0)
        return false;
    if (!(element.colour.a >= 1.0f && element.inheritedAlpha >= 1.0f && canvasAlpha >= 1.0f))
        return false;
    for (uint32_t slot = 0; slot < element.slotCount; ++slot)
        if (!MeshColoursOpaque(element.meshData->m_VertexData, element.submeshes[slot]) ||
            !SlotDrawsOpaquely(element, slot))
            return false;
    return true;
}

bool ElementCoversScreen(const CanvasElement& element, float canvasAlpha, const Matrix4x4f& canvasToScreen,
                         const ScreenExtent& screen)
{
    if (element.culled || element.slotCount != 1 || element.meshData == nullptr)
        return false;
    // The bounds answer most elements before their mesh is read.
    const CanvasBounds bounds = TransformCanvasBounds(canvasToScreen, element.canvasBounds);
    if (bounds.IsEmpty() || bounds.min.x > kEdgeSlack || bounds.min.y > kEdgeSlack ||
        bounds.max.x < screen.width - kEdgeSlack || bounds.max.y < screen.height - kEdgeSlack)
        return false;
    Matrix4x4f toScreen;
    MultiplyMatrices3x4(canvasToScreen, element.matrix, toScreen);
    Vector3f corners[4];
    uint16_t indices[6];
    int32_t cornerOf[4];
    return ReadQuadCorners(*element.meshData, element.submeshes[0], toScreen, corners, indices) &&
           MapToScreenCorners(corners, screen, cornerOf) && TrianglesFillRectangle(indices, cornerOf) &&
           ElementIsOpaque(element, canvasAlpha);
}

// The last element of the canvas that covers the screen, or -1.
int32_t FindCanvasCover(Canvas& canvas, const ScreenExtent& screen)
{
    const dynamic_array<CanvasElement>& elements = canvas.GetRenderData().elements;
    if (elements.empty())
        return -1;
    Transform* transform = canvas.GetCanvasTransform();
    const Matrix4x4f canvasToScreen =
        transform != nullptr ? transform->GetLocalToWorldMatrix() : MakeCanvasIdentityMatrix();
    const float canvasAlpha = canvas.GetCanvasAlpha();
    for (int32_t e = int32_t(elements.size()) - 1; e >= 0; --e)
        if (ElementCoversScreen(elements[size_t(e)], canvasAlpha, canvasToScreen, screen))
            return e;
    return -1;
}
}

OverlayCover FindOpaqueOverlayCover(int32_t display)
{
    OverlayCover cover;
    const ScreenManager* screenManager = GetScreenManager();
    if (screenManager == nullptr)
        return cover;
    const ScreenExtent screen{float(screenManager->GetWidth()), float(screenManager->GetHeight())};
    if (!(screen.width > 0.0f && screen.height > 0.0f))
        return cover;
    ForEachListedCanvas([&](Canvas& canvas) {
        if (canvas.GetTargetDisplay() != display || canvas.GetRenderMode() != kScreenSpaceOverlay)
            return;
        const int32_t element = FindCanvasCover(canvas, screen);
        if (element >= 0)
            cover = OverlayCover{&canvas, element};
    });
    return cover;
}

bool IsDisplayCoveredByOverlay(int32_t display)
{
    return FindOpaqueOverlayCover(display).canvas != nullptr;
}

bool FindCoverClearColour(const OverlayCover& cover, ColorRGBA32& colour)
{
    Material* material = FindDefaultCanvasMaterial();
    if (cover.canvas == nullptr || material == nullptr)
        return false;
    static const FastPropertyName stencilOperation = FastPropertyName::Named("_StencilOp");
    if (material->GetColor(TintName()) != ColorRGBAf(1, 1, 1, 1) ||
        material->GetFloat(stencilOperation) != kStencilOperationKeep)
        return false;
    const dynamic_array<CanvasElement>& elements = cover.canvas->GetRenderData().elements;
    if (cover.element < 0 || size_t(cover.element) >= elements.size())
        return false;
    const CanvasElement& element = elements[size_t(cover.element)];
    const SubMesh& submesh = element.submeshes[0];
    const VertexData& vertices = element.meshData->m_VertexData;
    const ChannelInfo& info = vertices.GetChannel(kShaderChannelColor);
    const StrideIterator<uint8_t> colours = info.IsValid()
                                                ? vertices.MakeStrideIterator(kShaderChannelColor, submesh.firstVertex)
                                                : StrideIterator<uint8_t>{nullptr, 0};
    // What the batch build gave the element's vertices.
    const ColorRGBAf itemColour =
        ComputeFinalBatchColour(MakeCanvasGlobalColour(cover.canvas->GetCanvasAlpha()), element.colour,
                                element.inheritedAlpha, GetActiveColorSpace());
    for (uint32_t v = 0; v < submesh.vertexCount; ++v)
    {
        const uint8_t* meshColour =
            colours.pointer != nullptr ? colours.pointer + int64_t(v) * colours.stride : nullptr;
        const ColorRGBA32 written = MakeCanvasVertexColour(meshColour, itemColour, GetActiveColorSpace());
        if (v == 0)
            colour = written;
        else if (written != colour)
            return false;
    }
    return true;
}

bool CanvasDrawsOnlyOpaque(Canvas& canvas)
{
    const dynamic_array<CanvasElement>& elements = canvas.GetRenderData().elements;
    if (elements.empty() || !canvas.GetNestedCanvases().empty())
        return false;
    const float canvasAlpha = canvas.GetCanvasAlpha();
    for (const CanvasElement& element : elements)
        if (!element.culled && !ElementIsOpaque(element, canvasAlpha))
            return false;
    return true;
}
}
