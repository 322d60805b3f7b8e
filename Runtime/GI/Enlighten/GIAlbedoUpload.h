#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Color.h"

#include <cstdint>
#include <vector>

class EnlightenRuntimeManager;
struct RadiosityData;

// The two ways a system's albedo and emission buffers are brought up to date for the kit: the
// full render of its surfaces, and a renderer's constant emission colour without rendering.

// The albedo render range the kit takes emission in, brighter values clamped to it.
constexpr float kGIEmissionRange = 97.0f;
constexpr size_t kGIMaterialIdentitySize = 32;

// Renders the system's albedo and emission at twice its albedo resolution, reduces them and hands
// them to the kit's buffers. False (the previous images kept) when anything is missing or fails.
bool RenderSystemAlbedoAndEmission(EnlightenRuntimeManager* manager, const Hash128& systemGuid);
// The materials matching the 32-byte identity emit the colour (converted to linear space) from now
// on, and the emission buffer is rebuilt from the current emissive image.
bool SetRendererEmissionColour(const uint8_t* identity, RadiosityData& data, const ColorRGBAf& colour);

// A renderer's emission colour waiting for the kit to be idle: a change written while an update
// run reads the buffer would tear what the run sees.
struct GIEmissionChange
{
    Hash128 systemGuid;
    uint8_t identity[kGIMaterialIdentitySize] = {};
    ColorRGBAf colour;
};

class GIPendingEmissionChanges
{
public:
    void Queue(const GIEmissionChange& change) { m_Changes.push_back(change); }
    bool Empty() const { return m_Changes.empty(); }
    size_t Size() const { return m_Changes.size(); }
    // Applies the changes in the order they came, each system that took one queued for its albedo
    // upload; a change whose system's data is gone is dropped.
    void Apply(EnlightenRuntimeManager& manager);

private:
    std::vector<GIEmissionChange> m_Changes;
};
