#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Color.h"

#include <cstddef>
#include <cstdint>

class EnlightenRuntimeManager;
struct RadiosityData;

// The two ways a system's albedo and emission buffers are brought up to date for the kit: the
// full render of its surfaces, and a renderer's constant emission colour without rendering.

// The range the kit takes emission in; brighter values are clamped to it.
constexpr float kGIEmissionRange = 97.0f;
constexpr size_t kGIMaterialIdentitySize = 32;

// Renders the system's albedo and emission at twice its albedo resolution, reduces them and hands
// them to the kit's buffers. False (the previous images kept) when anything is missing or fails.
bool RenderSystemAlbedoAndEmission(EnlightenRuntimeManager* manager, const Hash128& systemGuid);
// The materials matching the 32-byte identity emit the colour (converted to linear space) from now
// on, and the emission buffer is rebuilt from the current emissive image.
bool SetRendererEmissionColour(const uint8_t* identity, RadiosityData& data, const ColorRGBAf& colour);

// The renderers' emission colours queued since the last frame, applied in the order they came
// while no kit run reads the buffers; each system that took one is queued for its albedo upload,
// and a change whose system's data is gone is dropped. The identity of a renderer's materials is
// its instance hash followed by 16 zero bytes.
void ApplyPendingEmissions(EnlightenRuntimeManager& manager);
