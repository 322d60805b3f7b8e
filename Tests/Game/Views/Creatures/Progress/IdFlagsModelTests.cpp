/*
 * Checks a saved set of integer ids and named flags, the waits and watches built on it, and the
 * toggle that shows an object once its id is set. An added id goes into the model, is written to
 * the progress store and is announced through the static IdAdded event, which waits and toggles
 * listen to. Several tests build a second progress over the same stores to prove that a value was
 * really saved. Models hook themselves to static events, so they are released before the events
 * are cleared.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/FirstEventsModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Views/Creatures/Progress/IdFlagToggle.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace IdFlagsProbe
{
// Records the announced ids in order, which lets a test check both that an id was announced and
// that a repeated one was not.
class IdListener : public corvane::Object
{
    CORVANE_CLASS(IdListener, corvane::Object)
    static void OnAdded(int32_t id) { s_Added.push_back(id); }
    static inline std::vector<int32_t> s_Added;
};
}

CORVANE_DEFINE_CLASS(IdFlagsProbe::IdListener, GameAssembly, "Tests", "IdListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnAdded))

namespace
{
using IdFlagsProbe::IdListener;

class IdFlagsModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = NewProgress();
        m_Flags = m_Progress->get_IdFlags();
        IdListener::s_Added.clear();
        // Assigned and not combined, so this listener is the only one when a test begins. The wait
        // test relies on that when it counts two handlers and then one.
        IdFlagsModel::IdAdded = static_cast<IdAddedEvent*>(System::MulticastDelegate::New(
            corvane::ClassOf<IdAddedEvent>(), nullptr, *corvane::ClassOf<IdListener>().FindMethod("OnAdded", 1)));
    }
    void TearDown() override
    {
        // Released while the static events are still in place, so the model can take its handlers
        // off them before they are nulled.
        m_Flags->Release();
        IdFlagsModel::IdAdded = nullptr;
        PlayerProgress::Loaded = nullptr;
        PlayerProgress::ResetDone = nullptr;
        HeroRoster::HeroUnlocked = nullptr;
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // The hero and id events are watched here for the id flags alone: the first-events model of the
    // same progress, which listens to both, is taken off them.
    PlayerProgress* NewProgress()
    {
        PlayerProgress* progress =
            PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Without this the first-events model would also sit on HeroUnlocked, and the checks that
        // this event is null again would fail.
        progress->get_FirstEvents()->Unbind();
        return progress;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    IdFlagsModel* m_Flags = nullptr;
};

TEST_F(IdFlagsModelTest, AnAddedIdIsSavedAtOnceAndAnnouncedAndASecondAddDoesNothing)
{
    EXPECT_FALSE(m_Flags->Contains(42));
    EXPECT_TRUE(m_Flags->Add(42));
    EXPECT_TRUE(m_Flags->Contains(42));
    // The exact number of writes for one add is left open; what counts is that there is at least
    // one and that a repeated add leaves the number unchanged.
    const size_t saves = SavesOf(m_ProgressStore).size();
    EXPECT_GE(saves, 1u);
    EXPECT_FALSE(m_Flags->Add(42));
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), saves) << "no save for a present id";
    EXPECT_EQ(IdListener::s_Added, (std::vector<int32_t>{42}));

    // A later session over the same store finds it.
    PlayerProgress* later = NewProgress();
    later->get_IdFlags()->Load();
    EXPECT_TRUE(later->get_IdFlags()->Contains(42));
    EXPECT_FALSE(later->get_IdFlags()->Contains(41));
    later->get_IdFlags()->Release();
    // Loading again after the deletion shows that the id is gone from the store too, and not just
    // from memory.
    later->get_IdFlags()->Delete();
    later->get_IdFlags()->Load();
    EXPECT_FALSE(later->get_IdFlags()->Contains(42));
}

// MoveNext returns true while the wait goes on and false when it is over. For a present id the
// first step already ends it, so a caller loses no frame.
TEST_F(IdFlagsModelTest, TheWaitEndsOnceItsIdIsAddedAndAtOnceForAPresentId)
{
    m_Flags->Add(3);
    corvane::IteratorBlock* present = m_Flags->WaitUntilAdded(3);
    EXPECT_FALSE(present->MoveNext());

    corvane::IteratorBlock* waiting = m_Flags->WaitUntilAdded(4);
    // By the end of the first step the wait has joined the event, which is why the handler count
    // below is 2.
    EXPECT_TRUE(waiting->MoveNext());
    EXPECT_EQ(IdFlagsModel::IdAdded->GetInvocationList()->get_Length(), 2) << "the test's listener and the wait";
    // Adding another id raises the same event, so the wait has to compare ids and not simply end
    // on the first announcement.
    m_Flags->Add(5);
    EXPECT_TRUE(waiting->MoveNext()) << "another id";
    m_Flags->Add(4);
    EXPECT_FALSE(waiting->MoveNext());
    EXPECT_EQ(IdFlagsModel::IdAdded->GetInvocationList()->get_Length(), 1) << "the wait left the event";
    EXPECT_EQ(IdListener::s_Added, (std::vector<int32_t>{3, 5, 4}));
}

TEST_F(IdFlagsModelTest, NamedFlagsAreFalseUntilSetAndKeptWithTheNextWrite)
{
    // The name holds a comma and a space on purpose. It has to come back from the store as one
    // name, and its first part, "seen", must not count as set.
    corvane::String* name = corvane::String::New("seen, the intro");
    EXPECT_FALSE(m_Flags->GetNamedFlag(name));
    m_Flags->SetNamedFlag(name);
    EXPECT_TRUE(m_Flags->GetNamedFlag(name));
    // Add saves by itself, but a named flag waits for a write, so the test asks for one before the
    // second session loads.
    m_Flags->Write();
    PlayerProgress* later = NewProgress();
    later->get_IdFlags()->Load();
    EXPECT_TRUE(later->get_IdFlags()->GetNamedFlag(corvane::String::New("seen, the intro")));
    EXPECT_FALSE(later->get_IdFlags()->GetNamedFlag(corvane::String::New("seen")));
    later->get_IdFlags()->Release();
}

// Watch returns whether a new watch was placed. It refuses an id that is already set, as there is
// nothing left to wait for, and an id already watched, which would otherwise be handled twice.
TEST_F(IdFlagsModelTest, AWatchIsRefusedForASetOrWatchedId)
{
    const struct
    {
        const char* what;
        bool set;
        bool watched;
        bool accepted;
    } cases[] = {{"new", false, false, true}, {"set", true, false, false}, {"watched", false, true, false}};
    for (const auto& watch : cases)
    {
        SCOPED_TRACE(watch.what);
        m_Flags->Release();
        m_Flags->Delete();
        // The cases share one model and the same id, so a watch left by an earlier case would make
        // the next one fail.
        m_Flags->pendingWatches = nullptr;
        if (watch.set)
            m_Flags->Add(10);
        if (watch.watched)
            m_Flags->Watch(10);
        EXPECT_EQ(m_Flags->Watch(10), watch.accepted);
    }
}

// Walks through the whole life of a watch: loading the model's own progress places it, the first
// hero or reset adds the ids and ends it, and a later load with resets already counted adds the
// ids directly.
TEST_F(IdFlagsModelTest, TheOwnProgressLoadingWatchesForTheFirstHeroAndTheFirstReset)
{
    PlayerProgress* other = NewProgress();
    other->LoadAll();
    // Loading the other progress hooks that progress's own model, so it is released first. Any
    // handler left on HeroUnlocked would then belong to m_Flags, which must not react to a foreign
    // load.
    other->get_IdFlags()->Release();
    EXPECT_EQ(HeroRoster::HeroUnlocked, nullptr) << "another progress's load is not this model's";
    EXPECT_FALSE(other->get_IdFlags()->Unwatch(0)) << "a released model keeps no watch";

    // Clearing the event and initialising m_Flags again leaves it as the listener for the load
    // that follows.
    PlayerProgress::Loaded = nullptr;
    m_Flags->Initialise();
    m_Progress->LoadAll();
    ASSERT_NE(HeroRoster::HeroUnlocked, nullptr);
    // The arguments are null, so the handler may use the event only as a signal. It adds id 10.
    HeroRoster::HeroUnlocked->Invoke(nullptr);
    EXPECT_TRUE(m_Flags->Contains(10));
    EXPECT_EQ(HeroRoster::HeroUnlocked, nullptr) << "the watch ends with the id";
    // The released model of the other progress hears the reset no more: only this one adds.
    PlayerProgress::ResetDone->Invoke();
    EXPECT_EQ(IdListener::s_Added, (std::vector<int32_t>{10, 0, 15}));
    PlayerProgress::ResetDone->Invoke();
    EXPECT_EQ(IdListener::s_Added.size(), 3u) << "the watch ended with the first reset";

    // Counted resets add the ids on load without a watch.
    m_Flags->Delete();
    // The ids were deleted just before, so finding 0 and 15 after the load proves that the count
    // under key 0 brought them back.
    m_Progress->get_KeyedCounts()->CountUp(0);
    m_Progress->LoadAll();
    EXPECT_TRUE(m_Flags->Contains(0));
    EXPECT_TRUE(m_Flags->Contains(15));
    EXPECT_FALSE(m_Flags->Unwatch(0));
}

// Makes the fixture's progress the running one, since the toggle is given no model and has to find
// the flags through it.
class IdFlagToggleTest : public IdFlagsModelTest
{
protected:
    void SetUp() override
    {
        IdFlagsModelTest::SetUp();
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        kestrum::test::InstalledGameData::Run(nullptr);
        IdFlagsModelTest::TearDown();
    }
    // Builds a toggle whose host stays inactive, so the tests decide when OnEnable and OnDisable
    // run. Start is called here because it turns the id text into the number, and the target and
    // text have to be set before it.
    IdFlagToggle* Toggle(const char* idText)
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New("Gate"));
        host->SetActive(false);
        auto* toggle = host->AddComponent<IdFlagToggle>();
        toggle->idText = corvane::String::New(idText);
        toggle->target = KestrumEngine::GameObject::New(corvane::String::New("Shown"));
        toggle->Start();
        return toggle;
    }
};

TEST_F(IdFlagToggleTest, ShownOnASetIdTheTargetIsActiveAndAnIdAddedWhileShownShowsIt)
{
    m_Flags->Add(5);
    IdFlagToggle* already = Toggle("5");
    already->OnEnable();
    EXPECT_TRUE(already->target->get_activeSelf());
    EXPECT_FALSE(already->subscribed) << "nothing left to wait for";

    IdFlagToggle* waiting = Toggle("7");
    waiting->OnEnable();
    EXPECT_FALSE(waiting->target->get_activeSelf());
    // A different id must leave the target hidden although the toggle hears the event.
    m_Flags->Add(6);
    EXPECT_FALSE(waiting->target->get_activeSelf());
    m_Flags->Add(7);
    EXPECT_TRUE(waiting->target->get_activeSelf());
}

TEST_F(IdFlagToggleTest, HiddenItHearsNoMoreAndABadIdTextIsAnErrorThatKeepsIdZero)
{
    IdFlagToggle* toggle = Toggle("8");
    toggle->OnEnable();
    toggle->OnDisable();
    m_Flags->Add(8);
    EXPECT_FALSE(toggle->target->get_activeSelf()) << "the handler left with the disable";
    EXPECT_EQ(IdListener::s_Added, (std::vector<int32_t>{8})) << "the other listener stays";

    // A text that is not a number leaves the id at 0 and logs one error naming both the text and
    // the host object, so the faulty object can be found in a scene.
    IdFlagToggle* bad = Toggle("eight");
    EXPECT_EQ(bad->id, 0);
    EXPECT_EQ(ErrorsContaining("The id flag toggle's id 'eight' on 'Gate'"), 1);
}
}

namespace
{
// The animator follows the flag: its bool on every refresh, its trigger only when the id is added
// while the toggle is shown. Names left empty touch no parameter.
TEST_F(IdFlagToggleTest, TheAnimatorsBoolFollowsTheFlagAndItsTriggerPlaysOnlyForAnIdAddedWhileShown)
{
    std::vector<std::string> calls;
    // The fakes capture the list by reference, so it is declared before them and destroyed after
    // them.
    kestrum::test::FakeNatives fakes;
    fakes.Add<void(KestrumEngine::Animator*, corvane::String*, bool)>(
        "KestrumEngine.Animator::SetBoolString", [&](KestrumEngine::Animator*, corvane::String* name, bool value) {
            // A bool call is noted as "name=value" and a trigger as "name!", so one list shows the
            // order across both kinds.
            calls.push_back(name->ToUtf8() + "=" + (value ? "true" : "false"));
        });
    fakes.Add<void(KestrumEngine::Animator*, corvane::String*)>(
        "KestrumEngine.Animator::SetTriggerString",
        [&](KestrumEngine::Animator*, corvane::String* name) { calls.push_back(name->ToUtf8() + "!"); });

    m_Flags->Add(5);
    IdFlagToggle* already = Toggle("5");
    // The animator has to be attached before OnEnable, which already performs the first refresh.
    already->animator = already->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    already->OnEnable();
    EXPECT_EQ(calls, (std::vector<std::string>{"IsSet=true"})) << "shown with the id set: no trigger";

    calls.clear();
    IdFlagToggle* waiting = Toggle("7");
    waiting->animator = waiting->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    waiting->OnEnable();
    m_Flags->Add(7);
    // Enabling writes false; the added id then writes true before it fires the trigger, so the
    // animator's state is up to date when the trigger arrives.
    EXPECT_EQ(calls, (std::vector<std::string>{"IsSet=false", "IsSet=true", "Added!"}));

    calls.clear();
    IdFlagToggle* unnamed = Toggle("9");
    unnamed->animator = unnamed->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    unnamed->boolName = corvane::String::Empty();
    unnamed->triggerName = nullptr;
    unnamed->OnEnable();
    m_Flags->Add(9);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(unnamed->target->get_activeSelf());
}
}
