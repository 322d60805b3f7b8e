/*
 * Runs the zone map: it indexes the scene's zone nodes, shows them for the current stage, places
 * the player's marker and carries out requested map actions. Requests are kept in static fields,
 * so one made before a map exists waits until Start reaches Enter, where it takes the place of the
 * normal entry sequence. Nodes are indexed twice, by zone index for direct lookup and in table
 * order for searches by stage or name. Reset events refocus the map or play the reset sequence,
 * while disabling the map stops its coroutines, releases the input locks and drops the waiting
 * request.
 */
#include "Game/Views/Scenes/WorldMap/WorldMap.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"
#include "Game/Views/Scenes/WorldMap/ResetPortal.h"
#include "Game/Views/Scenes/WorldMap/SessionMarker.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

using KestrumEngine::Object;

namespace
{
// Null without game data or without a table; BuildIndex and FocusCurrent both allow for that.
ZoneTable* MapZones()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->zoneTable : nullptr;
}

// Needs the game's progress to exist. StopAll and IsAtEnd, which may run without it, test
// Game::progress before calling this.
StageProgressModel* MapStages()
{
    return corvane::Required(Game::get_Progress()).get_StageProgress();
}

// A null text becomes an empty one, so the log messages and the action comparison can use it
// directly.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}
}

void WorldMap::Awake()
{
    // The method is given by name as a string, so renaming ShowOfflineReward means changing it
    // here too. This subscription lasts from Awake to OnDestroy, so unlike the reset handlers it
    // stays connected while the map is disabled. The handler is kept in a field because Disconnect
    // needs it again.
    offlineHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "ShowOfflineReward", 0);
    EventSubscription::Connect(OfflineEarnings::Ready, offlineHandler);
}

void WorldMap::OnDestroy()
{
    EventSubscription::Disconnect(OfflineEarnings::Ready, offlineHandler);
    // Cleared only if it still points here: when another map's Start has already taken over,
    // destroying this one must not remove the newer entry.
    if (Instance == this)
        Instance = nullptr;
}

// Both reset subscriptions last only while the map is enabled. They can fire before Start has
// built the index, which is why the lookups go through EnsureIndex.
void WorldMap::OnEnable()
{
    resetHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "PlayResetSequence", 0);
    EventSubscription::Connect(ProgressResetModel::ResetDone, resetHandler);
    newRunHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "FocusCurrent", 0);
    EventSubscription::Connect(PlayerProgress::ResetDone, newRunHandler);
}

void WorldMap::OnDisable()
{
    EventSubscription::Disconnect(ProgressResetModel::ResetDone, resetHandler);
    EventSubscription::Disconnect(PlayerProgress::ResetDone, newRunHandler);
    StopAll();
    StopAllCoroutines();
    // Drops the request as well, so it is not carried out when a map next starts.
    ClearPending();
}

void WorldMap::Start()
{
    // Set first, so that requests made from here on reach this map directly. Rebuild has to come
    // before Enter, because a pending action searches the node index and entering works with the
    // player's marker.
    Instance = this;
    MapTouchInput::set_InputLocked(false);
    Rebuild();
    ZoneNode::Deselect();
    Enter();
}

void WorldMap::Enter()
{
    // The entry sequence also runs when a request is waiting but cannot be carried out, for
    // example one with an unknown zone name.
    if (!TryPending())
        StartCoroutine(RunEntry());
}

void WorldMap::Rebuild()
{
    BuildIndex();
    SpawnPlayerMarker();
}

// Each of the two indexes is built only while its container is null, so repeated calls neither
// rebuild them nor log the same errors again.
void WorldMap::BuildIndex()
{
    const int32_t count = nodes != nullptr ? nodes->get_Length() : 0;
    if (nodesByZone == nullptr)
    {
        nodesByZone = NodeIndex::New();
        for (int32_t i = 0; i < count; ++i)
        {
            ZoneNode* node = nodes->UncheckedAt(static_cast<size_t>(i));
            // The first live node of a zone wins; later ones with the same zone index are logged
            // and left out.
            if (Object::op_Implicit(node) && !nodesByZone->ContainsKey(node->zoneIndex))
            {
                nodesByZone->Add(node->zoneIndex, node);
                continue;
            }
            // Starts as the reason for an empty slot. A live node that gets here is a duplicate,
            // and is named by its zone's id or, without a definition, by its zone index.
            std::string why = kDuplicateNodeMissing;
            if (Object::op_Implicit(node))
            {
                ZoneDefinition* zone = node->get_Definition();
                why = kDuplicateNodeMiddle +
                      (zone != nullptr ? Utf8(zone->get_IdName()) : std::to_string(node->zoneIndex));
            }
            GameLog::Error(corvane::String::New((kDuplicateNodeStart + std::to_string(i) + why).c_str()));
        }
    }
    if (nodesInTableOrder == nullptr)
    {
        ZoneTable* zones = MapZones();
        const int32_t zoneCount = zones != nullptr && zones->zones != nullptr ? zones->zones->get_Length() : 0;
        // Created before the early return below, so that EnsureIndex takes the index as built and
        // the warning is not repeated on each lookup.
        nodesInTableOrder = NodeList::New();
        // A scene that lays out no zones at all is no zone map: one warning instead of one error a zone.
        if (count == 0)
        {
            if (zoneCount > 0)
                GameLog::Warning(corvane::String::New(kNoNodes));
            return;
        }
        // Walks the table, not the scene's array, so the list follows the table's order whatever
        // order the nodes were laid out in. A missing table gives a zoneCount of 0, so zones is
        // not touched then.
        for (int32_t i = 0; i < zoneCount; ++i)
        {
            ZoneDefinition* zone = zones->zones->UncheckedAt(static_cast<size_t>(i));
            if (zone == nullptr)
                continue;
            ZoneNode* node = nullptr;
            if (nodesByZone->TryGetValue(zone->index, &node) && Object::op_Implicit(node))
                nodesInTableOrder->Add(node);
            else
                GameLog::Error(corvane::String::New((kNoNodeStart + Utf8(zone->get_IdName()) + kNoNodeEnd).c_str()));
        }
    }
}

void WorldMap::EnsureIndex()
{
    if (nodesByZone == nullptr || nodesInTableOrder == nullptr)
        BuildIndex();
}

void WorldMap::SpawnPlayerMarker()
{
    playerMarker = SessionMarker::Spawn(playerMarkerPrefab, get_transform());
    // Spawn gives null without a prefab, and the map then runs without a player marker.
    if (Object::op_Implicit(playerMarker))
        playerMarker->SetSession(Game::get_Session());
}

ZoneNode* WorldMap::NodeByZone(int32_t zoneIndex)
{
    EnsureIndex();
    ZoneNode* node = nullptr;
    return nodesByZone->TryGetValue(zoneIndex, &node) && Object::op_Implicit(node) ? node : nullptr;
}

// Finds the last node whose zone starts at or before the stage. With zones starting at 1, 11 and
// 21, stage 15 gives the second node. Stopping at the first later zone relies on the table listing
// zones by rising first stage.
ZoneNode* WorldMap::NodeForStage(int32_t stage)
{
    EnsureIndex();
    ZoneNode* found = nullptr;
    for (int32_t i = 0; i < nodesInTableOrder->get_Count(); ++i)
    {
        ZoneNode* node = nodesInTableOrder->get_Item(i);
        ZoneDefinition* zone = Object::op_Implicit(node) ? node->get_Definition() : nullptr;
        if (zone == nullptr)
            continue;
        if (zone->firstStage > stage)
            break;
        found = node;
    }
    // A stage before the first zone falls back to the first node, so the answer is null only when
    // no nodes are listed.
    if (found == nullptr && nodesInTableOrder->get_Count() > 0)
        found = nodesInTableOrder->get_Item(0);
    return found;
}

ZoneNode* WorldMap::CurrentNode()
{
    return NodeForStage(MapStages()->GetCurrent()->get_Number());
}

void WorldMap::ShowAll(int32_t stage, bool instant)
{
    EnsureIndex();
    // Nodes destroyed since the index was built are still in the list, hence the live check.
    for (int32_t i = 0; i < nodesInTableOrder->get_Count(); ++i)
        if (ZoneNode* node = nodesInTableOrder->get_Item(i); Object::op_Implicit(node))
            node->Show(stage, instant);
}

void WorldMap::RefreshAll()
{
    ShowAll(MapStages()->GetCurrent()->get_Number(), true);
    if (Object::op_Implicit(resetPortal))
        resetPortal->Refresh();
}

void WorldMap::FocusCurrent()
{
    StageProgressModel* stages = MapStages();
    const int32_t stage = stages->GetCurrent()->get_Number();
    // Must run before nodesInTableOrder is read below: ShowAll, which it calls, makes sure the
    // index exists. Without a zone NodeByZone is not called, so nothing else here would build it.
    RefreshAll();
    ZoneTable* zones = MapZones();
    ZoneDefinition* zone = zones != nullptr ? zones->FindByStage(stage) : nullptr;
    ZoneNode* node = zone != nullptr ? NodeByZone(zone->index) : nullptr;
    // The zone has no node of its own, so the error names the zone, or the stage if no zone was
    // found, and the nearest earlier node stands in. With no nodes at all this stays quiet, since
    // BuildIndex has already warned about that.
    if (node == nullptr && nodesInTableOrder->get_Count() > 0)
    {
        GameLog::Error(corvane::String::New(
            (kNoNodeStart + (zone != nullptr ? Utf8(zone->get_IdName()) : std::to_string(stage)) + kNoNodeEnd)
                .c_str()));
        node = NodeForStage(stage);
        if (node != nullptr)
            node->get_Definition();
    }
    if (node != nullptr)
    {
        node->AttachMarker(playerMarker);
        node->SetSelected(true);
    }
    // Done even when no node could be focused.
    stages->MarkCurrentStage();
}

void WorldMap::StopAll()
{
    StopAllCoroutines();
    // A stopped coroutine runs no further and cannot release a lock itself, so both input locks
    // are lifted here.
    InputFocus::set_Locked(false);
    MapTouchInput::set_InputLocked(false);
    if (Game::progress != nullptr)
        MapStages()->MarkCurrentStage();
}

void WorldMap::ClearPending()
{
    PendingKey = nullptr;
    PendingArgs = nullptr;
    if (focusCoroutine != nullptr)
    {
        KestrumEngine::Coroutine* running = focusCoroutine;
        // Emptied before the stop call, so code run by it already sees no focus coroutine.
        focusCoroutine = nullptr;
        StopCoroutine(running);
    }
}

void WorldMap::PlayResetSequence()
{
    // A waiting or running focus request is dropped first, so that it does not compete with the
    // reset animation.
    ClearPending();
    StartCoroutine(RunResetAnimation());
}

void WorldMap::RequestAction(corvane::String* key, corvane::Array<corvane::String*>* args)
{
    // A newer request overwrites one still waiting; there is no queue.
    PendingKey = key;
    PendingArgs = args;
    // The first test covers a map that has not started, the second one whose object the engine has
    // destroyed. In both cases the request stays stored for the next map's Enter.
    if (Instance != nullptr && Object::op_Implicit(Instance))
        Instance->TryPending();
}

bool WorldMap::TryPending()
{
    // At the stage cap the request is not carried out, but it is not cleared here either.
    if (IsAtEnd() || corvane::String::IsNullOrEmpty(PendingKey))
        return false;
    return HandlePending(PendingKey, PendingArgs);
}

// Answers whether a focus was started. Every failure returns before StopAll, so a request that
// cannot be met leaves running sequences and input locks as they are.
bool WorldMap::HandlePending(corvane::String* key, corvane::Array<corvane::String*>* args)
{
    corvane::Object* target = nullptr;
    const std::string action = Utf8(key);
    if (action == kPortalAction)
        target = Object::op_Implicit(resetPortal) ? resetPortal : nullptr;
    else if (action == kZoneAction)
    {
        // The zone's name is the third argument, so shorter lists are refused. An empty name
        // leaves the target null and ends in false further down.
        if (args == nullptr || args->get_Length() < 3)
            return false;
        corvane::String* name = args->UncheckedAt(2);
        if (!corvane::String::IsNullOrEmpty(name))
        {
            EnsureIndex();
            // The loop condition ends the search at the first match. Case is ignored, so "forest"
            // finds a zone named "Forest".
            for (int32_t i = 0; i < nodesInTableOrder->get_Count() && target == nullptr; ++i)
            {
                ZoneNode* node = nodesInTableOrder->get_Item(i);
                ZoneDefinition* zone = Object::op_Implicit(node) ? node->get_Definition() : nullptr;
                if (zone != nullptr &&
                    corvane::String::Equals(zone->get_IdName(), name, corvane::StringComparison::OrdinalIgnoreCase))
                    target = node;
            }
            if (target == nullptr)
                return false;
        }
    }
    else
        return false;
    if (target == nullptr)
        return false;
    // Has to come before StartCoroutine, as it would otherwise stop the new focus as well. The
    // refresh then brings nodes and portal to the current stage before the focus begins.
    StopAll();
    RefreshAll();
    focusCoroutine = StartCoroutine(RunFocusTarget(target));
    return true;
}

void WorldMap::ShowOfflineRewardThen(ScreenClosedCallback* done)
{
    OfflineEarnings& earnings = corvane::Required(corvane::Required(Game::get_Progress()).get_OfflineState());
    if (earnings.get_Available())
    {
        WelcomeBackScreen::Open(ScreenArgs::New(done));
        return;
    }
    // With nothing to collect no screen opens and the callback is invoked at once with false, so a
    // caller waiting for it still goes on.
    if (done != nullptr)
        done->Invoke(false);
}

bool WorldMap::IsAtEnd()
{
    // Without progress the map counts as not at the end, and the short circuit keeps MapStages
    // from being called.
    return Game::progress != nullptr && MapStages()->get_IsAtStageCap();
}

KestrumEngine::Transform* WorldMap::TransformOf(ZoneNode* node)
{
    return Object::op_Implicit(node) ? node->get_transform() : nullptr;
}

namespace
{
// The map links the game's routes follow run their actions here. Installed before main: the game is linked whole, so
// every program with the request has this answer too.
struct MapActionRequestsRegistrar
{
    // RequestAction is static and touches only static fields until an Instance exists, so the
    // pointer can be used before any map has been created.
    MapActionRequestsRegistrar() { ViewRequests::answers.requestMapAction = &WorldMap::RequestAction; }
} s_MapActionRequestsRegistrar;
}

// The methods that HandlerOf receives as strings, ShowOfflineReward, PlayResetSequence and
// FocusCurrent, are listed here too, so a rename has to change both places.
CORVANE_DEFINE_CLASS(
    WorldMap, GameAssembly, "", "WorldMap", corvane::kClassPublic, CORVANE_FIELD(nodes, corvane::kFieldPublic),
    CORVANE_FIELD(playerMarkerPrefab, corvane::kFieldPublic), CORVANE_FIELD(unusedReference, corvane::kFieldPublic),
    CORVANE_FIELD(mapCamera, corvane::kFieldPublic), CORVANE_FIELD(resetPortal, corvane::kFieldPublic),
    CORVANE_FIELD(resetPanel, corvane::kFieldPublic), CORVANE_FIELD(resetAnimator, corvane::kFieldPublic),
    CORVANE_FIELD(environmentPresets, corvane::kFieldPublic), CORVANE_FIELD(firstResetStep, corvane::kFieldPublic),
    CORVANE_FIELD(resetDonePanel, corvane::kFieldPublic), CORVANE_FIELD(hudPanel, corvane::kFieldPublic),
    CORVANE_FIELD(nodesByZone, corvane::kFieldPrivate), CORVANE_FIELD(nodesInTableOrder, corvane::kFieldPrivate),
    CORVANE_FIELD(sequenceHandled, corvane::kFieldPrivate), CORVANE_FIELD(focusCoroutine, corvane::kFieldPrivate),
    CORVANE_FIELD(playerMarker, corvane::kFieldPrivate), CORVANE_FIELD(waiting, corvane::kFieldPrivate),
    CORVANE_FIELD(portalAnswered, corvane::kFieldPrivate), CORVANE_FIELD(resetFinished, corvane::kFieldPrivate),
    CORVANE_FIELD(resetRefreshed, corvane::kFieldPrivate), CORVANE_FIELD(offlineHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_FIELD(newRunHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Instance, corvane::kFieldPublic), CORVANE_STATIC_FIELD(ResetStarted, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ResetFinished, corvane::kFieldPublic), CORVANE_STATIC_FIELD(PendingKey, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(PendingArgs, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(Start),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Enter),
    CORVANE_METHOD(Rebuild), CORVANE_METHOD(NodeByZone), CORVANE_METHOD(NodeForStage), CORVANE_METHOD(CurrentNode),
    CORVANE_METHOD(ShowAll), CORVANE_METHOD(RefreshAll), CORVANE_METHOD(FocusCurrent), CORVANE_METHOD(StopAll),
    CORVANE_METHOD(ClearPending), CORVANE_METHOD(PlayResetSequence), CORVANE_METHOD(RequestAction),
    CORVANE_METHOD(TryPending), CORVANE_METHOD(HandlePending), CORVANE_METHOD(ShowOfflineReward),
    CORVANE_METHOD(IsAtEnd), CORVANE_METHOD(IsNotAtEnd), CORVANE_METHOD(get_PlayerMarker),
    CORVANE_METHOD(set_PlayerMarker), CORVANE_METHOD(OnPortalAnswered), CORVANE_METHOD(OnWaitEnded),
    CORVANE_METHOD(OnPanelDone), CORVANE_METHOD(OnResetFinished), CORVANE_METHOD(OnResetRefresh))
