#pragma once

#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class EnvironmentPresetSelector;
class MapCamera;
class PanelVisibility;
class ResetAnimator;
class ResetPortal;
class ResetResultPanel;
class ScreenClosedCallback;
class SessionMarker;
class StepBehaviour;
class ZoneNode;
namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Coroutine;
class Object;
class Transform;
}
namespace System
{
class Action;
class MulticastDelegate;
}

// The world map's controller, one per loaded map scene: its zone nodes by zone, the map camera,
// the player's own marker and the sequences that run when the map is entered or progress changes
// (WorldMapSequences.cpp). It takes up a pending map request (an action asked for by key with its
// argument texts, kept across scene changes) when it is loaded or when one arrives, and offers the
// offline earnings when they are found while the map is loaded.
class WorldMap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WorldMap, KestrumEngine::CorvaneBehaviour)

public:
    using NodeIndex = System::Collections::Generic::Dictionary<int32_t, ZoneNode*>;
    using NodeList = System::Collections::Generic::List<ZoneNode*>;

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    // The pending request first; the entry sequence when there is none to take up.
    void Enter();
    void Rebuild();
    void BuildIndex();
    void SpawnPlayerMarker();
    ZoneNode* NodeByZone(int32_t zoneIndex);
    // The last node (in table order) whose zone starts at or before the stage; the first node for
    // a stage before every zone; null on a map without nodes.
    ZoneNode* NodeForStage(int32_t stage);
    ZoneNode* CurrentNode();
    void ShowAll(int32_t stage, bool instant);
    void RefreshAll();
    // Everything shown again and the marker at the current zone's node, selected.
    void FocusCurrent();
    // Ends every sequence and releases both input locks.
    void StopAll();
    void ClearPending();
    void PlayResetSequence();
    // Stores the request as the pending one and, while a map is loaded, takes it up at once.
    static void RequestAction(corvane::String* key, corvane::Array<corvane::String*>* args);
    // False at the end of the content or without a pending request.
    bool TryPending();
    bool HandlePending(corvane::String* key, corvane::Array<corvane::String*>* args);
    // Opens the welcome-back screen when offline earnings are on offer, telling done of its close;
    // else tells done false (when there is one).
    static void ShowOfflineRewardThen(ScreenClosedCallback* done);
    void ShowOfflineReward() { ShowOfflineRewardThen(nullptr); }
    static bool IsAtEnd();
    static bool IsNotAtEnd() { return !IsAtEnd(); }
    SessionMarker* get_PlayerMarker() { return playerMarker; }
    void set_PlayerMarker(SessionMarker* value) { playerMarker = value; }

    // The sequences (WorldMapSequences.cpp).
    corvane::Enumerator RunEntry();
    corvane::Enumerator RunZoneTransition(ZoneNode* from, ZoneNode* to, bool withReset);
    // The prompt that a first arrival at the start of the zone runs (the notification prompt in
    // zone 1, the feature prompt in zones 2, 4 without the reset unlocking, and 5 to 9); null when
    // there is none.
    corvane::IteratorBlock* ArrivalPrompt(int32_t zoneIndex, bool withReset);
    corvane::Enumerator RunIntroFlight(ZoneNode* target);
    corvane::Enumerator FocusNode(ZoneNode* node, float duration);
    // At the end of the content: the camera moves to the reset portal and the reset offer opens
    // (it closes itself when no reset is possible).
    corvane::Enumerator RunFocusResetPortal();
    corvane::Enumerator RunStageReset(bool force);
    corvane::Enumerator RunResetAnimation();
    corvane::Enumerator RunOfflineRewardWait();
    corvane::Enumerator RunFocusTarget(corvane::Object* target);
    // Callbacks of the sequences.
    void OnPortalAnswered(bool handled);
    void OnWaitEnded(bool) { waiting = false; }
    void OnPanelDone() { waiting = false; }
    void OnResetFinished() { resetFinished = true; }
    void OnResetRefresh();

    // The map's request actions, as the map route's second segment names them ("map/portal",
    // "map/zone/<zone id>"): focus the reset portal, focus a zone's node (the third names the zone).
    // The registered name (a named object) of the map's overlay panel, the heads-up panel that the
    // screens opened over the map hide while they are open.
    static constexpr char kHudPanelName[] = "MainHud";
    static constexpr const char* kPortalAction = ProgressResetModel::kRewardSource;
    static constexpr char kZoneAction[] = "zone";
    static constexpr char kDuplicateNodeStart[] = "World map node ";
    static constexpr char kDuplicateNodeMissing[] = ": missing";
    static constexpr char kDuplicateNodeMiddle[] = ": another node already shows ";
    static constexpr char kNoNodeStart[] = "The world map has no node for the zone ";
    static constexpr char kNoNodeEnd[] = "";
    static constexpr char kNoNodes[] = "The world map has no zone nodes";
    // The message dialogs of the sequences: (title, text) pairs.
    static constexpr char kEntriesTitleKey[] = "map.entries.title";
    static constexpr char kEntriesTextKey[] = "map.entries.text";
    static constexpr char kResetUnlockedTitleKey[] = "map.reset_unlocked.title";
    static constexpr char kResetUnlockedTextKey[] = "map.reset_unlocked.text";
    static constexpr char kFirstResetTitleKey[] = "map.first_reset.title";
    static constexpr char kFirstResetTextKey[] = "map.first_reset.text";
    // The zone whose node the first visit's flight starts beyond, and how far beyond.
    static constexpr int32_t kIntroZone = 6;
    static constexpr float kIntroDistance = 4.0f;
    static constexpr float kIntroSeconds = 5.5f;

    corvane::Array<ZoneNode*>* nodes = nullptr;
    SessionMarker* playerMarkerPrefab = nullptr;
    KestrumEngine::Object* unusedReference = nullptr;
    MapCamera* mapCamera = nullptr;
    ResetPortal* resetPortal = nullptr;
    ResetResultPanel* resetPanel = nullptr;
    ResetAnimator* resetAnimator = nullptr;
    EnvironmentPresetSelector* environmentPresets = nullptr;
    StepBehaviour* firstResetStep = nullptr;
    PanelVisibility* resetDonePanel = nullptr;
    PanelVisibility* hudPanel = nullptr;

    NodeIndex* nodesByZone = nullptr;
    NodeList* nodesInTableOrder = nullptr;
    bool sequenceHandled = false;
    KestrumEngine::Coroutine* focusCoroutine = nullptr;
    SessionMarker* playerMarker = nullptr;
    // Sequence state between a wait and its callback.
    bool waiting = false;
    bool portalAnswered = false;
    bool resetFinished = false;
    bool resetRefreshed = false;
    System::MulticastDelegate* offlineHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
    // The reset sequence may show the map before the models start the new run (the player closes
    // the new run's notice when they like): once they have, the nodes and the player's marker
    // follow the new current stage.
    System::MulticastDelegate* newRunHandler = nullptr;

    static inline WorldMap* Instance = nullptr;
    static inline System::Action* ResetStarted = nullptr;
    static inline System::Action* ResetFinished = nullptr;
    static inline corvane::String* PendingKey = nullptr;
    static inline corvane::Array<corvane::String*>* PendingArgs = nullptr;

private:
    void EnsureIndex();
    KestrumEngine::Transform* TransformOf(ZoneNode* node);
};
