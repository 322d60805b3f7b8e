#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CollectionSlot;
class CollectionStore;
namespace KestrumEngine
{
class Animator;
}
namespace System
{
class Action;
}

// A collection goal: how many pieces make the set, where the collected count is kept and the
// reward completing it grants.
class CollectionGoal : public corvane::Object
{
    CORVANE_CLASS(CollectionGoal, corvane::Object)

public:
    static CollectionGoal* New(corvane::String* goalKey, int32_t pieceCount, int32_t rewardId);

    corvane::String* goalKey = nullptr;
    int32_t pieceCount = 0;
    int32_t rewardId = 0;
};

// Shows a collection goal as a row of slots filled up to the collected count and, when the flow
// allows it, adds one piece: it stores the new count, plays the next slot's fill and, when the set
// is complete, the panel's completion and then the reward popup with the goal's reward, waiting
// until it closes. Every wait for an animation's end event ends after five seconds, so a missing
// event never holds the flow.
class CollectionProgressPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CollectionProgressPanel, KestrumEngine::CorvaneBehaviour)

public:
    void Setup(CollectionGoal* shown);
    void SetAdvanceAllowed(bool value) { advanceAllowed = value; }
    bool IsComplete() { return complete; }
    void SetComplete(bool value) { complete = value; }
    void ClearComplete() { complete = false; }
    // Starts adding one piece; false when complete, not allowed, already advanced since the last
    // Setup, or inactive.
    bool TryAdvance();
    void SetVisible(bool visible);
    // The completion animation's end event.
    void OnCompletionCue() { completionCue = true; }
    // The reward popup closed.
    void OnRewardClosed() { rewardClosed = true; }
    void OnDisable() { StopAllCoroutines(); }

    corvane::Enumerator Advance();
    corvane::Enumerator CompletionSequence();

    static constexpr char kSetupLogStart[] = "Collection panel: ";
    static constexpr char kSetupLogMiddle[] = " of ";
    static constexpr char kSetupLogEnd[] = " pieces";
    static constexpr char kRewardTitle[] = "Collection complete!";
    static constexpr char kNoPopupMessage[] = "No reward popup to show the collection's reward; it is paid unshown";

    KestrumEngine::Animator* animator = nullptr;
    corvane::Array<CollectionSlot*>* slots = nullptr;
    System::Action* finished = nullptr;
    CollectionGoal* goal = nullptr;
    bool busy = false;
    int32_t total = 0;
    int32_t filled = 0;
    bool advanceAllowed = false;
    bool completionCue = false;
    bool complete = false;
    bool rewardClosed = false;

private:
    static CollectionStore& Store();
    int32_t SlotCount();
    void Finish();
};
