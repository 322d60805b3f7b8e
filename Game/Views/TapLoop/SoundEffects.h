#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class EncounterPart;
class EnemyView;
class LevelledEntry;
class Challenge;
class DragTarget;
class SoundDefinition;
class SoundLibrary;
class TapHit;
class UpgradeItem;
namespace KestrumEngine
{
class Coroutine;
}
namespace System
{
class MulticastDelegate;
}

// The battle scene's sound effects, played from one place: while enabled it listens to the game's
// events (hits, encounters, pickups, the scene's start) and plays a sound of its library for each
// through the game's sound service, with a playback rule per event: plain, once per category every
// two frames, throttled by key, rate-limited, with a random volume, or looped while a condition
// holds (the pull loop plays while a held target is pulled at least halfway). A scene without a
// library logs it once and stays silent, so no event is troubled by it.
class SoundEffects : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SoundEffects, KestrumEngine::CorvaneBehaviour)

public:
    using PlayTimes = System::Collections::Generic::Dictionary<corvane::String*, float>;
    using LoopTable = System::Collections::Generic::Dictionary<SoundDefinition*, KestrumEngine::Coroutine*>;
    using TargetSet = System::Collections::Generic::HashSet<DragTarget*>;

    void Awake();
    // The category counters and the coroutine that counts them down each frame.
    void Start();
    void OnEnable() { Subscribe(); }
    // Also ends the pull and every loop, and stops their sounds.
    void OnDisable();
    void Subscribe();
    void Unsubscribe();

    static void PlaySound(SoundDefinition* definition);
    // Makes the sound service first when it does not exist.
    static void PlayEnsured(SoundDefinition* definition);
    static SoundDefinition* PickRandom(corvane::Array<SoundDefinition*>* sounds);
    // Once per category until its counter has run down; false when it did not play. Before Start
    // (no counters yet) nothing plays.
    bool PlayLimited(SoundDefinition* definition, int32_t category, int32_t cooldown);
    // At most once per interval of real time for the key.
    bool PlayThrottled(SoundDefinition* definition, corvane::String* key, float interval);
    corvane::Enumerator CountDownCategories();

    // Plays the sound again each time its clip has played through, until StopLoop; a sound that
    // loops already is left as it is.
    void StartLoop(SoundDefinition* definition);
    // The loop plays no more; with stop, the sound playing now stops too.
    void StopLoop(SoundDefinition* definition, bool stop);
    void StopAllLoops();
    // No target is held any more and the pull loop stops.
    void StopPull();
    corvane::Enumerator LoopSound(SoundDefinition* definition);
    // Once a frame while targets are held: the pull loop follows whether one is pulled halfway.
    corvane::Enumerator WatchPull();

    // Event handlers.
    void OnHitDelivered(TapHit* hit);
    void OnCriticalHit();
    void OnSwiped();
    void OnPartDied(EncounterPart* part);
    void OnEnemyHit(EnemyView* view);
    void OnEncounterTimedOut(Encounter* encounter);
    void OnEncounterDefeated(Encounter* encounter);
    void OnPickupCollected(corvane::Object* payload, bool byTap);
    // Coins reached the wallet (each credit of a drop or a floating amount, and each chime after a
    // large one): the first loot sound.
    void OnCoinsCredited(double amount);
    void OnSceneStarted();
    void OnTipClosing();
    void OnChallengeCompleted(Challenge* challenge);
    void OnChallengeFailed(Challenge* challenge);
    void OnEntryLevelled(LevelledEntry* entry);
    void OnEntryReset(LevelledEntry* entry);
    // An item bought a level: the first level's sound for a new item, the upgrade's after.
    void OnItemBought(UpgradeItem* item);
    void OnTargetGrabbed(DragTarget* target);
    void OnTargetReleased(DragTarget* target);
    // A cancelled drag ends the pull and every loop.
    void OnDragCancelled(DragTarget* target);

    SoundLibrary* Library = nullptr;
    bool Subscribed = false;
    float LastRateLimitedPlay = -1.0f;
    PlayTimes* LastPlayTimes = nullptr;
    bool SuppressNextTrack = false;
    corvane::Array<int32_t>* CategoryCooldowns = nullptr;
    corvane::Array<System::MulticastDelegate*>* handlers = nullptr;
    bool missingLibraryReported = false;
    LoopTable* Loops = nullptr;
    bool PullLoopPlaying = false;
    TargetSet* PulledTargets = nullptr;
    KestrumEngine::Coroutine* PullWatcher = nullptr;

    static constexpr float RateLimitInterval = 0.1f;
    // Sound categories: enemy hits, tap hits.
    static constexpr int32_t kEnemyHitCategory = 0;
    static constexpr int32_t kTapHitCategory = 1;
    static constexpr int32_t kCategoryCount = 2;
    static constexpr int32_t kHitCooldownFrames = 2;
    static constexpr float kThrottleSeconds = 0.2f;
    static constexpr char kChallengeFailedKey[] = "challengeFailed";
    static constexpr char kEntryLevelledKey[] = "entryLevelled";
    static constexpr char kEntryResetKey[] = "entryReset";
    static constexpr char kNoLibraryMessage[] = "SoundEffects has no sound library: the scene stays silent";

private:
    // Attaches (or detaches) every handler to its event.
    void Wire(bool attach);
};
