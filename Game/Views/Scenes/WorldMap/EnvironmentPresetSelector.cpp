/*
 * Keeps the applied environment preset in step with the number of progress resets and with the
 * blend switch and factor. Choosing only sets a desired name; Refresh compares it with the current
 * one and decides between a full apply, a settings-only apply and a blend. Update polls the blend
 * inputs alone, so a changed reset count takes effect through OnEnable or Reselect, or through
 * UpdateDesired followed by a refresh.
 */
#include "Game/Views/Scenes/WorldMap/EnvironmentPresetSelector.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Game/Views/Screens/EnvironmentPresets.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Mathf.h"

using KestrumEngine::Object;

namespace
{
bool IsEmpty(corvane::String* text)
{
    return corvane::String::IsNullOrEmpty(text);
}

// Null counts as the empty text, and the ordinal comparison makes names that differ in case
// different.
bool SameName(corvane::String* a, corvane::String* b)
{
    return corvane::String::Equals(a == nullptr ? corvane::String::Empty() : a,
                                   b == nullptr ? corvane::String::Empty() : b, corvane::StringComparison::Ordinal);
}
}

void EnvironmentPresetSelector::OnEnable()
{
    if (blendTarget == nullptr)
        blendTarget = corvane::String::New(kDefaultBlendTarget);
    // Clearing the current name makes Reselect see a difference and apply the chosen preset in
    // full, even if it was already applied before the component was disabled.
    currentName = corvane::String::Empty();
    desiredName = corvane::String::Empty();
    Reselect();
}

void EnvironmentPresetSelector::Update()
{
    // A factor change is ignored while blending is off; switching the blend off is itself a change
    // and triggers one refresh.
    if (blendEnabled != appliedBlendEnabled || (blendEnabled && blendFactor != appliedBlendFactor))
        Refresh();
}

corvane::String* EnvironmentPresetSelector::ChoosePreset()
{
    if (presetNames == nullptr || presetNames->get_Length() == 0)
        return corvane::String::Empty();
    PlayerProgress* progress = Game::progress;
    const int32_t resets = progress != nullptr && progress->get_ProgressReset() != nullptr
                               ? progress->get_ProgressReset()->get_ResetCount()
                               : 0;
    const int32_t count = presetNames->get_Length();
    // Adding the count before the second remainder keeps the index from being negative: with 3
    // names, 4 resets pick index 1 and -1 would pick index 2.
    return presetNames->UncheckedAt(static_cast<size_t>(((resets % count) + count) % count));
}

void EnvironmentPresetSelector::Refresh()
{
    if (IsEmpty(desiredName))
        desiredName = ChoosePreset();
    const bool blending = blendEnabled && blendFactor > 0.0f;
    if (!IsEmpty(desiredName))
    {
        if (!SameName(desiredName, currentName))
        {
            currentName = desiredName;
            if (Object::op_Implicit(presetSet))
                presetSet->Apply(currentName);
        }
        else if (!blending)
        {
            // Reached when the name stays and no blend is wanted, as after switching the blend
            // off: the preset's settings are applied without a full Apply.
            if (Object::op_Implicit(presetSet))
                presetSet->ApplySettings(currentName);
            appliedBlendEnabled = blendEnabled;
            appliedBlendFactor = blendFactor;
            return;
        }
    }
    else
        currentName = corvane::String::Empty();
    if (blending && Object::op_Implicit(presetSet))
    {
        const float t = KestrumEngine::Mathf::Clamp01(blendFactor);
        presetSet->Blend(currentName, blendTarget, t, kBlendSwitchPoint);
    }
    // The raw factor is stored, not the clamped one: for a factor of 1.4 Update compares 1.4 with
    // 1.4 and stays quiet, where a stored 1 would cause a refresh in every frame.
    appliedBlendEnabled = blendEnabled;
    appliedBlendFactor = blendFactor;
}

void EnvironmentPresetSelector::Reselect()
{
    desiredName = ChoosePreset();
    Refresh();
}

void EnvironmentPresetSelector::UpdateDesired()
{
    desiredName = ChoosePreset();
}

void EnvironmentPresetSelector::MatchBlendColours()
{
    if (!Object::op_Implicit(presetSet))
        return;
    EnvironmentGroup* current = presetSet->Find(currentName);
    EnvironmentGroup* target = presetSet->Find(blendTarget);
    if (current != nullptr && target != nullptr && current->settings != nullptr && target->settings != nullptr)
    {
        target->settings->ambientLight = current->settings->ambientLight;
        target->settings->fogColor = current->settings->fogColor;
    }
    // Called directly because Update watches the blend switch and factor, not the presets'
    // colours.
    Refresh();
}

CORVANE_DEFINE_CLASS(EnvironmentPresetSelector, GameAssembly, "", "EnvironmentPresetSelector", corvane::kClassPublic,
                     CORVANE_FIELD(presetSet, corvane::kFieldPublic), CORVANE_FIELD(presetNames, corvane::kFieldPublic),
                     CORVANE_FIELD(blendTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(blendEnabled, corvane::kFieldPublic),
                     CORVANE_FIELD(blendFactor, corvane::kFieldPublic),
                     CORVANE_FIELD(appliedBlendEnabled, corvane::kFieldPrivate),
                     CORVANE_FIELD(appliedBlendFactor, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentName, corvane::kFieldPrivate),
                     CORVANE_FIELD(desiredName, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(Update), CORVANE_METHOD(ChoosePreset), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(Reselect), CORVANE_METHOD(UpdateDesired), CORVANE_METHOD(MatchBlendColours))
