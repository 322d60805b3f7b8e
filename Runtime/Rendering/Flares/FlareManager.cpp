/*
 * Keeps the scene's flares in reusable slots and, for each registered camera, an array of
 * visibility values with the same indices. RenderFlares takes the current camera, steps its fades
 * in UpdateVisibility and hands the values to DrawFlares. That pass picks the flares worth
 * drawing, has jobs write their quads into one vertex chunk and draws the chunk in runs of equal
 * texture. The slot list and every camera's array must grow together, since one index addresses
 * both.
 */
#include "Runtime/Rendering/Flares/FlareManager.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Flares/FlareJobs.h"
#include "Runtime/Rendering/Flares/FlareShader.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/ScreenQuadVertex.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t kFlareMaterialHideFlags = 61;
FlareManager* gFlareManager = nullptr;

// Serves as the job function, with index choosing the record, and as a plain call when there is no
// job queue.
void RunVisibilityRecord(void* userData, unsigned index)
{
    FlareVisibilityJob(static_cast<FlareVisibilityRecord*>(userData)[index]);
}

float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerIfAny();
    // Without a time manager the step is a whole unit, so a fade speed of 1 brings a visible flare
    // to full at once.
    return time != nullptr ? time->GetDeltaTime() : 1.0f;
}

// Brightness lost to fog at the view depth: none with fog off, else exp-squared fog.
float FogFactor(float viewZ)
{
    const RenderSettings* settings = GetRenderSettingsIfAny();
    if (settings == nullptr || !settings->GetUseFog())
        return 0.0f;
    const float density = settings->GetFogDensity();
    // Density 0.01 at depth 100 loses 1 - exp(-1), about 0.63. The depth is squared, so its sign
    // does not matter.
    return 1.0f - std::exp(-(density * density * viewZ * viewZ));
}

// The vertices [first, first + count) of a quad chunk: as triangles by their indices when the
// device has no quads, else directly.
DynamicVBODrawParams QuadRange(uint32_t first, uint32_t count)
{
    // Four vertices become six indices of two bytes: first 8 and count 4 give an offset of 24 and
    // 6 indices.
    if (DynamicVBOConvertsQuads())
        return DynamicVBODrawParams{sizeof(ScreenQuadVertex), 0, count, first / 4 * 6 * 2, count / 4 * 6};
    return DynamicVBODrawParams{sizeof(ScreenQuadVertex), first, count, 0, 0};
}
}

// One flare chosen for the draw in progress. Its pointers are borrowed from the slot list and the
// asset, so neither may change until DrawFlares is done.
struct FlareManager::DrawnFlare
{
    const Flare* asset;
    Texture* texture;
    const FlareEntry* entry;
    Vector3f viewPosition;
    float brightness;
    Vector2f halfTexel;
};

FlareManager::FlareManager() = default;
FlareManager::~FlareManager() = default;

// Tests the range only; a freed slot still passes.
bool FlareManager::IsValidIndex(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_Flares.size();
}

// Takes the first free slot before growing the list, so the indices held by other callers stay
// valid. A reused slot keeps the old flare's settings until UpdateFlare replaces them.
int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (m_Flares[i].used != 0)
            continue;
        m_Flares[i].used = 1;
        // Clears what the slot's former flare left behind, so the new one fades in from nothing.
        for (auto& camera : m_Cameras)
            camera.second[i] = 0.0f;
        return static_cast<int32_t>(i);
    }
    m_Flares.push_back(FlareEntry());
    for (auto& camera : m_Cameras)
        camera.second.push_back(0.0f);
    return static_cast<int32_t>(m_Flares.size() - 1);
}

// For a directional flare, position holds the direction, not a place. The asset is stored by
// instance ID and resolved at each draw, so the slot holds no raw pointer to it.
void FlareManager::UpdateFlare(int32_t index, Flare* flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, int32_t layerMask, int32_t ignoreLayerMask, float brightness,
                               float fadeSpeed)
{
    if (!IsValidIndex(index))
        return;
    FlareEntry& entry = m_Flares[static_cast<size_t>(index)];
    entry.flare.SetInstanceID(flare != nullptr ? flare->GetInstanceID() : 0);
    entry.position = position;
    entry.directional = directional ? 1 : 0;
    entry.color = color;
    entry.layerMask = layerMask;
    entry.ignoreLayerMask = ignoreLayerMask;
    entry.brightness = brightness;
    entry.fadeSpeed = fadeSpeed;
}

void FlareManager::DeleteFlare(int32_t index)
{
    // The slot is only marked free; erasing it would shift the indices of later flares and break
    // the match with the camera arrays.
    if (IsValidIndex(index))
        m_Flares[static_cast<size_t>(index)].used = 0;
}

void FlareManager::AddCamera(Camera& camera)
{
    dynamic_array<float> visibility(MemoryLabel::Renderer);
    visibility.resize_uninitialized(m_Flares.size());
    std::fill(visibility.begin(), visibility.end(), 0.0f);
    // Adding a camera that is already registered replaces its array and so restarts its fades.
    m_Cameras.insert_or_assign(&camera, std::move(visibility));
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Cameras.erase(&camera);
}

// Null for a camera that is not registered. The pointer leads into the manager's own array, so it
// must not be used after the camera is removed.
const dynamic_array<float>* FlareManager::GetVisibility(const Camera& camera) const
{
    const auto found = m_Cameras.find(&camera);
    return found != m_Cameras.end() ? &found->second : nullptr;
}

Material* FlareManager::GetMaterial()
{
    // The cache is an instance ID, so a destroyed material no longer resolves and a new one is
    // made.
    if (Object* cached = InstanceIDToObject(m_Material))
        return static_cast<Material*>(cached);
    const Shader* shader = FindHiddenShader("Hidden/Internal-Flare", kFlareShaderSource);
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateNew(shader->GetInstanceID(), kFlareMaterialHideFlags);
    m_Material = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Spreads the used flares over records of ten and runs one job per record: 23 flares fill 10, 10
// and 3. Each input points at its own element of the camera's array, so the jobs never write the
// same value, but that array must not be resized before they finish.
void FlareManager::UpdateVisibility(Camera& camera)
{
    const auto found = m_Cameras.find(&camera);
    if (found == m_Cameras.end() || m_Flares.empty())
        return;
    dynamic_array<float>& visibility = found->second;
    dynamic_array<FlareVisibilityRecord> records(MemoryLabel::TempAlloc);
    const Vector3f cameraPosition = camera.GetPosition();
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        if (entry.used == 0)
            continue;
        if (records.empty() || records.back().count == FlareVisibilityRecord::kCapacity)
        {
            FlareVisibilityRecord record;
            record.count = 0;
            record.farClip = camera.GetFar();
            record.cameraPosition = cameraPosition;
            record.deltaTime = FrameDeltaTime();
            record.raycast = GetPhysXRaycast();
            records.push_back(record);
        }
        // A directional flare is taken relative to the camera, so moving the camera does not shift
        // it in the view.
        const Vector3f target = entry.directional != 0 ? cameraPosition + entry.position : entry.position;
        FlareVisibilityRecord& record = records.back();
        // The ray mask is the inverse of the ignored layers: an ignore mask of 4 leaves every bit
        // but bit 2 set, and 0 tests all layers.
        record.flares[record.count++] = FlareVisibilityInput{camera.WorldToViewportPoint(target),
                                                             target,
                                                             entry.position,
                                                             ~static_cast<uint32_t>(entry.ignoreLayerMask),
                                                             entry.fadeSpeed,
                                                             entry.directional,
                                                             &visibility[i]};
    }
    if (records.empty())
        return;
    if (!JobQueueExists())
    {
        for (size_t r = 0; r < records.size(); ++r)
            RunVisibilityRecord(records.data(), static_cast<unsigned>(r));
        return;
    }
    JobFence fence;
    ScheduleJobForEach(fence, &RunVisibilityRecord, records.data(), static_cast<int>(records.size()), nullptr);
    // The wait is needed because the records are local to this function and the caller reads the
    // visibility values next.
    SyncFence(fence);
}

// Each call advances the camera's fades by a full delta time, so a second call in the same frame
// would make them run twice as fast.
void FlareManager::RenderFlares()
{
    Material* material = GetMaterial();
    const CameraManager* cameras = GetCameraManager();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    // A material can outlive its shader, so the shader is looked up as well.
    if (material == nullptr || InstanceIDToObject(material->GetShaderInstanceID()) == nullptr || camera == nullptr)
        return;
    UpdateVisibility(*camera);
    const auto found = m_Cameras.find(camera);
    if (found == m_Cameras.end())
        return;
    DrawFlares(*camera, *material, found->second);
}

// Works in three passes over the flares: choose, build geometry, draw. All three keep the same
// order, which is how the last pass finds each flare's vertices by counting alone.
void FlareManager::DrawFlares(Camera& camera, Material& material, const dynamic_array<float>& visibility)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    const float nearClip = camera.GetNear();
    dynamic_array<DrawnFlare> drawn(MemoryLabel::TempAlloc);
    for (size_t i = 0; i < m_Flares.size() && i < visibility.size(); ++i)
    {
        const FlareEntry& entry = m_Flares[i];
        // The negated test also skips a NaN visibility.
        if (entry.used == 0 || !(visibility[i] > 0.0f))
            continue;
        const Flare* asset = entry.flare.Deref();
        Texture* texture = asset != nullptr ? asset->GetTexture() : nullptr;
        // A flare without a texture or elements would add no vertices, so it is dropped before any
        // record is made.
        if (texture == nullptr || asset->GetElements().empty())
            continue;
        DrawnFlare flare;
        flare.asset = asset;
        flare.texture = texture;
        flare.entry = &entry;
        // A directional flare is only rotated, as it has no place in the world. With a unit
        // direction and a near plane of 0.3 it sits 0.6 from the camera, just beyond that plane.
        flare.viewPosition = entry.directional != 0 ? RotateByMatrix(worldToCamera, entry.position * (-2.0f * nearClip))
                                                    : TransformPointByMatrix(worldToCamera, entry.position);
        flare.brightness = visibility[i] * entry.brightness;
        if (asset->GetUseFog())
            flare.brightness *= 1.0f - FogFactor(flare.viewPosition.z);
        flare.halfTexel = Vector2f(texture->GetTexelSizeX() * 0.5f, texture->GetTexelSizeY() * 0.5f);
        drawn.push_back(flare);
    }
    if (drawn.empty())
        return;

    // Each flare's elements go whole into one record of at most 64.
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;
    dynamic_array<FlareGeometryRecord*> records(MemoryLabel::TempAlloc);
    for (const DrawnFlare& flare : drawn)
    {
        const dynamic_array<FlareElement>& elements = flare.asset->GetElements();
        const int32_t count = static_cast<int32_t>(elements.size());
        // Flares of 40, 20 and 10 elements give one record of 60 and one of 10, as 70 would not
        // fit. A fresh record is filled without a further check, which holds only while a flare's
        // element limit does not exceed the record's capacity.
        if (records.empty() || records.back()->count + count > FlareGeometryRecord::kCapacity)
        {
            // The memory is raw and no constructor runs, so the count and the colour space flag
            // are set by hand. The array holds pointers, so its growth does not move the records.
            auto* record =
                static_cast<FlareGeometryRecord*>(KS_MALLOC(sizeof(FlareGeometryRecord), MemoryLabel::TempJobAlloc));
            record->count = 0;
            record->linearColorSpace = linear;
            records.push_back(record);
        }
        FlareGeometryRecord& record = *records.back();
        for (const FlareElement& element : elements)
            record.elements[record.count++] = FlareGeometryElement{element,
                                                                   flare.brightness,
                                                                   flare.entry->color,
                                                                   flare.asset->GetTextureLayout(),
                                                                   flare.viewPosition,
                                                                   flare.halfTexel};
    }

    dynamic_array<uint32_t> vertexCounts(MemoryLabel::TempAlloc);
    for (const FlareGeometryRecord* record : records)
        vertexCounts.push_back(static_cast<uint32_t>(record->count) * 4);
    DynamicVBOChunkHandle chunk;
    // The jobs write the records' vertices into a single chunk. The records are freed right after,
    // with or without a chunk, so the jobs must be finished with them when this call returns.
    const bool hasChunk = RunScreenQuadJobs(*device, &FlareGeometryJob, reinterpret_cast<void* const*>(records.data()),
                                            vertexCounts.data(), records.size(), kPrimitiveQuads, chunk);
    for (FlareGeometryRecord* record : records)
        KS_FREE(record, MemoryLabel::TempJobAlloc);
    if (!hasChunk)
        return;

    // The vertices are already in view space; the scope object lives until the function ends and
    // so covers every draw below.
    const ViewSpaceDrawScope viewSpace(*device);
    const FastPropertyName flareTexture(FastPropertyName::LookupOrRegister("_FlareTexture"));
    const ShaderChannelAssignments* channels = nullptr;
    const Texture* currentTexture = nullptr;
    uint32_t first = 0, count = 0;
    // Neighbouring flares with one texture share a draw. Textures A, A, B with 2, 3 and 1 elements
    // give the vertex ranges 0 to 20 and 20 to 24; A, B, A takes three draws, as flares are not
    // sorted.
    for (const DrawnFlare& flare : drawn)
    {
        if (flare.texture != currentTexture)
        {
            // The finished run is drawn before the new texture is set, while its own pass is still
            // active.
            if (count > 0 && channels != nullptr)
            {
                const DynamicVBODrawParams range = QuadRange(first, count);
                DrawScreenQuadChunk(*device, chunk, *channels, &range, 1);
            }
            // Moves past the run even when its pass failed and nothing was drawn, so later ranges
            // still match their vertices.
            first += count;
            count = 0;
            // The texture is put into the global state first because SetPass is given that state.
            GetGlobalShaderState().properties.SetTexture(flareTexture, flare.texture);
            channels = material.SetPass(0, GetGlobalShaderState());
            currentTexture = flare.texture;
        }
        count += static_cast<uint32_t>(flare.asset->GetElements().size()) * 4;
    }
    // No texture change follows the last run, so it is drawn here.
    if (count > 0 && channels != nullptr)
    {
        const DynamicVBODrawParams range = QuadRange(first, count);
        DrawScreenQuadChunk(*device, chunk, *channels, &range, 1);
    }
}

// Creates the manager on the first call; GetFlareManagerIfAny only looks and gives null until
// then.
FlareManager& GetFlareManager()
{
    if (gFlareManager == nullptr)
        gFlareManager = KS_NEW(FlareManager, MemoryLabel::Renderer)();
    return *gFlareManager;
}

FlareManager* GetFlareManagerIfAny()
{
    return gFlareManager;
}

void DestroyFlareManager()
{
    KS_DELETE(gFlareManager, MemoryLabel::Renderer);
    // Cleared so that a later GetFlareManager makes a new manager instead of returning the freed
    // one.
    gFlareManager = nullptr;
}
