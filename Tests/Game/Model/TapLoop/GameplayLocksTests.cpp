/*
 * Takes and releases named gameplay locks and checks when Changed fires, what it reports and when
 * ticking may go on. Gameplay counts as locked while at least one key is held. Changed fires when
 * the first key is taken and when the last is released, whereas Clear and Reset drop keys
 * silently. Changed is a class-level delegate, so the fixture installs a static recording handler
 * before each test and removes it afterwards. The last test replaces it with a chain in which some
 * handlers raise.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameplayLocksProbe
{
// Records what Changed tells; the failing handler raises after recording.
class LocksListener : public corvane::Object
{
    CORVANE_CLASS(LocksListener, corvane::Object)
    static void OnChanged(bool locked) { s_Heard.push_back(locked ? "locked" : "free"); }
    // Records before raising, so the list shows that the handler ran even though it failed. The
    // running number tells the failures apart: the first call raises "failure 1", the second
    // "failure 2".
    static void OnChangedThenFail(bool locked)
    {
        s_Heard.push_back(locked ? "failing saw locked" : "failing saw free");
        const std::string message = "failure " + std::to_string(++s_Failures);
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                message.c_str());
    }
    static inline std::vector<std::string> s_Heard;
    static inline int s_Failures = 0;
};
}

// Handler finds these methods by name, so a new handler must be listed here as well as declared in
// the class.
CORVANE_DEFINE_CLASS(GameplayLocksProbe::LocksListener, GameAssembly, "Tests", "LocksListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnChanged), CORVANE_METHOD(OnChangedThenFail))

namespace
{
using GameplayLocksProbe::LocksListener;

class GameplayLocksTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        LocksListener::s_Heard.clear();
        LocksListener::s_Failures = 0;
        GameplayLocks::Changed = Handler("OnChanged");
        m_Locks = GameplayLocks::New();
    }
    void TearDown() override
    {
        // Changed outlives m_Locks. Left in place, the handler would hear the locks of later
        // tests.
        GameplayLocks::Changed = nullptr;
        GameFixture::TearDown();
    }
    // The null target fits the static handlers, and the 1 is the number of parameters the lookup
    // asks for.
    static GameplayLocksChanged* Handler(const char* method)
    {
        return static_cast<GameplayLocksChanged*>(
            System::MulticastDelegate::New(corvane::ClassOf<GameplayLocksChanged>(), nullptr,
                                           *corvane::ClassOf<LocksListener>().FindMethod(method, 1)));
    }
    static corvane::String* Key(const char* text) { return corvane::String::New(text); }

    GameplayLocks* m_Locks = nullptr;
};

TEST_F(GameplayLocksTest, EventsFollowTheFirstKeyTakenAndTheLastKeyLetGo)
{
    // Each step is an operation and a key: + acquire, - release, ? try-release, C clear.
    struct Case
    {
        const char* name;
        std::vector<std::pair<char, const char*>> steps;
        // The complete list of events in order, so an event too many fails the case just as a
        // missing one does.
        std::vector<std::string> heard;
        bool lockedAtEnd;
    };
    // Keys form a set and are not counted: A taken twice is gone after one release. With A and B
    // held, releasing A is silent because B still locks. In the clear case "locked" appears twice
    // with no "free" between, since Clear raises nothing and B is then again the first key.
    const Case cases[] = {
        {"a key taken twice is let go by one release", {{'+', "A"}, {'+', "A"}, {'-', "A"}}, {"locked", "free"}, false},
        {"a second key raises nothing, the last release frees", {{'+', "A"}, {'+', "B"}, {'-', "A"}}, {"locked"}, true},
        {"releasing both keys frees once", {{'+', "A"}, {'+', "B"}, {'-', "A"}, {'-', "B"}}, {"locked", "free"}, false},
        {"a key not held changes nothing", {{'+', "A"}, {'-', "C"}}, {"locked"}, true},
        {"releasing while free raises nothing", {{'-', "A"}}, {}, false},
        {"clear frees silently, the next acquire raises again",
         {{'+', "A"}, {'C', ""}, {'+', "B"}},
         {"locked", "locked"},
         true},
        {"try-release lets a named key go", {{'+', "A"}, {'?', "A"}}, {"locked", "free"}, false},
        {"try-release of a key not held does nothing", {{'+', "A"}, {'?', "B"}}, {"locked"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recorded list is static and shared by the cases, so it is emptied and new locks are
        // made; otherwise a case would start with the keys and events of the one before.
        LocksListener::s_Heard.clear();
        m_Locks = GameplayLocks::New();
        for (const auto& [operation, key] : c.steps)
        {
            if (operation == '+')
                m_Locks->Acquire(Key(key));
            else if (operation == '-')
                m_Locks->Release(Key(key));
            else if (operation == '?')
                m_Locks->TryRelease(Key(key));
            else
                m_Locks->Clear();
        }
        EXPECT_EQ(LocksListener::s_Heard, c.heard);
        EXPECT_EQ(m_Locks->get_IsLocked(), c.lockedAtEnd);
        EXPECT_EQ(m_Locks->get_IsUnlocked(), !c.lockedAtEnd);
        // Compares the key set itself with the reported state, so the two cannot drift apart
        // unnoticed.
        EXPECT_EQ(m_Locks->keys->get_Count() > 0, c.lockedAtEnd) << "locked exactly while a key is held";
    }
}

TEST_F(GameplayLocksTest, TheDefaultKeyIsLetGoOnlyByItsOwnRelease)
{
    m_Locks->AcquireDefault();
    EXPECT_TRUE(m_Locks->IsHeldDefault());
    EXPECT_TRUE(m_Locks->IsHeld(corvane::String::Empty()));

    // TryRelease refuses an empty or null key and logs an error for each, hence the count of 2.
    // The default key is the one IsHeld finds under the empty string, and only ReleaseDefault lets
    // it go.
    m_Locks->TryRelease(corvane::String::Empty());
    m_Locks->TryRelease(nullptr);
    EXPECT_EQ(ErrorsContaining(GameplayLocks::kEmptyKeyMessage), 2);
    EXPECT_TRUE(m_Locks->IsHeldDefault());

    m_Locks->ReleaseDefault();
    EXPECT_FALSE(m_Locks->IsHeldDefault());
    EXPECT_THAT(LocksListener::s_Heard, ::testing::ElementsAre("locked", "free"));
}

TEST_F(GameplayLocksTest, IsHeldAnswersFalseWhileUnlocked)
{
    m_Locks->Acquire(Key("A"));
    EXPECT_TRUE(m_Locks->IsHeld(Key("A")));
    EXPECT_FALSE(m_Locks->IsHeld(Key("B")));
    m_Locks->Clear();
    EXPECT_FALSE(m_Locks->IsHeld(Key("A")));
}

TEST_F(GameplayLocksTest, TickingStopsWhileAKeyIsHeldOrGameplayIsHalted)
{
    EXPECT_TRUE(m_Locks->get_CanTick());
    m_Locks->Acquire(Key("A"));
    EXPECT_FALSE(m_Locks->get_CanTick());
    m_Locks->Release(Key("A"));
    EXPECT_TRUE(m_Locks->get_CanTick());

    // The halt is a flag apart from the keys. It stops ticking with no key held, and Clear does
    // not touch it; Reset lifts it.
    m_Locks->halted = true;
    EXPECT_FALSE(m_Locks->get_CanTick());
    m_Locks->Clear();
    EXPECT_FALSE(m_Locks->get_CanTick()) << "clearing keeps the halt";
    m_Locks->Acquire(Key("A"));
    m_Locks->Reset();
    EXPECT_TRUE(m_Locks->get_CanTick()) << "a reset drops keys and the halt";
    EXPECT_FALSE(m_Locks->get_IsLocked());
    // The second "locked" is from the Acquire just before Reset. No "free" follows it, because
    // Reset dropped that key without an event.
    EXPECT_THAT(LocksListener::s_Heard, ::testing::ElementsAre("locked", "free", "locked"))
        << "reset and clear raise nothing";
}

TEST_F(GameplayLocksTest, AFailingHandlerLeavesTheOthersInformedAndTheFirstFailureReachesTheCaller)
{
    // The plain handler sits between two failing ones, so the test shows both that a failure does
    // not cut the chain short and what becomes of a second failure.
    GameplayLocks::Changed = static_cast<GameplayLocksChanged*>(System::MulticastDelegate::Combine(
        System::MulticastDelegate::Combine(Handler("OnChangedThenFail"), Handler("OnChanged")),
        Handler("OnChangedThenFail")));

    // Stays empty if Acquire does not raise, and the comparison below then fails.
    std::string raised;
    try
    {
        m_Locks->Acquire(Key("A"));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        raised = thrown.GetException()->get_Message()->ToUtf8();
    }
    EXPECT_EQ(raised, "failure 1");
    // The key is kept although Acquire raised, so a caller that catches the exception still has to
    // release it.
    EXPECT_TRUE(m_Locks->get_IsLocked()) << "the state changed before the handlers ran";
    EXPECT_THAT(LocksListener::s_Heard, ::testing::ElementsAre("failing saw locked", "locked", "failing saw locked"));
    EXPECT_EQ(ErrorsContaining("failure 2"), 1) << "a later failure is logged";
    EXPECT_EQ(ErrorsContaining("failure 1"), 0) << "the failure passed on is the caller's to report";
}
}
