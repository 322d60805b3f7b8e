#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class StageMarker;
class StagePath;
namespace KestrumEngine
{
class Animator;
class Transform;
}
namespace System
{
class Action;
}

// A figure standing at a stage of the stage path, with a stage marker beside it. A move plays the
// leave state, places it at the new stage and plays the arrive state.
class MilestoneToken : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MilestoneToken, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void OnDisable() { StopAllCoroutines(); }
    // Under the parent at once; the marker at the stage's place on the path, shown only for a stage
    // the path covers.
    void PlaceAt(KestrumEngine::Transform* parent, int32_t stage);
    corvane::Enumerator MoveTo(KestrumEngine::Transform* parent, int32_t stage);
    void StartMove(KestrumEngine::Transform* parent, int32_t stage) { StartCoroutine(MoveTo(parent, stage)); }
    corvane::Enumerator Leave();
    corvane::Enumerator Arrive();

    static constexpr char kArriveState[] = "Arrive";
    static constexpr char kLeaveState[] = "Leave";

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Transform* root = nullptr;
    StageMarker* marker = nullptr;
    StagePath* path = nullptr;

    static inline int32_t arriveHash = 0;
    static inline int32_t leaveHash = 0;
    static inline System::Action* MoveStarted = nullptr;
    static inline System::Action* Placed = nullptr;

private:
    corvane::Enumerator PlayAndWait(int32_t hash, const char* state);
};

// A slot of the milestone track: where the token stands and the stage it stands for.
class MilestoneSlot : public corvane::Object
{
    CORVANE_CLASS(MilestoneSlot, corvane::Object)

    static MilestoneSlot* Copy(MilestoneSlot* other);

    KestrumEngine::Transform* parent = nullptr;
    int32_t stage = 0;
};

// Moves its token from slot to slot, one slot per milestone of the stage table.
class MilestoneTrack : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MilestoneTrack, KestrumEngine::CorvaneBehaviour)

    void Start() { Init(); }
    void Init();
    // Once: a slot for each milestone (the last slot repeated when there are fewer slots), each
    // taking its milestone's stage.
    void Build();
    void PlaceAtIndex(int32_t index);
    void PlaceAtFirst() { PlaceAtIndex(0); }
    void PlaceForStage(int32_t stage);
    // The slot at the index clamped to the slots (written back); null without slots.
    MilestoneSlot* GetSlot(int32_t& index);
    corvane::Enumerator MoveToIndex(int32_t index);
    void StartMoveToIndex(int32_t index) { StartCoroutine(MoveToIndex(index)); }
    int32_t get_CurrentIndex() { return currentIndex; }
    void set_CurrentIndex(int32_t value) { currentIndex = value; }

    static constexpr int32_t kUnusedStage = 2147483647;

    MilestoneToken* token = nullptr;
    corvane::Array<MilestoneSlot*>* slots = nullptr;
    corvane::Array<MilestoneSlot*>* activeSlots = nullptr;
    int32_t currentIndex = 0;
};
