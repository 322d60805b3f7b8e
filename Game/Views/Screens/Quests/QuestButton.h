#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Challenge;
class ChallengeWidget;
class PanelVisibility;
class QuestSlotView;
class TaskEntry;
namespace KestrumEngine
{
class Animator;
class CanvasGroup;
}
namespace System
{
class Action;
class MulticastDelegate;
}

// The quest panel of the main screen: one slot per quest of the quest log, an attention marker
// while something can be claimed, greyed out and closed to taps while a boss or busy content runs.
class QuestButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(QuestButton, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    // Every slot shows the quest of its index in the log; the challenge widget shows the current
    // challenge and is active exactly while there is one.
    void Refresh();
    void OnQuestAssigned(TaskEntry*) { Refresh(); }
    void OnChallengeStarted(Challenge*) { Refresh(); }
    // Runs every frame: the marker and whether the panel takes taps.
    void Update();
    // No encounter, or one that is neither a boss nor busy.
    static bool CanOpenQuests();
    // The panel's tap: opens the quests screen when allowed.
    void OnClick();
    // Plays the introduction; the callback runs when it ends (and again at every later end).
    void PlayIntro(System::Action* callback);
    // The end event of the introduction animation.
    void OnIntroDone();
    bool ClaimableNow();

    static constexpr char kIntroducedBool[] = "introduced";
    static constexpr char kIntroTrigger[] = "intro";
    // The id flag set once the quests have been introduced.
    static constexpr int32_t kIntroducedFlag = 5;
    static constexpr float kBlockedAlpha = 0.5f;

    KestrumEngine::Animator* animator = nullptr;
    corvane::Array<QuestSlotView*>* slots = nullptr;
    ChallengeWidget* challengeWidget = nullptr;
    PanelVisibility* marker = nullptr;
    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    System::Action* introCallback = nullptr;

private:
    System::MulticastDelegate* assignedHandler = nullptr;
    System::MulticastDelegate* challengeHandler = nullptr;
};
