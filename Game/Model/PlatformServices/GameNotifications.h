#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

#include <optional>

namespace System
{
class Action;
}

// The game's local notifications as the models use them: the game's reminders scheduled and swept
// away, everything cleared with the icon's badge, the player's on/off switch kept in the settings
// store, and whether the player was asked for permission. Registering with the platform is the
// notifications component's (LocalNotifications), which installs its registration before main.
class GameNotifications : public corvane::Object
{
    CORVANE_CLASS(GameNotifications, corvane::Object)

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
    // The flags kept in the progress store (without one, read false and not kept).
    static bool WasPermissionAsked();
    static void MarkPermissionAsked();
    static bool WasPermissionWanted();
    // Keeps the player's wish to be asked, then registers the present component, if any.
    static void RequestPermission();
    static void RegisterIfPresent();

    // Forgets the cached switch (a new run).
    static void ResetForNewRun() { enabledCache.reset(); }

    static constexpr char kEnabledKey[] = "notificationsEnabled";
    static constexpr char kPermissionAskedKey[] = "notificationPermissionAsked";
    static constexpr char kPermissionWantedKey[] = "notificationPermissionWanted";
    static constexpr char kUserInfoKey[] = "origin";
    static constexpr char kUserInfoValue[] = "game";
    static constexpr char kKeepEventKey[] = "watchEvent";
    static constexpr char kKeepAdventureKey[] = "watchAdventure";
    static constexpr int32_t kClearingBadge = -10000;

    static constexpr char kSweepBefore[] = "Notifications: ";
    static constexpr char kSweepAfter[] = " scheduled";
    static constexpr char kCancelling[] = "Notifications: cancelling ";
    static constexpr char kCancellingSeparator[] = ": ";
    static constexpr char kClearing[] = "Notifications: clearing all";

    static inline System::Action* Toggled = nullptr;
    // Raised when the player allows notifications at the game's permission prompt, before the
    // permission is requested.
    static inline System::Action* PromptAccepted = nullptr;

    // The component's registration of itself, when one is present; installed by LocalNotifications.
    using Registration = void (*)();
    static inline Registration registerIfPresent = nullptr;

    static inline std::optional<bool> enabledCache;
};
