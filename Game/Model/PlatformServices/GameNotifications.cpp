/*
 * Schedules and cancels the game's local notifications and keeps the player's on/off setting and
 * the permission flags. The setting lives in the settings store with a cached copy in
 * enabledCache, while the permission flags live in the progress store. Turning the setting off
 * also clears what is scheduled and shown; Toggled is invoked only when the value really changed.
 * Registration with the platform goes through the registerIfPresent hook, which may be null.
 */
#include "Game/Model/PlatformServices/GameNotifications.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/PlatformServices/AppBadge.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Collections.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/iOS/LocalNotification.h"
#include "ScriptAPI/iOS/NotificationServices.h"

#include <string>

using KestrumEngine::iOS::LocalNotification;
using KestrumEngine::iOS::NotificationServices;

namespace
{
corvane::String* NotificationText(const char* text)
{
    return corvane::String::New(text);
}

void NotificationLog(const std::string& text)
{
    GameLog::Info(corvane::String::New(text.c_str()));
}

std::string NotificationTextOrEmpty(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

KeyValueStore* NotificationSettingsStore()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

KeyValueStore* NotificationProgressStore()
{
    return StoreRegistry::Find(StoreRegistry::GameStoreName());
}

// Without a progress store the answer is false, the same as for a flag that was never written.
bool ReadProgressFlag(const char* key)
{
    KeyValueStore* store = NotificationProgressStore();
    return store != nullptr && store->GetPrimitive(NotificationText(key), false);
}

// Without a progress store the flag is not kept: there is nowhere to keep it.
void WriteProgressFlag(const char* key)
{
    KeyValueStore* store = NotificationProgressStore();
    if (store == nullptr)
        return;
    store->SetPrimitive(NotificationText(key), true);
    store->Save();
}

// What the user information holds for the key; the platform hands out a table (empty when there is
// none), another kind of dictionary or none counts as holding nothing.
bool HoldsKey(corvane::Object* userInfo, const char* key)
{
    if (userInfo == nullptr ||
        !KestrumEngine::detail::IsInstanceOf(userInfo, corvane::ClassOf<System::Collections::Hashtable>()))
        return false;
    return static_cast<System::Collections::Hashtable*>(userInfo)->ContainsKey(NotificationText(key));
}
}

void GameNotifications::Schedule(corvane::String* action, corvane::String* body, System::DateTime fireDate)
{
    LocalNotification* notification = LocalNotification::New();
    notification->set_alertAction(action);
    notification->set_alertBody(body);
    notification->set_applicationIconBadgeNumber(1);
    notification->set_fireDate(fireDate);
    auto* userInfo = static_cast<System::Collections::Hashtable*>(
        corvane::NewObject(corvane::ClassOf<System::Collections::Hashtable>()));
    userInfo->set_Item(NotificationText(kUserInfoKey), NotificationText(kUserInfoValue));
    notification->set_userInfo(userInfo);
    NotificationServices::ScheduleLocalNotification(notification);
}

void GameNotifications::CancelGameNotifications()
{
    // Only the count is used from this first array; the loop fetches the list anew for each
    // position.
    corvane::Array<LocalNotification*>* scheduled = NotificationServices::get_scheduledLocalNotifications();
    const int32_t count = scheduled != nullptr ? scheduled->get_Length() : 0;
    GameLog::Verbose(corvane::String::New((kSweepBefore + std::to_string(count) + kSweepAfter).c_str()));
    // Walks from the end so that a cancelled entry doesn't shift those still to come: of three,
    // cancelling position 2 leaves 0 and 1 in place.
    for (int32_t position = count - 1; position >= 0; --position)
    {
        scheduled = NotificationServices::get_scheduledLocalNotifications();
        // The list may have shrunk since it was counted. If three became one, positions 2 and 1
        // are passed over and 0 is still handled.
        if (scheduled == nullptr || scheduled->get_Length() <= position)
            continue;
        LocalNotification* notification = (*scheduled)[static_cast<size_t>(position)];
        if (notification == nullptr)
            continue;
        corvane::Object* userInfo = notification->get_userInfo();
        // Either key alone is enough to keep a notification, whatever its value; one without a
        // user-information table is cancelled.
        if (HoldsKey(userInfo, kKeepEventKey) || HoldsKey(userInfo, kKeepAdventureKey))
            continue;
        NotificationLog(kCancelling + NotificationTextOrEmpty(notification->get_alertAction()) + kCancellingSeparator +
                        NotificationTextOrEmpty(notification->get_alertBody()));
        NotificationServices::CancelLocalNotification(notification);
    }
}

// Spares nothing, unlike CancelGameNotifications: notifications holding a keep key go as well. The
// cancelling has to come before the new notification is scheduled, or it would remove that one
// too.
void GameNotifications::ClearAll()
{
    NotificationLog(kClearing);
    NotificationServices::ClearLocalNotifications();
    NotificationServices::CancelAllLocalNotifications();
    NotificationServices::ClearRemoteNotifications();
    LocalNotification* clearing = LocalNotification::New();
    clearing->set_fireDate(System::DateTime::get_Now());
    clearing->set_applicationIconBadgeNumber(kClearingBadge);
    clearing->set_alertBody(corvane::String::Empty());
    NotificationServices::ScheduleLocalNotification(clearing);
    AppBadge::Clear();
}

bool GameNotifications::get_Enabled()
{
    if (enabledCache.has_value())
        return *enabledCache;
    KeyValueStore* store = NotificationSettingsStore();
    // The default isn't cached here, so the stored value is still read once the store exists.
    if (store == nullptr)
        return true;
    enabledCache = store->GetPrimitive(NotificationText(kEnabledKey), true);
    return *enabledCache;
}

void GameNotifications::set_Enabled(bool value)
{
    KeyValueStore* store = NotificationSettingsStore();
    // Without a store the call has no effect at all: the cache stays as it is and Toggled isn't
    // invoked.
    if (store == nullptr)
        return;
    // Must be read before the cache is overwritten, since get_Enabled would then return the new
    // value and no change would ever be seen.
    const bool changed = get_Enabled() != value;
    store->SetPrimitive(NotificationText(kEnabledKey), value);
    enabledCache = value;
    // Runs on every call with false, even when the setting was off already; only the Toggled call
    // depends on a change.
    if (!value)
    {
        ClearAll();
        CancelGameNotifications();
    }
    // Saved before Toggled is invoked, so its listeners run with the setting already written and
    // cached.
    store->Save();
    if (changed)
        if (System::Action* toggled = Toggled)
            toggled->Invoke();
}

bool GameNotifications::WasPermissionAsked()
{
    return ReadProgressFlag(kPermissionAskedKey);
}

void GameNotifications::MarkPermissionAsked()
{
    WriteProgressFlag(kPermissionAskedKey);
}

// The wish is recorded before the hook is tried, so with a progress store WasPermissionWanted
// answers true even when no hook is set and nothing was registered.
void GameNotifications::RequestPermission()
{
    WriteProgressFlag(kPermissionWantedKey);
    RegisterIfPresent();
}

bool GameNotifications::WasPermissionWanted()
{
    return ReadProgressFlag(kPermissionWantedKey);
}

void GameNotifications::RegisterIfPresent()
{
    if (registerIfPresent != nullptr)
        registerIfPresent();
}

// The table lists the two static delegates but neither enabledCache nor the registerIfPresent
// hook, which are plain C++ state.
CORVANE_DEFINE_CLASS(GameNotifications, GameAssembly, "", "GameNotifications", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Toggled, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(PromptAccepted, corvane::kFieldPublic), CORVANE_METHOD(get_Enabled),
                     CORVANE_METHOD(set_Enabled), CORVANE_METHOD(Schedule), CORVANE_METHOD(CancelGameNotifications),
                     CORVANE_METHOD(ClearAll), CORVANE_METHOD(WasPermissionAsked), CORVANE_METHOD(MarkPermissionAsked),
                     CORVANE_METHOD(WasPermissionWanted), CORVANE_METHOD(RequestPermission),
                     CORVANE_METHOD(RegisterIfPresent))
