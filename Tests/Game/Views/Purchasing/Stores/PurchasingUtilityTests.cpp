/*
 * Checks how PurchasingLoop and PurchasingUtility carry queued actions, delayed routines, pause
 * events and formatted log lines. The QueuedAction class is the probe: its delegates append
 * numbers to one shared list, and the tests compare that list after running frames by hand. The
 * fixture puts the utility on a game object, and queued work runs only as frames are run. Order in
 * the list therefore shows both what ran and in which frame.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Stores/PurchasingLoop.h"
#include "Game/Views/Purchasing/Stores/PurchasingUtility.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/Threads.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace purchasing_utility_tests
{
// An action of the queue: notes its number when it runs; some raise, some queue a follower.
class QueuedAction : public corvane::Object
{
    CORVANE_CLASS(QueuedAction, corvane::Object)

public:
    // The follower serves both uses of the class: Run queues it as an action, while OnPause adds
    // it as a pause listener.
    static QueuedAction* New(int32_t number, bool raises = false, QueuedAction* follower = nullptr)
    {
        auto* made = static_cast<QueuedAction*>(corvane::NewObject(corvane::ClassOf<QueuedAction>()));
        made->m_Number = number;
        made->m_Raises = raises;
        made->m_Follower = follower;
        return made;
    }
    // The method is looked up by name and parameter count, and the result is dereferenced at once,
    // so Run must stay listed in the class definition below with no parameters.
    System::Action* AsAction()
    {
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<QueuedAction>().FindMethod("Run", 0)));
    }
    // The order matters: the number is noted and the follower queued before the exception is
    // raised. An action that does both, such as number 700 in the thread test, still counts as run
    // and still hands on its follower.
    void Run()
    {
        s_Ran.push_back(m_Number);
        if (m_Follower != nullptr)
            PurchasingLoop::QueueForMainThread(m_Follower->AsAction());
        if (m_Raises)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "the action failed");
    }
    // Notes the pause value; the first call adds a second listener.
    void OnPause(bool paused)
    {
        // Packs listener and value into one number: listener 1 notes 11 for a pause and 10 for a
        // resume.
        s_Ran.push_back(m_Number * 10 + (paused ? 1 : 0));
        if (m_Follower != nullptr && m_Utility != nullptr)
        {
            m_Utility->AddPauseHandler(m_Follower->AsPauseHandler());
            // Cleared so that later events do not add the same listener again.
            m_Follower = nullptr;
        }
    }
    PauseHandler* AsPauseHandler()
    {
        return static_cast<PauseHandler*>(System::MulticastDelegate::New(
            corvane::ClassOf<PauseHandler>(), this, *corvane::ClassOf<QueuedAction>().FindMethod("OnPause", 1)));
    }
    // A routine that notes when it starts.
    corvane::Enumerator Noting()
    {
        // This runs when the routine is first advanced, not when Noting is called, so the entry
        // marks the real start of the routine.
        s_Ran.push_back(m_Number);
        co_return;
    }

    int32_t m_Number = 0;
    bool m_Raises = false;
    QueuedAction* m_Follower = nullptr;
    PurchasingUtility* m_Utility = nullptr;
    // Shared by all actions and kept between tests, which is why SetUp clears it. It has no lock:
    // worker threads only queue, and the entries are added while the test's own thread runs
    // frames.
    static inline std::vector<int32_t> s_Ran;
};
}

// Run and OnPause are listed because the delegates find them by name. Noting is called directly
// and needs no entry.
CORVANE_DEFINE_CLASS(purchasing_utility_tests::QueuedAction, GameAssembly, "Tests", "QueuedAction",
                     corvane::kClassPublic, CORVANE_FIELD(m_Number, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Raises, corvane::kFieldPublic), CORVANE_FIELD(m_Follower, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Utility, corvane::kFieldPublic), CORVANE_METHOD(Run), CORVANE_METHOD(OnPause))

namespace purchasing_utility_tests
{
using KestrumEngine::GameObject;
using testing::ElementsAre;
using testing::IsEmpty;

// Frames of the loop are a quarter of a second.
class PurchasingUtilityTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        QueuedAction::s_Ran.clear();
        m_Host = GameObject::New(corvane::String::New("Purchasing"));
        m_Utility = m_Host->AddComponent<PurchasingUtility>();
        // One frame passes before the test body, so the new component is already in the loop when
        // a test starts counting frames.
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        GameFixture::TearDown();
    }

    GameObject* m_Host = nullptr;
    PurchasingUtility* m_Utility = nullptr;
};

TEST_F(PurchasingUtilityTest, ActionsRunInTheNextUpdateAndTheirOwnQueuedOnesAFrameLater)
{
    // Action 3 is queued while the batch of 1 and 2 is running, so it must wait for the next frame
    // instead of joining that batch.
    PurchasingLoop::QueueForMainThread(QueuedAction::New(1, false, QueuedAction::New(3))->AsAction());
    PurchasingLoop::QueueForMainThread(QueuedAction::New(2)->AsAction());
    EXPECT_THAT(QueuedAction::s_Ran, IsEmpty());
    m_Loop->RunFrame();
    EXPECT_THAT(QueuedAction::s_Ran, ElementsAre(1, 2));
    m_Loop->RunFrame();
    EXPECT_THAT(QueuedAction::s_Ran, ElementsAre(1, 2, 3));
}

TEST_F(PurchasingUtilityTest, AnActionThatRaisesIsLoggedAndTheRestOfTheBatchStillRuns)
{
    PurchasingLoop::QueueForMainThread(QueuedAction::New(1)->AsAction());
    // The raising action stands in the middle to show that neither the one before it nor the one
    // after it is lost.
    PurchasingLoop::QueueForMainThread(QueuedAction::New(2, true)->AsAction());
    PurchasingLoop::QueueForMainThread(QueuedAction::New(3)->AsAction());
    m_Loop->RunFrame();
    EXPECT_THAT(QueuedAction::s_Ran, ElementsAre(1, 2, 3));
    EXPECT_EQ(EntriesContaining("the action failed"), 1);
}

// Eight threads queue a thousand actions each while frames run; every hundredth raises and every
// seventh queues a follower. Each runs exactly once, each thread's in the order it queued them,
// and the followers too.
TEST_F(PurchasingUtilityTest, ActionsFromManyThreadsEachRunOnceInTheOrderTheyWereQueued)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 1000;
    constexpr int kFollowerBase = 1000000;
    // All delegates are made here before any thread starts, so the threads do nothing but queue.
    // Thread t owns the numbers from t * 1000 up to t * 1000 + 999.
    auto* actions = corvane::Array<System::Action*>::New(kThreads * kPerThread);
    for (int i = 0; i < kThreads * kPerThread; ++i)
    {
        QueuedAction* follower = i % 7 == 0 ? QueuedAction::New(kFollowerBase + i) : nullptr;
        (*actions)[static_cast<size_t>(i)] = QueuedAction::New(i, i % 100 == 0, follower)->AsAction();
    }
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            // The thread is attached to the runtime before it handles runtime objects. It counts
            // itself finished last, after its final action is queued, so the frame loop cannot
            // stop early.
            corvane::Thread* attached = corvane::AttachThread(corvane::GetDomain());
            for (int i = 0; i < kPerThread; ++i)
                PurchasingLoop::QueueForMainThread((*actions)[static_cast<size_t>(t * kPerThread + i)]);
            corvane::DetachThread(attached);
            ++finished;
        });
    }
    while (finished.load() < kThreads)
        m_Loop->RunFrame();
    for (std::thread& thread : threads)
        thread.join();
    // The first frame runs what was queued after the last frame of the loop; the second runs the
    // followers queued by that batch.
    m_Loop->RunFrames(2);

    // Starts at -1 so that action 0, the first of thread 0, passes the greater-than check.
    std::vector<int> last(kThreads, -1);
    std::vector<int> seen(kThreads * kPerThread, 0);
    int followers = 0;
    for (int32_t number : QueuedAction::s_Ran)
    {
        if (number >= kFollowerBase)
        {
            ++followers;
            continue;
        }
        ++seen[static_cast<size_t>(number)];
        // Dividing by 1000 gives back the queuing thread: 3005 belongs to thread 3. Order is
        // checked within a thread only, since the threads interleave freely.
        EXPECT_GT(number, last[static_cast<size_t>(number / kPerThread)]) << "out of order";
        last[static_cast<size_t>(number / kPerThread)] = number;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kThreads * kPerThread);
    // Rounds up because 0 is also a multiple of 7: (8000 + 6) / 7 gives 1143 followers. The
    // raising actions are 0, 100 and so on to 7900, which makes 80.
    EXPECT_EQ(followers, (kThreads * kPerThread + 6) / 7);
    EXPECT_EQ(EntriesContaining("the action failed"), kThreads * kPerThread / 100);
}

TEST_F(PurchasingUtilityTest, ADelayedRoutineStartsAboutThatManySecondsLater)
{
    QueuedAction* routine = QueuedAction::New(7);
    m_Utility->StartRoutine(routine->Noting(), 3);
    // Eleven frames of 0.25 seconds make 2.75 seconds, still short of three. Two more reach 3.25,
    // which leaves the start one frame of slack.
    m_Loop->RunFrames(11);
    EXPECT_THAT(QueuedAction::s_Ran, IsEmpty()) << "not before three seconds";
    m_Loop->RunFrames(2);
    EXPECT_THAT(QueuedAction::s_Ran, ElementsAre(7));
    m_Utility->StartRoutine(QueuedAction::New(8)->Noting());
    EXPECT_THAT(QueuedAction::s_Ran, ElementsAre(7, 8)) << "an undelayed one starts at once";
}

TEST_F(PurchasingUtilityTest, PauseListenersHearEveryEventAndOneAddedByAListenerHearsTheNext)
{
    QueuedAction* first = QueuedAction::New(1, false, QueuedAction::New(2));
    // Only the first listener gets the utility, so only it can add another.
    first->m_Utility = m_Utility;
    m_Utility->AddPauseHandler(first->AsPauseHandler());
    m_Utility->OnApplicationPause(true);
    // The second listener was added during the pause event and missed it, so its only entry is 20,
    // after the first listener's 10.
    m_Utility->OnApplicationPause(false);
    EXPECT_THAT(QueuedAction::s_Ran, ElementsAre(11, 10, 20));
}

TEST_F(PurchasingUtilityTest, PlatformSetAndFormattedLogLines)
{
    EXPECT_EQ(PurchasingUtility::get_platform(), 8);
    // Without an argument the answer matches that for code 8, the platform reported here.
    EXPECT_FALSE(PurchasingUtility::InFixedPlatformSet());
    for (int32_t code : {13, 4, 0, 1, 7, 2})
        EXPECT_TRUE(PurchasingUtility::InFixedPlatformSet(code)) << code;
    EXPECT_FALSE(PurchasingUtility::InFixedPlatformSet(8));
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = corvane::String::New("five");
    PurchasingUtility::LogFormatted(corvane::String::New("{0} products"), arguments);
    EXPECT_EQ(EntriesContaining("Purchasing: five products"), 1);
    // The placeholder {1} has no argument to fill it. The FormatException ends up in the log
    // instead of reaching the caller, and the line itself is not written.
    PurchasingUtility::LogFormatted(corvane::String::New("{1} missing"), arguments);
    EXPECT_EQ(EntriesContaining("FormatException"), 1);
    EXPECT_EQ(EntriesContaining("missing"), 0);
}
}
