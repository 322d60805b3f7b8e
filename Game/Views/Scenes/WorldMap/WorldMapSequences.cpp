/*
 * Drives the map through nested coroutines: the entry sequence compares the last marked stage with
 * the current one, and from that starts the travel, flight, reset and prompt sequences in turn,
 * each awaited before the next. Steps that wait for a screen or an animation clear or set a flag
 * in the map object, hand over a callback and yield frame by frame until the callback flips the
 * flag. Because those flags are shared fields and not locals, two sequences using the same one
 * must not overlap. The portal's answer also travels back through such a field and decides how
 * much of the entry still runs.
 */
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/PlatformNotices.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/GamePrompts.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Stats/FeaturePrompt.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/WorldMap/EnvironmentPresetSelector.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"
#include "Game/Views/Scenes/WorldMap/ResetPortal.h"
#include "Game/Views/Scenes/WorldMap/ResetViews.h"
#include "Game/Views/Scenes/WorldMap/SessionMarker.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/ResetOfferScreen.h"
#include "Game/Views/Screens/StepBehaviour.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

// The world map's sequences: entering the map, travelling from a finished zone to the next, the
// first visit's flight, the presentation of a progress reset and deep-link focusing. Each locks the
// map's input (or all input) while it runs and releases it on its way out; StopAll releases both
// for a sequence that was stopped.

using KestrumEngine::Object;
using KestrumEngine::Vector3;
using KestrumEngine::WaitForSeconds;

namespace
{
StageProgressModel* SequenceStages()
{
    return corvane::Required(Game::get_Progress()).get_StageProgress();
}

// Null while there is no game data, so callers test the result before looking up a zone.
ZoneTable* SequenceZones()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->zoneTable : nullptr;
}

corvane::String* SequenceText(const char* text)
{
    return corvane::String::New(text);
}

void LockMap(bool locked)
{
    MapTouchInput::set_InputLocked(locked);
}

// Where the transform lies in the moved map; zero without a camera.
Vector3 TargetOf(MapCamera* camera, KestrumEngine::Transform* t)
{
    return Object::op_Implicit(camera) ? camera->TargetFor(t) : Vector3(0.0f, 0.0f, 0.0f);
}

// Binds a method of the owner by its name as text, so renaming a callback means changing the
// string at its call too. The trailing 0 matches handlers without parameters, such as OnPanelDone.
template<class Owner>
System::Action* ActionOf(Owner* owner, const char* method)
{
    return static_cast<System::Action*>(
        EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), owner, method, 0));
}

// The same binding for callbacks that take one value: the trailing 1 matches the bool of
// OnPortalAnswered and OnWaitEnded.
template<class Owner>
ScreenClosedCallback* ClosedOf(Owner* owner, const char* method)
{
    return static_cast<ScreenClosedCallback*>(
        EventSubscription::HandlerOf(corvane::ClassOf<ScreenClosedCallback>(), owner, method, 1));
}
}

corvane::Enumerator WorldMap::RunEntry()
{
    // The stage reached (s) and the stage last marked (seen) are both read up front, since the gap
    // between them decides whether the player is shown travelling. The cap is also read once, so
    // the whole entry follows one answer.
    StageProgressModel* stages = SequenceStages();
    const int32_t s = stages->GetCurrent()->get_Number();
    const int32_t seen = stages->markedStage;
    const bool atCap = stages->get_IsAtStageCap();
    // Coins earned while away are offered as the map comes in, wherever the player stands in the
    // zone (the game's start relies on the map offering them), except at the end of the content.
    OfflineEarnings* offline = Game::get_Progress()->get_OfflineState();
    if (offline != nullptr && offline->get_Available() && !atCap)
        co_yield StartCoroutine(RunOfflineRewardWait());

    // A map scene that lays out no zones has nothing more to tell (its build logged that once).
    ShowAll(seen, true);
    if (nodesInTableOrder->get_Count() == 0)
        co_return;
    ZoneTable* zones = SequenceZones();
    ZoneDefinition* zone = zones != nullptr ? zones->FindByStage(s) : nullptr;
    ZoneNode* n = zone != nullptr ? NodeByZone(zone->index) : nullptr;
    // Without a node for the stage's zone the entry falls back to the nearest earlier node and
    // takes over that node's definition, so that n and zone describe the same place in everything
    // below.
    if (n == nullptr)
    {
        GameLog::Error(SequenceText((std::string(kNoNodeStart) +
                                     (zone != nullptr ? zone->get_IdName()->ToUtf8() : std::to_string(s)) + kNoNodeEnd)
                                        .c_str()));
        n = NodeForStage(s);
        zone = n != nullptr ? n->get_Definition() : nullptr;
    }
    // A map without nodes or zones has nothing to tell.
    if (n == nullptr || zone == nullptr)
        co_return;
    ZoneDefinition* previous = zones != nullptr ? zones->GetPrevious(zone) : nullptr;
    ZoneNode* pn = previous != nullptr ? NodeByZone(previous->index) : nullptr;
    // Travel is shown when the marked stage lies before the current zone. For a zone starting at
    // stage 11, seen 10 gives a journey from the previous node, while seen 11 places the player
    // there directly.
    const bool fromPrevious = seen < zone->firstStage && previous != nullptr && pn != nullptr;

    const int32_t resets = stages->GetResetCount();
    // The flight belongs to the zone right after index 0, before any reset and with a marked stage
    // of at most 10. It ends at the previous node when a journey follows, so the journey begins
    // where the flight stopped.
    if (resets <= 0 && previous != nullptr && previous->index == 0 && seen <= 10)
        co_yield StartCoroutine(RunIntroFlight(fromPrevious ? pn : n));

    const int32_t required = ProgressResetModel::GetRequiredStage();
    // True when the required stage falls after the start of the previous zone and no later than
    // the start of this one. With a required stage of 31, zones starting at 21 and 31 give true;
    // zones starting at 31 and 41 give false.
    const bool withReset =
        resets <= 0 && previous != nullptr && previous->firstStage < required && zone->firstStage >= required;
    // With the reset newly in reach the portal is held unavailable here, so that the transition
    // can refresh it once the camera has arrived there. Without a transition, the refresh near the
    // end of this method brings it up to date.
    if (Object::op_Implicit(resetPortal))
    {
        if (withReset)
            resetPortal->SetAvailable(false);
        else
            resetPortal->Refresh();
    }
    // An unacknowledged reset is presented before any travel, with camera and marker already at
    // the node where the journey would start.
    if (!stages->get_HasSeenResetCount())
    {
        ZoneNode* start = fromPrevious ? pn : n;
        if (Object::op_Implicit(mapCamera))
            mapCamera->JumpToward(mapCamera->TargetFor(start->get_transform()));
        start->AttachMarker(playerMarker);
        co_yield StartCoroutine(RunStageReset(false));
    }

    // Cleared so that an answer left from an earlier run cannot cut this entry short.
    sequenceHandled = false;
    if (fromPrevious)
    {
        co_yield StartCoroutine(RunZoneTransition(pn, n, withReset));
        // Arriving for the first time at the start of certain zones, the player is asked for
        // notifications or shown a feature newly in reach.
        corvane::IteratorBlock* prompt = ArrivalPrompt(zone->index, withReset);
        if (prompt != nullptr)
            co_yield StartCoroutine(prompt);
    }
    else if (Object::op_Implicit(mapCamera))
        mapCamera->JumpToward(mapCamera->TargetFor(n->get_transform()));

    ShowAll(s, false);
    if (Object::op_Implicit(resetPortal))
        resetPortal->Refresh();
    n->AttachMarker(playerMarker);
    // The stage is marked after the journey, so an entry stopped before this point has not marked
    // it. It comes before the handled check because the arrival counts even when the portal's
    // screen took over.
    stages->MarkCurrentStage();
    if (sequenceHandled)
        co_return;
    n->SetSelected(true);
    // Below the cap, the node is tapped on the player's behalf after a journey only; a plain entry
    // just leaves it selected. At the cap the portal is shown instead.
    if (!atCap)
    {
        if (fromPrevious)
            n->OnTap(false, KestrumEngine::Vector2(0.0f, 0.0f));
        co_return;
    }
    co_yield StartCoroutine(RunFocusResetPortal());
}

// Picks the prompt and hands it back for RunEntry to start. It requires a new highest stage that
// is also the first of its world, so re-entering the map later in a zone gives null.
corvane::IteratorBlock* WorldMap::ArrivalPrompt(int32_t zoneIndex, bool withReset)
{
    StageProgressModel* stages = SequenceStages();
    if (!stages->get_IsAtHighest() || !stages->newHighestStage || !stages->GetCurrent()->get_Info()->IsFirstInWorld())
        return nullptr;
    switch (zoneIndex)
    {
    case 1: return PlatformNotices::Pending ? nullptr : GamePrompts::Run().Get();
    case 4: return withReset ? nullptr : FeaturePrompt::Run().Get();
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: return FeaturePrompt::Run();
    default: return nullptr;
    }
}

corvane::Enumerator WorldMap::RunZoneTransition(ZoneNode* from, ZoneNode* to, bool withReset)
{
    // Leaves before the first lock, so a missing node cannot leave the map's input locked.
    if (!Object::op_Implicit(from) || !Object::op_Implicit(to))
        co_return;
    StageProgressModel* stages = SequenceStages();
    LockMap(true);
    from->AttachMarker(playerMarker);
    // Worked out before the camera jumps to the starting node, and used only by the final move to
    // the destination.
    const Vector3 b = TargetOf(mapCamera, to->get_transform());
    if (Object::op_Implicit(mapCamera))
        mapCamera->JumpToward(mapCamera->TargetFor(from->get_transform()));
    co_yield WaitForSeconds::New(0.5f);

    from->ShowCurrent();
    const bool big = stages->get_RecordImproved();
    from->PlayCompletionEffect(big);
    co_yield WaitForSeconds::New(big ? 1.0f : 0.7f);

    // The map is unlocked while a message may be open and locked again for the marker's departure.
    LockMap(false);
    // After a reset, a first arrival at the start of the next zone tells of the entries that the
    // finished zone made available.
    if (stages->GetResetCount() > 0 && stages->get_IsAtHighest() && stages->newHighestStage &&
        stages->GetCurrent()->get_Info()->IsFirstInWorld())
    {
        LevelledEntriesModel* entries = Game::get_Progress()->get_LevelledEntries();
        if (entries != nullptr && entries->GetForZone(from->zoneIndex)->get_Count() > 0)
            co_yield StartCoroutine(
                MessageScreen::ShowAndWait(SequenceText(kEntriesTitleKey), SequenceText(kEntriesTextKey)));
    }
    LockMap(true);
    if (Object::op_Implicit(playerMarker))
        co_yield StartCoroutine(playerMarker->PlayDepart());

    LockMap(false);
    // Without the portal step nothing sets this again, so the check below lets the journey go on
    // to the destination.
    sequenceHandled = false;
    if (withReset && Object::op_Implicit(resetPortal))
    {
        LockMap(true);
        if (Object::op_Implicit(mapCamera))
            co_yield mapCamera->MoveTo(mapCamera->TargetFor(resetPortal->get_Transform()), 1.0f, MapCamera::kNone,
                                       false, false, false);
        resetPortal->Refresh();
        co_yield WaitForSeconds::New(0.5f);
        LockMap(false);
        co_yield StartCoroutine(
            MessageScreen::ShowAndWait(SequenceText(kResetUnlockedTitleKey), SequenceText(kResetUnlockedTextKey)));
        // Cleared before the screen opens: an answer that came during the opening would otherwise
        // be wiped out and the loop below would wait forever.
        portalAnswered = false;
        resetPortal->OpenScreen(false, ClosedOf(this, "OnPortalAnswered"));
        while (!portalAnswered)
            co_yield nullptr;
    }
    // The answer took over, so the camera stays where it is. The marker has departed but not
    // arrived; RunEntry attaches it to the destination node.
    if (sequenceHandled)
        co_return;

    LockMap(true);
    if (Object::op_Implicit(mapCamera))
        co_yield mapCamera->MoveTo(b, withReset ? 1.5f : 1.0f, MapCamera::kNone, false, false, true);
    to->AttachMarker(playerMarker);
    if (Object::op_Implicit(playerMarker))
        co_yield StartCoroutine(playerMarker->PlayArrive());
    to->ShowCurrent();
    LockMap(false);
}

// Stores the answer as well as ending the wait: handled true makes both the transition and the
// entry stop early.
void WorldMap::OnPortalAnswered(bool handled)
{
    sequenceHandled = handled;
    portalAnswered = true;
}

corvane::Enumerator WorldMap::RunIntroFlight(ZoneNode* target)
{
    if (Object::op_Implicit(hudPanel))
        hudPanel->SetShown(false);
    ZoneNode* far = NodeByZone(kIntroZone);
    // The flight starts from the far node's map position shifted along z: a target at z 10 gives a
    // start at z 14.
    const Vector3 start = TargetOf(mapCamera, Object::op_Implicit(far) ? far->get_transform() : nullptr) +
                          Vector3(0.0f, 0.0f, kIntroDistance);
    if (Object::op_Implicit(target))
        target->AttachMarker(playerMarker);
    if (Object::op_Implicit(mapCamera))
        mapCamera->JumpToward(start);
    LockMap(true);
    co_yield WaitForSeconds::New(0.1f);
    co_yield StartCoroutine(FocusNode(target, kIntroSeconds));
    LockMap(false);
    if (Object::op_Implicit(hudPanel))
        hudPanel->ShowActivate(true);
}

// Ends at once without a camera or node. It takes no lock itself; the flight holds the map lock
// around it and the reset sequence the lock on all input.
corvane::Enumerator WorldMap::FocusNode(ZoneNode* node, float duration)
{
    if (Object::op_Implicit(mapCamera) && Object::op_Implicit(node))
        co_yield mapCamera->MoveTo(mapCamera->TargetFor(node->get_transform()), duration, MapCamera::kNone, false,
                                   false, true);
}

corvane::Enumerator WorldMap::RunFocusResetPortal()
{
    LockMap(true);
    if (Object::op_Implicit(mapCamera) && Object::op_Implicit(resetPortal))
        co_yield mapCamera->MoveTo(mapCamera->TargetFor(resetPortal->get_Transform()), 1.0f, MapCamera::kNone, false,
                                   false, true);
    // Unlocked before the offer opens, and the offer opens even when there was no camera or portal
    // to move.
    LockMap(false);
    ResetOfferScreen::Open(nullptr);
}

corvane::Enumerator WorldMap::RunFocusTarget(corvane::Object* target)
{
    IMapTarget* mapTarget = AsMapTarget(target);
    if (mapTarget == nullptr)
    {
        // Forgotten before the clearing, for the same reason as at the end of this method.
        focusCoroutine = nullptr;
        ClearPending();
        co_return;
    }
    if (Object::op_Implicit(mapCamera))
    {
        mapCamera->Stop(true);
        // This move is not awaited; the one-second wait below paces the sequence, with or without
        // a camera. Unlike the other moves it passes kNone as the second argument and its 1.0 as
        // the third.
        mapCamera->MoveTo(mapCamera->TargetFor(mapTarget->get_Transform()), MapCamera::kNone, 1.0f, false, false, true);
    }
    LockMap(true);
    co_yield WaitForSeconds::New(1.0f);
    LockMap(false);
    // Looked up again because the target may have gone during the wait; the test comes first so
    // that mapTarget is not used in that case.
    if (AsMapTarget(target) != nullptr && mapTarget->get_CanOpen())
    {
        mapTarget->SetSelected(true);
        mapTarget->Open(false);
    }
    // The sequence ends here: it is not stopped again by the clearing.
    focusCoroutine = nullptr;
    ClearPending();
}

// Entry passes force false and gets the presentation only for an unacknowledged reset; the reset
// animation passes true and gets it regardless.
corvane::Enumerator WorldMap::RunStageReset(bool force)
{
    StageProgressModel* stages = SequenceStages();
    if (stages->get_HasSeenResetCount() && !force)
        co_return;
    InputFocus::set_Locked(true);
    // One more than the resets made: after the first reset the panel is given 2, while first below
    // is 1.
    const int32_t number = stages->GetResetCount() + 1;
    // At stage 1 both the coin refresh and the later camera move are skipped.
    const bool moved = stages->GetCurrent()->get_Number() > 1;
    if (moved)
        if (Wallet* wallet = Game::get_Progress()->get_Wallet(); wallet != nullptr && wallet->get_Coins() != nullptr)
        {
            wallet->get_Coins()->UpdateTier();
            wallet->get_Coins()->NotifyRefresh();
        }
    if (Object::op_Implicit(resetPanel))
    {
        // Set before the panel is shown, so that a callback arriving at once still ends the loop.
        // RunOfflineRewardWait uses the same flag, which works because RunEntry awaits one before
        // starting the other.
        waiting = true;
        resetPanel->Show(number, ActionOf(this, "OnPanelDone"));
        while (waiting)
            co_yield nullptr;
    }
    // All input is released here because the message that may follow waits for the player.
    InputFocus::set_Locked(false);
    const int32_t first = stages->GetResetCount();
    if (first == 1 && stages->seenResetCount <= 0)
        co_yield StartCoroutine(
            MessageScreen::ShowAndWait(SequenceText(kFirstResetTitleKey), SequenceText(kFirstResetTextKey)));
    if (moved)
    {
        InputFocus::set_Locked(true);
        co_yield StartCoroutine(FocusNode(CurrentNode(), 2.0f));
        co_yield WaitForSeconds::New(2.3f);
        InputFocus::set_Locked(false);
    }
    // Comes after the message check, which reads the seen count, and after the camera move, so a
    // presentation stopped earlier has not acknowledged the reset.
    stages->AcknowledgeResetCount();
    if (first == 1)
    {
        if (Object::op_Implicit(firstResetStep))
            firstResetStep->TryStart();
    }
    else if (Object::op_Implicit(resetDonePanel))
        resetDonePanel->ShowActivate(true);
    // Raised on the entry path too, where ResetStarted was not raised by this sequence, so
    // listeners cannot count on the two coming in pairs.
    if (ResetFinished != nullptr)
        ResetFinished->Invoke();
}

// Runs from the animator at its refresh moment, or directly from RunResetAnimation when that
// moment did not come. The preset is chosen first because the refresh and colour matching follow
// it.
void WorldMap::OnResetRefresh()
{
    if (Object::op_Implicit(environmentPresets))
    {
        environmentPresets->desiredName = environmentPresets->ChoosePreset();
        environmentPresets->Refresh();
        environmentPresets->MatchBlendColours();
    }
    FocusCurrent();
    resetRefreshed = true;
}

corvane::Enumerator WorldMap::RunResetAnimation()
{
    if (ResetStarted != nullptr)
        ResetStarted->Invoke();
    // Both flags are cleared before the clip starts; a leftover true would end the wait at once or
    // skip the fallback refresh. Without an animator the wait is skipped and the fallback does the
    // refresh.
    resetFinished = false;
    resetRefreshed = false;
    if (Object::op_Implicit(hudPanel))
        hudPanel->ShowActivate(false);
    if (Object::op_Implicit(resetPanel))
        resetPanel->SetShown(true);
    if (Object::op_Implicit(resetAnimator))
    {
        resetAnimator->Play(ActionOf(this, "OnResetFinished"), ActionOf(this, "OnResetRefresh"));
        InputFocus::set_Locked(true);
        while (!resetFinished)
            co_yield nullptr;
    }
    InputFocus::set_Locked(false);
    if (Object::op_Implicit(hudPanel))
        hudPanel->ShowActivate(true);
    // A clip that ended without reaching its refresh moment still leaves the map refreshed (and
    // its stale callback is dropped, so a later clip does not run it).
    if (!resetRefreshed)
    {
        if (Object::op_Implicit(resetAnimator))
            resetAnimator->onRefresh = nullptr;
        OnResetRefresh();
    }
    // Forced, so the result is presented even if the reset count already reads as seen.
    co_yield StartCoroutine(RunStageReset(true));
}

corvane::Enumerator WorldMap::RunOfflineRewardWait()
{
    // Set before the call, since with no earnings on offer the callback is told false straight
    // away. OnWaitEnded ignores the value, so either outcome ends the wait.
    waiting = true;
    ShowOfflineRewardThen(ClosedOf(this, "OnWaitEnded"));
    while (waiting)
        co_yield nullptr;
}
