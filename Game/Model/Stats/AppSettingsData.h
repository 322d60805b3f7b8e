#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
class Font;
}

// The application settings authored in the game's resources.
class AppSettingsData : public corvane::Object
{
    CORVANE_CLASS(AppSettingsData, corvane::Object)

    // Errors shown to the player are fatal, and the server time is applied strictly.
    bool strict = false;
    // The time-out of every guarded call of an outside client.
    static constexpr float kDefaultClientTimeoutSeconds = 10.0f;
    float clientTimeoutSeconds = kDefaultClientTimeoutSeconds;
    // The scene that holds the error popup.
    corvane::String* popupSceneName = nullptr;
    // The game's backend: its base address (scheme, host and port, no closing slash), the
    // application identifier sent with every request and the seconds one request may take.
    corvane::String* backendBaseAddress = nullptr;
    corvane::String* backendApplicationId = nullptr;
    float backendTimeoutSeconds = 15.0f;
    // The login's shared signing value. It is provisioned, never authored in the settings: unless
    // set here at run time it is read from kSigningValueVariable. Never serialized, never logged.
    corvane::String* backendSigningValue = nullptr;
    // Store records the backend sends without a signature are taken (each with a warning).
    bool acceptUnsignedRecords = true;
    // The notification permission is asked for only once the player chose to be asked.
    bool deferPermissionPrompt = false;
    // A debug switch: the downloaded progress is taken over without comparison.
    bool syncOverrideSwitch = false;
    // The screen the pause opens.
    corvane::String* pausingScreenName = nullptr;
    // The four values the settings region applier hands to its widget's region (all of it by default).
    float regionLeft = 0.0f;
    float regionBottom = 0.0f;
    float regionRight = 1.0f;
    float regionTop = 1.0f;
    // The languages whose texts need a font of their own (glyphs the labels' fonts lack), and that
    // font: while one of them is selected, the kit's labels print in it. No font keeps each label's.
    corvane::Array<corvane::String*>* languageNames = nullptr;
    KestrumEngine::Font* languageFont = nullptr;

    corvane::String* get_BackendSigningValue();

    // The run's settings, for the models: they live on the settings component (AppSettings), which
    // sits above the models and installs these lookups before main; without them there are none.
    // Null (nothing raised) when the build carries no settings resource.
    static AppSettingsData* Find();
    // Makes the component from its resource when there is none: a missing resource raises the
    // engine's argument error.
    static AppSettingsData* Load();
    using Lookup = AppSettingsData* (*)();
    static inline Lookup s_Find = nullptr;
    static inline Lookup s_Load = nullptr;
    // The run's language names and language font, for the kit's labels; null without settings.
    static corvane::Array<corvane::String*>* FindLanguageNames();
    static KestrumEngine::Font* FindLanguageFont();

    static constexpr char kSigningValueVariable[] = "KESTRUM_BACKEND_SIGNING_VALUE";
};
