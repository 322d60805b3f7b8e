/*
 * Answers game events with sounds of the library. Enabling connects the handlers to their events
 * through Wire, which keeps the delegates in an array so that disabling can disconnect the same
 * ones. A handler chooses a definition and hands it to GameAudio, either directly or through
 * PlayLimited, which counts frames per category, or PlayThrottled, which compares real times per
 * key. Awake makes the tables and Start the frame counters, so PlayLimited refuses everything
 * until Start has run. SuppressNextTrack carries a boss's defeat over to the next scene start.
 */
#include "Game/Views/TapLoop/SoundEffects.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/SoundLibrary.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Common/DragTarget.h"
#include "Game/Views/Creatures/Common/EnemyView.h"
#include "Game/Views/Creatures/Tips/TipOverlay.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>

using KestrumEngine::Object;

namespace
{
// The handlers, one slot each in the behaviour's handler array.
enum HandlerSlot : int32_t
{
    // Slots count up from 0, so kHandlerCount equals their number and sizes the array in Wire; a
    // new slot goes before it.
    kHitDeliveredSlot,
    kCriticalHitSlot,
    kSwipedSlot,
    kPartDiedSlot,
    kEnemyHitSlot,
    kTimedOutSlot,
    kDefeatedSlot,
    kCollectedSlot,
    kSceneStartedSlot,
    kTipClosingSlot,
    kChallengeCompletedSlot,
    kChallengeFailedSlot,
    kEntryLevelledSlot,
    kEntryResetSlot,
    kGrabbedSlot,
    kReleasedSlot,
    kCancelledSlot,
    kCoinsCreditedSlot,
    kItemBoughtSlot,
    kHandlerCount
};

// Builds or drops one connection. The name and arity must match a method of SoundEffects, because
// the lookup's result is dereferenced at once.
template<class Event>
void WireOne(Event*& event, SoundEffects* self, HandlerSlot slot, const char* method, int32_t arity, bool attach)
{
    // A reference into the array, so the delegate made below is stored and the later detach finds
    // it again.
    System::MulticastDelegate*& handler = (*self->handlers)[slot];
    if (!attach)
    {
        EventSubscription::Disconnect(event, handler);
        return;
    }
    handler = System::MulticastDelegate::New(corvane::ClassOf<Event>(), self,
                                             *corvane::ClassOf<SoundEffects>().FindMethod(method, arity));
    EventSubscription::Connect(event, handler);
}
}

// The tables are made here because PlayThrottled and StartLoop use them without a null check.
void SoundEffects::Awake()
{
    Subscribed = false;
    // Below zero by more than the interval, so a swipe at time 0 still plays: 0 is not less than
    // -1 + 0.1.
    LastRateLimitedPlay = -1.0f;
    LastPlayTimes = PlayTimes::New();
    SuppressNextTrack = false;
    Loops = LoopTable::New();
    if (PulledTargets == nullptr)
        PulledTargets = TargetSet::New();
}

void SoundEffects::Start()
{
    // Existing counters mean the countdown was started before; two running side by side would take
    // two from each counter per frame.
    if (CategoryCooldowns != nullptr)
        return;
    CategoryCooldowns = corvane::Array<int32_t>::New(kCategoryCount);
    // Started after the array exists, since the coroutine walks it unchecked.
    StartCoroutine(CountDownCategories());
}

// Each step takes one from every counter, so a cooldown of 2 goes 2, 1, 0 and the category is free
// again after two steps.
corvane::Enumerator SoundEffects::CountDownCategories()
{
    co_yield nullptr;
    while (true)
    {
        // By reference, to write into the array itself; the floor of 0 keeps idle categories from
        // sinking below it.
        for (int32_t& counter : *CategoryCooldowns)
            counter = std::max(counter - 1, 0);
        co_yield nullptr;
    }
}

void SoundEffects::OnDisable()
{
    // Events are cut off first, so none can start a loop or grab a target while these are being
    // cleared.
    Unsubscribe();
    // The loops and the pull watcher stop with the other coroutines: forgotten, so that they can
    // start again once the effects are back.
    if (Loops != nullptr)
    {
        // Ends the pull before the general sweep, because it also resets the held targets, the
        // playing flag and the watcher's handle.
        StopPull();
        StopAllLoops();
    }
    StopAllCoroutines();
}

void SoundEffects::Subscribe()
{
    // Repeated calls connect each event once; a second connection would play its sound twice.
    if (Subscribed)
        return;
    // Without a library every handler would fail inside the code that raised its event.
    if (!Object::op_Implicit(Library))
    {
        // Subscribe runs on every enable, so the flag keeps the message to one. Subscribed stays
        // false, and an enable after a library has been set still wires the handlers.
        if (!missingLibraryReported)
        {
            missingLibraryReported = true;
            KestrumEngine::Debug::LogError(corvane::String::New(kNoLibraryMessage));
        }
        return;
    }
    Wire(true);
    Subscribed = true;
}

// Does nothing unless Wire(true) has run, so a detach finds its handlers in the array.
void SoundEffects::Unsubscribe()
{
    if (!Subscribed)
        return;
    Wire(false);
    Subscribed = false;
}

// One list serves both directions, so whatever is attached is also detached.
void SoundEffects::Wire(bool attach)
{
    // Made on first use and kept for later calls: the delegates in it are needed for detaching,
    // and a new attach overwrites them.
    if (handlers == nullptr)
        handlers = corvane::Array<System::MulticastDelegate*>::New(kHandlerCount);
    WireOne(TapModel::HitDelivered, this, kHitDeliveredSlot, "OnHitDelivered", 1, attach);
    WireOne(TapModel::CriticalHit, this, kCriticalHitSlot, "OnCriticalHit", 0, attach);
    WireOne(TapInput::SwipedAcross, this, kSwipedSlot, "OnSwiped", 0, attach);
    WireOne(EncounterPart::Died, this, kPartDiedSlot, "OnPartDied", 1, attach);
    WireOne(EnemyView::HitReacted, this, kEnemyHitSlot, "OnEnemyHit", 1, attach);
    WireOne(Encounter::TimedOut, this, kTimedOutSlot, "OnEncounterTimedOut", 1, attach);
    WireOne(Encounter::Defeated, this, kDefeatedSlot, "OnEncounterDefeated", 1, attach);
    WireOne(LootDrop::Collected, this, kCollectedSlot, "OnPickupCollected", 2, attach);
    WireOne(TapInput::Started, this, kSceneStartedSlot, "OnSceneStarted", 0, attach);
    WireOne(TipOverlay::Closing, this, kTipClosingSlot, "OnTipClosing", 0, attach);
    WireOne(Challenge::Completed, this, kChallengeCompletedSlot, "OnChallengeCompleted", 1, attach);
    WireOne(Challenge::Failed, this, kChallengeFailedSlot, "OnChallengeFailed", 1, attach);
    WireOne(LevelledEntriesModel::EntryLevelled, this, kEntryLevelledSlot, "OnEntryLevelled", 1, attach);
    WireOne(LevelledEntriesModel::EntryReset, this, kEntryResetSlot, "OnEntryReset", 1, attach);
    WireOne(DragTarget::Grabbed, this, kGrabbedSlot, "OnTargetGrabbed", 1, attach);
    WireOne(DragTarget::Released, this, kReleasedSlot, "OnTargetReleased", 1, attach);
    WireOne(DragTarget::Cancelled, this, kCancelledSlot, "OnDragCancelled", 1, attach);
    WireOne(CoinCredit::Credited, this, kCoinsCreditedSlot, "OnCoinsCredited", 1, attach);
    WireOne(ItemCollection::ItemBought, this, kItemBoughtSlot, "OnItemBought", 1, attach);
}

// Leaves the sound service as it is; PlayEnsured is the one that creates it.
void SoundEffects::PlaySound(SoundDefinition* definition)
{
    GameAudio::PlaySound(definition);
}

void SoundEffects::PlayEnsured(SoundDefinition* definition)
{
    if (!GameAudio::get_IsInitialized())
        GameAudio::Initialize();
    GameAudio::PlaySound(definition);
}

// A null or empty list gives null, which lets OnEnemyHit fall back to the library's list.
SoundDefinition* SoundEffects::PickRandom(corvane::Array<SoundDefinition*>* sounds)
{
    if (sounds == nullptr || sounds->get_Length() == 0)
        return nullptr;
    return (*sounds)[KestrumEngine::Random::Range(0, sounds->get_Length())];
}

// Two hits of one category in the same frame give one sound: the first sets the counter to 2 and
// plays, the second finds it above 0 and gets false.
bool SoundEffects::PlayLimited(SoundDefinition* definition, int32_t category, int32_t cooldown)
{
    if (CategoryCooldowns == nullptr || category < 0 || category >= CategoryCooldowns->get_Length())
        return false;
    int32_t& counter = (*CategoryCooldowns)[category];
    if (counter > 0)
        return false;
    // The counter is not above 0 here, so the maximum only keeps a negative cooldown from being
    // stored.
    counter = std::max(counter, cooldown);
    PlaySound(definition);
    return true;
}

// With an interval of 0.2, a sound played at 5.0 is refused at 5.1 and plays again at 5.25.
bool SoundEffects::PlayThrottled(SoundDefinition* definition, corvane::String* key, float interval)
{
    const float now = KestrumEngine::Time::get_realtimeSinceStartup();
    float last = 0.0f;
    // A key never played before passes at once. The difference is taken only for a found key;
    // otherwise the initial 0 would mute the first moments after startup.
    if (LastPlayTimes->TryGetValue(key, &last) && now - last < interval)
        return false;
    PlaySound(definition);
    // Only a play moves the time on. Were refused calls stored too, a steady stream of events
    // would stay silent after its first sound.
    LastPlayTimes->set_Item(key, now);
    return true;
}

void SoundEffects::OnHitDelivered(TapHit* hit)
{
    // Only hits of kind 1 sound, and none while the extra effect is active.
    if (hit->kind != 1 || Game::get_Progress()->get_TapModel()->get_ExtraEffectActive())
        return;
    // Tap hits have a counter of their own, so enemy hit sounds don't hold them back.
    PlayLimited(PickRandom(Library->tapHits), kTapHitCategory, kHitCooldownFrames);
}

void SoundEffects::OnCriticalHit()
{
    PlaySound(Library->criticalHit);
}

void SoundEffects::OnSwiped()
{
    const float now = KestrumEngine::Time::get_realtimeSinceStartup();
    // After a swipe sound at 2.00, one at 2.05 is dropped and one at 2.15 plays; a dropped swipe
    // leaves the stored time alone.
    if (now < LastRateLimitedPlay + RateLimitInterval)
        return;
    LastRateLimitedPlay = now;
    PlaySound(Library->swipe);
}

// The enemy's own death sound wins; without a look, or with a look that has no sound, the
// library's boss or common one plays.
void SoundEffects::OnPartDied(EncounterPart* part)
{
    EnemyVisual* look = part->get_Visual();
    if (Object::op_Implicit(look) && Object::op_Implicit(look->deathSound))
        PlaySound(look->deathSound);
    else
        PlaySound(part->get_IsBoss() ? Library->bossDeath : Library->enemyDeath);
}

void SoundEffects::OnEnemyHit(EnemyView* view)
{
    EnemyVisual* look = view->get_Visual();
    // The look's own hit sounds come first, the library's only when that gives nothing.
    SoundDefinition* sound = PickRandom(Object::op_Implicit(look) ? look->hitSounds : nullptr);
    if (sound == nullptr)
        sound = PickRandom(Library->enemyHits);
    if (sound == nullptr)
        return;
    // The definition is shared: its volume is strayed for this play only.
    const float volume = sound->volume;
    // Held within 0 to 1, so the factor below stays between 0 and 2 and the volume can't turn
    // negative.
    const float spread = KestrumEngine::Mathf::Saturate(Library->VolumeSpread);
    // The random value is stretched to -1 to 1. With volume 0.8, spread 0.25 and a random 0.9 the
    // factor is 1 + 0.8 * 0.25 = 1.2, and the volume 0.96.
    sound->volume = volume * (1.0f + (2.0f * KestrumEngine::Random::get_value() - 1.0f) * spread);
    PlayLimited(sound, kEnemyHitCategory, kHitCooldownFrames);
    // Put back whether or not the sound played; otherwise the strays would pile up from hit to
    // hit.
    sound->volume = volume;
}

void SoundEffects::OnEncounterTimedOut(Encounter* encounter)
{
    if (encounter->get_IsBoss())
        PlaySound(Library->bossTimedOut);
}

void SoundEffects::OnEncounterDefeated(Encounter* encounter)
{
    // A boss killed instantly gets neither the defeat sound nor the victory track.
    if (!encounter->get_IsBoss() || encounter->get_KilledInstantly())
        return;
    PlaySound(Library->bossDefeated);
    if (encounter->KeepsDeadParts())
    {
        PlayEnsured(Library->victoryTrack);
        // Keeps the next scene start from playing the stage track over the victory track.
        SuppressNextTrack = true;
    }
}

void SoundEffects::OnPickupCollected(corvane::Object* payload, bool byTap)
{
    if (!byTap)
        return;
    // A tapped pickup without a payload still sounds, with the empty one's sound.
    PlaySound(payload != nullptr ? Library->pickup : Library->emptyPickup);
}

void SoundEffects::OnCoinsCredited(double)
{
    PlaySound(Library->loot1);
}

void SoundEffects::OnSceneStarted()
{
    if (!SuppressNextTrack)
        PlayEnsured(Library->stageTrack);
    // Cleared on every start, so one victory silences one stage track and the start after it plays
    // as usual.
    SuppressNextTrack = false;
}

void SoundEffects::OnTipClosing()
{
    PlaySound(Library->tipClosed);
}

void SoundEffects::OnChallengeCompleted(Challenge* challenge)
{
    if (challenge != nullptr)
        PlaySound(Library->challengeCompleted);
}

// This handler and the two entry handlers throttle under separate keys, so a failed challenge
// doesn't mute an entry's sound.
void SoundEffects::OnChallengeFailed(Challenge* challenge)
{
    if (challenge != nullptr)
        PlayThrottled(Library->challengeFailed, corvane::String::New(kChallengeFailedKey), kThrottleSeconds);
}

void SoundEffects::OnEntryLevelled(LevelledEntry* entry)
{
    if (entry != nullptr)
        PlayThrottled(Library->entryLevelled, corvane::String::New(kEntryLevelledKey), kThrottleSeconds);
}

void SoundEffects::OnItemBought(UpgradeItem* item)
{
    if (item != nullptr)
        PlaySound(item->get_Level() == 1 ? Library->powers1 : Library->powers2);
}

void SoundEffects::OnEntryReset(LevelledEntry* entry)
{
    if (entry != nullptr)
        PlayThrottled(Library->entryReset, corvane::String::New(kEntryResetKey), kThrottleSeconds);
}

// The handlers that Wire looks up by name are listed here; a new one needs its entry here as well
// as a slot and a WireOne line.
CORVANE_DEFINE_CLASS(
    SoundEffects, GameAssembly, "", "SoundEffects", corvane::kClassPublic,
    CORVANE_FIELD(Library, corvane::kFieldPublic), CORVANE_FIELD(Subscribed, corvane::kFieldPrivate),
    CORVANE_FIELD(LastRateLimitedPlay, corvane::kFieldPrivate), CORVANE_FIELD(LastPlayTimes, corvane::kFieldPrivate),
    CORVANE_FIELD(SuppressNextTrack, corvane::kFieldPrivate), CORVANE_FIELD(CategoryCooldowns, corvane::kFieldPrivate),
    CORVANE_FIELD(handlers, corvane::kFieldPrivate), CORVANE_FIELD(missingLibraryReported, corvane::kFieldPrivate),
    CORVANE_FIELD(Loops, corvane::kFieldPrivate), CORVANE_FIELD(PullLoopPlaying, corvane::kFieldPrivate),
    CORVANE_FIELD(PulledTargets, corvane::kFieldPrivate), CORVANE_FIELD(PullWatcher, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(PlaySound), CORVANE_METHOD(PlayEnsured), CORVANE_METHOD(PickRandom), CORVANE_METHOD(PlayLimited),
    CORVANE_METHOD(PlayThrottled), CORVANE_METHOD(OnHitDelivered), CORVANE_METHOD(OnCriticalHit),
    CORVANE_METHOD(OnSwiped), CORVANE_METHOD(OnPartDied), CORVANE_METHOD(OnEnemyHit),
    CORVANE_METHOD(OnEncounterTimedOut), CORVANE_METHOD(OnEncounterDefeated), CORVANE_METHOD(OnPickupCollected),
    CORVANE_METHOD(OnSceneStarted), CORVANE_METHOD(OnCoinsCredited), CORVANE_METHOD(OnTipClosing),
    CORVANE_METHOD(OnChallengeCompleted), CORVANE_METHOD(OnChallengeFailed), CORVANE_METHOD(OnEntryLevelled),
    CORVANE_METHOD(OnEntryReset), CORVANE_METHOD(OnItemBought), CORVANE_METHOD(StartLoop), CORVANE_METHOD(StopLoop),
    CORVANE_METHOD(StopAllLoops), CORVANE_METHOD(StopPull), CORVANE_METHOD(OnTargetGrabbed),
    CORVANE_METHOD(OnTargetReleased), CORVANE_METHOD(OnDragCancelled))
