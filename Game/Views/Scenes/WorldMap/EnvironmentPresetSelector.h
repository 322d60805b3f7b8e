#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EnvironmentPresets;

// Chooses the world's look from named presets, one further with each progress reset, and can blend
// the current look toward a second preset by a factor an animation or a script drives.
class EnvironmentPresetSelector : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EnvironmentPresetSelector, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void Update();
    // The preset of the number of resets made, cycling through the names; the empty text without names.
    corvane::String* ChoosePreset();
    void Refresh();
    void Reselect();
    void UpdateDesired();
    // The current preset's ambient light and fog colours into the blend target; a missing preset
    // changes nothing.
    void MatchBlendColours();

    static constexpr char kDefaultBlendTarget[] = "Dusk";
    // Where a blend takes the target's fog mode and skybox.
    static constexpr float kBlendSwitchPoint = 0.5f;

    EnvironmentPresets* presetSet = nullptr;
    corvane::Array<corvane::String*>* presetNames = nullptr;
    corvane::String* blendTarget = nullptr;
    bool blendEnabled = false;
    float blendFactor = 0.0f;
    bool appliedBlendEnabled = false;
    float appliedBlendFactor = 0.0f;
    corvane::String* currentName = nullptr;
    corvane::String* desiredName = nullptr;
};
