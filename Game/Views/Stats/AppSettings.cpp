/*
 * Makes and keeps the one live copy of the settings prefab and gives the model layer a way to its
 * data. get_Instance creates the copy on demand; FindInstance checks first that there is something
 * to copy. The two free functions wrap these and are stored in AppSettingsData's static pointers
 * during static initialization.
 */
#include "Game/Views/Stats/AppSettings.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Resources/Resources.h"

AppSettings* AppSettings::get_Instance()
{
    if (!KestrumEngine::Object::op_Implicit(s_Instance))
    {
        auto* prefab = KestrumEngine::Resources::Load<AppSettings>(corvane::String::New(kResourcePath));
        s_Instance = KestrumEngine::Object::Instantiate(prefab);
    }
    return s_Instance;
}

AppSettings* AppSettings::FindInstance()
{
    // The resource is probed only when no copy lives. Once the load finds it, get_Instance can
    // instantiate it; when it finds nothing, null goes back before get_Instance could raise.
    if (!KestrumEngine::Object::op_Implicit(s_Instance) &&
        !KestrumEngine::Object::op_Implicit(
            KestrumEngine::Resources::Load<AppSettings>(corvane::String::New(kResourcePath))))
        return nullptr;
    return get_Instance();
}

namespace
{
AppSettingsData* FindSettingsData()
{
    AppSettings* settings = AppSettings::FindInstance();
    return settings != nullptr ? settings->get_Data() : nullptr;
}

AppSettingsData* LoadSettingsData()
{
    return AppSettings::get_Instance()->get_Data();
}

// The models read the settings through AppSettingsData's lookups. Installed before main: the
// game's layer is linked whole, so every program with the models has this file too.
struct SettingsLookupRegistrar
{
    SettingsLookupRegistrar()
    {
        AppSettingsData::s_Find = &FindSettingsData;
        AppSettingsData::s_Load = &LoadSettingsData;
    }
} s_SettingsLookupRegistrar;
}

CORVANE_DEFINE_CLASS(AppSettings, GameAssembly, "", "AppSettings", corvane::kClassPublic,
                     CORVANE_FIELD(data, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(get_Data))
