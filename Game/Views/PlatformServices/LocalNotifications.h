#pragma once

#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// The platform registration of the game's local notifications, placed once in the first scene: it
// asks for permission when the player may be asked, adds the notification objects, and sweeps the
// game's own scheduled notifications away when it wakes. What the models schedule, clear and
// switch is GameNotifications'.
class LocalNotifications : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocalNotifications, KestrumEngine::CorvaneBehaviour)

    static bool IsRegistered() { return registered; }
    static void RegisterIfPresent();
    static void RegisterLocalOnly();

    void Awake();
    void OnDestroy();
    void Register();
    void ClearAllNow() { GameNotifications::ClearAll(); }

    // Forgets the process's registration and the cached switch (a new run).
    static void ResetForNewRun();

    static constexpr int32_t kAlertBadgeSound = 7;

    static constexpr char kRegistering[] = "Notifications: registering";
    static constexpr char kRegisteringLocal[] = "Notifications: asking for alerts, badges and sounds";
    static constexpr char kRegisteringRemote[] = "Notifications: asking for remote notifications";
    static constexpr char kAddingPrefabs[] = "Notifications: adding their objects";
    static constexpr char kAddingPrefab[] = "Notifications: adding ";

    corvane::Array<KestrumEngine::GameObject*>* prefabs = nullptr;

    static inline bool registered = false;
    static inline LocalNotifications* instance = nullptr;
};
