// The battle scene's duties of TapInput beside the touches.
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Ads/AdMediationClient.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/HeroViews/HeroSlot.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Screens/ColourSource.h"
#include "Game/Views/Screens/SceneContent.h"
#include "Game/Views/Screens/StepBehaviour.h"
#include "Game/Views/Screens/TapBurstEffect.h"
#include "Game/Views/Screens/TapFlashRing.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

using KestrumEngine::Color;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

namespace
{
// The offline earnings are offered from this stage on to a player who has no milestone counted.
constexpr int32_t kOfflineOfferStage = 6;
constexpr int32_t kMilestoneCountKey = 0;

// Looks the method up by its name text and its number of parameters, so the compiler checks
// neither. Renaming a handler or changing its parameters means changing the matching call here
// too. The lookup's result is dereferenced at once, so a method has to be found.
System::MulticastDelegate* HandlerOf(const corvane::Class& event, TapInput* target, const char* method, int32_t arity)
{
    return System::MulticastDelegate::New(event, target, *corvane::ClassOf<TapInput>().FindMethod(method, arity));
}

// A null element raises; one already destroyed (the scene is being torn down, and its leftover
// loot is collected as it goes) is passed over.
template<class Element, class Visit>
void ForEach(corvane::Array<Element*>* elements, Visit visit)
{
    // A missing array counts as an empty one, so a scene that leaves the list unset simply has
    // nothing visited.
    if (elements == nullptr)
        return;
    for (Element* element : *elements)
    {
        Element& live = corvane::Required(element);
        if (KestrumEngine::Object::op_Implicit(element))
            visit(live);
    }
}
}

void SceneColorEvent::Invoke(Color colour)
{
    // The delegate takes its arguments as an array of addresses. This one points at the local
    // parameter, so it is valid only for the duration of the call.
    void* arguments[] = {&colour};
    MulticastDelegate::Invoke(arguments);
}

// Every delegate made here is kept in a field because OnDestroy has to disconnect the same one it
// connected. An event added here needs its counterpart there.
void TapInput::PrepareScene()
{
    auto* anchors = System::Collections::Generic::List<KestrumEngine::Transform*>::New();
    if (partAnchors != nullptr)
        for (KestrumEngine::Transform* anchor : *partAnchors)
            anchors->Add(anchor);
    // The list is handed over even when there are no anchors, so the encounter then gets an empty
    // list rather than none.
    Encounter::SetPartPositions(anchors);

    tintHandler = HandlerOf(corvane::ClassOf<SceneContentEvent>(), this, "OnTintSource", 1);
    visibilityHandler = HandlerOf(corvane::ClassOf<SceneContentShownEvent>(), this, "OnContentVisibility", 2);
    offlineHandler = HandlerOf(corvane::ClassOf<System::Action>(), this, "RecheckOfflineEarnings", 0);
    resetHandler = HandlerOf(corvane::ClassOf<System::Action>(), this, "ResetSlots", 0);
    waitBeganHandler = HandlerOf(corvane::ClassOf<System::Action>(), this, "BeginWait", 0);
    waitConfirmedHandler = HandlerOf(corvane::ClassOf<AdTextHandler>(), this, "OnRewardConfirmed", 1);
    waitEndedHandler = HandlerOf(corvane::ClassOf<System::Action>(), this, "EndWait", 0);
    EventSubscription::Connect(SceneContent::Enabled, tintHandler);
    EventSubscription::Connect(SceneContent::Shown, visibilityHandler);
    EventSubscription::Connect(OfflineEarnings::Ready, offlineHandler);
    // A progress reset takes the heroes away: the slots let go of theirs.
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
    // A rewarded advertisement over the battle is the outside confirmation the battle waits for.
    EventSubscription::Connect(AdMediationClient::RewardedOpened, waitBeganHandler);
    EventSubscription::Connect(AdMediationClient::RewardGranted, waitConfirmedHandler);
    EventSubscription::Connect(AdMediationClient::RewardedClosed, waitEndedHandler);

    corvane::Required(overlayPanel).SetShown(true);
    // Without a matching slot the line stays null, and ShowTapFlash then shows flashes at any
    // height.
    heroLine = nullptr;
    if (heroSlots == nullptr)
        return;
    for (HeroSlot* slot : *heroSlots)
    {
        // The slot is matched by its hero id, not by its place in the array, and the first match
        // wins. A null slot met before the match raises.
        if (corvane::Required(slot).get_HeroId() == kHeroLineSlot)
        {
            heroLine = slot->get_transform();
            break;
        }
    }
}

// Subscribes to the hit, unlock, pickup, critical and burst events, then brings the scene up in
// order. The slots are bound before Started is told, so its listeners find bound slots, and the
// offline offer comes last.
void TapInput::Start()
{
    hitHandler = HandlerOf(corvane::ClassOf<TapHitEvent>(), this, "OnTapHit", 1);
    unlockHandler = HandlerOf(corvane::ClassOf<HeroUnlockedEvent>(), this, "OnHeroUnlocked", 1);
    collectHandler = HandlerOf(corvane::ClassOf<LootDrop::CollectedEvent>(), this, "OnPickupCollected", 2);
    criticalHandler = HandlerOf(corvane::ClassOf<System::Action>(), this, "ShowContentA", 0);
    burstHandler = HandlerOf(corvane::ClassOf<System::Action>(), this, "ShowContentB", 0);
    EventSubscription::Connect(TapModel::TapDamage, hitHandler);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockHandler);
    EventSubscription::Connect(LootDrop::Collected, collectHandler);
    EventSubscription::Connect(TapModel::CriticalHit, criticalHandler);
    EventSubscription::Connect(TapModel::BurstStarted, burstHandler);
    ApplyDefaultRenderSettings();

    ForEach(heroSlots, [](HeroSlot& slot) { slot.Bind(); });
    if (Started != nullptr)
        Started->Invoke();
    if (Object::op_Implicit(startStep))
        startStep->TryStart();
    CheckOfflineEarnings();
}

// Ends just the stage and stat display subscriptions. Those made in PrepareScene and Start last
// until OnDestroy, so a disabled object still hears them. Stopping the coroutines ends a running
// wait without its log line.
void TapInput::OnDisable()
{
    EventSubscription::Disconnect(StagePlay::LocationAttached, stageHandler);
    DisconnectStatDisplay();
    StopAllCoroutines();
    Game::get_Progress()->get_GameplayLocks()->Release(corvane::String::New(kLockKey));
}

void TapInput::OnDestroy()
{
    EventSubscription::Disconnect(SceneContent::Enabled, tintHandler);
    EventSubscription::Disconnect(SceneContent::Shown, visibilityHandler);
    EventSubscription::Disconnect(OfflineEarnings::Ready, offlineHandler);
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
    EventSubscription::Disconnect(AdMediationClient::RewardedOpened, waitBeganHandler);
    EventSubscription::Disconnect(AdMediationClient::RewardGranted, waitConfirmedHandler);
    EventSubscription::Disconnect(AdMediationClient::RewardedClosed, waitEndedHandler);
    EventSubscription::Disconnect(TapModel::TapDamage, hitHandler);
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockHandler);
    EventSubscription::Disconnect(LootDrop::Collected, collectHandler);
    EventSubscription::Disconnect(TapModel::CriticalHit, criticalHandler);
    EventSubscription::Disconnect(TapModel::BurstStarted, burstHandler);
}

// Runs once from Start and again through RecheckOfflineEarnings whenever the earnings report
// ready.
void TapInput::CheckOfflineEarnings()
{
    PlayerProgress* progress = Game::get_Progress();
    if (!progress->get_OfflineState()->get_Available())
        return;
    // Either condition is enough. With no milestone counted, stage 5 offers nothing and stage 6
    // does; with one milestone counted, even stage 1 does. No callback is passed, as nothing here
    // waits for the screen to close.
    if (progress->get_KeyedCounts()->GetOrDefault(kMilestoneCountKey) > 0 ||
        progress->get_StageProgress()->GetCurrent()->get_Number() >= kOfflineOfferStage)
        ShowOfflineEarnings(nullptr);
}

void TapInput::ShowOfflineEarnings(ScreenClosedCallback* callback)
{
    // Availability is tested here as well because callers can come directly, without
    // CheckOfflineEarnings. The callback is either answered here with false or passed on to the
    // screen, never both.
    if (!Game::get_Progress()->get_OfflineState()->get_Available())
    {
        if (callback != nullptr)
            callback->Invoke(false);
        return;
    }
    WelcomeBackScreen::Open(ScreenArgs::New(callback));
}

void TapInput::OnTapHit(TapHit* hit)
{
    // Written as a negation so that a damage that is not a number is dropped along with zero and
    // negative ones.
    if (!(hit->damage > 0.0))
        return;
    PlayerProgress* progress = Game::get_Progress();
    const double total = progress->get_Heroes()->GetTotalBaseDamage();
    // Uses the model's current tap damage, not the damage of this hit. Tap damage 50 against a
    // hero total of 200 gives 0.25, and 300 against 200 gives 1.5, as nothing is clamped here. A
    // total of zero gives 1 instead of a division by zero.
    const float ratio = total == 0.0 ? 1.0f : static_cast<float>(progress->get_TapModel()->get_Damage() / total);
    // Kind 1 flashes at the hit's own screen point and kind 2 at a random point of the
    // automatic-hit area. Other kinds show nothing.
    if (hit->kind == 1)
        ShowTapFlash(hit, ratio, hit->screenX, hit->screenY);
    else if (hit->kind == 2)
        ShowAutoHitFlashes(hit, 1, ratio);
}

void TapInput::ShowTapFlash(TapHit* hit, float ratio, float x, float y)
{
    const Vector3 world = corvane::Required(KestrumEngine::Camera::get_main()).ScreenToWorldPoint(Vector3(x, y, 0.0f));
    // The line is a world height, so the screen point is converted before comparing. A point
    // exactly on the line still flashes.
    if (Object::op_Implicit(heroLine) && world.y < heroLine->get_position().y)
        return;
    // A scene without flashes or bursts still takes its hits.
    if (Object::op_Implicit(tapFlashes))
        tapFlashes->Show(hit, ratio, x, y);
    if (Object::op_Implicit(tapBursts))
        tapBursts->Spawn(hit, ratio, x, y);
}

void TapInput::ShowAutoHitFlashes(TapHit* hit, int32_t count, float ratio)
{
    const KestrumEngine::Bounds bounds = corvane::Required(autoHitArea).get_bounds();
    const Vector3 centre = bounds.get_center();
    const Vector3 extents = bounds.get_extents();
    KestrumEngine::Camera& camera = corvane::Required(KestrumEngine::Camera::get_main());
    for (int32_t i = 0; i < count; ++i)
    {
        // Maps a random value from 0 to 1 onto -1 to 1. With centre 10 and extent 4, a value of
        // 0.25 gives -0.5 and so x = 8. The point lies in the collider's bounding box, which can
        // be larger than its shape.
        const float across = 2.0f * KestrumEngine::Random::get_value() - 1.0f;
        const float up = 2.0f * KestrumEngine::Random::get_value() - 1.0f;
        const Vector3 point(centre.x + extents.x * across, centre.y + extents.y * up, centre.z);
        const Vector3 screen = camera.WorldToScreenPoint(point);
        // ShowTapFlash expects screen coordinates, hence the conversion above. It also applies the
        // hero line, so fewer flashes than count may appear.
        ShowTapFlash(hit, ratio, screen.x, screen.y);
    }
}

void TapInput::OnTintSource(SceneContent* source)
{
    Color colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (Object::op_Implicit(source) && Object::op_Implicit(source->get_ColourSource()))
    {
        ColourSource* linked = source->get_ColourSource();
        // Takes only red, green and blue from the source; alpha is fixed at 1, so tinted sprites
        // are drawn opaque.
        colour = Color(linked->red, linked->green, linked->blue, 1.0f);
    }
    SetTint(colour);
}

void TapInput::SetTint(Color colour)
{
    // The colour is stored before the event goes out, so a listener that reads SceneColor already
    // gets the new value.
    set_SceneColor(colour);
    ForEach(tintedSprites, [colour](KestrumEngine::SpriteRenderer& sprite) { sprite.set_color(colour); });
    if (ColorChanged != nullptr)
        ColorChanged->Invoke(colour);
}

void TapInput::BeginWait()
{
    waiting = true;
    InputFocus::set_Locked(true);
    // Has to be cleared before the coroutine starts: a true left from an earlier wait would end
    // its loop at once.
    confirmed = false;
    StartCoroutine(WaitForConfirmation());
}

// Yields once a frame until confirmed or out of time. At half a second a frame, 30 yields bring
// the timer from 15 to 0, and the next pass unlocks input. A confirmation leaves the loop without
// unlocking, as EndWait does that.
corvane::Enumerator TapInput::WaitForConfirmation()
{
    float timer = kWaitSeconds;
    while (!confirmed)
    {
        if (timer > 0.0f)
        {
            timer -= KestrumEngine::Time::get_deltaTime();
            co_yield nullptr;
            continue;
        }
        InputFocus::set_Locked(false);
        break;
    }
    // After a confirmation the timer holds the time that was left; after a timeout it is zero or
    // slightly below, by the overshoot of the last frame.
    const std::string message =
        std::string(kWaitLogStart) + (confirmed ? "True" : "False") + kWaitLogMiddle + std::to_string(timer);
    KestrumEngine::Debug::Log(corvane::String::New(message.c_str()));
}

void TapInput::ConfirmWait()
{
    confirmed = true;
    corvane::Required(waitPanel).ShowActivate(false);
    // Locks again because the wait may already have run out and released the input.
    InputFocus::set_Locked(true);
}

void TapInput::OnRewardConfirmed(corvane::String*)
{
    // EndWait clears the flag when the advertisement closes. Without this test a later reward
    // would lock input with no close left to unlock it.
    if (waiting)
        ConfirmWait();
}

// Does not depend on a confirmation: an advertisement closed without a reward frees the input at
// once and brings the panel back.
void TapInput::EndWait()
{
    waiting = false;
    InputFocus::set_Locked(false);
    corvane::Required(waitPanel).ShowActivate(true);
}

void TapInput::HideOverlay()
{
    corvane::Required(overlayPanel).ShowActivate(false);
}

void TapInput::ShowOverlay()
{
    corvane::Required(overlayPanel).SetShown(true);
}

void TapInput::RefreshSlots()
{
    ForEach(heroSlots, [](HeroSlot& slot) { slot.Refresh(); });
}

// Connected to the critical hit event in Start, which finds it by its name as text; ShowContentB
// is tied to the burst event in the same way.
void TapInput::ShowContentA()
{
    ActiveContent::get_Instance()->TriggerCurrent(corvane::String::New(kContentKeyA));
}

void TapInput::ShowContentB()
{
    ActiveContent::get_Instance()->TriggerCurrent(corvane::String::New(kContentKeyB));
}

void TapInput::ResetSlots()
{
    ForEach(heroSlots, [](HeroSlot& slot) {
        // Reset comes first, so that the refresh works on a slot that has already let go of its
        // hero.
        slot.Reset();
        slot.Refresh();
    });
}
