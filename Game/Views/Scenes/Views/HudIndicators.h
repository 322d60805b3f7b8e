#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class PanelVisibility;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class MulticastDelegate;
}

// Keeps three elements of the heads-up display in step with the progress: an object shown once
// the progress holds flag 4, an object shown while a timed event is available and running
// (polled once a second, hidden while the stage gate is blocked), and a panel shown for ordinary
// encounters once flag 4 is held.
class HudIndicators : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HudIndicators, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Update();
    void OnIdAdded(int32_t id);
    void OnEncounterBegan(Encounter* encounter);
    void Refresh();
    void RefreshEvent();
    // Whether the running progress holds flag 4 (false while no game runs).
    static bool HasFlag();
    // Brings up the main scene through the scene transitions.
    static void OpenMainScene();

    static constexpr int32_t kFlagId = 4;
    static constexpr float kPollSeconds = 1.0f;

    KestrumEngine::GameObject* flagObject = nullptr;
    KestrumEngine::GameObject* eventObject = nullptr;
    PanelVisibility* encounterPanel = nullptr;
    float timer = 0.0f;

private:
    System::MulticastDelegate* idAddedHandler = nullptr;
    System::MulticastDelegate* encounterHandler = nullptr;
};
