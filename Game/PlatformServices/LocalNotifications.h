#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <optional>

namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class Action;
}

// The game's use of the platform's local notifications, placed once in the first scene: it asks
// for permission when the player may be asked, schedules the game's reminders, sweeps the game's
// own scheduled ones away, clears everything with the icon's badge, and keeps the player's on/off
// switch in the settings store.
class LocalNotifications : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocalNotifications, KestrumEngine::CorvaneBehaviour)

    static bool IsRegistered() { return registered; }
    // Without a settings store the switch reads true and writes are ignored. A write that changes
    // the switch raises Toggled once it is stored.
    static bool get_Enabled();
    static void set_Enabled(bool value);
    // One of the game's notifications: badge 1 and the game's user information.
    static void Schedule(corvane::String* action, corvane::String* body, System::DateTime fireDate);
    // Cancels every scheduled notification that is neither the game's kept kinds; one without user
    // information counts as one with none of the kept keys.
    static void CancelGameNotifications();
    static void ClearAll();
    static bool WasPermissionAsked();
    static void MarkPermissionAsked();
    static void RequestPermission();
    static void RegisterIfPresent();
    static void RegisterLocalOnly();

    void Awake();
    void OnDestroy();
    void Register();
    void ClearAllNow() { ClearAll(); }

    // Forgets the process's registration and cached switch (a new run).
    static void ResetForNewRun();

    static constexpr char kEnabledKey[] = "notificationsEnabled";
    static constexpr char kPermissionAskedKey[] = "notificationPermissionAsked";
    static constexpr char kPermissionWantedKey[] = "notificationPermissionWanted";
    static constexpr char kUserInfoKey[] = "origin";
    static constexpr char kUserInfoValue[] = "game";
    static constexpr char kKeepEventKey[] = "watchEvent";
    static constexpr char kKeepAdventureKey[] = "watchAdventure";
    static constexpr int32_t kAlertBadgeSound = 7;
    static constexpr int32_t kClearingBadge = -10000;

    static constexpr char kRegistering[] = "Notifications: registering";
    static constexpr char kRegisteringLocal[] = "Notifications: asking for alerts, badges and sounds";
    static constexpr char kRegisteringRemote[] = "Notifications: asking for remote notifications";
    static constexpr char kAddingPrefabs[] = "Notifications: adding their objects";
    static constexpr char kAddingPrefab[] = "Notifications: adding ";
    static constexpr char kSweepBefore[] = "Notifications: ";
    static constexpr char kSweepAfter[] = " scheduled";
    static constexpr char kCancelling[] = "Notifications: cancelling ";
    static constexpr char kCancellingSeparator[] = ": ";
    static constexpr char kClearing[] = "Notifications: clearing all";

    corvane::Array<KestrumEngine::GameObject*>* prefabs = nullptr;

    static inline System::Action* Toggled = nullptr;

    static inline bool registered = false;
    static inline std::optional<bool> enabledCache;
    static inline LocalNotifications* instance = nullptr;
};
