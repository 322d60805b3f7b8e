#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Color.h"

namespace KestrumEngine
{
class Material;
}
class RenderSettingsSnapshot;

// Takes (the snapshot just applied).
class RenderSettingsApplied : public System::MulticastDelegate
{
    CORVANE_CLASS(RenderSettingsApplied, System::MulticastDelegate)
    void Invoke(RenderSettingsSnapshot* snapshot);
};

// One set of a scene's global render settings (ambient light, flares, fog, halo, skybox): read
// from the engine, written back to it, and blended between two sets over a scene transition.
class RenderSettingsSnapshot : public corvane::Object
{
    CORVANE_CLASS(RenderSettingsSnapshot, corvane::Object)

    static RenderSettingsSnapshot* New();
    // The engine's current settings.
    static RenderSettingsSnapshot* Capture();
    // Colours and numbers at t (clamped to 0..1) of the way from `from` to `to`; fog, fog mode and
    // skybox are `from`'s before the switch point and `to`'s from it on (and for a t that is no
    // number). Both must be given.
    static RenderSettingsSnapshot* Blend(RenderSettingsSnapshot* from, RenderSettingsSnapshot* to, float t,
                                         float switchPoint);

    // Reads every setting from the engine.
    void CaptureCurrent();
    // Writes every setting to the engine in a fixed order, then raises Applied.
    void Apply();

    static inline RenderSettingsApplied* Applied = nullptr;

    KestrumEngine::Color ambientLight{0.0f, 0.0f, 0.0f, 0.0f};
    float ambientIntensity = 1.0f;
    float flareFadeSpeed = 0.0f;
    float flareStrength = 0.0f;
    bool fog = false;
    KestrumEngine::Color fogColor{0.0f, 0.0f, 0.0f, 0.0f};
    float fogDensity = 0.0f;
    float fogEndDistance = 0.0f;
    int32_t fogMode = 0;
    float fogStartDistance = 0.0f;
    float haloStrength = 0.0f;
    KestrumEngine::Material* skybox = nullptr;
};
