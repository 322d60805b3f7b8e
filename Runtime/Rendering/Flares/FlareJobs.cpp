/*
 * Fades flare visibility and builds flare sprites, both as job functions. The visibility step
 * derives a target of 0 or 1 from the viewport point and a ray, then moves the stored value toward
 * it. The geometry step turns each element into one view-space quad with its colour, texture cell
 * and place on the line through the view axis. Its brightness is computed from the visibility
 * values, so the fade has to finish before the geometry records are filled.
 */
#include "Runtime/Rendering/Flares/FlareJobs.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Rendering/ScreenQuadVertex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kDirectionalRayLength = 10000.0f;

ColorRGBAf Scaled(const ColorRGBAf& color, float factor)
{
    return ColorRGBAf(color.r * factor, color.g * factor, color.b * factor, color.a * factor);
}

ColorRGBAf Multiplied(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The light's colour replaces nothing but multiplies the element's own. Brightness dims the result
// unless the element uses the light colour with fade off. It is gamma encoded first because the
// product is packed as encoded bytes, which are decoded again for linear rendering.
ColorRGBA32 ElementColor(const FlareGeometryElement& item, bool linearColorSpace)
{
    const FlareElement& element = item.element;
    const float encoded = LinearToGammaSpace(item.brightness);
    ColorRGBAf color;
    if (element.useLightColor != 0)
    {
        color = Multiplied(element.color, item.flareColor);
        if (element.fade != 0)
            color = Scaled(color, encoded);
    }
    else
    {
        color = Scaled(element.color, encoded);
    }
    const ColorRGBA32 packed = ColorRGBAfToColorRGBA32(color);
    return linearColorSpace ? DecodeColorBytesToLinear(packed) : packed;
}
}

float FlareTargetVisibility(const FlareVisibilityInput& flare, float farClip, const Vector3f& cameraPosition,
                            IRaycast* raycast)
{
    const Vector3f& point = flare.viewportPoint;
    // A point behind the camera projects into the viewport mirrored: it is not in view.
    const bool inDepth = flare.directional != 0 || (point.z > 0.0f && point.z < farClip);
    const bool inView = inDepth && point.x > 0.0f && point.x < 1.0f && point.y > 0.0f && point.y < 1.0f;
    if (!inView)
        return 0.0f;
    // Without a raycast interface nothing can hide a flare that is in view.
    if (raycast == nullptr)
        return 1.0f;
    Ray ray;
    ray.origin = cameraPosition;
    float length = kDirectionalRayLength;
    if (flare.directional != 0)
    {
        // The ray runs against the stored direction over a fixed length, as a directional flare
        // has no position to measure to.
        ray.direction = -flare.direction;
    }
    else
    {
        const Vector3f toFlare = flare.worldTarget - cameraPosition;
        length = Magnitude(toFlare);
        // With the camera exactly on the flare there is no direction, and the division below would
        // give NaN.
        if (!(length > 0.0f))
            return 1.0f;
        ray.direction = toFlare / length;
    }
    RaycastHit hit;
    // The ray ends at the flare, so colliders behind it do not count.
    return raycast->Raycast(ray, flare.layerMask, QueryTriggerInteraction::kUseGlobal, hit, length) ? 0.0f : 1.0f;
}

// With a step of 0.2, a visibility of 0.5 goes to 0.7 when rising and 0.4 when falling. The limits
// double as the targets 0 and 1, so a fade ends exactly on them.
float FadeFlareVisibility(float visibility, float target, float step)
{
    if (target > visibility)
        return std::min(visibility + step, 1.0f);
    if (target < visibility)
        return std::max(visibility - step * 0.5f, 0.0f);
    return visibility;
}

void FlareVisibilityJob(FlareVisibilityRecord& record)
{
    for (int32_t i = 0; i < record.count; ++i)
    {
        FlareVisibilityInput& flare = record.flares[i];
        const float target = FlareTargetVisibility(flare, record.farClip, record.cameraPosition, record.raycast);
        *flare.visibility = FadeFlareVisibility(*flare.visibility, target, flare.fadeSpeed * record.deltaTime);
    }
}

void GetFlareTextureCell(int32_t layout, int32_t imageIndex, const Vector2f& halfTexel, float cell[4])
{
    layout = std::max(layout, 0);
    const int32_t i = std::clamp(imageIndex, 0, GetFlareLayoutCellCount(layout) - 1);
    const float hu = halfTexel.x, hv = halfTexel.y;
    float box[4];
    if (layout == 0 && i == 0)
    {
        const float wide[4] = {hu, hv, 1.0f - hu, 0.5f - hv};
        memcpy(box, wide, sizeof(box));
    }
    else if (layout == 0)
    {
        // Image 3 gives k 2, column 0, row 1: u from 0 to 0.5 and v from 0.75 to 1, before the
        // inset.
        const int32_t k = i - 1, c = k % 2, r = k / 2;
        const float small[4] = {c * 0.5f + hu, 0.5f + r * 0.25f + hv, (c + 1) * 0.5f - hu, 0.5f + (r + 1) * 0.25f - hv};
        memcpy(box, small, sizeof(box));
    }
    else if (layout == 1 && i < 3)
    {
        const float fixed[3][4] = {{0.0f, 0.0f, 1.0f - hu, 0.5f - hv},
                                   {0.0f, 0.5f, 0.5f - hu, 0.75f - hv},
                                   {0.0f, 0.75f, 0.5f - hu, 1.0f - hv}};
        memcpy(box, fixed[i], sizeof(box));
    }
    else if (layout == 1)
    {
        // Image 6 gives k 3, column 1, row 1: u from 0.75 to 1 and v from 0.625 to 0.75, before
        // the inset.
        const int32_t k = i - 3, c = k % 2, r = k / 2;
        const float small[4] = {0.5f + c * 0.25f + hu, 0.5f + r * 0.125f + hv, 0.5f + (c + 1) * 0.25f - hu,
                                0.5f + (r + 1) * 0.125f - hv};
        memcpy(box, small, sizeof(box));
    }
    else
    {
        // Layout 4 is a 3 x 3 grid; image 5 lies in column 2, row 1.
        const int32_t n = layout - 1, c = i % n, r = i / n;
        const float f = 1.0f / static_cast<float>(n);
        const float grid[4] = {c * f + hu, r * f + hv, (c + 1) * f - hu, (r + 1) * f - hv};
        memcpy(box, grid, sizeof(box));
    }
    memcpy(cell, box, sizeof(box));
}

void FlareGeometryJob(GfxJobOutput* output, const void* jobData)
{
    const FlareGeometryRecord* record = nullptr;
    // The job data holds the record's address, not the record, so the pointer itself is copied
    // out.
    memcpy(&record, jobData, sizeof(record));
    if (output->vertexPointer == nullptr || record == nullptr)
        return;
    const uint32_t elements = std::min<uint32_t>(static_cast<uint32_t>(record->count), output->vertexCount / 4);
    auto* vertex = static_cast<ScreenQuadVertex*>(output->vertexPointer);
    for (uint32_t i = 0; i < elements; ++i)
    {
        const FlareGeometryElement& item = record->elements[i];
        const FlareElement& element = item.element;
        const Vector3f& p = item.viewPosition;
        float cell[4];
        GetFlareTextureCell(item.layout, element.imageIndex, item.halfTexel, cell);
        const float uMin = cell[0], vMin = cell[1], uMax = cell[2], vMax = cell[3];
        const float t = element.position;
        // Position 0 keeps the flare's own place and 1 lands on the axis; 1.5 with p.x at 4 gives
        // -2, across the axis.
        const float cx = (1.0f - t) * p.x, cy = (1.0f - t) * p.y;
        // Scaling with depth keeps the size on screen constant under perspective: size 10 at depth
        // 20 gives an extent of 2.
        float s = element.size * p.z * 0.01f;
        if (element.zoom != 0)
            s *= item.brightness;
        float a = s, e = s;
        if (element.rotate != 0)
        {
            // A rotated sprite points a corner along the line from the axis to the flare. The
            // factor 1.4, about the square root of 2, keeps the half diagonal of the unrotated
            // square. On the axis the line has no direction, so (1, 0) stands in.
            const float length = std::sqrt(p.x * p.x + p.y * p.y);
            const float m = length > 0.00001f ? p.x / length : 1.0f;
            const float n = length > 0.00001f ? p.y / length : 0.0f;
            a = 1.4f * s * m;
            e = 1.4f * s * n;
        }
        const ColorRGBA32 color = ElementColor(item, record->linearColorSpace);
        // Cell rows count from the top of the texture, hence 1 - v.
        vertex[0] = ScreenQuadVertex{cx - a, cy - e, p.z, color, uMax, 1.0f - vMin};
        vertex[1] = ScreenQuadVertex{cx + e, cy - a, p.z, color, uMin, 1.0f - vMin};
        vertex[2] = ScreenQuadVertex{cx + a, cy + e, p.z, color, uMin, 1.0f - vMax};
        vertex[3] = ScreenQuadVertex{cx - e, cy + a, p.z, color, uMax, 1.0f - vMax};
        vertex += 4;
    }
}
