#pragma once

#include "Game/Views/Screens/StepBehaviour.h"

class LevelledEntry;
namespace KestrumEngine
{
class GameObject;
class RectTransform;
class Transform;
}

// The guided step that walks a new player through the levelled entries: opening their view,
// unlocking the first slot and levelling an entry. Each target in turn takes the input focus, so
// that only it can be tapped, and a pointing hint shows it; each wait checks once a frame. The
// scene objects it points at are found by their registered names; every one but the optional
// button flag must be there.
class EntryGuideStep : public StepBehaviour
{
    CORVANE_CLASS(EntryGuideStep, StepBehaviour)

public:
    StepKind get_Kind() override { return kKind; }
    corvane::Enumerator Run() override;
    void Finish() { Complete(); }
    void OnEntryLevelled(LevelledEntry* entry);
    void OnDestroy();

    // Set in the scene: the object shown and focused first, and the element pointed at first.
    KestrumEngine::GameObject* introObject = nullptr;
    KestrumEngine::Component* firstTarget = nullptr;

    // What the run found and waits on.
    KestrumEngine::Transform* currentTarget = nullptr;
    bool entryLevelled = false;
    System::MulticastDelegate* levelledHandler = nullptr;

    static constexpr StepKind kKind = StepKind::EntryGuide;

    static constexpr char kEntryListName[] = "EntryList";
    static constexpr char kEntryButtonFlagName[] = "EntryButtonFlag";
    static constexpr char kSlotFlagName[] = "SlotUnlockFlag";
    static constexpr char kSlotButtonName[] = "SlotUnlockButton";
    static constexpr char kFirstEntryName[] = "FirstEntry";
    static constexpr char kLevelButtonName[] = "EntryLevelButton";
    static constexpr char kDetailCloseName[] = "EntryDetailClose";
    static constexpr char kFinishButtonName[] = "EntryGuideFinish";

    static constexpr char kUnlockTextKey[] = "guide.entry.unlock";
    static constexpr char kChooseTextKey[] = "guide.entry.choose";
    static constexpr char kOpenTextKey[] = "guide.entry.open";
    static constexpr char kLevelTextKey[] = "guide.entry.level";

    static constexpr float kSmallPointer = 80.0f;
    static constexpr float kButtonPointer = 120.0f;
    static constexpr float kEntryPointer = 150.0f;

private:
    // Release, then the object takes the focus.
    static void Focus(KestrumEngine::GameObject* object);
    static void PointAt(KestrumEngine::Transform* target, const char* textKey, bool first, bool second, bool panel,
                        float size);
    static KestrumEngine::GameObject* Required(const char* name);
    void StopListening();
};
