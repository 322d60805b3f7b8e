#pragma once

#include <cstdint>

class Renderer;
struct Vector4f;

// The realtime global-illumination manager as the rest of the engine calls it; the GI module fills
// its slot (GetEnlightenRuntimeManager) at start-up.
class IEnlighten
{
public:
    // The renderer's realtime emission changed to the colour: its dynamic-lightmap system is told.
    // False when the renderer has no system to update.
    virtual bool UpdateRendererEmission(Renderer& renderer, const Vector4f& emissionColor) = 0;
    // The renderer's system renders its albedo again; false when the renderer has no system.
    virtual bool RequestRendererAlbedoUpdate(int32_t rendererInstanceID) = 0;
    // A scene's lightmap settings were loaded or merged: its GI data is loaded to match.
    virtual void LoadSceneData(int32_t sceneHandle) = 0;
    // Loads from the folder what the active scene mapping needs and is not loaded yet, and unloads
    // what it no longer names.
    virtual void SyncWithSceneMapping(const char* folder) = 0;
    virtual void RequestAllAlbedoUpdates() = 0;

protected:
    ~IEnlighten() = default;
};
