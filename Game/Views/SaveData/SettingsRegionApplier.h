#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Hands the application settings' four region values to the widget on its object as it starts.
class SettingsRegionApplier : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SettingsRegionApplier, KestrumEngine::CorvaneBehaviour)

public:
    // Engine message.
    void Start();

    static constexpr char kNoWidgetMessage[] = "The settings region has no widget to go to on ";
};
