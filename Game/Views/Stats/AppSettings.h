#pragma once

#include "Game/Model/Stats/AppSettingsData.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The component of the settings prefab kept in the resources; one copy of it lives for the run.
class AppSettings : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AppSettings, KestrumEngine::CorvaneBehaviour)

    // The copy, made from the resource prefab when there is none (a destroyed copy counts as
    // none). A missing resource raises the engine's argument error and the next call tries again.
    static AppSettings* get_Instance();
    AppSettingsData* get_Data() { return data; }

    static constexpr char kResourcePath[] = "AppSettings";

    static inline AppSettings* s_Instance = nullptr;

    // The settings, or null (nothing raised) when the build carries no settings resource.
    static AppSettings* FindInstance();
    AppSettingsData* data = nullptr;
};
