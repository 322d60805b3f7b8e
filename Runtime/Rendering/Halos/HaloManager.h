#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Renderable.h"

#include <cstdint>

class Material;
struct GfxJobOutput;

// One halo: a glowing disc of the size around a world position.
struct HaloEntry
{
    Vector3f position;
    // Written by every render: the position in the camera's view space.
    Vector3f viewPosition;
    ColorRGBA32 color;
    float size;
    int32_t handle;
    int32_t layerMask;
};

// The halos of all lights, drawn as one render node at queue 3000 (with the transparent geometry)
// in one triangle strip with "Hidden/Internal-Halo".
class HaloManager : public Renderable
{
public:
    static constexpr int32_t kRenderQueue = 3000;
    static constexpr uint32_t kVerticesPerHalo = 21;
    static constexpr int32_t kHalosPerJob = 64;

    // Makes the global manager (camera manager creation) and destroys it (its destruction).
    static void Create();
    static void Destroy();

    // The handle of a new halo: the last halo's handle + 1, 1 when there is none.
    int32_t AddHalo();
    // Changes the first halo with the handle; nothing for a handle not in the list.
    void UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, int32_t layerMask, float size);
    // Erases the first halo with the handle, keeping the others' order.
    void RemoveHalo(int32_t handle);
    // The lights' name for RemoveHalo.
    void DeleteHalo(int32_t handle) { RemoveHalo(handle); }

    void Render(const CullingOutput& culling, const ShaderPropertySheet* properties) override;

    const dynamic_array<HaloEntry>& GetHalos() const { return m_Halos; }
    // Null while "Hidden/Internal-Halo" is missing.
    Material* GetMaterial();

private:
    dynamic_array<HaloEntry> m_Halos{MemoryLabel::Renderer};
    int32_t m_Material = 0;
};

// Null outside HaloManager::Create .. HaloManager::Destroy.
HaloManager* GetHaloManager();

// Up to 64 halos in view space, one geometry job.
struct HaloGeometryRecord
{
    HaloEntry halos[HaloManager::kHalosPerJob];
    int32_t count;
    bool linearColorSpace;
};

// The halo's colour at its view depth: full from twice its radius away, fading to 1/256 at its
// radius (every channel, alpha included).
ColorRGBA32 GetHaloAttenuatedColor(ColorRGBA32 color, float viewZ, float size);
// Writes 21 vertices per halo of the record (job data: a HaloGeometryRecord pointer): a fan of
// eight triangles around the raised centre inside a strip that joins consecutive halos, no more
// than the output has room for, nothing without output memory.
void HaloGeometryJob(GfxJobOutput* output, const void* jobData);
