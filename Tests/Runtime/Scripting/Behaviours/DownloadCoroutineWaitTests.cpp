// Coroutines that wait for a download object: the wait holds the download, resumes the coroutine
// once when it is done and lets go of everything exactly once.

#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Support/FakeDownload.h"

#include <gmock/gmock.h>

using namespace BehaviourTestScripts;
using kestrum::test::FakeDownload;
using ::testing::ElementsAre;

namespace
{
class DownloadCoroutineWaitTest : public BehaviourTest
{
protected:
    void TearDown() override
    {
        // The factory is static and may capture a pointer to one test's wrapper, so it must not
        // survive into the next test, whose CoroutineScript could call it.
        CoroutineScript::s_MakeStart = nullptr;
        BehaviourTest::TearDown();
    }
};

// Passed to the wait as its untyped data pointer. It lives on the test's stack, so both callbacks
// have to run before the test returns.
struct WaitRecord
{
    int continued = 0;
    int cleanedUp = 0;
    Object* behaviour = nullptr;
};

TEST_F(DownloadCoroutineWaitTest, TheContinuationRunsOnceWhenDoneAndTheDownloadIsReleasedOnce)
{
    CorvaneBehaviour& behaviour = AttachScript(CoroutineScript::CorvaneStaticClass());
    auto* download = new FakeDownload("http://127.0.0.1/bundle");
    WaitRecord record;
    WWW::WaitInCoroutine(
        download,
        [](Object* owner, void* data) {
            auto* waiting = static_cast<WaitRecord*>(data);
            ++waiting->continued;
            waiting->behaviour = owner;
        },
        &behaviour, &record, [](void* data) { ++static_cast<WaitRecord*>(data)->cleanedUp; });
    // Gives up the test's own reference. From here the wait's reference is the one keeping the
    // download alive, so the count falls to 0 when the wait ends.
    download->Release();
    EXPECT_EQ(FakeDownload::s_Alive.load(), 1) << "the wait holds the download";

    m_Loop->RunFrames(3);
    EXPECT_EQ(record.continued, 0);
    download->SetDone(true);
    m_Loop->RunFrames(3);
    EXPECT_EQ(record.continued, 1);
    EXPECT_EQ(record.behaviour, &behaviour);
    EXPECT_EQ(record.cleanedUp, 1);
    EXPECT_EQ(FakeDownload::s_Alive.load(), 0);
}

TEST_F(DownloadCoroutineWaitTest, AWaitWhoseBehaviourIsDestroyedOnlyCleansUp)
{
    CorvaneBehaviour& behaviour = AttachScript(CoroutineScript::CorvaneStaticClass());
    auto* download = new FakeDownload("http://127.0.0.1/bundle");
    WaitRecord record;
    WWW::WaitInCoroutine(
        download, [](Object*, void* data) { ++static_cast<WaitRecord*>(data)->continued; }, &behaviour, &record,
        [](void* data) { ++static_cast<WaitRecord*>(data)->cleanedUp; });
    // The download is not done yet, so the wait is still pending when its behaviour goes. The
    // continuation would have no owner to resume, but the record still needs its one clean-up.
    DestroyGameObjectOf(behaviour);
    download->SetDone(true);
    m_Loop->RunFrames(2);
    EXPECT_EQ(record.continued, 0);
    EXPECT_EQ(record.cleanedUp, 1);
    // Unlike the test above, this one has kept its own reference, so the download outlives the
    // wait until the Release below.
    EXPECT_EQ(FakeDownload::s_Alive.load(), 1);
    download->Release();
}

TEST_F(DownloadCoroutineWaitTest, ACoroutineYieldingADownloadResumesTheFrameAfterItIsDone)
{
    auto* download = new FakeDownload("http://127.0.0.1/bundle");
    auto* wrapper =
        static_cast<EngineApiFixture::WWW*>(corvane::NewObject(EngineApiFixture::WWW::CorvaneStaticClass()));
    // A plain pointer store that takes no reference: the wrapper borrows the one the test got from
    // new, which is why the pointer is cleared again before the test releases it.
    wrapper->m_Ptr = download;
    CoroutineScript::s_MakeStart = [wrapper] { return StepEnumerator::New("Co", {wrapper}); };
    AttachScript(CoroutineScript::CorvaneStaticClass());
    m_Loop->RunFrames(2);
    EXPECT_THAT(EventsOf("Co"), ElementsAre("step 0 f1 startup"));
    // Set between frames 2 and 3, so the earliest step that can see it is in frame 3, where step 1
    // is expected.
    download->SetDone(true);
    m_Loop->RunFrames(2);
    EXPECT_THAT(EventsOf("Co"), ElementsAre("step 0 f1 startup", "step 1 f3 updatepass"));
    wrapper->m_Ptr = nullptr; // the test, not the wrapper's finalizer, releases the download
    download->Release();
    EXPECT_EQ(FakeDownload::s_Alive.load(), 0) << "the wait let go of it";
}
}
