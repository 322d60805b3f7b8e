#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Physics/RaycastHit.h"
#include "ScriptAPI/Physics/RaycastHit2D.h"

class BattleHeroView;
class HeroSlot;
class HeroUnlockedArgs;
class PanelVisibility;
class RotatingStatDisplay;
class SceneContent;
class ScreenClosedCallback;
class StagePlay;
class StepBehaviour;
class TapBurstPool;
class TapFlashRing;
class TapHit;
class TouchRecord;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Camera;
class Collider2D;
class SpriteRenderer;
class Transform;
}

// Takes (the scene colour).
class SceneColorEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneColorEvent, System::MulticastDelegate)
    void Invoke(KestrumEngine::Color colour);
};

// A layer of the scene: its index and the mask of that one layer.
struct TapInputLayer
{
    CORVANE_VALUE_TYPE(TapInputLayer)
    int32_t layer;
    int32_t mask;
};

// The battle scene's touch input: each finger that touches the world is reported to the tap model
// (at most two new fingers a frame), relayed to 3D objects seen through the content camera and
// the scene's relay camera, collects the pickups under it (also while dragged over them) and
// drags the object it grabbed until it is lifted. Touches only.
//
// It also runs the battle scene around the touches (TapInputScene.cpp): it shows a flash for every
// tap and automatic hit, tints the scene's sprites with the colour of the content shown, keeps the
// hero slots in step with the roster, offers the offline earnings at start, has the location's
// camera shake on a critical hit and zoom when a tap burst starts, and holds player input while a
// rewarded advertisement plays, until its reward is confirmed or for 15 seconds of game time at most.
class TapInput : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapInput, KestrumEngine::CorvaneBehaviour)

public:
    using TouchTable = System::Collections::Generic::Dictionary<int32_t, TouchRecord*>;
    using HeroTouchTable = System::Collections::Generic::Dictionary<int32_t, BattleHeroView*>;
    using HitComparison = System::Comparison<KestrumEngine::RaycastHit>;
    using HitComparison2D = System::Comparison<KestrumEngine::RaycastHit2D>;

    // Looks up the four layers and makes the touch table; then the scene's set-up.
    void Awake();
    // The hero slots bound, Started told, the start step tried and the offline earnings offered.
    void Start();
    // Stops the wait and lets go of the scene's gameplay lock.
    void OnDisable();
    void OnDestroy();
    void Update() { ProcessTouches(); }
    // The frame's touches in the engine's order.
    void ProcessTouches();
    void OnTouchBegan(int32_t fingerId, KestrumEngine::Vector3 position);
    void OnTouchMoved(int32_t fingerId, KestrumEngine::Vector3 position);
    void OnTouchEnded(int32_t fingerId, KestrumEngine::Vector3 position);
    void CancelTouch(int32_t fingerId);
    // Hands the tap to the first relay under the point, seen through the camera, that takes it.
    static void RelayTap(KestrumEngine::Camera* camera, int32_t mask, float x, float y);
    // Collects every pickup under the dragged finger, each time it is over one.
    void TapAlongDrag(TouchRecord* record, KestrumEngine::Vector3 position);

    static KestrumEngine::Color get_SceneColor() { return SceneColor; }
    static void set_SceneColor(KestrumEngine::Color value) { SceneColor = value; }
    // Offers the offline earnings when some wait and the player is past the first stages.
    static void CheckOfflineEarnings();
    // Opens the offline-earnings (welcome-back) screen; with nothing waiting the callback hears false
    // at once.
    static void ShowOfflineEarnings(ScreenClosedCallback* callback);
    void RecheckOfflineEarnings() { CheckOfflineEarnings(); }

    // A flash for each manual or automatic hit that does damage, as bright as the tap damage is
    // against the heroes' total damage.
    void OnTapHit(TapHit* hit);
    // Only at or above the hero line.
    void ShowTapFlash(TapHit* hit, float ratio, float x, float y);
    // Flashes at random points of the automatic-hit area.
    void ShowAutoHitFlashes(TapHit* hit, int32_t count, float ratio);
    // The content's colour, or white without one, on the scene.
    void OnTintSource(SceneContent* source);
    void SetTint(KestrumEngine::Color colour);

    // Locks input until ConfirmWait, or for 15 seconds of game time at most.
    void BeginWait();
    // The confirmation came: the wait panel goes and input stays locked until EndWait.
    void ConfirmWait();
    void EndWait();
    // The advertisement's reward came (its placement text is not needed): it confirms the wait while
    // one is on; a reward told after the close leaves the input free.
    void OnRewardConfirmed(corvane::String*);
    corvane::Enumerator WaitForConfirmation();

    void HideOverlay();
    void ShowOverlay();
    void RefreshSlots();
    void ResetSlots();
    // The location plays its camera move of the first, respectively the second content key.
    void ShowContentA();
    void ShowContentB();
    void OnHeroUnlocked(HeroUnlockedArgs*) { RefreshSlots(); }
    // Collected pickups change what the slots may show: they are refreshed, whatever was collected.
    void OnPickupCollected(corvane::Object*, bool) { RefreshSlots(); }

    static int32_t CompareHits(KestrumEngine::RaycastHit a, KestrumEngine::RaycastHit b);
    static int32_t CompareHits2D(KestrumEngine::RaycastHit2D a, KestrumEngine::RaycastHit2D b);

    TapInputLayer DragLayer{};
    TapInputLayer TapLayer{};
    TapInputLayer ContentRelayLayer{};
    TapInputLayer SceneRelayLayer{};
    KestrumEngine::Camera* relayCamera = nullptr;
    int32_t fingerSlotA = kNoFinger;
    int32_t fingerSlotB = kNoFinger;
    TouchTable* touches = nullptr;
    // The battle hero view each finger began on, kept until the finger ends (TapInputHeroes.cpp).
    HeroTouchTable* heroTouches = nullptr;

    PanelVisibility* waitPanel = nullptr;
    corvane::Array<HeroSlot*>* heroSlots = nullptr;
    TapFlashRing* tapFlashes = nullptr;
    // The particle burst at the touch point of every manual or automatic hit shown.
    TapBurstPool* tapBursts = nullptr;
    PanelVisibility* overlayPanel = nullptr;
    KestrumEngine::Collider2D* autoHitArea = nullptr;
    corvane::Array<KestrumEngine::Transform*>* partAnchors = nullptr;
    StepBehaviour* startStep = nullptr;
    corvane::Array<KestrumEngine::SpriteRenderer*>* tintedSprites = nullptr;
    KestrumEngine::Transform* heroLine = nullptr;
    bool confirmed = false;
    // From BeginWait to EndWait.
    bool waiting = false;
    System::MulticastDelegate* tintHandler = nullptr;
    System::MulticastDelegate* offlineHandler = nullptr;
    System::MulticastDelegate* hitHandler = nullptr;
    System::MulticastDelegate* unlockHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
    System::MulticastDelegate* collectHandler = nullptr;
    System::MulticastDelegate* visibilityHandler = nullptr;
    System::MulticastDelegate* waitBeganHandler = nullptr;
    System::MulticastDelegate* waitConfirmedHandler = nullptr;
    System::MulticastDelegate* waitEndedHandler = nullptr;
    System::MulticastDelegate* criticalHandler = nullptr;
    System::MulticastDelegate* burstHandler = nullptr;

    static constexpr int32_t kNoFinger = -9999;
    static inline System::Action* TouchBegan = nullptr;
    static inline System::Action* SwipedAcross = nullptr;
    static inline System::Action* Started = nullptr;
    static inline SceneColorEvent* ColorChanged = nullptr;
    static inline KestrumEngine::Color SceneColor{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr char kDragLayerName[] = "Draggable";
    static constexpr char kTapLayerName[] = "Tappable";
    static constexpr char kContentRelayLayerName[] = "ContentRelay";
    static constexpr char kSceneRelayLayerName[] = "SceneRelay";
    // Above 1, either of these stats keeps the lower part of the screen from tapping.
    static constexpr int32_t kLowerZoneStatA = 42;
    static constexpr int32_t kLowerZoneStatB = 43;
    static constexpr float kLowerZoneTop = 0.4f;
    static constexpr float kSwipeDistance = 150.0f;
    static constexpr float kRelayDistance = 10000.0f;
    // The hero slot whose height is the hero line.
    static constexpr int32_t kHeroLineSlot = 2;
    static constexpr float kWaitSeconds = 15.0f;
    static constexpr char kLockKey[] = "battleScene";
    static constexpr char kWaitLogStart[] = "Battle scene wait over, confirmed: ";
    static constexpr char kWaitLogMiddle[] = ", seconds left: ";
    // The two content keys: the camera moves of the location's camera rig.
    static constexpr char kContentKeyA[] = "cameraShake";
    static constexpr char kContentKeyB[] = "cameraZoom";

private:
    // The scene's part of Awake: part places, handlers, overlay and hero line.
    void PrepareScene();
    // Takes a free finger slot of this frame; false when both are taken.
    bool TakeFingerSlot(int32_t fingerId);
    bool InLowerZone(KestrumEngine::Vector3 position);
    // The pickups and draggable objects under a new finger.
    void TouchObjects(TouchRecord* record, KestrumEngine::Vector3 position);
    // The touches on the line-up's hero views (TapInputHeroes.cpp). A finger that begins on a shown
    // hero presses that hero instead of tapping the enemy; its moves press it, and its end releases
    // it and, unless a hero is lifted halfway into its boost, taps it.
    BattleHeroView* HeroUnder(KestrumEngine::Vector3 position);
    bool AnyHeroLiftedHalfway();
    void PressHero(int32_t fingerId, KestrumEngine::Vector3 offset);
    void ReleaseHero(int32_t fingerId, KestrumEngine::Vector3 offset);
    void CancelHero(int32_t fingerId);
    static corvane::Array<KestrumEngine::RaycastHit2D>* PointHits(KestrumEngine::Vector3 position, int32_t mask,
                                                                  HitComparison2D*& comparison);

    static inline HitComparison* s_ByDistance = nullptr;
    static inline HitComparison2D* s_ByDistance2D = nullptr;
    static inline HitComparison2D* s_DragByDistance2D = nullptr;

public:
    // Listens to the stage runs while enabled (TapInputStage.cpp).
    void OnEnable();
    // A stage run began in the scene: the world-completed flag, for a main-track run the heroes of
    // the stages behind it, then the record notice when one is pending.
    void OnStageEntered(StagePlay* run);
    // A stage past the end of the first zone sets the world-completed flag, once.
    static void UnlockByStage(int32_t stage);
    // The render settings of the game configuration, when it has some.
    static void ApplyDefaultRenderSettings();
    // A content that shows applies its render settings, when it has some.
    void OnContentVisibility(SceneContent* content, bool shown);

    System::MulticastDelegate* stageHandler = nullptr;
    static constexpr int32_t kWorldCompletedFlag = 4;

    // The HUD's rotating stat display follows the gameplay locks (TapInputStats.cpp): while gameplay
    // is locked it neither switches nor selects, and the lock hides it.
    void ConnectStatDisplay();
    void DisconnectStatDisplay();
    void OnGameplayLocksChanged(bool locked);

    RotatingStatDisplay* statDisplay = nullptr;
    System::MulticastDelegate* locksHandler = nullptr;
};
