#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <map>

class Camera;
class Flare;
class Material;

// One lens flare slot, kept by the light that owns the flare.
struct FlareEntry
{
    // The light's colour times its intensity.
    ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    // World position; for a directional flare the direction the light gives.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    PPtr<Flare> flare;
    int32_t layerMask = -1;
    // Layers the occlusion ray passes through.
    int32_t ignoreLayerMask = -1;
    float brightness = 0.0f;
    // Visibility change per second.
    float fadeSpeed = 3.0f;
    uint8_t directional = 0;
    uint8_t used = 1;
};

// The lens flares of all lights and, per camera with an enabled flare layer, how visible each
// flare is. Each camera render fades the visibilities toward what that camera sees (one
// occlusion ray per flare in view) and draws the visible flares with "Hidden/Internal-Flare".
// Main thread; the jobs it runs read their own records and write only their own values.
class FlareManager
{
public:
    FlareManager();
    ~FlareManager();
    FlareManager(const FlareManager&) = delete;
    FlareManager& operator=(const FlareManager&) = delete;

    // The index of a slot for a new flare: the first free one, else a new one.
    int32_t AddFlare();
    void UpdateFlare(int32_t index, Flare* flare, const Vector3f& position, bool directional, const ColorRGBAf& color,
                     int32_t layerMask, int32_t ignoreLayerMask, float brightness, float fadeSpeed);
    // The slot keeps its place and is handed out again.
    void DeleteFlare(int32_t index);
    // The lights' name for DeleteFlare.
    void FreeFlare(int32_t index) { DeleteFlare(index); }

    // A fresh visibility of 0 for every slot, replacing what the camera had.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Called by the camera's render sequence after the render loop when the camera's game object
    // has an enabled flare layer; works on the camera manager's current camera.
    void RenderFlares();
    // Fades the camera's visibility of every used flare one frame's worth.
    void UpdateVisibility(Camera& camera);

    const dynamic_array<FlareEntry>& GetFlares() const { return m_Flares; }
    // Null for a camera without a flare layer.
    const dynamic_array<float>* GetVisibility(const Camera& camera) const;
    // Null while "Hidden/Internal-Flare" is missing.
    Material* GetMaterial();

private:
    struct DrawnFlare;

    bool IsValidIndex(int32_t index) const;
    // Collects the drawn flares' elements into geometry jobs, draws them in runs of one texture.
    void DrawFlares(Camera& camera, Material& material, const dynamic_array<float>& visibility);

    std::map<const Camera*, dynamic_array<float>> m_Cameras;
    dynamic_array<FlareEntry> m_Flares{MemoryLabel::Renderer};
    int32_t m_Material = 0;
};

// The manager, made on first use.
FlareManager& GetFlareManager();
// Null before the first GetFlareManager and after DestroyFlareManager.
FlareManager* GetFlareManagerIfAny();
// Destroys the manager (shutdown); the next GetFlareManager makes a new one.
void DestroyFlareManager();
