/*
 * Registers the game for local and remote notifications, schedules and cancels local ones, and
 * keeps the player's on/off choice. Awake registers and then sweeps what was scheduled earlier.
 * While the settings defer the permission prompt, registration waits until RequestPermission has
 * stored that it is wanted. The choice lives in the settings store with a cached copy here; the
 * asked and wanted flags live in the progress store. A static flag limits full registration to
 * once until ResetForNewRun.
 */
#include "Game/PlatformServices/LocalNotifications.h"

#include "Game/GameAssembly.h"
#include "Game/PlatformServices/AppBadge.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/SaveData/StoreRegistry.h"
#include "Game/Services/GameLog.h"
#include "Game/Services/NativeServices.h"
#include "Game/Stats/AppSettings.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Collections.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/iOS/LocalNotification.h"
#include "ScriptAPI/iOS/NotificationServices.h"

#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::iOS::LocalNotification;
using KestrumEngine::iOS::NotificationServices;
using KestrumEngine::iOS::NotificationType;

namespace
{
corvane::String* NoticeText(const char* text)
{
    return corvane::String::New(text);
}

void NoticeLog(const std::string& text)
{
    GameLog::Info(corvane::String::New(text.c_str()));
}

std::string TextOrEmpty(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

KeyValueStore* SettingsStore()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

KeyValueStore* ProgressStore()
{
    return StoreRegistry::Find(StoreRegistry::GameStoreName());
}

// A missing store reads the same as a flag that was not written: false.
bool ReadProgressFlag(const char* key)
{
    KeyValueStore* store = ProgressStore();
    return store != nullptr && store->GetPrimitive(NoticeText(key), false);
}

// Without a progress store the flag is not kept: there is nowhere to keep it.
void WriteProgressFlag(const char* key)
{
    KeyValueStore* store = ProgressStore();
    if (store == nullptr)
        return;
    store->SetPrimitive(NoticeText(key), true);
    // Saved at once, because a lost flag would make a deferred registration wait again at the next
    // start.
    store->Save();
}

// Missing settings count as not deferred, so registration then goes ahead.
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

// What the user information holds for the key; the platform hands out a table (empty when there is
// none), another kind of dictionary or none counts as holding nothing.
bool HoldsKey(corvane::Object* userInfo, const char* key)
{
    // The cast below is unchecked, so the type has to be tested first.
    if (userInfo == nullptr ||
        !KestrumEngine::detail::IsInstanceOf(userInfo, corvane::ClassOf<System::Collections::Hashtable>()))
        return false;
    return static_cast<System::Collections::Hashtable*>(userInfo)->ContainsKey(NoticeText(key));
}
}

void LocalNotifications::Awake()
{
    instance = this;
    // The engine keeps only root objects across scene loads; below a parent, this object lives as
    // long as the parent does.
    if (!Object::op_Implicit(get_transform()->get_parent()))
        Object::DontDestroyOnLoad(get_gameObject());
    Register();
    // Runs even when Register returned early, so old notifications are swept while the prompt is
    // still deferred.
    CancelGameNotifications();
}

void LocalNotifications::OnDestroy()
{
    // Another component may have taken the place since; its entry must not be cleared by the old
    // one.
    if (instance == this)
        instance = nullptr;
}

void LocalNotifications::Register()
{
    NoticeLog(kRegistering);
    if (registered)
        return;
    const bool asked = ReadProgressFlag(kPermissionAskedKey);
    const bool wanted = ReadProgressFlag(kPermissionWantedKey);
    // Holds back only while the prompt is deferred and was neither asked for nor wanted. The
    // registered flag stays false, so a later call tries again, and either stored flag lets it
    // through.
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
            // Empty slots in the array are skipped.
            if (!Object::op_Implicit(prefab))
                continue;
            NoticeLog(kAddingPrefab + TextOrEmpty(prefab->get_name()));
            auto* made = static_cast<GameObject*>(Object::Instantiate(prefab));
            // Below this transform the copies share its lifetime, scene loads included.
            made->get_transform()->SetParent(get_transform());
        }
    }
    // The flag is static, so a second component neither registers again nor makes a second set of
    // prefab copies.
    registered = true;
    WriteProgressFlag(kPermissionAskedKey);
}

void LocalNotifications::Schedule(corvane::String* action, corvane::String* body, System::DateTime fireDate)
{
    LocalNotification* notification = LocalNotification::New();
    notification->set_alertAction(action);
    notification->set_alertBody(body);
    // The badge number is the one the icon will show, not an amount to add: after two such
    // notifications it is still 1.
    notification->set_applicationIconBadgeNumber(1);
    notification->set_fireDate(fireDate);
    auto* userInfo = static_cast<System::Collections::Hashtable*>(
        corvane::NewObject(corvane::ClassOf<System::Collections::Hashtable>()));
    userInfo->set_Item(NoticeText(kUserInfoKey), NoticeText(kUserInfoValue));
    notification->set_userInfo(userInfo);
    NotificationServices::ScheduleLocalNotification(notification);
}

void LocalNotifications::CancelGameNotifications()
{
    corvane::Array<LocalNotification*>* scheduled = NotificationServices::get_scheduledLocalNotifications();
    const int32_t count = scheduled != nullptr ? scheduled->get_Length() : 0;
    NoticeLog(kSweepBefore + std::to_string(count) + kSweepAfter);
    // Goes from the end down because a cancel shortens the list. With three scheduled the
    // positions are 2, 1, 0, and cancelling the one at 2 leaves those at 0 and 1 in place.
    for (int32_t position = count - 1; position >= 0; --position)
    {
        // Read afresh for every position, since the list may have changed after a cancel; a
        // position beyond its new end is skipped.
        scheduled = NotificationServices::get_scheduledLocalNotifications();
        if (scheduled == nullptr || scheduled->get_Length() <= position)
            continue;
        LocalNotification* notification = (*scheduled)[static_cast<size_t>(position)];
        if (notification == nullptr)
            continue;
        corvane::Object* userInfo = notification->get_userInfo();
        // Either key spares the notification from the sweep. Only the key's presence counts, not
        // the value stored under it.
        if (HoldsKey(userInfo, kKeepEventKey) || HoldsKey(userInfo, kKeepAdventureKey))
            continue;
        NoticeLog(kCancelling + TextOrEmpty(notification->get_alertAction()) + kCancellingSeparator +
                  TextOrEmpty(notification->get_alertBody()));
        NotificationServices::CancelLocalNotification(notification);
    }
}

void LocalNotifications::ClearAll()
{
    NoticeLog(kClearing);
    NotificationServices::ClearLocalNotifications();
    NotificationServices::CancelAllLocalNotifications();
    NotificationServices::ClearRemoteNotifications();
    // Has to be scheduled after the cancel calls, which would otherwise remove it as well. It is
    // due at once and carries its badge number to the icon.
    LocalNotification* clearing = LocalNotification::New();
    clearing->set_fireDate(System::DateTime::get_Now());
    clearing->set_applicationIconBadgeNumber(kClearingBadge);
    clearing->set_alertBody(corvane::String::Empty());
    NotificationServices::ScheduleLocalNotification(clearing);
    AppBadge::Clear();
}

bool LocalNotifications::get_Enabled()
{
    if (enabledCache.has_value())
        return *enabledCache;
    KeyValueStore* store = SettingsStore();
    // The default is returned but not cached, so that the stored choice is read as soon as there
    // is a store.
    if (store == nullptr)
        return true;
    enabledCache = store->GetPrimitive(NoticeText(kEnabledKey), true);
    return *enabledCache;
}

void LocalNotifications::set_Enabled(bool value)
{
    KeyValueStore* store = SettingsStore();
    // Without a settings store the whole call is dropped: nothing is cleared and Toggled is not
    // raised.
    if (store == nullptr)
        return;
    // Compared before the write; afterwards get_Enabled would return the new value and no change
    // would be seen.
    const bool changed = get_Enabled() != value;
    store->SetPrimitive(NoticeText(kEnabledKey), value);
    enabledCache = value;
    // Clearing happens even if the choice was off already; only Toggled depends on a real change.
    if (!value)
    {
        ClearAll();
        CancelGameNotifications();
    }
    // Saved before Toggled is raised, so its subscribers find the choice already stored.
    store->Save();
    if (changed)
        if (System::Action* toggled = Toggled)
            toggled->Invoke();
}

bool LocalNotifications::WasPermissionAsked()
{
    return ReadProgressFlag(kPermissionAskedKey);
}

// Registers nothing itself, but from now on Register no longer waits for a deferred prompt.
void LocalNotifications::MarkPermissionAsked()
{
    WriteProgressFlag(kPermissionAskedKey);
}

void LocalNotifications::RequestPermission()
{
    // Written first, because Register reads this flag to get past the deferral.
    WriteProgressFlag(kPermissionWantedKey);
    RegisterIfPresent();
}

void LocalNotifications::RegisterIfPresent()
{
    // With no component alive nothing happens now; a wanted flag stored before takes effect in the
    // next Awake.
    if (Object::op_Implicit(instance))
        instance->Register();
}

// Ignores the deferral and sets neither the registered nor the asked flag, so a later Register
// still does the full work.
void LocalNotifications::RegisterLocalOnly()
{
    RegisterTypes(false);
}

// Static values outlive the component: without this, a new run in the same process would skip
// registration and keep the old cached choice. The subscribers of Toggled stay.
void LocalNotifications::ResetForNewRun()
{
    registered = false;
    enabledCache.reset();
    instance = nullptr;
}

CORVANE_DEFINE_CLASS(LocalNotifications, GameAssembly, "", "LocalNotifications", corvane::kClassPublic,
                     CORVANE_FIELD(prefabs, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(registered, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Toggled, corvane::kFieldPublic), CORVANE_METHOD(IsRegistered),
                     CORVANE_METHOD(get_Enabled), CORVANE_METHOD(set_Enabled), CORVANE_METHOD(Schedule),
                     CORVANE_METHOD(CancelGameNotifications), CORVANE_METHOD(ClearAll),
                     CORVANE_METHOD(WasPermissionAsked), CORVANE_METHOD(MarkPermissionAsked),
                     CORVANE_METHOD(RequestPermission), CORVANE_METHOD(RegisterIfPresent),
                     CORVANE_METHOD(RegisterLocalOnly), CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(Register), CORVANE_METHOD(ClearAllNow))
