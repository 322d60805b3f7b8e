// A network view observing a script: the script's OnSerializeNetworkView writes on the server and
// reads on the client, through the script bit stream over the view's packer.

#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "ScriptAPI/Networking/BitStream.h"
#include "ScriptAPI/Networking/NetworkMessageInfo.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace network_view_script_state_tests
{
// Shared by the server's and the client's script, so the order of entries shows that the writing
// pass came before the reading one. SetUp clears it because it lives longer than one test.
std::vector<std::string>& Passes()
{
    static std::vector<std::string> passes;
    return passes;
}

// Synchronises its score; records each pass as "writing|reading <score> at <time> from <player>".
class ScoreKeeper : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ScoreKeeper, EngineApiFixture::CorvaneBehaviour)
public:
    // One method serves both directions: Serialize sends m_Score when the stream is writing and
    // overwrites it when reading. The record is made afterwards, so a reading pass shows the value
    // received.
    void OnSerializeNetworkView(KestrumEngine::BitStream* stream, KestrumEngine::NetworkMessageInfo info)
    {
        stream->Serialize(m_Score);
        Passes().push_back(std::string(stream->get_isWriting() ? "writing " : "reading ") + std::to_string(m_Score) +
                           (info.timestamp < 0.0 ? " untimed" : " timed") + " from " +
                           std::to_string(info.sender.index));
    }

    int32_t m_Score;
};
}

using network_view_script_state_tests::ScoreKeeper;
// The method has to be listed here under this name for the view to find it on the script; it
// carries no RPC attribute.
CORVANE_DEFINE_CLASS(ScoreKeeper, ScriptingTestClasses::ScriptingTestsAssembly, "NetworkViewScriptStateTests",
                     "ScoreKeeper", corvane::kClassPublic, CORVANE_FIELD(m_Score, corvane::kFieldPublic),
                     CORVANE_METHOD(OnSerializeNetworkView))

namespace network_view_script_state_tests
{
class NetworkViewScriptStateTest : public BehaviourTest
{
protected:
    // The client has joined by the end of this, before any ScoreKeeper exists, so no pass is
    // recorded until a test creates one.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // The script bit stream reaches the packer through its natives.
        RegisterAllInternalCalls();
        Passes().clear();
        m_Rig = std::make_unique<kestrum::test::LegacyNetTestRig>();
        m_Server = &m_Rig->Server();
        m_Client = &m_Rig->Client(*m_Server);
        m_Rig->Pump();
    }
    void TearDown() override
    {
        // The rig goes last, so the managers still exist while the base fixture tears down.
        BehaviourTest::TearDown();
        m_Rig.reset();
    }

    // A game object on the manager with a ScoreKeeper that its view observes.
    ScoreKeeper& Keeper(NetworkManager& manager, int32_t score)
    {
        // The view belongs to whichever manager is installed when it is created, so this must come
        // before the game object is built.
        m_Rig->Install(manager);
        Kestrum::GameObject* gameObject = kestrum::test::NewGameObject("Scores");
        m_GameObjects.push_back(gameObject->GetInstanceID());
        auto* script = static_cast<CorvaneBehaviour*>(
            ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        script->Reset();
        script->SetScriptClass(&corvane::ClassOf<ScoreKeeper>());
        gameObject->AddComponentInternal(script);
        auto* view = kestrum::test::AddNewComponent<NetworkView>(*gameObject);
        // The view observes the script component itself, which is what leads it to
        // OnSerializeNetworkView.
        view->SetObserved(PPtr<Kestrum::Component>(script->GetInstanceID()));
        // Server and client use the same scene ID, and that pairs the two views: state packed for
        // one is read by the other.
        view->SetViewID(NetworkViewID{0, 1, NetworkViewID::kSceneID});
        auto* keeper = static_cast<ScoreKeeper*>(script->GetInstance());
        // The score can be set only once SetScriptClass has given the component its instance.
        keeper->m_Score = score;
        return *keeper;
    }

    std::unique_ptr<kestrum::test::LegacyNetTestRig> m_Rig;
    NetworkManager* m_Server = nullptr;
    NetworkManager* m_Client = nullptr;
};

TEST_F(NetworkViewScriptStateTest, TheServersScriptWritesItsStateAndTheClientsScriptReadsIt)
{
    // The scores start out different, 42 against 0, so finding 42 on the client proves that the
    // value travelled.
    Keeper(*m_Server, 42);
    ScoreKeeper& received = Keeper(*m_Client, 0);
    // The clock is moved by hand, so the test decides how much time has passed before the managers
    // are pumped.
    kestrum::test::ManualClock::now += 0.1;
    m_Rig->PumpEach(1);
    EXPECT_EQ(received.m_Score, 42);
    // Stops the test here if fewer than two passes ran, since both entries are indexed below;
    // further passes are allowed.
    ASSERT_GE(Passes().size(), 2u) << ::testing::PrintToString(m_Log->Messages());
    EXPECT_EQ(Passes()[0], "writing 42 untimed from -1") << "packing has no sender";
    EXPECT_EQ(Passes()[1], "reading 42 timed from 0") << "the client hears it from the server";
}
}
