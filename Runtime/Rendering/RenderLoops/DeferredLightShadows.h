#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Material;
class RenderTexture;
class ShadowMapJobHeader;
struct ActiveLight;
struct ReceiverBounds;
struct RenderLoopContext;
struct ShadowMapRecord;

// One light the deferred paths draw, with where its shadows come from: a shadow-map job started
// for it, else the map the camera's cache already holds for it, else none.
struct DeferredLightEntry
{
    const ActiveLight* light = nullptr;
    ShadowMapJobHeader* job = nullptr;
    const ShadowMapRecord* cached = nullptr;
};

// The lights of the camera's cull in drawing order (the main directional light last), each shadow
// caster's job prepared for the receivers the deferred pass met. Empty without culling results.
void BuildDeferredLightList(RenderLoopContext& context, const ReceiverBounds& receivers,
                            dynamic_array<DeferredLightEntry>& lights);
// Gives back the jobs of lights that did not use them.
void ReleaseDeferredLightList(dynamic_array<DeferredLightEntry>& lights);

// Before the light's passes: its shadow map (rendered from its job, or the cached one; a
// directional light's gathered on screen), the shadow keywords and the receivers' constants, with
// "_ShadowMapTexture" on the lighting material; the shadow keywords off without one. The map is
// kept in the camera's cache where objects drawn forward afterwards receive it; otherwise
// toRelease gets it, for the caller to give back once the light is drawn. The light buffer is left
// for the caller to bind again.
void SetupDeferredLightShadows(RenderLoopContext& context, DeferredLightEntry& entry, Material& material,
                               bool anyForwardReceiver, RenderTexture*& toRelease);
