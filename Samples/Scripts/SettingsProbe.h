#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <string>

namespace Showcase
{
// The settings sample's main-scene button and witness: its OpenSettings (the button's callback)
// opens the settings screen, and every frame in which what it sees changes it logs one line,
// "SettingsProbe: open 1, music muted 1, stored 1, music indicator 1, sound indicator 0": whether
// the screen is open, the sound service's music switch, the settings store's value of it, and the
// screen's two audio indicators. The screens the settings lead on to have a line of their own,
// "SettingsScreens: help 1, profile 0, greeting 0, support 0", logged when it changes the same way.
class SettingsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SettingsProbe, KestrumEngine::CorvaneBehaviour)

    void OpenSettings();
    void Update();

    corvane::String* lastLine = nullptr;
    corvane::String* lastScreensLine = nullptr;
};
}
