/*
 * Gives the game one shared settings component, cloned from a resource prefab on first use and
 * kept in s_Instance. Callers reach it through get_Instance, which makes the copy, or through
 * FindInstance, which can answer null instead. The signing value takes another path: it is read
 * from an environment variable when first asked for and then held in the data object.
 */
#include "Game/Stats/AppSettings.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Environment.h"
#include "ScriptAPI/Resources/Resources.h"

AppSettings* AppSettings::get_Instance()
{
    // The engine's conversion is used instead of a pointer test because s_Instance still points at
    // a copy that has been destroyed.
    if (!KestrumEngine::Object::op_Implicit(s_Instance))
    {
        auto* prefab = KestrumEngine::Resources::Load<AppSettings>(corvane::String::New(kResourcePath));
        s_Instance = KestrumEngine::Object::Instantiate(prefab);
    }
    return s_Instance;
}

// Returns null when there is neither a live copy nor a loadable resource, so a caller can do
// without settings. The resource is probed only when no live copy exists, since the && stops at
// its first false operand.
AppSettings* AppSettings::FindInstance()
{
    if (!KestrumEngine::Object::op_Implicit(s_Instance) &&
        !KestrumEngine::Object::op_Implicit(
            KestrumEngine::Resources::Load<AppSettings>(corvane::String::New(kResourcePath))))
        return nullptr;
    return get_Instance();
}

corvane::String* AppSettingsData::get_BackendSigningValue()
{
    // Only a value that was found is kept: while the lookup gives null, each call asks the
    // environment again. Once it is set, later changes to the variable go unseen.
    if (backendSigningValue == nullptr)
        backendSigningValue = System::Environment::GetEnvironmentVariable(corvane::String::New(kSigningValueVariable));
    return backendSigningValue;
}

// backendSigningValue is the one field marked as not serialized: it is filled at run time and
// stays out of the stored settings.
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
    CORVANE_FIELD(regionTop, corvane::kFieldPublic), CORVANE_METHOD(get_BackendSigningValue))
CORVANE_DEFINE_CLASS(AppSettings, GameAssembly, "", "AppSettings", corvane::kClassPublic,
                     CORVANE_FIELD(data, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(get_Data))
