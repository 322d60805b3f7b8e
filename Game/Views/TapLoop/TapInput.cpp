/*
 * Turns the engine's touches into game input. ProcessTouches walks the current touches and routes
 * each by phase; a touch that begins off the UI may hold a hero or report a tap, and gets a record
 * under its finger id with its start position, grabbed target and count of tapped drops. Later
 * phases look that record up, so a touch without one does nothing when it moves, ends or is
 * cancelled. Awake must run first, since it creates the tables and layer masks that the other
 * methods use. The input lock and restriction are asked anew in each phase.
 */
#include "Game/Views/TapLoop/TapInput.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TouchRecord.h"
#include "Game/Views/Creatures/Common/DragTarget.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Screens/RotatingStatDisplay.h"
#include "Game/Views/Screens/TapRelay.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/ArrayMethods.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Physics.h"
#include "ScriptAPI/Physics/Physics2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <cmath>
#include <limits>

using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::RaycastHit;
using KestrumEngine::RaycastHit2D;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The target the touch grabbed; one destroyed since is no target.
DragTarget* GrabbedTarget(TouchRecord* record)
{
    return KestrumEngine::Object::op_Implicit(record->Target) ? static_cast<DragTarget*>(record->Target) : nullptr;
}

// Each passes the offset from the touch's start to the grabbed target; nothing without one.
void DragGrabbed(TouchRecord* record, Vector3 position)
{
    // A touch that began at (100, 200) and is now at (130, 180) passes (30, -20): the whole way
    // since the start, not the step since the last call.
    if (DragTarget* target = GrabbedTarget(record))
        target->OnDrag(position - record->StartPosition);
}

void ReleaseGrabbed(TouchRecord* record, Vector3 position)
{
    if (DragTarget* target = GrabbedTarget(record))
        target->OnRelease(position - record->StartPosition);
}

// A cancelled touch tells the target so without an offset, so the target gets no position to
// settle at.
void CancelGrabbed(TouchRecord* record)
{
    if (DragTarget* target = GrabbedTarget(record))
        target->OnCancel();
}

// The engine's touch phases.
constexpr int32_t kPhaseBegan = 0;
constexpr int32_t kPhaseMoved = 1;
constexpr int32_t kPhaseStationary = 2;
constexpr int32_t kPhaseEnded = 3;
constexpr int32_t kPhaseCancelled = 4;

// A touch that begins over a UI graphic belongs to the UI, not to the world behind it. The event
// system's update may run after this one in the frame a finger comes down, so it has not yet seen
// that finger over the UI: the began phase then asks the UI raycasters itself.
bool BeginsOverUI(EventSystem& events, const KestrumEngine::Touch& touch)
{
    if (events.IsPointerOverObject(touch.touchId))
        return true;
    // A pointer made up for this test alone carries the finger's position to the raycasters; any
    // hit at all makes the touch the UI's.
    PointerEventRecord* pointer = PointerEventRecord::New(&events);
    pointer->set_position(touch.position);
    RaycastResultList* hits = RaycastResultList::New();
    events.CollectRaycastHits(pointer, hits);
    return hits->get_Count() > 0;
}

// An unknown name gives layer -1, whose mask is then the top layer's, as the shift wraps.
TapInputLayer LayerNamed(const char* name)
{
    const int32_t layer = KestrumEngine::LayerMask::NameToLayer(corvane::String::New(name));
    // Layer 5 gives mask 32. For -1 the low five bits are 31, so the mask is the top bit alone;
    // masking the count also keeps the shift within the 32 bits that C++ allows.
    return TapInputLayer{layer, static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u))};
}

template<class Comparison>
Comparison* CachedComparison(Comparison*& cache, const char* method)
{
    // The delegate is made on first use and kept in the caller's static slot, so later sorts
    // allocate none. It has no target object, and its method is found by name with two parameters.
    if (cache == nullptr)
        cache = static_cast<Comparison*>(System::MulticastDelegate::New(
            corvane::ClassOf<Comparison>(), nullptr, *corvane::ClassOf<TapInput>().FindMethod(method, 2)));
    return cache;
}

Camera* MainCamera()
{
    // Raises the null-reference error when there is no main camera. ProcessTouches returns early
    // in that case, so the touch handlers it calls can rely on one.
    return &corvane::Required(Camera::get_main());
}
}

void TapInput::Awake()
{
    // The masks and tables are ready before the scene is prepared, and both must exist before the
    // first touch is handled.
    DragLayer = LayerNamed(kDragLayerName);
    TapLayer = LayerNamed(kTapLayerName);
    ContentRelayLayer = LayerNamed(kContentRelayLayerName);
    SceneRelayLayer = LayerNamed(kSceneRelayLayerName);
    touches = TouchTable::New();
    heroTouches = HeroTouchTable::New();
    PrepareScene();
}

void TapInput::ProcessTouches()
{
    // Both slots are freed at the start of each pass, so they limit the taps reported by fingers
    // that come down in the same pass, not the fingers held at once.
    fingerSlotA = kNoFinger;
    fingerSlotB = kNoFinger;
    // Until a location shows there is no world camera to aim through: touches meanwhile hit nothing.
    if (!KestrumEngine::Object::op_Implicit(Camera::get_main()))
        return;
    // The event system is required only inside the loop, so a scene without one raises the error
    // only once there is a touch.
    EventSystem* events = EventSystem::get_current();
    for (int32_t i = 0; i < KestrumEngine::Input::get_touchCount(); ++i)
    {
        KestrumEngine::Touch touch = KestrumEngine::Input::GetTouch(i);
        // Only the began phase needs the extra raycast; for later phases the event system's own
        // answer is used.
        const bool overUI = touch.phase == kPhaseBegan ? BeginsOverUI(corvane::Required(events), touch)
                                                       : corvane::Required(events).IsPointerOverObject(touch.touchId);
        const Vector3 position(touch.position.x, touch.position.y, 0.0f);
        switch (touch.phase)
        {
        case kPhaseBegan:
            // A touch that begins over the UI gets no record, so its later phases normally find
            // nothing to act on.
            if (!overUI)
                OnTouchBegan(touch.touchId, position);
            break;
        case kPhaseEnded:
        case kPhaseCancelled:
            // Lifting the finger over the UI counts as a cancel, so a dragged object is not
            // released there and no swipe is raised.
            if (overUI || touch.phase == kPhaseCancelled)
                CancelTouch(touch.touchId);
            else
                OnTouchEnded(touch.touchId, position);
            break;
        case kPhaseMoved:
        // The UI is not considered here: a drag that began in the world goes on while it passes
        // over a graphic. A resting finger is handled like a moving one, so a held hero keeps
        // being pressed and drops under the finger are still looked for.
        case kPhaseStationary: OnTouchMoved(touch.touchId, position); break;
        default: break;
        }
    }
}

bool TapInput::TakeFingerSlot(int32_t fingerId)
{
    // If three fingers come down in one pass, the first takes slot A, the second slot B, and the
    // third gets false and reports no tap.
    if (fingerSlotA == kNoFinger)
        fingerSlotA = fingerId;
    else if (fingerSlotB == kNoFinger)
        fingerSlotB = fingerId;
    else
        return false;
    return true;
}

bool TapInput::InLowerZone(Vector3 position)
{
    PlayerStats* stats = Game::get_Progress()->get_Stats();
    // The zone exists only while at least one of the two stats is above 1; with both at 1 or less
    // the whole screen takes taps.
    if (stats->GetStat(kLowerZoneStatA) <= 1.0f && stats->GetStat(kLowerZoneStatB) <= 1.0f)
        return false;
    // A position exactly at the zone's top still counts as inside.
    return !(MainCamera()->ScreenToViewportPoint(position).y > kLowerZoneTop);
}

void TapInput::OnTouchBegan(int32_t fingerId, Vector3 position)
{
    // Finger ids are used again, so a hero left from an earlier touch with this id must not
    // receive the new touch's moves.
    heroTouches->Remove(fingerId);
    if (!InputFocus::get_Locked())
    {
        // A touch on a hero belongs to that hero: it reports no tap and uses up no finger slot.
        // Any other touch takes its slot before the zone is tested, so a finger in the lower zone
        // can use up a slot without reporting a tap.
        if (BattleHeroView* hero = HeroUnder(position))
            heroTouches->set_Item(fingerId, hero);
        else if (TakeFingerSlot(fingerId) && !InLowerZone(position))
            Game::get_Progress()->get_TapModel()->ReportTap(position.x, position.y);
    }
    // Raised even while input is locked, and before the touch has its record.
    if (TouchBegan != nullptr)
        TouchBegan->Invoke();
    TouchRecord* record = TouchRecord::New(position);
    // This also runs while input is locked; there the focus is asked object by object whether each
    // may be touched.
    TouchObjects(record, position);
    touches->set_Item(fingerId, record);
}

void TapInput::TouchObjects(TouchRecord* record, Vector3 position)
{
    const Vector3 world = MainCamera()->ScreenToWorldPoint(position);
    // The objects are hit in the 2D plane, so the camera's depth is dropped.
    const Vector3 point(world.x, world.y, 0.0f);
    // The two relay passes are independent: a tap handled in the content is still offered to the
    // scene's relays.
    RelayTap(ActiveContent::get_Instance()->GetContentCamera(), ContentRelayLayer.mask, position.x, position.y);
    RelayTap(relayCamera, SceneRelayLayer.mask, position.x, position.y);
    // One query covers both layers; the layer of each object then decides whether it is grabbed or
    // tapped.
    for (const RaycastHit2D& hit : *PointHits(point, DragLayer.mask | TapLayer.mask, s_ByDistance2D))
    {
        if (!KestrumEngine::Object::op_Implicit(hit.get_collider()))
            continue;
        GameObject* object = hit.get_collider()->get_gameObject();
        if (!InputFocus::AllowsInput(object))
            continue;
        if (object->get_layer() != TapLayer.layer)
        {
            // Each further object that is not on the tap layer overwrites the target, so the touch
            // holds what the last one in sorted order gave.
            record->Target = object->GetComponent<DragTarget>();
            continue;
        }
        if (auto* drop = object->GetComponent<LootDrop>(); KestrumEngine::Object::op_Implicit(drop))
        {
            // Every drop under the finger is tapped, not just the nearest, and each adds to the
            // count that OnTouchEnded needs for a swipe.
            drop->OnTapped();
            ++record->TapCount;
        }
    }
}

corvane::Array<RaycastHit2D>* TapInput::PointHits(Vector3 position, int32_t mask, HitComparison2D*& comparison)
{
    // With a zero direction the ray stays on its start, so this finds the colliders at the point
    // itself, whatever the distance limit.
    corvane::Array<RaycastHit2D>* hits = KestrumEngine::Physics2D::RaycastAll(
        Vector2(position.x, position.y), Vector2(0.0f, 0.0f), std::numeric_limits<float>::infinity(), mask);
    // Sorts in place. Each caller hands in its own cache slot, which is filled on its first call.
    System::Arrays::Sort(hits, CachedComparison(comparison, "CompareHits2D"));
    return hits;
}

void TapInput::RelayTap(Camera* camera, int32_t mask, float x, float y)
{
    // A missing camera just means that there is nothing to relay to, so this is no error.
    if (!KestrumEngine::Object::op_Implicit(camera))
        return;
    const KestrumEngine::Ray ray = camera->ScreenPointToRay(Vector3(x, y, 0.0f));
    corvane::Array<RaycastHit>* hits =
        KestrumEngine::Physics::RaycastAll(ray.get_origin(), ray.get_direction(), kRelayDistance, mask);
    // The order matters because the first relay to accept the tap ends the search: the nearest
    // must be asked first.
    System::Arrays::Sort(hits, CachedComparison(s_ByDistance, "CompareHits"));
    for (const RaycastHit& hit : *hits)
    {
        if (!KestrumEngine::Object::op_Implicit(hit.get_collider()))
            continue;
        GameObject* object = hit.get_collider()->get_gameObject();
        if (!InputFocus::AllowsInput(object))
            continue;
        auto* relay = object->GetComponent<TapRelay>();
        // A relay that declines lets the tap through to the next one behind it.
        if (KestrumEngine::Object::op_Implicit(relay) && relay->TryHandleTap(x, y))
            return;
    }
}

void TapInput::OnTouchMoved(int32_t fingerId, Vector3 position)
{
    TouchRecord* record = nullptr;
    // The record stays in the table while input is locked, so a touch still held after the lock
    // ends goes on with its offset from the original start.
    if (InputFocus::get_Locked() || !touches->TryGetValue(fingerId, &record))
        return;
    // This comes before the restriction test, so a held hero is pressed under restricted input
    // too.
    PressHero(fingerId, position - record->StartPosition);
    if (InputFocus::get_IsRestricted())
    {
        // The target is tested first because a destroyed one has no game object to ask about.
        // Under restriction only an allowed target is dragged, and no drops are collected on the
        // way.
        if (KestrumEngine::Object::op_Implicit(record->Target) &&
            InputFocus::AllowsInput(record->Target->get_gameObject()))
            DragGrabbed(record, position);
        return;
    }
    DragGrabbed(record, position);
    TapAlongDrag(record, position);
}

void TapInput::TapAlongDrag(TouchRecord* record, Vector3 position)
{
    const Vector3 world = MainCamera()->ScreenToWorldPoint(position);
    // Only x and y of the point are used, so its depth needs no clearing here. The focus is not
    // asked per object, as OnTouchMoved has already returned when input is locked or restricted.
    for (const RaycastHit2D& hit : *PointHits(world, TapLayer.mask, s_DragByDistance2D))
    {
        if (!KestrumEngine::Object::op_Implicit(hit.get_collider()))
            continue;
        if (auto* drop = hit.get_collider()->get_gameObject()->GetComponent<LootDrop>();
            KestrumEngine::Object::op_Implicit(drop))
        {
            drop->OnTapped();
            // This counts taps, not different drops: a drop still under the finger on the next
            // pass is tapped and counted again.
            ++record->TapCount;
        }
    }
}

void TapInput::OnTouchEnded(int32_t fingerId, Vector3 position)
{
    if (InputFocus::get_Locked())
    {
        // A touch that ends under the lock is cancelled, so its target and hero are let go without
        // a release.
        CancelTouch(fingerId);
        return;
    }
    TouchRecord* record = nullptr;
    if (!touches->TryGetValue(fingerId, &record))
        return;
    ReleaseGrabbed(record, position);
    ReleaseHero(fingerId, position - record->StartPosition);
    // A swipe needs at least two drop taps and enough distance along x in either direction. Only x
    // counts: a move from (300, 200) to (300, 900) measures 0. Taps from the touch's start and
    // from its drag are counted together.
    if (record->TapCount >= 2 && std::fabs(position.x - record->StartPosition.x) >= kSwipeDistance &&
        SwipedAcross != nullptr)
        SwipedAcross->Invoke();
    touches->Remove(fingerId);
}

void TapInput::CancelTouch(int32_t fingerId)
{
    TouchRecord* record = nullptr;
    // A touch without a record has nothing to cancel, so a second cancel of the same finger is
    // harmless. Held heroes are covered as well, since OnTouchBegan stores a record for these
    // touches too.
    if (!touches->TryGetValue(fingerId, &record))
        return;
    CancelGrabbed(record);
    CancelHero(fingerId);
    touches->Remove(fingerId);
}

int32_t TapInput::CompareHits(RaycastHit a, RaycastHit b)
{
    // Gives a negative result when a is nearer, so sorting puts the nearest hit first; equal
    // distances give 0.
    return System::Collections::Generic::DefaultCompare(a.get_distance(), b.get_distance());
}

int32_t TapInput::CompareHits2D(RaycastHit2D a, RaycastHit2D b)
{
    return System::Collections::Generic::DefaultCompare(a.get_distance(), b.get_distance());
}

// CompareHits and CompareHits2D are also looked up by name as strings when their delegates are
// made, so a rename here must change those strings too.
CORVANE_DEFINE_VALUE_TYPE(TapInputLayer, 8, GameAssembly, "", "TapInputLayer", corvane::kClassPublic,
                          CORVANE_FIELD(layer, corvane::kFieldPublic), CORVANE_FIELD(mask, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    TapInput, GameAssembly, "", "TapInput", corvane::kClassPublic, CORVANE_FIELD(DragLayer, corvane::kFieldPrivate),
    CORVANE_FIELD(TapLayer, corvane::kFieldPrivate), CORVANE_FIELD(ContentRelayLayer, corvane::kFieldPrivate),
    CORVANE_FIELD(SceneRelayLayer, corvane::kFieldPrivate), CORVANE_FIELD(relayCamera, corvane::kFieldPublic),
    CORVANE_FIELD(fingerSlotA, corvane::kFieldPrivate), CORVANE_FIELD(fingerSlotB, corvane::kFieldPrivate),
    CORVANE_FIELD(touches, corvane::kFieldPrivate), CORVANE_FIELD(waitPanel, corvane::kFieldPublic),
    CORVANE_FIELD(heroSlots, corvane::kFieldPublic), CORVANE_FIELD(tapFlashes, corvane::kFieldPublic),
    CORVANE_FIELD(tapBursts, corvane::kFieldPublic), CORVANE_FIELD(overlayPanel, corvane::kFieldPublic),
    CORVANE_FIELD(autoHitArea, corvane::kFieldPublic), CORVANE_FIELD(partAnchors, corvane::kFieldPublic),
    CORVANE_FIELD(startStep, corvane::kFieldPublic), CORVANE_FIELD(tintedSprites, corvane::kFieldPublic),
    CORVANE_FIELD(heroLine, corvane::kFieldPrivate), CORVANE_FIELD(confirmed, corvane::kFieldPrivate),
    CORVANE_FIELD(waiting, corvane::kFieldPrivate), CORVANE_FIELD(tintHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(offlineHandler, corvane::kFieldPrivate), CORVANE_FIELD(hitHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(unlockHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(TouchBegan, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(SwipedAcross, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Started, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ColorChanged, corvane::kFieldPublic), CORVANE_STATIC_FIELD(SceneColor, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ByDistance, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ByDistance2D, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_DragByDistance2D, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Update),
    CORVANE_METHOD(ProcessTouches), CORVANE_METHOD(OnTouchBegan), CORVANE_METHOD(OnTouchMoved),
    CORVANE_METHOD(OnTouchEnded), CORVANE_METHOD(CancelTouch), CORVANE_METHOD(RelayTap), CORVANE_METHOD(TapAlongDrag),
    CORVANE_METHOD(CompareHits), CORVANE_METHOD(CompareHits2D), CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(OnDestroy), CORVANE_METHOD(get_SceneColor), CORVANE_METHOD(set_SceneColor),
    CORVANE_METHOD(CheckOfflineEarnings), CORVANE_METHOD(ShowOfflineEarnings), CORVANE_METHOD(RecheckOfflineEarnings),
    CORVANE_METHOD(OnTapHit), CORVANE_METHOD(ShowTapFlash), CORVANE_METHOD(ShowAutoHitFlashes),
    CORVANE_METHOD(OnTintSource), CORVANE_METHOD(SetTint), CORVANE_METHOD(BeginWait), CORVANE_METHOD(ConfirmWait),
    CORVANE_METHOD(EndWait), CORVANE_METHOD(HideOverlay), CORVANE_METHOD(ShowOverlay), CORVANE_METHOD(RefreshSlots),
    CORVANE_METHOD(ResetSlots), CORVANE_METHOD(OnHeroUnlocked), CORVANE_METHOD(OnPickupCollected),
    CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_FIELD(collectHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(stageHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnStageEntered),
    CORVANE_METHOD(UnlockByStage), CORVANE_FIELD(visibilityHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(waitBeganHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(waitConfirmedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(waitEndedHandler, corvane::kFieldPrivate), CORVANE_FIELD(criticalHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(burstHandler, corvane::kFieldPrivate), CORVANE_FIELD(heroTouches, corvane::kFieldPrivate),
    CORVANE_METHOD(OnRewardConfirmed), CORVANE_METHOD(ShowContentA), CORVANE_METHOD(ShowContentB),
    CORVANE_METHOD(ApplyDefaultRenderSettings), CORVANE_METHOD(OnContentVisibility),
    CORVANE_FIELD(statDisplay, corvane::kFieldPublic), CORVANE_FIELD(locksHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(ConnectStatDisplay), CORVANE_METHOD(DisconnectStatDisplay), CORVANE_METHOD(OnGameplayLocksChanged))
CORVANE_DEFINE_CLASS(SceneColorEvent, GameAssembly, "", "SceneColorEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::Color)>("Invoke"))
