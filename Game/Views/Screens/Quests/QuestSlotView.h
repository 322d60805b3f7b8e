#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TaskEntry;
namespace System
{
class MulticastDelegate;
}
namespace KestrumEngine
{
class Animator;
class Component;
}
namespace KestrumEngine::UI
{
class Image;
}
class ParticleGroupTrigger;
class Text;

// One quest of the main screen's quest panel: its icon, short progress, the marker some quest
// kinds carry and the done state, following its quest's progress and completion (which replays
// the completion effect) while enabled.
class QuestSlotView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(QuestSlotView, KestrumEngine::CorvaneBehaviour)

public:
    // A different quest than the one shown plays the replaced animation first.
    void SetQuest(TaskEntry* quest);
    void Refresh();
    void OnEnable();
    void OnDisable();
    void OnQuestProgress(TaskEntry* changed);
    void OnQuestCompleted(TaskEntry* completed);
    TaskEntry* get_Quest() { return quest; }

    static constexpr char kDoneBool[] = "done";
    static constexpr char kReplacedTrigger[] = "replaced";

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* progressText = nullptr;
    ParticleGroupTrigger* completionEffect = nullptr;
    KestrumEngine::Component* marker = nullptr;
    TaskEntry* quest = nullptr;

private:
    // The progress text and the done bool of the shown quest.
    void ShowProgress();
    System::MulticastDelegate* progressHandler = nullptr;
    System::MulticastDelegate* completedHandler = nullptr;
};
