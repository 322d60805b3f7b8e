#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PanelVisibility;
class ScreenClosedCallback;
namespace System
{
class Action;
}

// The gate in front of the player's current stage. It is blocked from each activation of the
// application (the first start or a return from the background) until it next pauses or quits; on
// a return with offline earnings waiting it shows its overlay and, a moment later, the first
// popup. Starting the current stage shows the stage event of a zone the player enters for the
// first time.
class StageGate : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageGate, KestrumEngine::CorvaneBehaviour)

public:
    static bool get_IsBlocked();
    static void set_IsBlocked(bool value) { IsBlocked = value; }

    void OnEnable();
    void OnDisable();
    void OnActivated(bool fromBackground);
    static void OnAppPausing(bool paused);
    corvane::Enumerator ShowPopupAfterReturn();

    static void Block() { IsBlocked = true; }
    void StopCoroutines() { StopAllCoroutines(); }
    // Raises Requested, then syncs the friends' sessions unless synced recently.
    static void Request();
    // Nothing at the stage cap; otherwise restarts the current stage and shows its stage event
    // screen when the zone may be replayed, else the stage popup.
    static void StartCurrentStage();
    // The stage event screen of a zone's first stage not passed yet; otherwise done hears false.
    static void OpenStageEventScreen(int32_t stage, ScreenClosedCallback* done);
    static void ShowStagePopup(bool ignored);
    static ScreenClosedCallback* get_StagePopupHandler();

    static constexpr float kPopupDelaySeconds = 0.1f;

    static inline bool IsBlocked = false;
    static inline System::Action* Requested = nullptr;
    static inline ScreenClosedCallback* stagePopupHandler = nullptr;
    static inline System::MulticastDelegate* pausingHandler = nullptr;

    PanelVisibility* overlayPanel = nullptr;
    System::MulticastDelegate* activatedHandler = nullptr;

private:
    static void InitializeClass();
};
