/*
 * Gives the models access to the run's settings without depending on the component that holds
 * them. Find and Load forward to two static function pointers that other code must install first;
 * until then both return null. The language lookups go through Find, so they never create the
 * settings. The signing value takes its own path, from the environment into a field on first use.
 */
#include "Game/Model/Stats/AppSettingsData.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Environment.h"
#include "ScriptAPI/Text/Font.h"

corvane::String* AppSettingsData::get_BackendSigningValue()
{
    // A value already set wins over the environment. If the lookup gives null, nothing is cached
    // and the next call asks again.
    if (backendSigningValue == nullptr)
        backendSigningValue = System::Environment::GetEnvironmentVariable(corvane::String::New(kSigningValueVariable));
    return backendSigningValue;
}

AppSettingsData* AppSettingsData::Find()
{
    return s_Find != nullptr ? s_Find() : nullptr;
}

AppSettingsData* AppSettingsData::Load()
{
    return s_Load != nullptr ? s_Load() : nullptr;
}

corvane::Array<corvane::String*>* AppSettingsData::FindLanguageNames()
{
    // Null means either no settings or settings without language names; callers cannot tell the
    // two apart.
    AppSettingsData* settings = Find();
    return settings != nullptr ? settings->languageNames : nullptr;
}

KestrumEngine::Font* AppSettingsData::FindLanguageFont()
{
    AppSettingsData* settings = Find();
    return settings != nullptr ? settings->languageFont : nullptr;
}

// The class is serializable, so the kFieldNotSerialized flag is what keeps backendSigningValue out
// of the serialized fields.
CORVANE_DEFINE_CLASS(
    AppSettingsData, GameAssembly, "", "AppSettingsData", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(strict, corvane::kFieldPublic), CORVANE_FIELD(clientTimeoutSeconds, corvane::kFieldPublic),
    CORVANE_FIELD(popupSceneName, corvane::kFieldPublic), CORVANE_FIELD(backendBaseAddress, corvane::kFieldPublic),
    CORVANE_FIELD(backendApplicationId, corvane::kFieldPublic),
    CORVANE_FIELD(backendTimeoutSeconds, corvane::kFieldPublic),
    CORVANE_FIELD(backendSigningValue, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(deferPermissionPrompt, corvane::kFieldPublic),
    CORVANE_FIELD(syncOverrideSwitch, corvane::kFieldPublic),
    CORVANE_FIELD(acceptUnsignedRecords, corvane::kFieldPublic),
    CORVANE_FIELD(pausingScreenName, corvane::kFieldPublic), CORVANE_FIELD(regionLeft, corvane::kFieldPublic),
    CORVANE_FIELD(regionBottom, corvane::kFieldPublic), CORVANE_FIELD(regionRight, corvane::kFieldPublic),
    CORVANE_FIELD(regionTop, corvane::kFieldPublic), CORVANE_FIELD(languageNames, corvane::kFieldPublic),
    CORVANE_FIELD(languageFont, corvane::kFieldPublic), CORVANE_METHOD(get_BackendSigningValue))
