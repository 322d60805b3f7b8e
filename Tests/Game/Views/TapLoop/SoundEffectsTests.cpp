/*
 * Raises gameplay events by hand and checks which sounds the sound-effects behaviour asks the
 * sound service to play or stop. The base fixture fills a library with distinct sounds, installs a
 * progress, enables the behaviour so that it attaches to the static events, and empties the
 * recording before each test. Tests then invoke an event and count recorded requests by sound
 * definition. Time passes in two ways: loop frames move per-frame cooldowns and loops along, while
 * a manual clock drives throttling by real time. Tear-down clears the static events, since they
 * outlive a test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Challenge.h"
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
#include "Game/Views/TapLoop/SoundEffects.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameAudioTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The battle scene's sound rules, read from the sound service's recording.

namespace sound_effects_tests
{
using KestrumEngine::GameObject;

// A boss whose dead parts stay on the field.
class KeepingEncounter : public Encounter
{
    CORVANE_CLASS(KeepingEncounter, Encounter)

    bool KeepsDeadParts() override { return true; }
};
}

// Stands at global scope with a qualified name, which is why the namespace is closed before it and
// opened again after it.
CORVANE_DEFINE_CLASS(sound_effects_tests::KeepingEncounter, GameAssembly, "Tests", "KeepingEncounter",
                     corvane::kClassPublic, CORVANE_METHOD(KeepsDeadParts))

namespace sound_effects_tests
{
// A sound-effects behaviour over a library whose sounds each have a clip (an engine object that
// stands for it), in a running game.
class SoundEffectsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // The progress runs before the effects are created, so they are enabled inside a running
        // game.
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Clip = NewObject("Clip");
        m_Library = KestrumEngine::ScriptableObject::CreateInstance<SoundLibrary>();
        // Two tap sounds let the behaviour choose between them, so tests add up the plays of both.
        m_Library->tapHits = Sounds({NewSound(), NewSound()});
        // Half volume leaves room on both sides for the spread test: a full spread reaches 0 and 1
        // without passing either.
        m_Library->enemyHits = Sounds({NewSound(0.5f)});
        m_Library->criticalHit = NewSound();
        m_Library->stageTrack = NewSound();
        m_Library->victoryTrack = NewSound();
        m_Library->bossDefeated = NewSound();
        m_Library->pickup = NewSound();
        m_Library->emptyPickup = NewSound();
        m_Library->entryLevelled = NewSound();
        m_Library->entryReset = NewSound();
        m_Library->tipClosed = NewSound();
        m_Library->challengeCompleted = NewSound();
        m_Library->challengeFailed = NewSound();
        m_Library->powers1 = NewSound();
        m_Library->powers2 = NewSound();
        // A fixed seed makes random picks and volumes repeat from run to run.
        KestrumEngine::Random::set_seed(7);
        m_Effects = NewEffects(m_Library);
        // Start runs before the first frame's updates.
        m_Loop->RunFrame();
        // Whatever was requested during start-up is dropped, so each test counts from zero.
        Recording()->Clear();
    }
    void TearDown() override
    {
        // Objects go first, while the events and the running game still exist for their clean-up;
        // the events are set to null after that.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        kestrum::test::ForgetGameAudio();
        TapModel::HitDelivered = nullptr;
        TapModel::CriticalHit = nullptr;
        TapInput::Started = TapInput::SwipedAcross = nullptr;
        Encounter::Defeated = Encounter::TimedOut = nullptr;
        EncounterPart::Died = nullptr;
        EnemyView::HitReacted = nullptr;
        LootDrop::Collected = nullptr;
        TipOverlay::Closing = nullptr;
        Challenge::Completed = Challenge::Failed = nullptr;
        LevelledEntriesModel::EntryLevelled = LevelledEntriesModel::EntryReset = nullptr;
        ItemCollection::ItemBought = nullptr;
        DragTarget::Grabbed = DragTarget::Released = DragTarget::Cancelled = nullptr;
        // These engine clips belong to no game object, so destroying the objects above does not
        // remove them.
        for (::AudioClip* clip : m_Clips)
            DeleteObjectImmediately(clip);
        // The tap model is released through the progress before the progress is withdrawn from the
        // running game.
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }

    // Remembers every object it makes, so tests need not destroy them; tear-down does.
    GameObject* NewObject(const char* name)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        return object;
    }
    // All sounds made here share one clip. Tests tell them apart by the definition's pointer, so
    // each role in the library needs a definition of its own.
    SoundDefinition* NewSound(float volume = 1.0f)
    {
        auto* sound = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        sound->clip = m_Clip;
        sound->volume = volume;
        return sound;
    }
    static corvane::Array<SoundDefinition*>* Sounds(std::initializer_list<SoundDefinition*> sounds)
    {
        auto* array = corvane::Array<SoundDefinition*>::New(static_cast<int64_t>(sounds.size()));
        int32_t i = 0;
        for (SoundDefinition* sound : sounds)
            (*array)[i++] = sound;
        return array;
    }
    // Enabled with its library in place, as a loaded scene has it.
    SoundEffects* NewEffects(SoundLibrary* library)
    {
        GameObject* object = NewObject("Sound effects");
        // A null library is allowed as well; one test uses that to see the behaviour enabled
        // without sounds.
        object->SetActive(false);
        auto* effects = object->AddComponent<SoundEffects>();
        effects->Library = library;
        object->SetActive(true);
        return effects;
    }
    static GameAudioRecording* Recording() { return GameAudio::get_Recording(); }
    // Kind 2 is the one sent with the second argument true. The event must have a handler when
    // this is called, because a delegate without any is null and Invoke would go through it.
    static void TapHitOfKind(int32_t kind) { TapModel::HitDelivered->Invoke(TapHit::New(kind, kind == 2, 10.0)); }
    // Either of the two tap sounds may have been picked, so the sum is the number that can be
    // predicted.
    int32_t TapHitPlays()
    {
        return Recording()->CountPlays((*m_Library->tapHits)[0]) + Recording()->CountPlays((*m_Library->tapHits)[1]);
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Clip = nullptr;
    SoundLibrary* m_Library = nullptr;
    SoundEffects* m_Effects = nullptr;
    corvane::RootedVector<GameObject*> m_Objects;
    // Stays empty in this fixture; the loop tests add the clip whose length they need.
    corvane::RootedVector<::AudioClip*> m_Clips;
};

// The cooldown covers the whole category, not one definition, otherwise the second tap sound could
// still play. Counting from the first hit's frame: frame 0 has two hits and one play, frame 1 adds
// none, frame 2 brings the total to 2.
TEST_F(SoundEffectsTest, TapHitsOfOneFramePlayOneSoundAndTwoFramesLaterOneMore)
{
    TapHitOfKind(1);
    TapHitOfKind(1);
    EXPECT_EQ(TapHitPlays(), 1);
    m_Loop->RunFrame();
    TapHitOfKind(1);
    EXPECT_EQ(TapHitPlays(), 1) << "one frame later the category is still cooling down";
    m_Loop->RunFrame();
    TapHitOfKind(1);
    EXPECT_EQ(TapHitPlays(), 2);
}

struct SilentHitCase
{
    int32_t kind;
    bool extraEffect;
};

// Kinds 2, 0 and 4 are silent by themselves, while kind 1 is silent because of the extra effect.
// No case plays a tap sound, so a cooldown left by an earlier case cannot be what keeps a later
// one quiet.
TEST_F(SoundEffectsTest, AutomaticHitsOtherKindsAndHitsDuringTheExtraEffectPlayNoTapSound)
{
    const SilentHitCase cases[] = {{2, false}, {0, false}, {4, false}, {1, true}};
    for (const SilentHitCase& c : cases)
    {
        m_Progress->get_TapModel()->set_ExtraEffectActive(c.extraEffect);
        TapHitOfKind(c.kind);
        EXPECT_EQ(TapHitPlays(), 0) << "kind " << c.kind << ", extra effect " << c.extraEffect;
    }
}

struct SpreadCase
{
    float spread;
    float lowest;
    float highest;
};

// The spread is a share of the sound's own volume: 0.2 of 0.5 is 0.1, hence 0.4 to 0.6. Taken as
// an absolute amount it would allow 0.3 to 0.7 and break the bounds. A spread of 3 is cut to 1,
// giving 0.5 - 0.5 = 0 up to 0.5 + 0.5 = 1.
TEST_F(SoundEffectsTest, AnEnemyHitStraysItsVolumeWithinTheSpreadAndPutsItBack)
{
    // The default hit has volume 0.5; a spread below 0 counts as 0, above 1 as 1.
    const SpreadCase cases[] = {{0.2f, 0.4f, 0.6f}, {-0.5f, 0.5f, 0.5f}, {3.0f, 0.0f, 1.0f}};
    SoundDefinition* hit = (*m_Library->enemyHits)[0];
    EnemyView* view = NewObject("Enemy")->AddComponent<EnemyView>();
    // This look has no hit sounds of its own, so the library's default is used.
    view->set_Visual(KestrumEngine::ScriptableObject::CreateInstance<EnemyVisual>());
    for (const SpreadCase& c : cases)
    {
        m_Library->VolumeSpread = c.spread;
        Recording()->Clear();
        for (int i = 0; i < 12; ++i)
        {
            EnemyView::HitReacted->Invoke(view);
            // Two frames let the cooldown run out, so each of the twelve hits is heard and the
            // exact count below holds.
            m_Loop->RunFrames(2);
        }
        ASSERT_EQ(Recording()->get_Count(), 12) << "spread " << c.spread;
        for (int32_t i = 0; i < Recording()->get_Count(); ++i)
        {
            // The volume is read from the recorded request, because the definition has its old
            // volume back by now.
            const float played = Recording()->get_Item(i)->volume;
            EXPECT_GE(played, c.lowest - 1e-6f) << "spread " << c.spread;
            EXPECT_LE(played, c.highest + 1e-6f) << "spread " << c.spread;
        }
        // The definition is shared by all hits. If the strayed volume stayed in it, each hit would
        // start from the last one's result and the volume would drift.
        EXPECT_FLOAT_EQ(hit->volume, 0.5f);
    }
}

TEST_F(SoundEffectsTest, ALooksOwnHitSoundsComeBeforeTheDefaults)
{
    auto* look = KestrumEngine::ScriptableObject::CreateInstance<EnemyVisual>();
    SoundDefinition* own = NewSound();
    look->hitSounds = Sounds({own});
    EnemyView* view = NewObject("Enemy")->AddComponent<EnemyView>();
    view->set_Visual(look);
    EnemyView::HitReacted->Invoke(view);
    EXPECT_EQ(Recording()->CountPlays(own), 1);
    // A total of one shows that the default was not played in addition to the look's own sound.
    EXPECT_EQ(Recording()->get_Count(), 1);
}

TEST_F(SoundEffectsTest, AThrottledSoundPlaysOncePerIntervalOfRealTime)
{
    SoundDefinition* sound = m_Library->entryLevelled;
    corvane::String* key = corvane::String::New("burst");
    struct Step
    {
        double at;
        bool plays;
    };
    // The interval is 0.2 and its end counts as elapsed: 1.19 is too early, 1.2 plays. It is
    // measured from the last play, not from the last attempt: 1.45 lies just 0.15 after the
    // refused 1.3 but 0.25 after the play at 1.2, so it plays.
    const Step steps[] = {{1.0, true}, {1.19, false}, {1.2, true}, {1.3, false}, {1.45, true}};
    for (const Step& step : steps)
    {
        // No frame runs between the steps, so the clock alone decides the outcome.
        kestrum::test::ManualClock::now = step.at;
        EXPECT_EQ(m_Effects->PlayThrottled(sound, key, 0.2f), step.plays) << "at " << step.at;
    }
    EXPECT_EQ(Recording()->CountPlays(sound), 3);
    // This is 0.01 after the last play under the first key, well inside its interval, so the sound
    // can play only if each key has its own time.
    kestrum::test::ManualClock::now = 1.46;
    EXPECT_TRUE(m_Effects->PlayThrottled(sound, corvane::String::New("other"), 0.2f)) << "keys are apart";
}

TEST_F(SoundEffectsTest, EnablingTwiceAttachesEachHandlerOnce)
{
    // The behaviour is already enabled here, so both calls try to attach the handlers once more.
    m_Effects->Subscribe();
    m_Effects->OnEnable();
    TapModel::CriticalHit->Invoke();
    EXPECT_EQ(Recording()->CountPlays(m_Library->criticalHit), 1);
    m_Effects->get_gameObject()->SetActive(false);
    // A null event after one disabling also rules out double attachment: a handler added twice and
    // removed once would leave the delegate non-null.
    EXPECT_EQ(TapModel::CriticalHit, nullptr);
    EXPECT_EQ(TapModel::HitDelivered, nullptr);
}

TEST_F(SoundEffectsTest, ABossThatKeepsItsPartsHoldsBackTheNextStageTrackOnce)
{
    // The corvane:: prefix is needed, since the fixture's own NewObject would otherwise be found
    // first.
    auto* boss = static_cast<KeepingEncounter*>(corvane::NewObject(corvane::ClassOf<KeepingEncounter>()));
    boss->isBoss = true;
    Encounter::Defeated->Invoke(boss);
    EXPECT_EQ(Recording()->CountPlays(m_Library->bossDefeated), 1);
    EXPECT_EQ(Recording()->CountPlays(m_Library->victoryTrack), 1);
    // The defeat put one hold on the stage track. This first start uses it up without a sound, and
    // the second start plays the track.
    TapInput::Started->Invoke();
    EXPECT_EQ(Recording()->CountPlays(m_Library->stageTrack), 0);
    TapInput::Started->Invoke();
    EXPECT_EQ(Recording()->CountPlays(m_Library->stageTrack), 1);
    EXPECT_TRUE(GameAudio::get_IsInitialized()) << "tracks make the sound service first";
}

TEST_F(SoundEffectsTest, OnlyPickupsCollectedByTapSound)
{
    // The second argument tells whether the pickup was collected by a tap. With false nothing
    // sounds, whatever the first argument holds.
    LootDrop::Collected->Invoke(nullptr, false);
    EXPECT_EQ(Recording()->get_Count(), 0);
    LootDrop::Collected->Invoke(nullptr, true);
    // The library serves here merely as some non-null object; null or not null is what selects
    // between the two pickup sounds.
    LootDrop::Collected->Invoke(m_Library, true);
    EXPECT_EQ(Recording()->CountPlays(m_Library->emptyPickup), 1);
    EXPECT_EQ(Recording()->CountPlays(m_Library->pickup), 1);
}

TEST_F(SoundEffectsTest, WithoutALibraryItLogsOnceAndListensToNothing)
{
    // The fixture's own effects must let go of the static events first, or their handlers would
    // hide whether the silent one attached any.
    m_Effects->get_gameObject()->SetActive(false);
    SoundEffects* silent = NewEffects(nullptr);
    // Off and on again enables it a second time, and the error count below must still be 1.
    silent->get_gameObject()->SetActive(false);
    silent->get_gameObject()->SetActive(true);
    EXPECT_EQ(ErrorsContaining(SoundEffects::kNoLibraryMessage), 1);
    EXPECT_EQ(TapModel::HitDelivered, nullptr);
    EXPECT_EQ(TapModel::CriticalHit, nullptr);
}

TEST_F(SoundEffectsTest, TheSoundServiceSkipsMissingSoundsAndHonoursTheSwitch)
{
    GameAudio::PlaySound(nullptr);
    // A new definition has no clip, and that is skipped just like a null definition.
    GameAudio::PlaySound(KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>());
    GameAudio::set_SoundOn(false);
    GameAudio::PlaySound(m_Library->criticalHit);
    GameAudio::set_SoundOn(true);
    // Requests that are skipped or made while the switch is off leave no entry at all, not even a
    // silent one.
    EXPECT_EQ(Recording()->get_Count(), 0);
    GameAudio::PlaySound(m_Library->criticalHit);
    // Two plays in one frame are both recorded, so cooldowns belong to the effects behaviour and
    // not to the service. With the stop that makes three entries, the stop at index 2.
    GameAudio::PlaySound(m_Library->criticalHit);
    GameAudio::StopSound(m_Library->criticalHit);
    ASSERT_EQ(Recording()->get_Count(), 3);
    EXPECT_TRUE(Recording()->get_Item(2)->stop);
    EXPECT_TRUE(GameAudio::get_IsInitialized()) << "a played sound makes the service";
}

TEST_F(SoundEffectsTest, TheRecordingKeepsOnlyTheLatestRequests)
{
    SoundDefinition* last = NewSound();
    // Fills the recording exactly, so the one further sound below has to push out an entry.
    for (int32_t i = 0; i < GameAudioRecording::kCapacity; ++i)
        GameAudio::PlaySound(m_Library->criticalHit);
    GameAudio::PlaySound(last);
    EXPECT_EQ(Recording()->get_Count(), GameAudioRecording::kCapacity);
    // Entries run from oldest to newest, so the latest request sits at the last index even after
    // one was dropped.
    EXPECT_EQ(Recording()->get_Item(GameAudioRecording::kCapacity - 1)->definition, last);
}

TEST_F(SoundEffectsTest, TipsChallengesAndLevelledEntriesSoundAndBurstsOfLevelsAreThrottled)
{
    // Bare instances are enough, because the test raises the events itself instead of playing a
    // challenge through.
    auto* challenge = static_cast<Challenge*>(corvane::NewObject(corvane::ClassOf<Challenge>()));
    auto* entry = static_cast<LevelledEntry*>(corvane::NewObject(corvane::ClassOf<LevelledEntry>()));
    kestrum::test::ManualClock::now = 1.0;
    TipOverlay::Closing->Invoke();
    Challenge::Completed->Invoke(challenge);
    Challenge::Failed->Invoke(challenge);
    LevelledEntriesModel::EntryLevelled->Invoke(entry);
    LevelledEntriesModel::EntryLevelled->Invoke(entry);
    LevelledEntriesModel::EntryReset->Invoke(entry);
    EXPECT_EQ(Recording()->CountPlays(m_Library->tipClosed), 1);
    EXPECT_EQ(Recording()->CountPlays(m_Library->challengeCompleted), 1);
    EXPECT_EQ(Recording()->CountPlays(m_Library->challengeFailed), 1);
    EXPECT_EQ(Recording()->CountPlays(m_Library->entryLevelled), 1) << "two levels in one moment";
    EXPECT_EQ(Recording()->CountPlays(m_Library->entryReset), 1);
    // A quarter of a second after the first play the throttle has run out, and the same event
    // sounds again.
    kestrum::test::ManualClock::now = 1.25;
    LevelledEntriesModel::EntryLevelled->Invoke(entry);
    EXPECT_EQ(Recording()->CountPlays(m_Library->entryLevelled), 2);
}

// An item's first level plays the new item's sound; every later level the upgrade's.
TEST_F(SoundEffectsTest, ABoughtItemPlaysTheNewItemsSoundAtItsFirstLevelAndTheUpgradesAfter)
{
    const struct
    {
        int32_t level;
        int32_t firstLevelPlays;
        int32_t upgradePlays;
    } cases[] = {{1, 1, 0}, {2, 0, 1}, {7, 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Each case counts from zero. The check after the loop also relies on this: its total of 1
        // is the last case's single play.
        Recording()->Clear();
        // The third argument is the level the item has after the purchase, so 1 stands for a new
        // item.
        ItemCollection::ItemBought->Invoke(UpgradeItem::New(3, nullptr, c.level));
        EXPECT_EQ(Recording()->CountPlays(m_Library->powers1), c.firstLevelPlays);
        EXPECT_EQ(Recording()->CountPlays(m_Library->powers2), c.upgradePlays);
    }
    ItemCollection::ItemBought->Invoke(nullptr);
    EXPECT_EQ(Recording()->get_Count(), 1) << "no item, no sound";
}
}

namespace sound_effects_tests
{
// The pull loop (a half-second clip, two frames) plays while a held target is pulled at least
// halfway, again each time its clip has played through, and stops with a stop of its sound.
class SoundLoopsTest : public SoundEffectsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: the library and the object list used below exist only after
        // it.
        SoundEffectsTest::SetUp();
        // The loop repeats by the clip's length, so this fixture needs an engine clip with a real
        // length instead of the shared object the other sounds use.
        auto* clip = kestrum::test::ProduceManager<::AudioClip>();
        clip->m_Length = 0.5f;
        m_Clips.push_back(clip);
        // Set after the effects were enabled, which works because the library is consulted when a
        // pull is under way.
        m_Library->pullLoop = NewSound();
        m_Library->pullLoop->clip = static_cast<KestrumEngine::AudioClip*>(GetScriptingWrapper(clip));
        m_Target = NewObject("Target")->AddComponent<DragTarget>();
    }
    int32_t LoopPlays() { return Recording()->CountPlays(m_Library->pullLoop); }
    // Stops are entries in the same recording, marked by a flag, so they are counted apart from
    // plays. The definition is compared too, since other sounds may be stopped in the same test.
    int32_t LoopStops()
    {
        int32_t stops = 0;
        for (int32_t i = 0; i < Recording()->get_Count(); ++i)
            stops += Recording()->get_Item(i)->stop && Recording()->get_Item(i)->definition == m_Library->pullLoop;
        return stops;
    }
    // Writes the target's state without raising an event. The effects notice the change in the
    // next frame, and only for a target that was grabbed before.
    void Pull(float distance)
    {
        m_Target->held = true;
        m_Target->pullDistance = distance;
    }

    DragTarget* m_Target = nullptr;
};

TEST_F(SoundLoopsTest, ThePullLoopPlaysWhileATargetIsPulledHalfwayAndStopsWhenItIsLetGo)
{
    DragTarget::Grabbed->Invoke(m_Target);
    Pull(60.0f);
    // The expected plays and stops are running totals over the whole test, not counts per frame.
    const struct
    {
        float distance;
        int32_t plays;
        int32_t stops;
    } frames[] = {
        {60.0f, 0, 0},  // less than halfway: silent
        {100.0f, 1, 0}, // halfway: the loop starts
        {100.0f, 1, 0}, // its clip still plays
        {150.0f, 2, 0}, // played through: again
        {40.0f, 2, 1},  // back below halfway: stopped
        {120.0f, 3, 1}, // and started once more
    };
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.distance);
        Pull(frame.distance);
        m_Loop->RunFrame();
        EXPECT_EQ(LoopPlays(), frame.plays);
        EXPECT_EQ(LoopStops(), frame.stops);
    }
    // Pull is not undone, so the target still reads as held at 120. The loop ends because of the
    // event, not because of those fields.
    DragTarget::Released->Invoke(m_Target);
    EXPECT_EQ(LoopStops(), 2) << "the last target let go ends the pull";
    // Four frames are two clip lengths, enough for a loop that was still alive to play again.
    for (int i = 0; i < 4; ++i)
        m_Loop->RunFrame();
    EXPECT_EQ(LoopPlays(), 3);
    EXPECT_EQ(m_Effects->PulledTargets->get_Count(), 0);
}

TEST_F(SoundLoopsTest, ACancelledDragEndsEveryLoop)
{
    SoundDefinition* other = m_Library->criticalHit;
    // This loop has nothing to do with the pull. It is there to show that a cancelled drag ends
    // loops of other sounds as well.
    m_Effects->StartLoop(other);
    m_Effects->StartLoop(other);
    EXPECT_EQ(Recording()->CountPlays(other), 1) << "a sound that loops already is left as it is";
    DragTarget::Grabbed->Invoke(m_Target);
    Pull(150.0f);
    m_Loop->RunFrame();
    ASSERT_EQ(LoopPlays(), 1);
    DragTarget::Cancelled->Invoke(m_Target);
    EXPECT_EQ(LoopStops(), 1);
    EXPECT_EQ(m_Effects->Loops->get_Count(), 0);
    // Counted after the cancel, because the other loop may have played again in the frame before
    // it. From here on the number must not change.
    const int32_t otherPlays = Recording()->CountPlays(other);
    for (int i = 0; i < 4; ++i)
        m_Loop->RunFrame();
    EXPECT_EQ(LoopPlays(), 1);
    EXPECT_EQ(Recording()->CountPlays(other), otherPlays);
}

// Disabling stops every coroutine; a loop or watcher kept as running would keep the pull silent
// for ever after the effects are back.
TEST_F(SoundLoopsTest, ThePullLoopPlaysAgainAfterTheEffectsWereDisabledDuringIt)
{
    DragTarget::Grabbed->Invoke(m_Target);
    Pull(150.0f);
    m_Loop->RunFrame();
    ASSERT_EQ(LoopPlays(), 1);
    // Disables the component while its object stays active, so the stop must come from the
    // behaviour's own disabling.
    m_Effects->set_enabled(false);
    EXPECT_EQ(LoopStops(), 1) << "the loop's sound stops with the effects";
    m_Effects->set_enabled(true);
    // The target has to be grabbed anew for the effects to follow it. Its fields still say held at
    // 150, so no further Pull is needed, and the second play in the total is the new loop's.
    DragTarget::Grabbed->Invoke(m_Target);
    m_Loop->RunFrame();
    EXPECT_EQ(LoopPlays(), 2);
}
}
