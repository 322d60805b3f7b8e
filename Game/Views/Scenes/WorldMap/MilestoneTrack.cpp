/*
 * Moves a token figure between slots whose stages come from the stage table's milestones. The
 * track keeps the slots and the current index, builds its active slots on first need, and then
 * either places the token at once or starts a move on it. A move is a chain of coroutines on the
 * token, leave animation, placement, arrive animation, with the static MoveStarted and Placed
 * events telling listeners how far it has come.
 */
#include "Game/Views/Scenes/WorldMap/MilestoneTrack.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Views/Scenes/WorldMap/StagePath.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <algorithm>

using KestrumEngine::Object;

namespace
{
// Null without game data, which the callers treat like a table that has no milestones.
StageTable* MilestoneStages()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->stageTable : nullptr;
}
}

// The hashes are static, so every token writes the same two values; they must be set before a move
// plays a state.
void MilestoneToken::Awake()
{
    arriveHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kArriveState));
    leaveHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kLeaveState));
    if (!Object::op_Implicit(root))
        root = get_transform();
}

// The root goes under the slot's parent, while the marker takes its position from the path, so it
// marks the stage wherever the slot lies. Without a marker the token still moves.
void MilestoneToken::PlaceAt(KestrumEngine::Transform* parent, int32_t stage)
{
    if (Object::op_Implicit(root))
        root->SetParent(parent, false);
    if (!Object::op_Implicit(marker))
        return;
    KestrumEngine::Transform* placed = marker->get_transform();
    placed->SetParent(parent, true);
    if (Object::op_Implicit(path))
        placed->set_position(path->GetPosition(static_cast<float>(stage)));
    placed->set_rotation(KestrumEngine::Quaternion::get_identity());
    marker->SetThreshold(stage);
    // With a path of 50 stages the marker shows for stage 50 and hides for 51. Without a path it
    // was not positioned above, and it is hidden here.
    marker->get_gameObject()->SetActive(Object::op_Implicit(path) && path->get_TotalStages() >= stage);
}

corvane::Enumerator MilestoneToken::MoveTo(KestrumEngine::Transform* parent, int32_t stage)
{
    if (MoveStarted != nullptr)
        MoveStarted->Invoke();
    co_yield StartCoroutine(Leave());
    PlaceAt(parent, stage);
    // Raised between the two animations, so a listener finds the token already under its new
    // parent but not yet arrived.
    if (Placed != nullptr)
        Placed->Invoke();
    co_yield StartCoroutine(Arrive());
}

corvane::Enumerator MilestoneToken::Leave()
{
    // Separate from the SetActive call in PlaceAt, which depends on the path's length: this switch
    // is on for leaving and off again for arriving.
    if (Object::op_Implicit(marker))
        marker->SetShown(true);
    co_yield StartCoroutine(PlayAndWait(leaveHash, kLeaveState));
}

corvane::Enumerator MilestoneToken::Arrive()
{
    if (Object::op_Implicit(marker))
        marker->SetShown(false);
    co_yield StartCoroutine(PlayAndWait(arriveHash, kArriveState));
}

// Without an animator this ends at once, and the move goes on without animation.
corvane::Enumerator MilestoneToken::PlayAndWait(int32_t hash, const char* state)
{
    if (!Object::op_Implicit(animator))
        co_return;
    animator->Play(hash);
    // The animator enters the state on its next update; checked in the same frame, it could still
    // report the old state and end the wait too early.
    co_yield nullptr;
    corvane::String* name = corvane::String::New(state);
    // Waits until layer 0 leaves the state, so the animator needs a transition out of both the
    // leave and the arrive state for a move to go on.
    while (Object::op_Implicit(animator) && animator->GetCurrentAnimatorStateInfo(0).MatchesName(name))
        co_yield nullptr;
}

// The copy shares the parent transform but has its own stage. A null source still gives a new
// slot.
MilestoneSlot* MilestoneSlot::Copy(MilestoneSlot* other)
{
    auto* slot = static_cast<MilestoneSlot*>(corvane::NewObject(corvane::ClassOf<MilestoneSlot>()));
    if (other != nullptr)
    {
        slot->parent = other->parent;
        slot->stage = other->stage;
    }
    return slot;
}

void MilestoneTrack::Init()
{
    currentIndex = 0;
    Build();
}

void MilestoneTrack::Build()
{
    // The array doubles as the mark that the build is done, even when it is empty, so the stage
    // table must be loaded before the first call.
    if (activeSlots != nullptr)
        return;
    StageTable* table = MilestoneStages();
    corvane::Array<int32_t>* milestones = table != nullptr ? table->firstList : nullptr;
    const int32_t n = milestones != nullptr ? milestones->get_Length() : 0;
    const int32_t had = slots != nullptr ? slots->get_Length() : 0;
    // Three slots for five milestones become copies of slots 0, 1, 2, 2, 2. They have to be
    // copies, since each gets its own stage below and a shared object would keep only the last.
    // With no slots there is nothing to repeat.
    if (had < n && had > 0)
    {
        auto* grown = corvane::Array<MilestoneSlot*>::New(n);
        for (int32_t i = 0; i < n; ++i)
            grown->UncheckedAt(static_cast<size_t>(i)) =
                MilestoneSlot::Copy(slots->UncheckedAt(static_cast<size_t>(std::min(i, had - 1))));
        slots = grown;
    }
    const int32_t count = slots != nullptr ? slots->get_Length() : 0;
    // With five slots and three milestones, slots 3 and 4 get the unused stage and stay out of the
    // active slots.
    for (int32_t i = 0; i < count; ++i)
        if (MilestoneSlot* slot = slots->UncheckedAt(static_cast<size_t>(i)))
            slot->stage = i < n ? milestones->UncheckedAt(static_cast<size_t>(i)) : kUnusedStage;
    const int32_t active = std::min(count, n);
    activeSlots = corvane::Array<MilestoneSlot*>::New(active);
    for (int32_t i = 0; i < active; ++i)
        activeSlots->UncheckedAt(static_cast<size_t>(i)) = slots->UncheckedAt(static_cast<size_t>(i));
}

void MilestoneTrack::PlaceAtIndex(int32_t index)
{
    Build();
    // Must come before the clamp, whose upper bound would be -1, below its lower bound, for an
    // empty array.
    if (activeSlots->get_Length() == 0)
        return;
    index = std::clamp(index, 0, activeSlots->get_Length() - 1);
    currentIndex = index;
    MilestoneSlot* slot = activeSlots->UncheckedAt(static_cast<size_t>(index));
    if (Object::op_Implicit(token) && slot != nullptr)
        token->PlaceAt(slot->parent, slot->stage);
}

void MilestoneTrack::PlaceForStage(int32_t stage)
{
    StageTable* table = MilestoneStages();
    PlaceAtIndex(table != nullptr && table->firstList != nullptr && table->firstList->get_Length() > 0
                     ? table->FindCheckpointIndex(stage)
                     : 0);
}

// The index is corrected in the caller's variable: 9 with four slots comes back as 3.
MilestoneSlot* MilestoneTrack::GetSlot(int32_t& index)
{
    Build();
    if (activeSlots->get_Length() == 0)
    {
        index = 0;
        return nullptr;
    }
    index = std::clamp(index, 0, activeSlots->get_Length() - 1);
    return activeSlots->UncheckedAt(static_cast<size_t>(index));
}

corvane::Enumerator MilestoneTrack::MoveToIndex(int32_t index)
{
    MilestoneSlot* slot = GetSlot(index);
    // The index is compared after clamping, so asking for a slot past the end while the token is
    // at the last one starts no move.
    if (slot == nullptr || index == currentIndex || !Object::op_Implicit(token))
        co_return;
    // Set before the move begins, so a second request for the same slot during the animations
    // returns at once.
    currentIndex = index;
    // Started on the token, so disabling the token stops the move through its OnDisable.
    co_yield token->StartCoroutine(token->MoveTo(slot->parent, slot->stage));
}

CORVANE_DEFINE_CLASS(MilestoneToken, GameAssembly, "", "MilestoneToken", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(root, corvane::kFieldPublic),
                     CORVANE_FIELD(marker, corvane::kFieldPublic), CORVANE_FIELD(path, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(arriveHash, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(leaveHash, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(MoveStarted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Placed, corvane::kFieldPublic), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(PlaceAt), CORVANE_METHOD(StartMove))
CORVANE_DEFINE_CLASS(MilestoneSlot, GameAssembly, "", "MilestoneSlot", corvane::kClassPublic,
                     CORVANE_FIELD(parent, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MilestoneTrack, GameAssembly, "", "MilestoneTrack", corvane::kClassPublic,
                     CORVANE_FIELD(token, corvane::kFieldPublic), CORVANE_FIELD(slots, corvane::kFieldPublic),
                     CORVANE_FIELD(activeSlots, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentIndex, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Init),
                     CORVANE_METHOD(Build), CORVANE_METHOD(PlaceAtIndex), CORVANE_METHOD(PlaceAtFirst),
                     CORVANE_METHOD(PlaceForStage), CORVANE_METHOD(StartMoveToIndex), CORVANE_METHOD(get_CurrentIndex),
                     CORVANE_METHOD(set_CurrentIndex))
