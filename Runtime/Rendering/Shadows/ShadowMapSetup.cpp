/*
 * Turns camera, light and quality settings into the numbers shadow rendering works with: the
 * region that can receive shadows, cascade splits, map size and format, and light matrices. Camera
 * data is gathered once into a ShadowCullData, which the receiver test then reads without going
 * back to the camera. For the map, the size comes first, then the format, then the fit to the
 * memory budget, since that fit needs both. Nothing here keeps state between calls; results go out
 * through return values and reference parameters, and several functions leave those references
 * untouched when they report failure.
 */
#include "Runtime/Rendering/Shadows/ShadowMapSetup.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace
{
// Megabytes of video memory from which the size limits double: 4096 instead of 2048 for
// directional, 2048 instead of 1024 for spot and 1024 instead of 512 for point lights.
constexpr float kLargeVideoMemoryMB = 480.0f;
// A camera axis no longer than this counts as having no direction, which avoids dividing by a
// length near zero.
constexpr float kMinimumAxisLength = 0.00001f;
// Formats a point light's colour-encoded cube map may use off the OpenGL ES devices, in order.
constexpr int32_t kPointMapFormats[] = {14, 12, 15};

// Rounds up, so 1920 gives 2048 and 2048 stays. Zero and negative values give 1, and the cap at
// 2^30 keeps the shift from overflowing.
int32_t NextPowerOfTwo(int32_t value)
{
    int32_t power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// The device's limit, when it states one.
int32_t LimitBy(int32_t size, int32_t limit, int32_t deviceLimit)
{
    // A device limit of 0 or less means none is known, and the caller's limit stands alone.
    if (deviceLimit > 0)
        limit = std::min(limit, deviceLimit);
    return std::min(size, limit);
}

// The range is tested before the format is used as an array index, so a negative or too large
// format simply counts as unsupported.
bool CanRender(const GraphicsCapabilities& caps, int32_t format)
{
    return format >= 0 && format < GraphicsCapabilities::kRenderTextureFormatCount &&
           caps.supportsRenderTextureFormat[format];
}

// Feeds the memory estimate only. Formats without a case of their own count as 4 bytes.
int32_t BytesPerTexel(int32_t format)
{
    switch (format)
    {
    case kRTFormatARGBHalf: return 8;
    case 12: return 2;
    case 15: return 4;
    case 14: return 4;
    default: return 4;
    }
}
}

// Fills data from the camera's present settings. The camera, culling parameters and replacement
// shader are kept as pointers, so they must outlive the use of data.
void PrepareShadowCullData(Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                           int32_t replacementTag, const CullingParameters* parameters, ShadowCullData& data)
{
    data.camera = &camera;
    data.position = cameraPosition;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The camera looks along its negative z axis, hence the negated third column. A degenerate
    // axis leaves a zero direction, which puts the shadow sphere's centre at the camera itself.
    Vector3f forward(-cameraToWorld[8], -cameraToWorld[9], -cameraToWorld[10]);
    const float length = Magnitude(forward);
    data.viewDirection = length > kMinimumAxisLength ? forward / length : Vector3f(0, 0, 0);
    const QualitySettings* quality = GetQualitySettingsIfAny();
    data.nearClip = camera.GetNear();
    data.farClip = camera.GetFar();
    data.shadowDistance = camera.GetShadowDistance();
    data.shadowDistanceOverFar = data.farClip > 0.0f ? data.shadowDistance / data.farClip : 0.0f;
    const Rectf rect = camera.GetPixelRect();
    data.pixelWidth = rect.width;
    data.pixelHeight = rect.height;
    data.orthographic = camera.GetOrthographic() ? 1 : 0;
    data.fieldOfView = camera.GetFieldOfView();
    data.aspect = camera.GetAspect();
    data.cullingParameters = parameters;
    data.replacementShader = replacementShader;
    data.replacementTag = replacementTag;

    data.worldToClip = camera.GetWorldToClipMatrix();
    // Works on a copy: the fallback below may replace it, while data.worldToClip keeps the
    // camera's own matrix for its other uses.
    Matrix4x4f viewProjection = data.worldToClip;
    Matrix4x4f clipToWorld;
    Matrix4x4f::Invert_Full(viewProjection, clipToWorld);
    // A projection that is not a standard frustum (an oblique near plane, a skewed one) would give
    // the shadow region a wrong shape: take the standard one of the camera's settings instead.
    bool standard = true;
    for (int corner = 0; corner < 4 && standard; ++corner)
    {
        // Bits 0 and 1 of the corner index pick the sides, so 0 to 3 visit all four corners of the
        // clip square.
        const float x = (corner & 1) != 0 ? 1.0f : -1.0f;
        const float y = (corner & 2) != 0 ? 1.0f : -1.0f;
        const Vector3f nearPoint = DivideByW(MultiplyHomogeneous(clipToWorld, Vector4f(x, y, -1.0f, 1.0f)));
        const Vector3f farPoint = DivideByW(MultiplyHomogeneous(clipToWorld, Vector4f(x, y, 1.0f, 1.0f)));
        // The test relies on the edges meeting at the camera position, which orthographic edges
        // don't, and it divides by the near distance, which must be positive. Such cameras keep
        // their own matrix.
        if (data.orthographic != 0 || data.nearClip <= 0.0f)
            continue;
        // In a standard frustum, scaling a near corner away from the camera by far / near lands on
        // the far corner: with near 0.5 and far 100 the factor is 200.
        const Vector3f extended = cameraPosition + (nearPoint - cameraPosition) * (data.farClip / data.nearClip);
        // Both sides are squared, so 0.01 allows a miss of a tenth of the distance between the
        // near and far corners.
        if (SqrMagnitude(extended - farPoint) > 0.01f * SqrMagnitude(nearPoint - farPoint))
            standard = false;
    }
    if (!standard)
    {
        Matrix4x4f projection;
        camera.CalculateProjectionMatrix(projection, data.nearClip, data.farClip, data.fieldOfView, data.aspect);
        MultiplyMatrices4x4(projection, camera.GetWorldToCameraMatrix(), viewProjection);
        // The inverse is computed again so that the matrix and its inverse stored below stay a
        // pair.
        Matrix4x4f::Invert_Full(viewProjection, clipToWorld);
    }
    data.shadowViewProjection = viewProjection;
    data.shadowClipToWorld = clipToWorld;
    // The offset layer cull distances add to: the far plane's distance through the camera position.
    camera.CalculateCullingPlanes(viewProjection, data.shadowCullPlanes, data.farPlaneOffset, true,
                                  data.shadowDistance);

    // Stays in place when no sphere applies, because CalculateShadowSphere then writes nothing.
    // Its square, 1e30, still fits a float.
    data.shadowCullRadius = 1e15f;
    const int32_t projection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    data.useSphereCulling =
        CalculateShadowSphere(data.orthographic != 0, data.fieldOfView, projection, data.position, data.viewDirection,
                              data.shadowDistance, data.shadowCullCenter, data.shadowCullRadius);
    data.shadowCullSquareRadius = data.shadowCullRadius * data.shadowCullRadius;
    // Copies one distance for each of 32 layers, so later changes to the camera's array don't
    // reach data.
    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + 32, data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical() ? 1 : 0;
}

// How far ahead of the camera the sphere's centre lies, as a fraction of the shadow distance. It
// falls linearly from 0.4 to 0 as the field of view widens to 180 degrees: 60 degrees gives 0.4 *
// 2/3, about 0.267.
float GetShadowSphereOffset(bool orthographic, float fieldOfView)
{
    if (orthographic)
        return 0.4f;
    const float c = 1.0f - fieldOfView / 180.0f;
    if (c < 0.0f)
        return 0.0f;
    if (c > 1.0f)
        return 0.4f;
    return 0.4f * c;
}

// Returns 1 and writes the sphere only for shadow projection 1; otherwise it returns 0 and leaves
// center and radius as the caller set them.
int CalculateShadowSphere(bool orthographic, float fieldOfView, int32_t shadowProjection, const Vector3f& position,
                          const Vector3f& viewDirection, float shadowDistance, Vector3f& center, float& radius)
{
    if (shadowProjection != 1)
        return 0;
    const float offset = GetShadowSphereOffset(orthographic, fieldOfView);
    center = position + viewDirection * (offset * shadowDistance);
    // Offset and radius add up to the shadow distance, so the sphere ends exactly there along the
    // view. At 60 degrees and distance 150 the centre is 40 ahead and the radius 110.
    radius = (1.0f - offset) * shadowDistance;
    return 1;
}

int CalculateShadowSphere(Camera& camera, Vector3f& center, float shadowDistance, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    const int32_t projection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward(-cameraToWorld[8], -cameraToWorld[9], -cameraToWorld[10]);
    const float length = Magnitude(forward);
    forward = length > kMinimumAxisLength ? forward / length : Vector3f(0, 0, 0);
    return CalculateShadowSphere(camera.GetOrthographic(), camera.GetFieldOfView(), projection, camera.GetPosition(),
                                 forward, shadowDistance, center, radius);
}

void GetShadowSphere(Camera& camera, Vector3f& center, int& valid, float& shadowDistance, float& radius)
{
    // Defaults go in first: when valid comes back 0, the caller still holds a sphere around the
    // camera with the full shadow distance as radius.
    shadowDistance = camera.GetShadowDistance();
    center = camera.GetPosition();
    radius = shadowDistance;
    valid = CalculateShadowSphere(camera, center, shadowDistance, radius);
}

// Bounds must pass the shadow planes and, where sphere culling is on, also touch the sphere;
// without it the planes decide alone.
bool IsShadowReceiverInRange(const ShadowCullData& data, const AABB& bounds)
{
    if (!IntersectAABBPlanes(bounds, data.shadowCullPlanes, kFrustumPlaneCount))
        return false;
    return data.useSphereCulling == 0 || IntersectAABBSphere(bounds, data.shadowCullCenter, data.shadowCullRadius);
}

int32_t GetLightShadowResolution(const SharedLightData& light, const QualitySetting* quality)
{
    // A resolution of -1 on the light defers to the quality setting, or to 0, the lowest, when
    // there is none.
    if (light.m_Shadows.m_Resolution != -1)
        return light.m_Shadows.m_Resolution;
    return quality != nullptr ? quality->shadowResolution : 0;
}

// Several cascades need a directional light, a perspective camera, quality settings and
// screen-space shadows; lacking one of these, the whole distance is a single cascade.
int GetShadowCascadeCount(int32_t lightType, bool orthographic, const ShadowEnvironment& environment)
{
    if (lightType != kShadowLightDirectional || orthographic || environment.quality == nullptr ||
        !environment.useScreenSpaceShadows)
        return 1;
    return std::clamp(environment.quality->shadowCascades, 1, kMaxShadowCascades);
}

void ComputeShadowSplits(int cascadeCount, float nearClip, float shadowDistance, const QualitySetting& quality,
                         float splits[kMaxShadowCascades + 1], float ratios[kMaxShadowCascades + 1])
{
    cascadeCount = std::clamp(cascadeCount, 1, kMaxShadowCascades);
    for (int k = 0; k <= kMaxShadowCascades; ++k)
        ratios[k] = 0.0f;
    ratios[0] = 0.0f;
    ratios[cascadeCount] = 1.0f;
    if (cascadeCount == 4)
    {
        ratios[1] = quality.shadowCascade4Split.x;
        ratios[2] = quality.shadowCascade4Split.y;
        ratios[3] = quality.shadowCascade4Split.z;
    }
    else if (cascadeCount == 2)
    {
        ratios[1] = quality.shadowCascade2Split;
    }
    splits[0] = nearClip;
    splits[cascadeCount] = shadowDistance;
    // Ratios run from the near clip, not from the camera: near 1, distance 101 and ratio 0.2 put
    // the split at 21.
    for (int k = 1; k < cascadeCount; ++k)
        splits[k] = nearClip + (shadowDistance - nearClip) * ratios[k];
    // Fills the unused tail with values that keep growing past the shadow distance. With 2
    // cascades and distance 100, the entries after it are 101 and 102.01.
    for (int k = cascadeCount + 1; k <= kMaxShadowCascades; ++k)
    {
        splits[k] = 1.01f * splits[k - 1];
        ratios[k] = 1.01f * ratios[k - 1];
    }
}

void ComputeShadowMapSize(const ShadowMapSizeRequest& request, const GraphicsCapabilities& caps, int32_t& width,
                          int32_t& height)
{
    // Resolution 3 keeps the full size and each step below halves it, down to an eighth at 0.
    const int32_t shift = std::clamp(3 - request.resolution, 0, 3);
    const bool largeMemory = caps.videoMemoryMB >= kLargeVideoMemoryMB;
    int32_t size = 128;
    if (request.lightType == kShadowLightDirectional)
    {
        const int32_t pixels = static_cast<int32_t>(std::max(request.pixelWidth, request.pixelHeight));
        // A 1920-pixel view gives about 7296, rounded up to 8192. Resolution 2 halves that to
        // 4096, which the smaller memory class then cuts to 2048.
        const int32_t n = static_cast<int32_t>(static_cast<float>(pixels) * 3.8f);
        size = NextPowerOfTwo(n) >> shift;
        size = size < 32 ? 32 : LimitBy(size, largeMemory ? 4096 : 2048, caps.maxRenderbufferSize);
    }
    else if (request.lightType == kShadowLightSpot || request.lightType == kShadowLightPoint)
    {
        // The light's larger extent on screen in pixels. A spot light covering 960 pixels doubles
        // to 1920 and gets 2048 before the shift; a point light gets 1024 for each face.
        const float extent =
            std::max(request.screenWidth * request.pixelWidth, request.screenHeight * request.pixelHeight);
        const bool spot = request.lightType == kShadowLightSpot;
        const int32_t n = static_cast<int32_t>(spot ? 2.0f * extent : extent);
        size = NextPowerOfTwo(n) >> shift;
        if (spot)
            size = LimitBy(size, largeMemory ? 2048 : 1024, caps.maxRenderbufferSize);
        else
            size = LimitBy(size, largeMemory ? 1024 : 512, caps.maxCubeMapSize);
        // A light with almost no extent can be shifted down to 0, so the floor comes after the
        // shift and the limit.
        size = std::max(size, 16);
    }
    width = size;
    height = size;
    // Two cascades fill half a square: 4096 by 2048 divides into two squares of 2048.
    if (request.lightType == kShadowLightDirectional && request.cascadeCount == 2)
        height = size / 2;
}

// A false result means no usable cube map format; cube may already be true by then, so the result
// must be checked before either output is used.
bool ChooseShadowMapFormat(int32_t lightType, const GraphicsCapabilities& caps, int32_t& format, bool& cube)
{
    cube = false;
    if (lightType != kShadowLightPoint)
    {
        format = caps.hasNativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth;
        return true;
    }
    if (!caps.hasRenderToCubemap)
        return false;
    cube = true;
    if (caps.isES)
    {
        format = kRTFormatARGB32;
        return CanRender(caps, format);
    }
    for (const int32_t candidate : kPointMapFormats)
    {
        if (CanRender(caps, candidate))
        {
            format = candidate;
            return true;
        }
    }
    return false;
}

int64_t EstimateShadowMapKB(int32_t width, int32_t height, int32_t format, bool cube)
{
    // Widening the first factor makes the whole product 64-bit; 16384 * 16384 * 8 alone would
    // overflow 32 bits.
    const int64_t bytes = static_cast<int64_t>(width) * height * BytesPerTexel(format) * (cube ? 6 : 1);
    return bytes / 1024;
}

bool FitShadowMapToMemoryBudget(int32_t& width, int32_t& height, int32_t format, bool cube, float videoMemoryMB,
                                int64_t allocatedBytes)
{
    // A device that does not know its video memory sets no budget.
    if (videoMemoryMB > 0.0f)
    {
        // The budget is 30% of the unallocated video memory, in KB. With 256 MB of which 156 are
        // allocated, that is about 30720: a 4096 square map at 4 bytes (65536 KB) is halved once
        // to 2048 (16384 KB).
        const int64_t budget =
            static_cast<int64_t>(0.3 * (static_cast<double>(videoMemoryMB) * 1024.0 - allocatedBytes / 1024));
        while (EstimateShadowMapKB(width, height, format, cube) >= budget)
        {
            const int32_t oldWidth = width;
            const int32_t oldHeight = height;
            width /= 2;
            height /= 2;
            // Ends the loop when the budget is zero or negative and no size could fit. A side of 8
            // has by then become 4, which the final check rejects.
            if (oldHeight < 10 || oldWidth <= 9)
                break;
        }
    }
    return width >= 5 && height >= 5;
}

// One percent of the range, at most 0.1, but never below the light's own near plane: range 5 gives
// 0.05 and range 50 gives 0.1, while a light near plane of 0.2 wins over both.
float GetLocalShadowNearPlane(float range, float lightNearPlane)
{
    return std::max(std::min(0.01f * range, 0.1f), lightNearPlane);
}

// Maps clip coordinates from -1..1 to the 0..1 of texture space. The offset sits in the
// translation column and scales with w, so the matrix can be applied before the perspective
// divide.
Matrix4x4f GetShadowTextureBias()
{
    Matrix4x4f bias;
    bias.SetIdentity();
    for (int axis = 0; axis < 3; ++axis)
    {
        bias.Get(axis, axis) = 0.5f;
        bias.Get(axis, 3) = 0.5f;
    }
    return bias;
}

void ComputeSpotShadowMatrices(const SharedLightData& light, Matrix4x4f& view, Matrix4x4f& projection,
                               Matrix4x4f& worldToShadow)
{
    // The light shines along its local positive z, whereas the projection looks along negative z,
    // so z is mirrored after the world-to-local step.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    MultiplyMatrices4x4(flip, light.m_WorldToLocal, view);
    const float nearPlane = GetLocalShadowNearPlane(light.m_Range, light.m_Shadows.m_NearPlane);
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), nearPlane, light.m_Range);
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(projection, view, viewProjection);
    // Reading right to left, a world point goes through view, projection and then bias.
    MultiplyMatrices4x4(GetShadowTextureBias(), viewProjection, worldToShadow);
}

void ComputePointShadowFace(int face, const Vector3f& lightPosition, float range, float nearPlane, Matrix4x4f& view,
                            Matrix4x4f& projection, Vector3f& direction)
{
    // Rows of each face's basis, in cube-face order (+x, -x, +y, -y, +z, -z).
    static const Vector3f kFaceRows[kShadowCubeFaceCount][3] = {
        {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)},
        {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},
        {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},
    };
    // An out-of-range face is clamped to the nearest valid one, so the table is never read outside
    // its six entries.
    const Vector3f* rows = kFaceRows[std::clamp(face, 0, kShadowCubeFaceCount - 1)];
    Matrix4x4f basis;
    basis.SetIdentity();
    for (int r = 0; r < 3; ++r)
    {
        basis.Get(r, 0) = rows[r].x;
        basis.Get(r, 1) = rows[r].y;
        basis.Get(r, 2) = rows[r].z;
    }
    Matrix4x4f translation;
    // The translation applies first, so the rotation turns about the light's position.
    translation.SetTranslate(-lightPosition);
    MultiplyMatrices4x4(basis, translation, view);
    // The third row is the view's backward axis; negated, it is where the face looks, +x for face
    // 0.
    direction = -rows[2];
    // Six square 90 degree views meet edge to edge around the light. The far plane lies 1% past
    // the range, which keeps casters right at the range from being clipped.
    projection.SetPerspective(90.0f, 1.0f, GetLocalShadowNearPlane(range, nearPlane), 1.01f * range);
}
