/*
 * Keeps a list of halos and draws them for the current camera as discs facing it. Callers change
 * the list through handles; Render moves each halo into view space, drops those too near or
 * outside the camera's culling mask, and copies the rest into records of at most 64.
 * HaloGeometryJob turns a record into strip vertices, faded by GetHaloAttenuatedColor, and the
 * finished chunk is drawn with pass 0 of one cached material.
 */
#include "Runtime/Rendering/Halos/HaloManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Halos/HaloShader.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/ScreenQuadVertex.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kHaloMaterialHideFlags = 61;
HaloManager* gHaloManager = nullptr;

dynamic_array<HaloEntry>::iterator FindHalo(dynamic_array<HaloEntry>& halos, int32_t handle)
{
    return std::find_if(halos.begin(), halos.end(), [handle](const HaloEntry& halo) { return halo.handle == handle; });
}

// Multiplies by (k + 1) / 256 in integers: k = 255 leaves the channel as it is, k = 0 turns even
// 255 into 0 (255 * 1 >> 8).
uint8_t ScaleChannel(uint8_t channel, int32_t k)
{
    return static_cast<uint8_t>((static_cast<uint32_t>(channel) * static_cast<uint32_t>(k + 1)) >> 8);
}
}

// A second call does nothing, so the manager is registered once. The camera manager has to exist
// by now for the halos to be drawn, as registration is skipped without it.
void HaloManager::Create()
{
    if (gHaloManager != nullptr)
        return;
    gHaloManager = KS_NEW(HaloManager, MemoryLabel::Renderer)();
    if (CameraManager* cameras = GetCameraManager())
        cameras->AddRenderable(kRenderQueue, gHaloManager);
}

void HaloManager::Destroy()
{
    if (gHaloManager == nullptr)
        return;
    // Unregistered before the delete, so that the camera manager is not left with a dangling
    // pointer.
    if (CameraManager* cameras = GetCameraManager())
        cameras->RemoveRenderable(gHaloManager);
    KS_DELETE(gHaloManager, MemoryLabel::Renderer);
    gHaloManager = nullptr;
}

HaloManager* GetHaloManager()
{
    return gHaloManager;
}

int32_t HaloManager::AddHalo()
{
    HaloEntry halo;
    halo.position = Vector3f(0.0f, 0.0f, 0.0f);
    halo.viewPosition = Vector3f(0.0f, 0.0f, 0.0f);
    halo.color = ColorRGBA32(0, 0, 0, 255);
    halo.size = 1.0f;
    // Handles rise through the list, so no two halos in it share one: with 1, 2 and 3 present and
    // 2 removed, the next is 4.
    halo.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    halo.layerMask = 1;
    m_Halos.push_back(halo);
    return halo.handle;
}

void HaloManager::UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, int32_t layerMask, float size)
{
    const auto found = FindHalo(m_Halos, handle);
    if (found == m_Halos.end())
        return;
    found->position = position;
    found->color = color;
    found->layerMask = layerMask;
    found->size = size;
}

void HaloManager::RemoveHalo(int32_t handle)
{
    const auto found = FindHalo(m_Halos, handle);
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

Material* HaloManager::GetMaterial()
{
    // The material is held by instance ID, so when the lookup finds nothing a new one is made. A
    // failed creation stores 0 and the next call tries again.
    if (Object* cached = InstanceIDToObject(m_Material))
        return static_cast<Material*>(cached);
    const Shader* shader = FindHiddenShader("Hidden/Internal-Halo", kHaloShaderSource);
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateNew(shader->GetInstanceID(), kHaloMaterialHideFlags);
    m_Material = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void HaloManager::Render(const CullingOutput& culling, const ShaderPropertySheet* properties)
{
    // A replacement pass (depth, normals) has no use for the halos' glow.
    if (m_Halos.empty() || culling.replacementShader != nullptr)
        return;
    Material* material = GetMaterial();
    const CameraManager* cameras = GetCameraManager();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || camera == nullptr || device == nullptr)
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;

    dynamic_array<HaloGeometryRecord*> records(MemoryLabel::TempAlloc);
    for (HaloEntry& halo : m_Halos)
    {
        halo.viewPosition = TransformPointByMatrix(worldToCamera, halo.position);
        // The camera looks down negative z: a halo of size 2 is drawn from z = -2 outwards and
        // skipped when nearer or behind.
        if (halo.viewPosition.z > -halo.size || (static_cast<uint32_t>(halo.layerMask) & cullingMask) == 0)
            continue;
        if (records.empty() || records.back()->count == kHalosPerJob)
        {
            // 100 visible halos make two records, of 64 and 36. This is raw memory, so the count
            // must be set before the first halo goes in.
            auto* record =
                static_cast<HaloGeometryRecord*>(KS_MALLOC(sizeof(HaloGeometryRecord), MemoryLabel::TempJobAlloc));
            record->count = 0;
            record->linearColorSpace = linear;
            records.push_back(record);
        }
        records.back()->halos[records.back()->count++] = halo;
    }
    if (records.empty())
        return;

    dynamic_array<uint32_t> vertexCounts(MemoryLabel::TempAlloc);
    for (const HaloGeometryRecord* record : records)
        vertexCounts.push_back(static_cast<uint32_t>(record->count) * kVerticesPerHalo);
    DynamicVBOChunkHandle chunk;
    const bool hasChunk = RunScreenQuadJobs(*device, &HaloGeometryJob, reinterpret_cast<void* const*>(records.data()),
                                            vertexCounts.data(), records.size(), kPrimitiveTriangleStrip, chunk);
    // Freed before the chunk is checked, so the early return leaks nothing. The jobs must have
    // finished with the records when RunScreenQuadJobs returns.
    for (HaloGeometryRecord* record : records)
        KS_FREE(record, MemoryLabel::TempJobAlloc);
    if (!hasChunk)
        return;

    const ViewSpaceDrawScope viewSpace(*device);
    const ShaderChannelAssignments* channels = material->SetPass(0, GetGlobalShaderState());
    if (channels != nullptr)
    {
        if (properties != nullptr)
            device->ApplyShaderParameters(*properties);
        DrawScreenQuadChunk(*device, chunk, *channels, nullptr, 0);
    }
}

ColorRGBA32 GetHaloAttenuatedColor(ColorRGBA32 color, float viewZ, float size)
{
    if (viewZ <= -2.0f * size)
        return color;
    // k runs from 0 at one radius to 255 at two. At 1.5 radii it is floor(382.5 - 255 + 0.5) =
    // 128, which takes a channel of 255 to 255 * 129 >> 8 = 128. A size of 0 from Render does not
    // get here: Render keeps only viewZ <= -size, so the test above returns first.
    const int32_t k = FloorfToInt(255.0f * (-viewZ / size) - 255.0f + 0.5f);
    return ColorRGBA32(ScaleChannel(color.r, k), ScaleChannel(color.g, k), ScaleChannel(color.b, k),
                       ScaleChannel(color.a, k));
}

void HaloGeometryJob(GfxJobOutput* output, const void* jobData)
{
    const HaloGeometryRecord* record = nullptr;
    // The job data holds the pointer, not the record itself.
    memcpy(&record, jobData, sizeof(record));
    if (output->vertexPointer == nullptr || record == nullptr)
        return;
    const uint32_t halos =
        std::min<uint32_t>(static_cast<uint32_t>(record->count), output->vertexCount / HaloManager::kVerticesPerHalo);
    auto* vertex = static_cast<ScreenQuadVertex*>(output->vertexPointer);
    for (uint32_t h = 0; h < halos; ++h)
    {
        const HaloEntry& halo = record->halos[h];
        const float x = halo.viewPosition.x, y = halo.viewPosition.y, z = halo.viewPosition.z, s = halo.size;
        ColorRGBA32 color = GetHaloAttenuatedColor(halo.color, z, s);
        if (record->linearColorSpace)
            color = DecodeColorBytesToLinear(color);
        // The centre lies a third of the size nearer the camera than the rim; as z <= -s, it still
        // stays in front of the camera.
        const ScreenQuadVertex centre{x, y, z + 0.333f * s, color, 0.5f, 0.5f};
        const ScreenQuadVertex rim[8] = {
            {x - s, y, z, color, 0.0f, 0.5f}, {x - s, y - s, z, color, 0.0f, 0.0f},
            {x, y - s, z, color, 0.5f, 0.0f}, {x + s, y - s, z, color, 1.0f, 0.0f},
            {x + s, y, z, color, 1.0f, 0.5f}, {x + s, y + s, z, color, 1.0f, 1.0f},
            {x, y + s, z, color, 0.5f, 1.0f}, {x - s, y + s, z, color, 0.0f, 1.0f},
        };
        // C, C, P0, C, P1, ..., C, P7, C, P0, C, C.
        *vertex++ = centre;
        // Nine steps for eight rim points: i = 8 comes back to P0 and closes the fan. That gives 1
        // + 18 + 2 = 21 vertices, and the repeated centres leave the triangles between two halos
        // without area.
        for (int i = 0; i <= 8; ++i)
        {
            *vertex++ = centre;
            *vertex++ = rim[i % 8];
        }
        *vertex++ = centre;
        *vertex++ = centre;
    }
}
