#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/SceneFlow/SceneFlow.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SyncEventsProbe
{
// Notes outcomes, pause states and scene-flow events as text.
class SyncListener : public corvane::Object
{
    CORVANE_CLASS(SyncListener, corvane::Object)
    static void OnCompleted(bool succeeded) { s_Notes.push_back(succeeded ? "succeeded" : "failed"); }
    static void NotePause() { s_Notes.push_back(CloudStoreSync::get_UploadPaused() ? "paused" : "running"); }
    static void NotePauseAndRaise()
    {
        NotePause();
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "stop");
    }
    static void OnScreen(int32_t value, int32_t count)
    {
        s_Notes.push_back("screen " + std::to_string(value) + " " + std::to_string(count));
    }
    static void OnState(SceneFlowState* state) { s_Notes.push_back("state " + std::to_string(state->number)); }
    static inline std::vector<std::string> s_Notes;
};
}

CORVANE_DEFINE_CLASS(SyncEventsProbe::SyncListener, GameAssembly, "Tests", "SyncListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnCompleted), CORVANE_METHOD(NotePause), CORVANE_METHOD(NotePauseAndRaise),
                     CORVANE_METHOD(OnScreen), CORVANE_METHOD(OnState))

namespace
{
using SyncEventsProbe::SyncListener;
using ::testing::ElementsAre;

template<class Delegate>
Delegate* Handler(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<SyncListener>().FindMethod(method, arguments)));
}

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

class CloudStoreSyncTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        CloudStoreSync::Clear();
        SyncListener::s_Notes.clear();
    }
    void TearDown() override
    {
        CloudStoreSync::Clear();
        SceneFlow::ScreenEvent = nullptr;
        SceneFlow::StateChanged = nullptr;
        GameFixture::TearDown();
    }
};

TEST_F(CloudStoreSyncTest, StoresComeFromTheRegistryOrTheFallbackOrAreMadeAndJoinTheSetOnce)
{
    StoreRegistry::Register(Text("cloudWallet"), m_WalletStore);
    StoreRegistry::Register(Text("localProgress"), m_ProgressStore);
    EXPECT_EQ(CloudStoreSync::CreateStore(Text("cloudWallet"), Text("localProgress")), m_WalletStore);
    EXPECT_EQ(CloudStoreSync::CreateStore(Text("cloudProgress"), Text("localProgress")), m_ProgressStore);
    KeyValueStore* made = CloudStoreSync::CreateStore(Text("cloudExtra"), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(StoreRegistry::Find(Text("cloudExtra")), made);
    EXPECT_EQ(CloudStoreSync::CreateStore(Text("cloudWallet"), nullptr), m_WalletStore);
    EXPECT_EQ(CloudStoreSync::get_Stores()->get_Count(), 3);
}

TEST_F(CloudStoreSyncTest, ASynchronisationFailsAtOnceWithoutAServerSyncedStore)
{
    m_WalletStore->SetPrimitive(Text("coins"), 12);
    CloudStoreSync::CreateStore(Text("wallet"), nullptr);
    EXPECT_TRUE(CloudStoreSync::Begin(Handler<CloudSyncCompleted>("OnCompleted", 1)));
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Failed);
    EXPECT_THAT(SyncListener::s_Notes, ElementsAre("failed"));
    EXPECT_EQ(EntriesContaining(CloudStoreSync::kUnavailable), 1);
    EXPECT_EQ(m_WalletStore->GetPrimitive(Text("coins"), 0), 12) << "local data is left as it was";
    EXPECT_TRUE(CloudStoreSync::Begin(nullptr)) << "a failed synchronisation may be tried again";
}

TEST_F(CloudStoreSyncTest, BeginIsRefusedAfterASuccessUntilTheStateIsReset)
{
    CloudStoreSync::s_State = CloudSyncState::Succeeded;
    EXPECT_FALSE(CloudStoreSync::Begin(Handler<CloudSyncCompleted>("OnCompleted", 1)));
    EXPECT_EQ(EntriesContaining(CloudStoreSync::kRefusedDone), 1);
    CloudStoreSync::s_State = CloudSyncState::Running;
    EXPECT_FALSE(CloudStoreSync::Begin(nullptr));
    EXPECT_EQ(EntriesContaining(CloudStoreSync::kRefusedRunning), 1);
    EXPECT_THAT(SyncListener::s_Notes, ::testing::IsEmpty());
    CloudStoreSync::ResetState();
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Running) << "only a success is aborted";
    CloudStoreSync::s_State = CloudSyncState::Succeeded;
    CloudStoreSync::ResetState();
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Aborted);
    EXPECT_TRUE(CloudStoreSync::Begin(nullptr));
}

TEST_F(CloudStoreSyncTest, UploadsArePausedDuringTheActionAndTheEarlierStateReturnsEvenAfterARaise)
{
    CloudStoreSync::RunWithUploadPaused(Handler<System::Action>("NotePause", 0));
    EXPECT_FALSE(CloudStoreSync::get_UploadPaused());
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [] { CloudStoreSync::RunWithUploadPaused(Handler<System::Action>("NotePauseAndRaise", 0)); }),
              "InvalidOperationException");
    EXPECT_FALSE(CloudStoreSync::get_UploadPaused());
    CloudStoreSync::s_UploadPaused = true;
    CloudStoreSync::RunWithUploadPaused(Handler<System::Action>("NotePause", 0));
    EXPECT_TRUE(CloudStoreSync::get_UploadPaused()) << "a pause set before stays";
    EXPECT_THAT(SyncListener::s_Notes, ElementsAre("paused", "paused", "paused"));
}

TEST_F(CloudStoreSyncTest, TheSceneFlowRaisesItsScreenAndStateEvents)
{
    SceneFlow::RaiseScreenEvent(1, 2);
    SceneFlow::ScreenEvent = Handler<SceneFlowScreenEvent>("OnScreen", 2);
    SceneFlow::StateChanged = Handler<SceneFlowStateChanged>("OnState", 1);
    SceneFlow::RaiseScreenEvent(4, 9);
    SceneFlow::RaiseStateChanged(SceneFlowState::New(3));
    EXPECT_THAT(SyncListener::s_Notes, ElementsAre("screen 4 9", "state 3"));
}
}
