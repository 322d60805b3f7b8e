/*
 * Turns a sprite's texture rectangle into outlines, triangles and bounds.
 * GenerateSpriteMeshFromTexture widens the rectangle to whole pixels, then gives a
 * SpriteOutlineMesher its outlines, either the caller's polygon or ones traced from the pixels'
 * alpha. The mesher works in the rectangle's pixel space, so the pivot's place there is subtracted
 * from traced points and vertices on their way out. Vertices and indices are replaced only once
 * tessellation has delivered triangles; uvTransform and traced outlines are written before that.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineMesher.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kMinExtrude = 1;
constexpr int32_t kMaxExtrude = 32;
constexpr float kOutlineOffset = 1.0f;
constexpr const char* kUnreadablePixelsMessage = "Sprite outline generation failed - could not read texture pixel "
                                                 "data. Did you forget to make the texture readable?";

// The given polygon outlines, moved from around the pivot into the rectangle's pixel space.
void InstallOutlines(SpriteOutlineMesher& mesher, const SpriteOutlineList& outlines, int32_t width, int32_t height)
{
    std::vector<SpriteOutline>& installed = mesher.GetOutlines();
    installed.resize(outlines.size());
    for (size_t i = 0; i < outlines.size(); ++i)
    {
        for (const Vector2f& point : outlines[i])
            installed[i].points.emplace_back(point.x + width / 2.0f, point.y + height / 2.0f);
        // Installed outlines do not pass through PrepareOutline, so their bounds, which
        // GetOutlinesBounds reads, have to be set here.
        SpriteOutlineMesher::SetOutlineSize(installed[i], width, height);
    }
}

bool TraceTexture(SpriteOutlineMesher& mesher, const SpriteMeshRequest& request, int32_t x0, int32_t y0, int32_t width,
                  int32_t height)
{
    std::vector<ColorRGBA32> pixels(size_t(width) * size_t(height));
    // Only the rectangle is read: rows of it, bottom row first, as the tracer takes them.
    if (!request.texture->GetPixels32Rect(x0, y0, width, height, 0, pixels.data(), 0))
    {
        ErrorString(kUnreadablePixelsMessage, request.texture->GetInstanceID());
        return false;
    }
    // The cap is applied while the value is still unsigned: 4000000000 becomes 32, where casting
    // first would turn it negative and then into 1. An extrude of 0 is raised to 1.
    const int32_t extrude =
        std::clamp(int32_t(std::min<uint32_t>(request.extrude, kMaxExtrude)), kMinExtrude, kMaxExtrude);
    // The mesher's detail is the share of points to drop, the reverse of the request's: 0.75
    // becomes 0.25, which keeps about three quarters. Negative values pass unchanged, as they ask
    // for an automatic choice.
    const float detail = request.detail < 0.0f ? request.detail : 1.0f - std::clamp(request.detail, 0.0f, 1.0f);
    mesher.GenerateOutlines(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, request.alphaTolerance,
                            request.detectHoles, extrude, request.method, detail, kOutlineOffset);
    return true;
}
}

bool GetPixelRectOfSprite(const Rectf& rect, int32_t textureWidth, int32_t textureHeight, int32_t& x0, int32_t& y0,
                          int32_t& x1, int32_t& y1)
{
    // Rounds outward so that partly covered pixels are included: x 2.5 with width 4 gives the
    // edges 2 and 7.
    const double left = std::floor(double(rect.x)), bottom = std::floor(double(rect.y));
    const double right = std::ceil(double(rect.x) + rect.width), top = std::ceil(double(rect.y) + rect.height);
    // Every edge within the texture (with a pixel of slack past its far side) before any becomes an
    // int; this also refuses NaN and infinite edges, and far edges before the near ones.
    auto inside = [](double edge, int32_t size) { return edge >= 0.0 && edge <= size + 1.0; };
    if (!inside(left, textureWidth) || !inside(right, textureWidth) || !inside(bottom, textureHeight) ||
        !inside(top, textureHeight))
        return false;
    x0 = int32_t(left);
    y0 = int32_t(bottom);
    // Trims the slack pixel again. A rectangle from 64 to 65 in a texture 64 pixels wide becomes
    // empty here and is refused by the last test.
    x1 = std::min(int32_t(right), textureWidth);
    y1 = std::min(int32_t(top), textureHeight);
    return x1 > x0 && y1 > y0;
}

SpriteMeshResult GenerateSpriteMeshFromTexture(const SpriteMeshRequest& request, SpriteOutlineList* outlines,
                                               dynamic_array<SpriteVertex>* vertices, dynamic_array<uint16_t>* indices,
                                               Rectf* bounds, Vector4f& uvTransform)
{
    if (request.texture == nullptr)
        return SpriteMeshResult::kNotGenerated;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!GetPixelRectOfSprite(request.rect, request.texture->GetDataWidth(), request.texture->GetDataHeight(), x0, y0,
                              x1, y1))
        return SpriteMeshResult::kNotGenerated;
    const int32_t width = x1 - x0, height = y1 - y0;
    const float p = request.pixelsToUnits;
    // The pivot in the pixel space of the rectangle.
    const float originX = width / 2.0f + request.offset.x - (request.rect.x - float(x0));
    // On whole pixels the last term is zero: height 64 and offset.y 10 put the pivot at 42.
    const float originY = height / 2.0f + request.offset.y - (request.rect.y - float(y0));
    uvTransform = Vector4f(p, originX + request.rect.x, p, originY + request.rect.y);

    SpriteOutlineMesher mesher;
    // A polygon request with a null or empty list is traced like any other.
    if (outlines != nullptr && !outlines->empty() && request.isPolygon)
    {
        InstallOutlines(mesher, *outlines, width, height);
    }
    else
    {
        if (!TraceTexture(mesher, request, x0, y0, width, height))
            return SpriteMeshResult::kNotGenerated;
        if (outlines != nullptr)
        {
            outlines->clear();
            for (size_t i = 0; i < mesher.GetOutlineCount(); ++i)
            {
                outlines->emplace_back();
                for (const OutlinePoint& point : mesher.GetOutline(i).points)
                    outlines->back().push_back(Vector2f(point.x - originX, point.y - originY));
            }
        }
    }

    if (vertices != nullptr && indices != nullptr)
    {
        dynamic_array<Vector2f> points(MemoryLabel::TempAlloc);
        dynamic_array<uint16_t> triangles(MemoryLabel::TempAlloc);
        // A failure here leaves the caller's vertices and indices as they were, since they are
        // cleared only further down.
        if (!mesher.TessellateOutlines(points, triangles, !request.isPolygon))
            return SpriteMeshResult::kTessellationFailed;
        // Having no triangles is not a failure: the old arrays stay and the result is still
        // kGenerated.
        if (!triangles.empty())
        {
            vertices->clear();
            vertices->shrink_to_fit();
            indices->clear();
            indices->shrink_to_fit();
            // Reversed end to end: the tessellator's winding is the opposite of the sprite's.
            indices->resize_uninitialized(triangles.size());
            // Triangles 0 1 2 and 3 4 5 become 5 4 3 and 2 1 0, so the order of the triangles
            // turns round as well.
            std::reverse_copy(triangles.begin(), triangles.end(), indices->begin());
            vertices->resize_uninitialized(points.size());
            for (size_t i = 0; i < points.size(); ++i)
            {
                (*vertices)[i].pos = Vector3f((points[i].x - originX) / p, (points[i].y - originY) / p, 0.0f);
                (*vertices)[i].uv = Vector2f(0.0f, 0.0f);
            }
        }
    }
    // These bounds stay in the rectangle's pixel space, unlike the vertices, which are relative to
    // the pivot and scaled. Without outlines the whole rectangle is used.
    if (bounds != nullptr && !mesher.GetOutlinesBounds(*bounds))
        *bounds = Rectf(0.0f, 0.0f, float(width), float(height));
    return SpriteMeshResult::kGenerated;
}
