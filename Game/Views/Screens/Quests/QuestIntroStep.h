#pragma once

#include "Game/Views/Screens/StepBehaviour.h"

class AttachToAnchor;
class PanelVisibility;
class QuestButton;
class StagePlay;
class Text;
namespace KestrumEngine
{
class RectTransform;
}

// The guided step that introduces the quests once a stage beyond 10 starts: it waits until no
// screen is open, locks gameplay and input and plays the quest panel's introduction. A player at
// stage 11 is then shown a message and led to open the quests screen and the follow-up screen;
// a later first run only plays the introduction.
class QuestIntroStep : public StepBehaviour
{
    CORVANE_CLASS(QuestIntroStep, StepBehaviour)

public:
    StepKind get_Kind() override { return kKind; }
    static bool IsStepDone() { return IsDone(kKind); }
    // Listens for started stages until the step is done.
    void OnEnable();
    void OnDestroy() { Complete(); }
    void Complete() override;
    void OnStageStarted(StagePlay* play);
    corvane::Enumerator Run() override;
    // The end of the quest panel's introduction: the effect flies to the panel, the message goes.
    void OnIntroDone();

    static constexpr StepKind kKind = StepKind::QuestIntro;
    static constexpr int32_t kLastQuietStage = 10;
    static constexpr int32_t kGuidedStage = 11;
    static constexpr float kMessageSeconds = 5.0f;
    static constexpr float kMessagePointerSize = 300.0f;
    static constexpr float kButtonPointerSize = 100.0f;
    static constexpr char kMessageKey[] = "quests.intro.message";

    QuestButton* questButton = nullptr;
    ::Text* message = nullptr;
    PanelVisibility* messagePanel = nullptr;
    AttachToAnchor* effectPrefab = nullptr;
    KestrumEngine::RectTransform* hintTarget = nullptr;
    // The screen the guide leads on to after the quests screen; none ends the guide there.
    corvane::String* followUpScene = nullptr;
    bool subscribed = false;

private:
    void Unsubscribe();
    // Whether the follow-up screen is loaded and registered now.
    bool FollowUpLoaded();
    System::MulticastDelegate* handler = nullptr;
};
