/*
 * Registers the app for local and remote notifications once per run and creates the configured
 * notification prefabs. Awake tries at once, but the settings can defer the permission prompt; the
 * models can then ask again through the GameNotifications hook, which reaches the current
 * component by the static instance. The static registered flag keeps repeated calls and later
 * components from registering twice.
 */
#include "Game/Views/PlatformServices/LocalNotifications.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/NativeServices.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/iOS/NotificationServices.h"

#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::iOS::NotificationServices;
using KestrumEngine::iOS::NotificationType;

namespace
{
// The registration's steps: a developer's business, for a verbose run.
void NoticeLog(const std::string& text)
{
    GameLog::Verbose(corvane::String::New(text.c_str()));
}

std::string TextOrEmpty(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// Missing settings count as not deferred, so registration then goes ahead at once.
bool IsPromptDeferred()
{
    AppSettings* settings = AppSettings::FindInstance();
    return settings != nullptr && settings->get_Data() != nullptr && settings->get_Data()->deferPermissionPrompt;
}

void RegisterTypes(bool remote)
{
    NotificationServices::RegisterForNotifications(static_cast<NotificationType>(LocalNotifications::kAlertBadgeSound),
                                                   remote);
}

// The models ask for a registration through GameNotifications. Installed before main: the game's
// layer is linked whole, so every program with the models has this file too.
struct RegistrationRegistrar
{
    RegistrationRegistrar() { GameNotifications::registerIfPresent = &LocalNotifications::RegisterIfPresent; }
} s_RegistrationRegistrar;
}

void LocalNotifications::Awake()
{
    instance = this;
    // Only a root object is marked to persist; under a parent, its lifetime is left to that
    // parent.
    if (!Object::op_Implicit(get_transform()->get_parent()))
        Object::DontDestroyOnLoad(get_gameObject());
    Register();
    GameNotifications::CancelGameNotifications();
}

void LocalNotifications::OnDestroy()
{
    // Another component's Awake may already have replaced the pointer, and that newer one must
    // stay.
    if (instance == this)
        instance = nullptr;
}

void LocalNotifications::Register()
{
    NoticeLog(kRegistering);
    if (registered)
        return;
    const bool asked = GameNotifications::WasPermissionAsked();
    const bool wanted = GameNotifications::WasPermissionWanted();
    // Returns with registered still false, so a later call can go through. With deferral on, asked
    // false and wanted false it stops here; once wanted is true it carries on.
    if (IsPromptDeferred() && !asked && !wanted)
        return;
    NoticeLog(kRegisteringLocal);
    RegisterTypes(false);
    NoticeLog(kRegisteringRemote);
    RegisterTypes(true);
    NativeServices::get_Instance()->SetRemoteNotificationsRegistered(true);
    NoticeLog(kAddingPrefabs);
    if (prefabs != nullptr)
    {
        for (GameObject* prefab : *prefabs)
        {
            // Empty slots in the prefab list are skipped.
            if (!Object::op_Implicit(prefab))
                continue;
            NoticeLog(kAddingPrefab + TextOrEmpty(prefab->get_name()));
            auto* made = static_cast<GameObject*>(Object::Instantiate(prefab));
            // Parented to this object, so the copies persist and are destroyed together with it.
            made->get_transform()->SetParent(get_transform());
        }
    }
    registered = true;
    GameNotifications::MarkPermissionAsked();
}

void LocalNotifications::RegisterIfPresent()
{
    // Covers both no component and a destroyed one; in either case the request does nothing.
    if (Object::op_Implicit(instance))
        instance->Register();
}

// Ignores the deferral and the registered flag and changes neither, so a full Register can still
// follow.
void LocalNotifications::RegisterLocalOnly()
{
    RegisterTypes(false);
}

void LocalNotifications::ResetForNewRun()
{
    // Without this reset, the next run's Awake would stop at the flag and create no prefabs.
    registered = false;
    instance = nullptr;
    GameNotifications::ResetForNewRun();
}

// registered and instance are static, so they outlast any single component.
CORVANE_DEFINE_CLASS(LocalNotifications, GameAssembly, "", "LocalNotifications", corvane::kClassPublic,
                     CORVANE_FIELD(prefabs, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(registered, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(IsRegistered),
                     CORVANE_METHOD(RegisterIfPresent), CORVANE_METHOD(RegisterLocalOnly), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Register), CORVANE_METHOD(ClearAllNow))
