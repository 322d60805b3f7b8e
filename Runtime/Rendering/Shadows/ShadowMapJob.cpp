/*
 * Turns one light's culled casters into a shadow map. PrepareShadowMapJob gathers casters and
 * picks size and format on the calling thread, then schedules SetupShadowMapJob, which fills the
 * same header with matrices, splits and caster masks. RenderShadowMap takes a texture, waits for
 * that set-up and hands RenderShadowMapCommand to the device, which draws each face, spot view or
 * cascade through DrawView and DrawShadowCasters. The header is the state they all share, so its
 * results may be read only after setupFence is done. MakeShadowMapRecord copies out what later
 * sampling needs, and ReleaseShadowMapJob ends the header's life.
 */
#include "Runtime/Rendering/Shadows/ShadowMapJob.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Billboards/BillboardRendering.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CasterLightFilter.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSubShader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int32_t kBilinearFilter = 1;
constexpr int32_t kPointFilter = 0;
constexpr int32_t kSoftShadowType = 2;
// The shadowProjection value that fits each cascade to a sphere; every other value takes the close
// fit to slice and receivers.
constexpr int32_t kStableFitProjection = 1;
constexpr uint8_t kTwoSidedShadowCasting = 2;
constexpr int32_t kShadowCullOff = 0;

// A zero extent still counts as a box, so a flat receiver keeps its shadows. A negative extent or
// a centre that is not finite marks the bounds as empty.
bool IsEmptyBounds(const AABB& box)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    return !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || e.x < 0.0f || e.y < 0.0f || e.z < 0.0f;
}

// Takes the upper three rows only. For a local-to-world matrix these are the axes with their scale
// still in them, which is why callers normalize the result.
Vector3f Column(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

// A name without a builtin index is dropped silently, so callers need not check whether the
// parameter exists.
void SetShadowVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    const int index = GetShadowBuiltinVectorIndex(name);
    if (index >= 0)
        device.GetBuiltinParamValues().SetVectorParam(index, value);
}

// The static defaults stand in when the environment has no quality level, so callers can read
// settings without a null check.
const QualitySetting& CurrentQuality(const ShadowEnvironment& environment)
{
    static const QualitySetting kDefaults;
    return environment.quality != nullptr ? *environment.quality : kDefaults;
}

// The culling-done callbacks see the light's caster lists where a camera cull has its visible
// lists, so that a renderer seen only through its shadow counts as visible too.
void RunCasterCullingDoneCallbacks(CullingOutput& output, const ShadowedLight& record)
{
    CullingCallbacks& callbacks = GetCullingCallbacks();
    // Without listeners the wait and the copying of the lists below are saved.
    if (callbacks.afterCulling.GetCount() == 0)
        return;
    // The lists are swapped in place, so whatever runs behind this fence has to finish before they
    // are touched.
    SyncFence(output.visibleNodeFence);
    RendererCullList saved[kRendererListCount];
    for (int l = 0; l < kRendererListCount; ++l)
    {
        saved[l] = output.visibleLists[l];
        output.visibleLists[l] = record.casters[l];
    }
    callbacks.afterCulling.Invoke(output);
    // Later readers of the output expect the camera's own lists again; anything a callback changed
    // in the swapped lists is dropped here.
    for (int l = 0; l < kRendererListCount; ++l)
        output.visibleLists[l] = saved[l];
}

// The fade of the caster's LOD group in the camera's LOD data, as its visible node gets it; 0
// without a group.
float CasterLODFade(const SceneNode& node, const CullingParameters& parameters)
{
    // An index beyond the LOD data also gives 0, which the draw loop treats as a caster that is
    // not fading.
    if (node.lodMask == 0 || node.lodGroupSetIndex >= parameters.lodDataCount)
        return 0.0f;
    const LODCullingData& set = parameters.lodData[node.lodGroupSetIndex];
    if (set.currentFades == nullptr || node.lodGroupIndex >= set.groupCount)
        return 0.0f;
    return set.currentFades[node.lodGroupIndex];
}

// The frustum point at fraction t between the near and far corner of clip corner (x, y).
Vector3f SlicePoint(const Matrix4x4f& clipToWorld, float x, float y, float t)
{
    // Clip depths -1 and 1 are the near and far ends of the corner's edge. Blending in world space
    // keeps t linear in view depth: with near 0.3 and far 100.3, t = 0.5 lies at depth 50.3.
    const Vector3f nearCorner = ProjectPoint(clipToWorld, Vector3f(x, y, -1.0f));
    const Vector3f farCorner = ProjectPoint(clipToWorld, Vector3f(x, y, 1.0f));
    return nearCorner + (farCorner - nearCorner) * t;
}

// The fraction of the camera frustum's depth the shadows cover.
float ShadowRangeFraction(const ShadowMapJobHeader& job, int32_t projection)
{
    const ShadowCullData& camera = job.cullData;
    const float depth = camera.farClip - camera.nearClip;
    // A frustum without depth gives 0, which makes the cascade loop leave every cascade invalid.
    if (depth <= 0.0f)
        return 0.0f;
    float k = 1.0f;
    if (projection == kStableFitProjection && camera.orthographic == 0)
    {
        const float b = GetShadowSphereOffset(false, camera.fieldOfView);
        const float tanHalf = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
        const float c2 = 1.0f + tanHalf * tanHalf * (1.0f + camera.aspect * camera.aspect);
        // Solves for the depth, as a share of the shadow distance, at which a frustum corner ray
        // leaves a sphere centred at b with radius 1 - b. Corners are farther from the camera than
        // the axis, so k shortens the range. With b = 0, a 90 degree field of view and aspect 1,
        // c2 is 3 and k is about 0.577: a shadow distance of 100 is covered to depth 57.7 only.
        k = (b + std::sqrt(b * b + c2 * ((1.0f - b) * (1.0f - b) - b * b))) / c2;
    }
    // For near 0.3, far 1000, shadow distance 150 and k = 1 this is 149.7 / 999.7, about 0.15.
    return (camera.shadowDistance * k - camera.nearClip) / depth;
}

// The box's extent along the light's right and up axes.
void LightPlaneExtents(const AABB& box, const Vector3f& right, const Vector3f& up, float& minX, float& maxX,
                       float& minY, float& maxY)
{
    const float centerX = Dot(right, box.m_Center);
    const float centerY = Dot(up, box.m_Center);
    // Adding the absolute axis components times the extents gives the reach of the farthest corner
    // without visiting all eight. For right = (0.6, 0, 0.8) and extent (1, 2, 3) the half width is
    // 0.6 + 0 + 2.4 = 3.
    const float halfX =
        std::fabs(right.x) * box.m_Extent.x + std::fabs(right.y) * box.m_Extent.y + std::fabs(right.z) * box.m_Extent.z;
    const float halfY =
        std::fabs(up.x) * box.m_Extent.x + std::fabs(up.y) * box.m_Extent.y + std::fabs(up.z) * box.m_Extent.z;
    minX = centerX - halfX;
    maxX = centerX + halfX;
    minY = centerY - halfY;
    maxY = centerY + halfY;
}

// Needs the caster bounds, split distances and split ratios to be in the header already. One depth
// range along the light serves all cascades; each cascade then gets its own rectangle across the
// light, snapped to texels, and from it its matrices. Moved splits, caster masks and fallback
// matrices come last because they depend on the whole loop.
void SetupDirectionalCascades(ShadowMapJobHeader& job, const Matrix4x4f& lightToWorld)
{
    const ShadowEnvironment environment = ShadowEnvironment::Current();
    const QualitySetting& quality = CurrentQuality(environment);
    const int count = job.cascadeCount;
    job.cascadeColumns = count >= 2 ? 2 : 1;
    job.cascadeRows = count == 4 ? 2 : 1;
    // Two cascades lie side by side and four form a 2 by 2 grid, so a 2048 by 2048 map with four
    // cascades has tiles of 1024 by 1024.
    job.cascadeWidth = job.width / job.cascadeColumns;
    job.cascadeHeight = job.height / job.cascadeRows;
    const Vector3f right = NormalizeOrZero(Column(lightToWorld, 0));
    const Vector3f up = NormalizeOrZero(Column(lightToWorld, 1));
    const Vector3f forward = NormalizeOrZero(Column(lightToWorld, 2));
    // The caster box starts inverted, from plus to minus infinity, and each caster widens all
    // three axes together. Testing x alone therefore tells whether there was a caster.
    const bool noCasters = job.casterMin.x > job.casterMax.x;
    const float fraction = ShadowRangeFraction(job, quality.shadowProjection);

    // The depth extent along the light over the casters and the receivers.
    AABB depthBox = job.receiverBounds;
    if (!noCasters)
    {
        const Vector3f low(std::min(job.casterMin.x, depthBox.m_Center.x - depthBox.m_Extent.x),
                           std::min(job.casterMin.y, depthBox.m_Center.y - depthBox.m_Extent.y),
                           std::min(job.casterMin.z, depthBox.m_Center.z - depthBox.m_Extent.z));
        const Vector3f high(std::max(job.casterMax.x, depthBox.m_Center.x + depthBox.m_Extent.x),
                            std::max(job.casterMax.y, depthBox.m_Center.y + depthBox.m_Extent.y),
                            std::max(job.casterMax.z, depthBox.m_Center.z + depthBox.m_Extent.z));
        // Casters and receivers must both fit: a caster in front of the receivers would otherwise
        // fall outside the depth range, and so would a receiver behind the last caster.
        depthBox = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }
    float minDepth = std::numeric_limits<float>::infinity();
    float maxDepth = -std::numeric_limits<float>::infinity();
    // The three low bits of the index choose the signs of a corner: 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f p = depthBox.m_Center + Vector3f((corner & 1) ? depthBox.m_Extent.x : -depthBox.m_Extent.x,
                                                        (corner & 2) ? depthBox.m_Extent.y : -depthBox.m_Extent.y,
                                                        (corner & 4) ? depthBox.m_Extent.z : -depthBox.m_Extent.z);
        minDepth = std::min(minDepth, Dot(forward, p));
        maxDepth = std::max(maxDepth, Dot(forward, p));
    }
    // The floor keeps the orthographic depth range from collapsing when the box is flat along the
    // light.
    const float halfDepth = std::max(0.5f * (maxDepth - minDepth), 1e-3f);
    const float centerDepth = 0.5f * (maxDepth + minDepth);

    // Stable fit moves splitDistances[i + 1] in the loop below, which is also the start of the
    // next cascade. The unmoved starts are kept here for ComputeCasterCascadeMasks.
    for (int i = 0; i < count; ++i)
        job.cascadeSliceNear[i] = job.splitDistances[i];
    for (int i = 0; i < count; ++i)
    {
        // Each early continue below leaves the cascade invalid: it is not drawn, and it borrows a
        // valid cascade's matrix at the end.
        job.cascadeValid[i] = false;
        if (noCasters || fraction <= 1e-5f)
            continue;
        // The ratios divide the shadowed range, while SlicePoint wants shares of the whole
        // frustum. With fraction 0.15, a cascade from ratio 0.25 to 0.5 runs from t 0.0375 to
        // 0.075.
        const float t0 = fraction * job.splitRatios[i];
        const float t1 = fraction * job.splitRatios[i + 1];
        Vector3f points[8];
        for (int corner = 0; corner < 8; ++corner)
            points[corner] = SlicePoint(job.cullData.shadowClipToWorld, (corner & 1) ? 1.0f : -1.0f,
                                        (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? t1 : t0);
        float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
        if (quality.shadowProjection == kStableFitProjection)
        {
            // A sphere around the slice keeps its size when the camera turns, so the texel size
            // stays put and shadow edges do not crawl. The centre is the mean of the eight corners
            // and the radius reaches the farthest one.
            Vector3f center(0, 0, 0);
            for (const Vector3f& p : points)
                center += p * 0.125f;
            float radius = 0.0f;
            for (const Vector3f& p : points)
                radius = std::max(radius, Magnitude(p - center));
            // The squared radius in w also marks the sphere as present: unused entries keep minus
            // infinity from the constructor and fail the w > 0 test of the mask step.
            job.splitSpheres[i] = Vector4f(center.x, center.y, center.z, radius * radius);
            // The cascade reaches as far as its sphere does along the view, never past the shadows.
            const float sphereDepth = std::fabs(Dot(center - job.cullData.position, job.cullData.viewDirection));
            // A sphere centred at depth 20 with radius 15 moves the split to 35, or to 30 when the
            // shadow distance is 30.
            job.splitDistances[i + 1] = std::min(sphereDepth + radius, job.cullData.shadowDistance);
            minX = Dot(right, center) - radius;
            maxX = Dot(right, center) + radius;
            minY = Dot(up, center) - radius;
            maxY = Dot(up, center) + radius;
        }
        else
        {
            for (const Vector3f& p : points)
            {
                minX = std::min(minX, Dot(right, p));
                maxX = std::max(maxX, Dot(right, p));
                minY = std::min(minY, Dot(up, p));
                maxY = std::max(maxY, Dot(up, p));
            }
            // Close fit: only the part of the slice where receivers lie, seen along the light.
            float receiverMinX = 0.0f, receiverMaxX = 0.0f, receiverMinY = 0.0f, receiverMaxY = 0.0f;
            LightPlaneExtents(job.receiverBounds, right, up, receiverMinX, receiverMaxX, receiverMinY, receiverMaxY);
            // Intersecting the slice with the receivers spends the map's resolution on the area
            // where shadows can land.
            minX = std::max(minX, receiverMinX);
            maxX = std::min(maxX, receiverMaxX);
            minY = std::max(minY, receiverMinY);
            maxY = std::min(maxY, receiverMaxY);
            // Written as negated comparisons so that NaN limits are rejected too. Without overlap
            // no receiver lies in this slice and the cascade needs no map.
            if (!(minX < maxX) || !(minY < maxY))
                continue;
        }
        float w = maxX - minX;
        float h = maxY - minY;
        if (count >= 2)
        {
            // Cascades that share a map get ten texels of extra room, five on each side, so
            // lookups near an edge stay inside their tile. For w = 102.4 and a 1024 wide tile this
            // adds 1. It also absorbs the shift of less than one texel that the snapping below
            // causes.
            w += w / static_cast<float>(std::max(job.cascadeWidth, 1)) * 10.0f;
            h += h / static_cast<float>(std::max(job.cascadeHeight, 1)) * 10.0f;
        }
        // Measured after the padding, because this is the world size a texel really covers; the
        // snapping and the normal bias both rely on it.
        const float texelX = w / static_cast<float>(std::max(job.cascadeWidth, 1));
        const float texelY = h / static_cast<float>(std::max(job.cascadeHeight, 1));
        job.texelSize[i] = Vector2f(texelX, texelY);
        // The centre moves to a whole multiple of the texel size, towards zero: with a texel of
        // 0.25, 10.37 becomes 10.25. As long as the texel size is constant, a moving camera then
        // shifts the map by whole texels and static shadows do not shimmer. Doubles keep the sum
        // exact enough far from the origin.
        double centerX = 0.5 * (static_cast<double>(minX) + maxX);
        double centerY = 0.5 * (static_cast<double>(minY) + maxY);
        if (texelX > 0.0f)
            centerX -= std::fmod(centerX, static_cast<double>(texelX));
        if (texelY > 0.0f)
            centerY -= std::fmod(centerY, static_cast<double>(texelY));
        // The light's axes are perpendicular unit vectors, so the three coordinates along them add
        // up to the world position.
        const Vector3f center =
            right * static_cast<float>(centerX) + up * static_cast<float>(centerY) + forward * centerDepth;
        // The eye sits a tenth of the half depth in front of the depth box. For a half depth of 50
        // it is 55 before the centre, and the box covers view depths 5 to 105.
        const Vector3f eye = center - forward * (1.1f * halfDepth);
        Matrix4x4f frame;
        // View space looks down its negative third axis, hence the negated light direction.
        frame.SetPositionAndAxes(eye, right, up, -forward);
        Matrix4x4f::InvertAffine(frame, job.views[i]);
        // Without an offset the near plane touches the front of the depth box: 5 for a half depth
        // of 50, with the far plane at 110. The quality offset pulls it towards the light and even
        // behind the eye, which an orthographic projection allows. A negative offset is ignored.
        const float nearPlane = 0.1f * halfDepth - std::max(quality.shadowNearPlaneOffset, 0.0f);
        job.projections[i].SetOrtho(-0.5f * w, 0.5f * w, -0.5f * h, 0.5f * h, nearPlane, 2.2f * halfDepth);
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(job.projections[i], job.views[i], viewProjection);
        Matrix4x4f biased;
        MultiplyMatrices4x4(GetShadowTextureBias(), viewProjection, biased);
        Matrix4x4f atlas;
        atlas.SetIdentity();
        // Cascades fill the map row by row. In a 2 by 2 layout cascade 2 is column 0, row 1, so
        // its coordinates are halved and moved by (0, 0.5). RenderShadowMapCommand derives the
        // viewport from the same formula, and both have to agree.
        const int column = i % job.cascadeColumns;
        const int row = i / job.cascadeColumns;
        atlas.Get(0, 0) = 1.0f / static_cast<float>(job.cascadeColumns);
        atlas.Get(1, 1) = 1.0f / static_cast<float>(job.cascadeRows);
        atlas.Get(0, 3) = static_cast<float>(column) / static_cast<float>(job.cascadeColumns);
        atlas.Get(1, 3) = static_cast<float>(row) / static_cast<float>(job.cascadeRows);
        MultiplyMatrices4x4(atlas, biased, job.worldToShadow[i]);
        job.cascadeValid[i] = true;
    }
    // The entries above the count keep growing from the last cascade's (possibly moved) far end.
    for (int k = count + 1; k <= kMaxShadowCascades; ++k)
        job.splitDistances[k] = std::max(job.splitDistances[k], 1.01f * job.splitDistances[k - 1]);
    // Runs here because it reads the spheres and the final split distances, and before the
    // fallback matrices, which it does not use.
    ComputeCasterCascadeMasks(job);
    // Cascades without casters or receivers sample with the lowest valid cascade's matrix.
    int lowestValid = kMaxShadowCascades - 1;
    // Counting down leaves the smallest valid index. When no cascade is valid the index stays on
    // the last entry, whose matrix is still the constructor's identity, so every entry becomes the
    // identity.
    for (int i = count - 1; i >= 0; --i)
        if (job.cascadeValid[i])
            lowestValid = i;
    for (int i = 0; i < kMaxShadowCascades; ++i)
        if (i >= count || !job.cascadeValid[i])
            job.worldToShadow[i] = job.worldToShadow[lowestValid];
}

// The shadow-caster pass of the material's shader, or null.
Vellumor::Pass* ShadowCasterPass(const Material& material, Shader*& shader, int32_t& passIndex)
{
    // The shader is handed out even when the result is null, so callers have to test the returned
    // pass. passIndex is written only once a valid sub-shader is found.
    shader = material.GetShader();
    const Vellumor::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return nullptr;
    const int32_t subShaderIndex = shader->GetActiveSubShaderIndex();
    if (subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    const Vellumor::SubShader& subShader = runtime->GetSubShader(subShaderIndex);
    passIndex = subShader.shadowCasterPass;
    // An index outside the sub-shader's passes means the material casts no shadow.
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return nullptr;
    return subShader.GetPass(passIndex);
}

// Billboards of a shadow view turn to the view as they do for a camera: the view's eye is where the
// inverse of its (rigid) view matrix puts the origin.
void SetViewBillboards(BillboardParamsScope& billboards, const Matrix4x4f& view)
{
    Matrix4x4f viewToWorld;
    Matrix4x4f::InvertAffine(view, viewToWorld);
    // Elements 12 to 14 are the translation column of the column-major inverse, which is the eye
    // position.
    billboards.Set(false, view, Vector3f(viewToWorld[12], viewToWorld[13], viewToWorld[14]));
}

// Expects the target, viewport and bias vector to be set already. Masks are narrowed per cascade
// for directional lights only, so spot views and cube faces test bit 0, which is set for each of
// their casters.
void DrawView(ShadowMapJobHeader& job, GfxDevice& device, int index)
{
    device.SetViewMatrix(job.views[index]);
    device.SetProjectionMatrix(job.projections[index]);
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(job.projections[index], job.views[index], viewProjection);
    Plane planes[kFrustumPlaneCount];
    // The matrix includes the view, so the planes are in world space like the caster bounds. The
    // sides come first, and a count of 4 therefore drops near and far.
    ExtractProjectionPlanes(viewProjection, planes);
    // Casters nearer the light than the near plane still throw their shadows: only the sides cull.
    DrawShadowCasters(job, job.lightType == kShadowLightDirectional ? index : 0, planes, 4);
}
}

// The inverted caster box lets the first caster set both ends without a special case. Cascades,
// the spot view and the cube faces share the views and projections arrays.
ShadowMapJobHeader::ShadowMapJobHeader()
    : casterMin(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                std::numeric_limits<float>::infinity()),
      casterMax(-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                -std::numeric_limits<float>::infinity()),
      casters(MemoryLabel::TempJobAlloc),
      casterMasks(MemoryLabel::TempJobAlloc),
      lightPosition(0, 0, 0),
      lightDirection(0, 0, 1)
{
    for (int i = 0; i < kMaxShadowCascades; ++i)
    {
        worldToShadow[i].SetIdentity();
        splitSpheres[i] = Vector4f(0, 0, 0, -std::numeric_limits<float>::infinity());
        texelSize[i] = Vector2f(0, 0);
    }
    for (int i = 0; i < kShadowCubeFaceCount; ++i)
    {
        views[i].SetIdentity();
        projections[i].SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
    }
}

ShadowMapJobHeader::~ShadowMapJobHeader()
{
    // The set-up job reads the header: it must be done before the header goes.
    SyncFence(setupFence);
    // The header keeps the light const for its readers, but the reference taken in
    // PrepareShadowMapJob has to be given back.
    if (light != nullptr)
        const_cast<SharedLightData*>(light)->Release(light->m_MemoryLabel);
}

// A queued RenderShadowMapCommand may still hold the header as its argument, so an existing device
// does the releasing. The label has to match the one PrepareShadowMapJob allocates with, and the
// header must not be used after this call.
void ReleaseShadowMapJob(ShadowMapJobHeader* header)
{
    if (header == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->ReleaseAsyncCommandArg(header);
    else
        header->Release(MemoryLabel::TempJobAlloc);
}

// Returns null when there is nothing to draw: bad bounds or index, no captured camera data, no
// casters, or no fitting format or memory. Otherwise the caller gets a header whose set-up job is
// already scheduled and must end it with ReleaseShadowMapJob.
ShadowMapJobHeader* PrepareShadowMapJob(CullingOutput& output, int32_t activeLightIndex, const AABB& receiverBounds)
{
    if (IsEmptyBounds(receiverBounds) || !output.hasShadowCullData || activeLightIndex < 0 ||
        static_cast<size_t>(activeLightIndex) >= output.activeLights.lights.size())
        return nullptr;
    const ActiveLight& active = output.activeLights.lights[static_cast<size_t>(activeLightIndex)];
    if (active.lightData == nullptr)
        return nullptr;
    const SharedLightData& light = *active.lightData;
    const ShadowEnvironment environment = ShadowEnvironment::Current();

    auto* job = KS_NEW(ShadowMapJobHeader, MemoryLabel::TempJobAlloc)();
    job->output = &output;
    job->activeLightIndex = activeLightIndex;
    // Taken before the first path that can release the header, since the destructor gives back one
    // reference whenever light is set.
    const_cast<SharedLightData&>(light).AddRef();
    job->light = &light;
    // A copy of the camera data, so the set-up job and the drawing read the header and not the
    // culling output.
    job->cullData = output.shadowCullData;
    job->receiverBounds = receiverBounds;
    job->lightType = light.m_Type;
    job->cascadeCount = GetShadowCascadeCount(light.m_Type, job->cullData.orthographic != 0, environment);
    ComputeShadowSplits(job->cascadeCount, job->cullData.nearClip, job->cullData.shadowDistance,
                        CurrentQuality(environment), job->splitDistances, job->splitRatios);

    // The casters the light's culling jobs found; a light that culling gave no record is culled now.
    ShadowedLight* record = GetCulledShadowedLight(output, activeLightIndex);
    if (record == nullptr)
    {
        // The new record goes to the end, so the current size is its index: with three records,
        // first is 3 and the range to cull is [3, 4). If the light casts no shadow none is added,
        // the record stays null and the empty caster list below ends the job.
        const int32_t first = static_cast<int32_t>(output.shadowedLights.size());
        if (AddShadowedLights(output, activeLightIndex, activeLightIndex + 1) > 0)
            CullShadowCasters(first, first + 1, output);
        record = GetCulledShadowedLight(output, activeLightIndex);
    }
    if (record != nullptr)
        RunCasterCullingDoneCallbacks(output, *record);
    for (int l = 0; record != nullptr && l < kRendererListCount; ++l)
    {
        const RendererList& list = output.parameters.renderers[l];
        const RendererCullList& found = record->casters[l];
        for (int32_t k = 0; k < found.count; ++k)
        {
            // The found indices point into the culling parameters' scene nodes of the same list,
            // not into the camera's visible nodes.
            BaseRenderer* renderer = list.nodes[found.indices[k]].renderer;
            if (renderer == nullptr)
                continue;
            // Comes before the matrix and bounds are read, as a moved transform would otherwise
            // leave old values in the node.
            renderer->UpdateTransformInfoIfDirty();
            VisibleNode node;
            node.renderer = renderer;
            node.worldMatrix = renderer->GetWorldMatrix();
            renderer->GetWorldAABB(node.worldAABB);
            renderer->GetLocalAABB(node.localAABB);
            node.transformType = renderer->GetTransformType();
            node.lodFade = CasterLODFade(list.nodes[found.indices[k]], output.parameters);
            job->casters.push_back(node);
            // All bits set means every cascade draws the caster; ComputeCasterCascadeMasks clears
            // bits later. Both arrays must grow together because they share the caster index.
            job->casterMasks.push_back(~0);
        }
    }
    if (job->casters.empty())
    {
        ReleaseShadowMapJob(job);
        return nullptr;
    }
    ReportShadowCastersByType(*job);

    const GraphicsCapabilities& caps = *environment.caps;
    ShadowMapSizeRequest request;
    request.lightType = light.m_Type;
    request.pixelWidth = job->cullData.pixelWidth;
    request.pixelHeight = job->cullData.pixelHeight;
    // Only active lights within the visible list have a screen rectangle; for the others the
    // request keeps its default size.
    if (static_cast<size_t>(activeLightIndex) < output.visibleLights.lights.size())
    {
        const VisibleLight& visible = output.visibleLights.lights[static_cast<size_t>(activeLightIndex)];
        request.screenWidth = visible.screenRect[2];
        request.screenHeight = visible.screenRect[3];
    }
    request.resolution = GetLightShadowResolution(light, environment.quality);
    request.cascadeCount = job->cascadeCount;
    // Turns the scale round: resolution 3 gives shift 0 and resolution 1 gives shift 2.
    job->resolutionShift = 3 - request.resolution;
    ComputeShadowMapSize(request, caps, job->width, job->height);
    // What the device already holds in render textures is not free for the map.
    const GfxDevice* device = IsGfxDeviceCreated() ? GetGfxDevice() : nullptr;
    const int64_t allocatedBytes = device != nullptr ? device->GetFrameStats().renderTextureBytes : 0;
    // The format and cube flag have to be chosen first, because the memory check takes both.
    if (!ChooseShadowMapFormat(light.m_Type, caps, job->format, job->cube) ||
        !FitShadowMapToMemoryBudget(job->width, job->height, job->format, job->cube, caps.videoMemoryMB,
                                    allocatedBytes))
    {
        ReleaseShadowMapJob(job);
        return nullptr;
    }
    // Must be the last step. From here the job writes the header, and other threads have to wait
    // for setupFence before they read its results.
    ScheduleJob(job->setupFence, &SetupShadowMapJob, job);
    return job;
}

// Works from the header and the light's shared data alone. The caster bounds come before the
// light-specific part, since the directional set-up builds its depth range from them.
void SetupShadowMapJob(void* userData)
{
    ShadowMapJobHeader& job = *static_cast<ShadowMapJobHeader*>(userData);
    const SharedLightData& light = *job.light;
    const Matrix4x4f& lightToWorld = light.GetLocalToWorld();
    job.lightPosition = light.m_WorldPosition;
    // The third column of the light's matrix is its forward axis, the direction in which the light
    // travels.
    job.lightDirection = NormalizeOrZero(Column(lightToWorld, 2));
    job.range = light.m_Range;
    job.shadowType = light.m_Shadows.m_Type;
    job.bias = light.m_Shadows.m_Bias;
    job.normalBias = light.m_Shadows.m_NormalBias;
    for (const VisibleNode& caster : job.casters)
    {
        const Vector3f low = caster.worldAABB.m_Center - caster.worldAABB.m_Extent;
        const Vector3f high = caster.worldAABB.m_Center + caster.worldAABB.m_Extent;
        job.casterMin = Vector3f(std::min(job.casterMin.x, low.x), std::min(job.casterMin.y, low.y),
                                 std::min(job.casterMin.z, low.z));
        job.casterMax = Vector3f(std::max(job.casterMax.x, high.x), std::max(job.casterMax.y, high.y),
                                 std::max(job.casterMax.z, high.z));
    }
    if (job.lightType == kShadowLightSpot)
    {
        ComputeSpotShadowMatrices(light, job.views[0], job.projections[0], job.worldToShadow[0]);
        job.cascadeValid[0] = true;
        // Every cascade entry gets the spot's matrix, so a lookup with any cascade index gives the
        // same result.
        for (int i = 1; i < kMaxShadowCascades; ++i)
            job.worldToShadow[i] = job.worldToShadow[0];
    }
    else if (job.lightType == kShadowLightPoint)
    {
        // World-to-shadow matrices stay at the identity, as a cube map is looked up by direction.
        // The valid flags are not set either: the point light path draws all faces without asking
        // for them.
        for (int face = 0; face < kShadowCubeFaceCount; ++face)
        {
            Vector3f direction;
            ComputePointShadowFace(face, job.lightPosition, job.range, light.m_Shadows.m_NearPlane, job.views[face],
                                   job.projections[face], direction);
        }
    }
    else
    {
        SetupDirectionalCascades(job, lightToWorld);
    }
}

// Returns null when no texture can be had, after giving back one that failed to create. The
// texture is taken before the set-up fence is waited for, since its size and format were fixed
// when the job was prepared.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& job, GlobalShaderState& keywordState)
{
    const ShadowEnvironment environment = ShadowEnvironment::Current();
    RenderTexture* map = GetTempRenderTexturePool().GetTemporary(
        job.width, job.height, kRTDepth24, job.format, job.cube ? kTempRTCube : 0u, kTempRTReadWriteLinear, 1);
    if (map == nullptr)
        return nullptr;
    map->SetName("Shadowmap");
    // Bilinear filtering suits a native shadow format, where the hardware compares first and
    // blends the results. In other formats it would average stored depths, which gives wrong
    // values at edges.
    const bool filtered = job.format == kRTFormatShadowMap && environment.caps != nullptr &&
                          environment.caps->hasNativeShadowMap &&
                          (environment.useScreenSpaceShadows || job.shadowType == kSoftShadowType);
    map->SetFilterMode(filtered ? kBilinearFilter : kPointFilter);
    if (!map->Create())
    {
        GetTempRenderTexturePool().ReleaseTemporary(map);
        return nullptr;
    }
    // The command returns without drawing if the map or the keyword state is null, so both are set
    // before it is handed over.
    job.shadowMap = map;
    job.keywordState = &keywordState;
    SyncFence(job.setupFence);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return map;
    device->ExecuteAsync(&RenderShadowMapCommand, &job, &job.setupFence);
    return map;
}

// Matrices, wireframe mode and billboard values of the caller are kept at the start and put back
// at the end. Each view needs its bias vector, viewport and billboards in place before DrawView,
// which submits the draws straight away.
void RenderShadowMapCommand(void* userData)
{
    ShadowMapJobHeader& job = *static_cast<ShadowMapJobHeader*>(userData);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || job.shadowMap == nullptr || job.keywordState == nullptr)
        return;
    GlobalShaderState& keywordState = *job.keywordState;
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedProjection = device->GetProjectionMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const CameraCommandBuffers& events = job.light->GetCommandBuffers();
    // OpenGL clip space runs from -1 to 1 in depth: the bias covers twice the range.
    const float depthBiasScale = GetGraphicsCaps().isES || GetGraphicsCaps().isDesktopGL ? 2.0f : 1.0f;
    const ColorRGBAf white(1, 1, 1, 1);
    // The camera's billboard values and wireframe mode come back when the shadow map is done: a
    // wireframe map would cast only outlines.
    BillboardParamsScope billboards(keywordState.keywords, device->GetBuiltinParamValues());
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);

    if (job.lightType == kShadowLightPoint)
    {
        // Every face's billboards turn towards the light itself.
        Matrix4x4f fixedOrientation;
        billboards.Set(true, fixedOrientation.SetIdentity(), job.lightPosition);
        // The reciprocal lets a shader scale distances by multiplying: range 10 gives 0.1. A range
        // of 0 gives 0 instead of a division by zero.
        SetShadowVector(*device, "_LightPositionRange",
                        Vector4f(job.lightPosition.x, job.lightPosition.y, job.lightPosition.z,
                                 job.range > 0.0f ? 1.0f / job.range : 0.0f));
        SetShadowVector(*device, "_WorldSpaceLightPos0",
                        Vector4f(job.lightPosition.x, job.lightPosition.y, job.lightPosition.z, 1.0f));
        SetShadowVector(*device, "kestrum_LightShadowBias", Vector4f(job.bias * depthBiasScale, 0, 0, 0));
        // Meant for the cube faces alone, so it is switched off again right after the last one.
        device->SetUserBackfaceMode(true);
        for (int face = 0; face < kShadowCubeFaceCount; ++face)
        {
            RenderTexture::SetActive(job.shadowMap, 0, face);
            device->Clear(kGfxClearAll, white, 1.0f, 0);
            // The start event runs once, after the first face is bound and cleared; any earlier
            // and the clear would wipe what its commands draw.
            if (face == 0)
                events.Execute(kLightEventShadowMapStart, keywordState);
            DrawView(job, *device, face);
        }
        device->SetUserBackfaceMode(false);
    }
    else
    {
        RenderTexture::SetActive(job.shadowMap);
        // Clears the whole map before any tile viewport is set, so the tiles of invalid cascades
        // hold the far depth and cast nothing.
        device->Clear(kGfxClearAll, white, 1.0f, 0);
        events.Execute(kLightEventShadowMapStart, keywordState);
        if (job.lightType == kShadowLightSpot)
        {
            SetShadowVector(*device, "_WorldSpaceLightPos0",
                            Vector4f(job.lightPosition.x, job.lightPosition.y, job.lightPosition.z, 1.0f));
            SetShadowVector(*device, "kestrum_LightShadowBias", Vector4f(job.bias * depthBiasScale, 0, 0, 0));
            device->SetViewport(RectInt{0, 0, job.width, job.height});
            SetViewBillboards(billboards, job.views[0]);
            DrawView(job, *device, 0);
        }
        else
        {
            // A w of 0 marks a direction where point and spot lights pass a position with w = 1.
            SetShadowVector(*device, "_WorldSpaceLightPos0",
                            Vector4f(job.lightDirection.x, job.lightDirection.y, job.lightDirection.z, 0.0f));
            // A single cascade leaves a border of one texel at the cleared depth: a 1024 map is
            // drawn at (1, 1) with 1022 by 1022 texels. Several cascades fill their tiles and rely
            // on the padding of their projections.
            const int inset = job.cascadeCount == 1 ? 1 : 0;
            for (int i = 0; i < job.cascadeCount; ++i)
            {
                if (!job.cascadeValid[i])
                    continue;
                const int column = i % job.cascadeColumns;
                const int row = i / job.cascadeColumns;
                device->SetViewport(RectInt{column * job.cascadeWidth + inset, row * job.cascadeHeight + inset,
                                            job.cascadeWidth - 2 * inset, job.cascadeHeight - 2 * inset});
                // The larger side of the texel is the one the normal bias has to cover.
                const float texel = std::max(job.texelSize[i].x, job.texelSize[i].y);
                // Set before DrawView does so again, because the device's own version of this
                // projection is read on the next line.
                device->SetProjectionMatrix(job.projections[i]);
                const float depthScale = device->GetDeviceProjectionMatrix().Get(2, 2);
                // The bias is in world units and becomes clip depth through the projection's depth
                // scale: bias 0.05 at a scale of -0.02 gives 0.001. The device matrix already
                // carries the depth range of the platform, so depthBiasScale is not applied.
                // Normal bias grows with the texel: 0.4 at a texel of 0.1 is 0.04 units.
                SetShadowVector(*device, "kestrum_LightShadowBias",
                                Vector4f(-job.bias * depthScale, 1.0f, job.normalBias * texel, 0.0f));
                SetViewBillboards(billboards, job.views[i]);
                DrawView(job, *device, i);
            }
        }
    }
    // Runs before the restore, so its commands still see the shadow view and cannot leave changed
    // matrices behind.
    events.Execute(kLightEventShadowMapEnd, keywordState);
    device->SetViewMatrix(savedView);
    device->SetProjectionMatrix(savedProjection);
    device->SetWorldMatrix(savedWorld);
    device->SetWireframe(wireframe);
}

// From the low end: 14 bits of depth, two empty bits, 16 bits of batching key, 31 bits of state
// key and the two-sided flag on top. Depth 0.5, batching key 3 and state key 2 give 2 << 32 | 3 <<
// 16 | 8191. Shifting right by 16 removes the depth, which is how the draw loop compares states.
// Cut-off key bits can make different values equal, so that loop compares materials as well.
uint64_t MakeShadowDrawKey(float depth, int32_t batchingKey, uint32_t stateKey, bool twoSided)
{
    const float clamped = std::clamp(depth, 0.0f, 1.0f);
    const uint64_t depthBits = static_cast<uint64_t>(clamped * 16383.0f) & 0x3FFFu;
    return depthBits | (static_cast<uint64_t>(static_cast<uint32_t>(batchingKey) & 0xFFFFu) << 16) |
           (static_cast<uint64_t>(stateKey & 0x7FFFFFFFu) << 32) | (twoSided ? uint64_t(1) << 63 : 0);
}

// Scans the casters once for each type that has listeners. The array passed on is temporary and
// reused for the next type, so a callback must not keep the pointer.
void ReportShadowCastersByType(const ShadowMapJobHeader& job)
{
    CullingCallbacks& callbacks = GetCullingCallbacks();
    CameraManager* cameras = GetCameraManager();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    dynamic_array<BaseRenderer*> group(MemoryLabel::TempAlloc);
    for (int type = 0; type < kRendererTypeCount; ++type)
    {
        if (callbacks.visibleRenderersOfType[type].GetCount() == 0)
            continue;
        group.clear();
        for (const VisibleNode& caster : job.casters)
            if (caster.renderer != nullptr && caster.renderer->GetRendererType() == type)
                group.push_back(caster.renderer);
        if (!group.empty())
            callbacks.visibleRenderersOfType[type].Invoke(group.data(), group.size(), camera);
    }
}

bool ShadowLODFadesBatch(float previous, float next)
{
    // Negative and non-negative fades do not share a batch.
    if ((previous < 0.0f) != (next < 0.0f))
        return false;
    if (next < 0.0f)
        return std::fabs(previous - next) <= 1e-6f;
    // Non-negative fades batch within the same sixteenth: 0.51 and 0.55 both give 8, while 0.49
    // gives 7 and starts a new batch.
    return static_cast<int32_t>(16.0f * previous) == static_cast<int32_t>(16.0f * next);
}

// Both ends of the range count. For these types the draw loop sets the z part of the bias vector
// to 0, and a change of the answer starts a new batch.
bool ShadowCasterDrawsWithoutNormalBias(uint8_t rendererType)
{
    return rendererType >= 5 && rendererType <= 8;
}

// First collects and sorts a key for each drawable material slot, then walks the sorted keys and
// changes device state only where neighbours differ. The caller provides the target, the matrices
// and the bias vector; the vector, the keywords and the device overrides are reset on the way out.
void DrawShadowCasters(ShadowMapJobHeader& job, int cascadeIndex, const Plane* planes, int planeCount)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || job.keywordState == nullptr)
        return;
    // One key per caster and material with a shadow-caster pass.
    dynamic_array<ShadowDrawKey> keys(MemoryLabel::TempAlloc);
    keys.reserve(job.casters.size());
    // The clamp keeps the shift within the positive bits of the 32-bit mask.
    const int32_t bit = 1 << std::clamp(cascadeIndex, 0, 30);
    for (size_t c = 0; c < job.casters.size(); ++c)
    {
        const VisibleNode& node = job.casters[c];
        // A plane count of 0 leaves the decision to the cascade mask.
        if ((job.casterMasks[c] & bit) == 0 ||
            (planeCount > 0 && !IntersectAABBPlanes(node.worldAABB, planes, planeCount)))
            continue;
        BaseRenderer& renderer = *node.renderer;
        // Depth comes from the camera's matrix, not the light's, so nearest means nearest to the
        // camera. A centre in the camera plane has w near 0 and sorts as depth 0 instead of
        // dividing.
        const Vector4f clip = MultiplyHomogeneous(
            job.cullData.shadowViewProjection,
            Vector4f(node.worldAABB.m_Center.x, node.worldAABB.m_Center.y, node.worldAABB.m_Center.z, 1.0f));
        const float depth = std::fabs(clip.w) > 1e-7f ? clip.z / clip.w : 0.0f;
        for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Material* material = PPtr<Material>(renderer.GetMaterial(slot)).Deref();
            Shader* shader = nullptr;
            int32_t passIndex = 0;
            if (material == nullptr || ShadowCasterPass(*material, shader, passIndex) == nullptr)
                continue;
            ShadowDrawKey key;
            key.key = MakeShadowDrawKey(depth, renderer.GetStaticBatchKey(), material->GetShadowCasterStateKey(),
                                        renderer.GetCastShadows() == kTwoSidedShadowCasting);
            key.casterIndex = static_cast<int32_t>(c);
            key.materialSlot = slot;
            keys.push_back(key);
        }
    }
    // Counts caster and material pairs before batching, so it can exceed the number of draw calls.
    device->GetFrameStats().counters.shadowCasterDraws += static_cast<int32_t>(keys.size());
    if (keys.empty())
        return;
    // Draws of one material state and batching key follow each other, nearest first; larger key
    // sets sort partly on the job queue's workers.
    const auto less = [](const ShadowDrawKey& a, const ShadowDrawKey& b) {
        // The caster index settles equal keys between casters, which keeps their order the same
        // from run to run.
        return a.key != b.key ? a.key < b.key : a.casterIndex < b.casterIndex;
    };
    JobFence sortFence;
    ParallelIntroSort(keys.data(), keys.size(), less, sortFence);
    // The workers sort this local array, so it can be neither read nor left before they finish.
    SyncFence(sortFence);
    BatchRenderer batch;
    device->SetGlobalDepthBias(1.0f, 1.0f);
    device->SetLODFade(0.0f);
    GlobalShaderState& keywordState = *job.keywordState;
    // Saved because applying the LOD fade and the passes works on the shared keyword state.
    const ShaderKeywordMask savedKeywords = keywordState.keywords;
    const int biasIndex = GetShadowBuiltinVectorIndex("kestrum_LightShadowBias");
    BuiltinShaderParamValues& builtins = device->GetBuiltinParamValues();
    const Vector4f savedBias = biasIndex >= 0 ? builtins.GetVectorParam(biasIndex) : Vector4f(0, 0, 0, 0);
    const BatchPassState* state = nullptr;
    // A key shifted by 16 has its top bits clear and can never equal this value, so the first
    // caster applies its pass.
    uint64_t previousState = ~uint64_t(0);
    const Material* previousMaterial = nullptr;
    float previousFade = 0.0f;
    bool previousWithoutNormalBias = false;
    for (const ShadowDrawKey& key : keys)
    {
        const VisibleNode& node = job.casters[static_cast<size_t>(key.casterIndex)];
        BaseRenderer& renderer = *node.renderer;
        Material* material = PPtr<Material>(renderer.GetMaterial(key.materialSlot)).Deref();
        Shader* shader = nullptr;
        int32_t passIndex = 0;
        Vellumor::Pass* pass = material != nullptr ? ShadowCasterPass(*material, shader, passIndex) : nullptr;
        if (pass == nullptr)
            continue;
        const bool withoutNormalBias = ShadowCasterDrawsWithoutNormalBias(renderer.GetRendererType());
        // Only a change in what the device needs starts a new batch; a different depth alone does
        // not.
        if ((key.key >> 16) != previousState || material != previousMaterial || state == nullptr ||
            !ShadowLODFadesBatch(previousFade, node.lodFade) || withoutNormalBias != previousWithoutNormalBias)
        {
            // Queued draws belong to the old state and must go out before the fade, cull mode,
            // bias or pass changes.
            batch.Flush();
            ApplyLODFade(*device, keywordState.keywords, node.lodFade);
            const bool twoSided = (key.key >> 63) != 0;
            // Two-sided casters turn culling off; -1 leaves the cull mode to the pass.
            const int32_t cull = twoSided ? kShadowCullOff : -1;
            if (device->GetForcedCullMode() != cull)
                device->SetForceCullMode(cull);
            if (biasIndex >= 0)
                builtins.SetVectorParam(
                    biasIndex, Vector4f(savedBias.x, savedBias.y, withoutNormalBias ? 0.0f : savedBias.z, savedBias.w));
            // If this gives null the caster is not drawn, and the next one applies its pass afresh
            // because state is tested for null above.
            state = material->ApplyPass(*pass, keywordState, shader, passIndex);
            previousState = key.key >> 16;
            previousMaterial = material;
            previousFade = node.lodFade;
            previousWithoutNormalBias = withoutNormalBias;
        }
        else if (shader != nullptr && shader->IsBatchingDisabled(node.lodFade != 0.0f))
        {
            // A shader that cannot batch while it fades draws each caster on its own.
            batch.Flush();
        }
        if (state != nullptr)
            batch.Add(renderer, node, key.materialSlot, state);
    }
    // The last batch has to be drawn before the bias, keywords and overrides are reset below.
    batch.Flush();
    if (biasIndex >= 0)
        builtins.SetVectorParam(biasIndex, savedBias);
    keywordState.keywords = savedKeywords;
    device->SetLODFade(0.0f);
    device->SetGlobalDepthBias(0.0f, 0.0f);
    device->SetForceCullMode(-1);
}

void ComputeCasterCascadeMasks(ShadowMapJobHeader& job)
{
    const int count = job.cascadeCount;
    const ShadowEnvironment environment = ShadowEnvironment::Current();
    const bool stableFit = CurrentQuality(environment).shadowProjection == kStableFitProjection;
    // Leaving here keeps the full masks set by PrepareShadowMapJob. One cascade under close fit
    // takes this way, so its casters are narrowed only by the view planes while drawing.
    if (job.lightType != kShadowLightDirectional || job.casters.empty() || (count <= 1 && !stableFit))
        return;
    const Matrix4x4f& lightToWorld = job.light->GetLocalToWorld();
    const Vector3f right = NormalizeOrZero(Column(lightToWorld, 0));
    const Vector3f up = NormalizeOrZero(Column(lightToWorld, 1));
    const Vector3f forward = NormalizeOrZero(Column(lightToWorld, 2));
    const ShadowCullData& camera = job.cullData;

    // Each cascade's caster region: the camera frustum between its split distances, its side planes
    // left out, the near plane for the first cascade and the far plane for the last.
    Plane cascadePlanes[kMaxShadowCascades][kMaxShadowCasterPlanes];
    int cascadePlaneCounts[kMaxShadowCascades] = {};
    // An orthographic camera keeps plane counts of 0, which switches the plane test off below;
    // only the sphere test can then clear bits.
    if (count > 1 && camera.orthographic == 0)
    {
        Matrix4x4f projection;
        projection.SetPerspective(camera.fieldOfView, camera.aspect, camera.nearClip, camera.farClip);
        Matrix4x4f inverseProjection;
        Matrix4x4f::Invert_Full(projection, inverseProjection);
        Matrix4x4f view;
        // The stored matrix is projection times view, so multiplying by the inverse projection
        // leaves the view. This relies on the projection rebuilt from field of view, aspect and
        // clip distances matching the camera's.
        MultiplyMatrices4x4(inverseProjection, camera.shadowViewProjection, view);
        for (int i = 0; i < count; ++i)
        {
            // From where the cascade's slice starts (a receiver just outside the previous sphere
            // samples this cascade) to its far split, which stable fit moves out to its sphere.
            const float sliceNear = job.cascadeSliceNear[i] >= 0.0f ? job.cascadeSliceNear[i] : job.splitDistances[i];
            Matrix4x4f slice;
            // The floors keep the perspective matrix invertible when a slice starts at 0 or has no
            // length.
            slice.SetPerspective(camera.fieldOfView, camera.aspect, std::max(sliceNear, 1e-4f),
                                 std::max(job.splitDistances[i + 1], sliceNear + 1e-3f));
            Matrix4x4f sliceViewProjection;
            MultiplyMatrices4x4(slice, view, sliceViewProjection);
            Matrix4x4f sliceClipToWorld;
            Matrix4x4f::Invert_Full(sliceViewProjection, sliceClipToWorld);
            Plane frustum[kFrustumPlaneCount];
            ExtractProjectionPlanes(sliceViewProjection, frustum);
            // With four cascades, the first can keep only its far plane, the middle two both ends
            // and the last only its near plane. The outer limits are left out because the casters
            // have already passed the light's own culling.
            const bool skip[kFrustumPlaneCount] = {true, true, true, true, i == 0, i == count - 1};
            ComputeShadowCasterCullPlanes(false, frustum, sliceClipToWorld, camera.position, kShadowLightDirectional,
                                          forward, cascadePlanes[i], cascadePlaneCounts[i], skip, 1.0f, 1.0f);
        }
    }
    for (size_t c = 0; c < job.casters.size(); ++c)
    {
        const AABB& bounds = job.casters[c].worldAABB;
        // Starts with every cascade allowed, and each failed test clears one bit. A caster failing
        // cascades 0 and 1 ends with ~3 and is still drawn for cascade 2, whose bit is 4.
        int32_t mask = ~0;
        for (int i = 0; i < count; ++i)
        {
            if (stableFit && job.splitSpheres[i].w > 0.0f)
            {
                const Vector3f center(job.splitSpheres[i].x, job.splitSpheres[i].y, job.splitSpheres[i].z);
                const Vector3f offset = bounds.m_Center - center;
                const float dx = Dot(offset, right);
                const float dy = Dot(offset, up);
                // Only the distance across the light counts, so a caster far up the light still
                // reaches the sphere with its shadow. The box is taken as a sphere, which may keep
                // too many but drops none wrongly: extent (1, 2, 2) has radius 3, and with a
                // cascade radius of 10 it stays up to 13 away.
                if (std::sqrt(dx * dx + dy * dy) > Magnitude(bounds.m_Extent) + std::sqrt(job.splitSpheres[i].w))
                    mask &= ~(1 << i);
            }
            if (cascadePlaneCounts[i] > 0 && !IntersectAABBPlanes(bounds, cascadePlanes[i], cascadePlaneCounts[i]))
                mask &= ~(1 << i);
        }
        job.casterMasks[c] = mask;
    }
}

// Call it once the set-up fence is done and RenderShadowMap has stored the texture; earlier the
// fields still hold their starting values.
ShadowMapRecord MakeShadowMapRecord(const ShadowMapJobHeader& job)
{
    ShadowMapRecord record;
    record.shadowMap = job.shadowMap;
    for (int i = 0; i < kMaxShadowCascades; ++i)
    {
        record.worldToShadow[i] = job.worldToShadow[i];
        record.splitSpheres[i] = job.splitSpheres[i];
    }
    // Distances are the borders between cascades, so there is one more of them than there are
    // cascades.
    for (int i = 0; i <= kMaxShadowCascades; ++i)
        record.splitDistances[i] = job.splitDistances[i];
    record.cascadeCount = job.cascadeCount;
    record.lightType = job.lightType;
    // The same position and reciprocal range as the point light's drawing used, so that distances
    // compared later are on the scale stored in the map.
    record.lightPositionRange = Vector4f(job.lightPosition.x, job.lightPosition.y, job.lightPosition.z,
                                         job.range > 0.0f ? 1.0f / job.range : 0.0f);
    return record;
}
