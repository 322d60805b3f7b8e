#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The application settings authored in the game's resources.
class AppSettingsData : public corvane::Object
{
    CORVANE_CLASS(AppSettingsData, corvane::Object)

    // Errors shown to the player are fatal, and the server time is applied strictly.
    bool strict = false;
    // The time-out of every guarded call of an outside client.
    float clientTimeoutSeconds = 10.0f;
    // The scene that holds the error popup.
    corvane::String* popupSceneName = nullptr;
};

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
    AppSettingsData* data = nullptr;
};
