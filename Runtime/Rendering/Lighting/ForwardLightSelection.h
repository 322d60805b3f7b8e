#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/Rendering/RenderLoops/ForwardLightRecord.h"

#include <cstdint>

class BaseRenderer;
class SharedLightData;
struct Vector3f;

// Chooses, for one object, its main light, its per-pixel add lights, up to four vertex lights and
// the lights folded into its spherical harmonics, and appends the block to the buffer (add lights
// first, then vertex lights). Entries are the object's lights, most important first.
void SelectForwardLightsForObject(dynamic_array<uint8_t>& lightData, const ForwardLightPair* lights, int32_t lightCount,
                                  const ActiveLights& activeLights, const VisibleNode& node,
                                  const ForwardLightFlags& flags);

// Folds one light into the block's coefficients, seen from the node's bounds, scaled by the weight.
void AddLightToSH(const VisibleNode& node, const SharedLightData& light, ForwardLightsBlock& block, float weight);

// Whether the renderer takes its ambient light from light probes: usage 1 with tetrahedralized
// probes or usage 2 with any probes, and neither a baked nor a realtime lightmap.
bool RendererUsesLightProbes(const BaseRenderer& renderer, bool probesTetrahedralized, bool probesPresent);
// The renderer's probe light: usage 2 the probe its probe word names, usage 1 interpolated at its
// anchor (or the given position), updating the renderer's search hint. False for other usages.
bool GetRendererProbeSH(BaseRenderer& renderer, const Vector3f& position, SphericalHarmonicsL2& result);
// The ambient term of an object: its probe light when it uses probes, else the ambient given.
void GetObjectAmbientSH(const VisibleNode& node, const SphericalHarmonicsL2& ambient, bool useProbes,
                        SphericalHarmonicsL2& result);

// Installs the selection in the forward loop, and removes it again.
void InstallForwardLightSelection();
void RemoveForwardLightSelection();
