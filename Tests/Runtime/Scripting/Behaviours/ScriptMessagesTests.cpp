/*
 * Sends script messages by method name through a small tree of game objects and checks who
 * receives them, in what order and with what return value. The test scripts append each call to
 * the list behind Calls(), so a test sends something and compares that list with the expected
 * calls. OnHello() holds a callback through which a test changes the tree in the middle of a send.
 * The destruction tests look at enabled flags and registered instance IDs instead, before and
 * after frames of m_Loop.
 */
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "Runtime/Scripting/Behaviours/ScriptMessages.h"
#include "Runtime/Scripting/Objects/ScriptObjectDestruction.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"

#include <gmock/gmock.h>

using namespace ObjectServiceTestScripts;
using Kestrum::GameObject;
using ::testing::ElementsAre;

namespace
{
// Root [Greeter, Silent, LoudGreeter]
//   A [Greeter]
//     A1 [LoudGreeter]
//   B, inactive [Greeter]
//   C [Greeter]
class ScriptMessageTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        m_Root = &MakeObject("Root");
        // The order of these AddScript calls is the component order that the expected call lists
        // rely on.
        AddScript(*m_Root, Greeter::CorvaneStaticClass());
        AddScript(*m_Root, Silent::CorvaneStaticClass());
        AddScript(*m_Root, LoudGreeter::CorvaneStaticClass());
        m_A = &MakeObject("A", m_Root);
        AddScript(*m_A, Greeter::CorvaneStaticClass());
        m_A1 = &MakeObject("A1", m_A);
        AddScript(*m_A1, LoudGreeter::CorvaneStaticClass());
        // The last argument makes B inactive, so its Greeter must stay silent in sends and
        // broadcasts.
        m_B = &MakeObject("B", m_Root, false);
        AddScript(*m_B, Greeter::CorvaneStaticClass());
        m_C = &MakeObject("C", m_Root);
        AddScript(*m_C, Greeter::CorvaneStaticClass());
        // The argument of the sends; it shows up as "(hi)" in the recorded calls.
        m_Text = corvane::String::New("hi");
    }

    GameObject* m_Root = nullptr;
    GameObject* m_A = nullptr;
    GameObject* m_A1 = nullptr;
    GameObject* m_B = nullptr;
    GameObject* m_C = nullptr;
    ScriptingObjectPtr m_Text = nullptr;
};

TEST_F(ScriptMessageTest, MessagesReachEveryReceiverOfTheirObjectsInOrder)
{
    // The three send functions share this signature, which lets one table cover them all.
    typedef bool (*Send)(GameObject&, const char*, ScriptingObjectPtr);
    struct Case
    {
        const char* name;
        Send send;
        GameObject* from;
        const char* method;
        bool received;
        std::vector<std::string> calls;
    };
    // Silent has no Hello, so it leaves no trace between Root's two greeters. Going up from A1
    // visits A1, A, then Root, but within Root the components still run in their own order. The
    // broadcast finishes A's subtree, A1 included, before it moves on to C.
    const Case cases[] = {
        {"every behaviour with the method, in component order",
         &SendScriptMessage,
         m_Root,
         "Hello",
         true,
         {"Root.Greeter.Hello(hi)", "Root.LoudGreeter.Hello(hi)"}},
        {"no receiver", &SendScriptMessage, m_Root, "Missing", false, {}},
        {"an object inactive in the hierarchy", &SendScriptMessage, m_B, "Hello", false, {}},
        {"upwards, nearest first",
         &SendScriptMessageUpwards,
         m_A1,
         "Hello",
         true,
         {"A1.LoudGreeter.Hello(hi)", "A.Greeter.Hello(hi)", "Root.Greeter.Hello(hi)", "Root.LoudGreeter.Hello(hi)"}},
        {"broadcast, depth first, inactive objects left out",
         &BroadcastScriptMessage,
         m_Root,
         "Hello",
         true,
         {"Root.Greeter.Hello(hi)", "Root.LoudGreeter.Hello(hi)", "A.Greeter.Hello(hi)", "A1.LoudGreeter.Hello(hi)",
          "C.Greeter.Hello(hi)"}},
        {"broadcast without receivers", &BroadcastScriptMessage, m_A, "Missing", false, {}},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        // The list is shared between cases, so calls left from the previous one would spoil the
        // comparison.
        Calls().clear();
        EXPECT_EQ(item.send(*item.from, item.method, m_Text), item.received);
        EXPECT_EQ(Calls(), item.calls);
    }
}

TEST_F(ScriptMessageTest, AReceiverThatDestroysItsObjectEndsTheMessage)
{
    // Read before the send, because m_Root no longer points to a live object afterwards.
    const int32_t rootID = m_Root->GetInstanceID();
    OnHello() = [this] { DestroyGameObjectHierarchy(*m_Root); };
    // The result is still true: Greeter received the message before the object went away, and only
    // LoudGreeter, next in component order, missed it.
    EXPECT_TRUE(SendScriptMessage(*m_Root, "Hello", m_Text));
    EXPECT_THAT(Calls(), ElementsAre("Root.Greeter.Hello(hi)"));
    EXPECT_EQ(FindRegisteredObjectOnMainThread(rootID), nullptr);
}

TEST_F(ScriptMessageTest, ABroadcastSkipsChildrenDestroyedOnTheWay)
{
    // Root's second receiver destroys C before the broadcast reaches it.
    OnHello() = [this] { OnHello() = [this] { DestroyGameObjectHierarchy(*m_C); }; };
    // The outer callback runs in Root.Greeter and merely installs the inner one, which then runs
    // in Root.LoudGreeter. Compared with the plain broadcast, only the final "C.Greeter.Hello(hi)"
    // drops out.
    EXPECT_TRUE(BroadcastScriptMessage(*m_Root, "Hello", m_Text));
    EXPECT_THAT(Calls(), ElementsAre("Root.Greeter.Hello(hi)", "Root.LoudGreeter.Hello(hi)", "A.Greeter.Hello(hi)",
                                     "A1.LoudGreeter.Hello(hi)"));
}

TEST_F(ScriptMessageTest, PluginMessagesReachTheirBehaviours)
{
    // Null puts the behaviours' own delivery back.
    SetSendScriptMessageFunction(nullptr);
    // Sending only queues the message; no script runs until DrainPluginMessages. The target is
    // given as a path through the hierarchy, and the text becomes the method's argument.
    PluginSendMessage("Root/A", "Hello", "from a plugin");
    PluginSendMessage("Root/A", "Missing", "");
    // Created before the drain, since that is when the missing receiver is reported.
    kestrum::test::ConsoleCapture console;
    DrainPluginMessages(GetPluginMessageQueue());
    EXPECT_THAT(Calls(), ElementsAre("A.Greeter.Hello(from a plugin)"));
    EXPECT_EQ(console.Text(), "SendMessage: object Root/A does not have receiver for function Missing!\n");
}

TEST_F(ScriptMessageTest, DestroyingWithoutDelayStopsTheBehavioursOfTheObjectAndItsChildren)
{
    // Index 1 is the first script on each object. The states come back in the order Root, A, A1.
    auto enabledStates = [this] {
        std::vector<bool> states;
        for (GameObject* gameObject : {m_Root, m_A, m_A1})
            states.push_back(static_cast<Behaviour*>(gameObject->GetComponentAtIndex(1))->GetEnabled());
        return states;
    };
    const int32_t rootID = m_Root->GetInstanceID();
    // Zero delay still does not destroy within the call: Root stays registered until the next
    // frame runs, while its own behaviour and that of its child A are disabled at once.
    DestroyObjectFromScript(rootID, 0.0f);
    // Grandchildren keep running until the destruction itself.
    EXPECT_EQ(enabledStates(), (std::vector<bool>{false, false, true}));
    EXPECT_NE(FindRegisteredObjectOnMainThread(rootID), nullptr);
    m_Loop->RunFrame();
    EXPECT_EQ(FindRegisteredObjectOnMainThread(rootID), nullptr);
}

TEST_F(ScriptMessageTest, DestroyingLaterOrAnUnknownObjectChangesNothingNow)
{
    const int32_t laterID = m_A->GetInstanceID();
    // ID 0 belongs to no object, and the call must simply do nothing.
    DestroyObjectFromScript(0, 0.0f);
    // With a delay, even the disabling is put off, so A's behaviour is still enabled right after
    // the call.
    DestroyObjectFromScript(laterID, 1.0f);
    EXPECT_TRUE(static_cast<Behaviour*>(m_A->GetComponentAtIndex(1))->GetEnabled());

    CorvaneBehaviour& behaviour = *static_cast<CorvaneBehaviour*>(m_C->GetComponentAtIndex(1));
    // This ID names the behaviour and not its game object, so C itself survives and only loses the
    // script: its component count ends at 1.
    DestroyObjectFromScript(behaviour.GetInstanceID(), 0.0f);
    EXPECT_FALSE(behaviour.GetEnabled());
    // Enough frames for the one second delay on A to run out.
    m_Loop->RunFrames(6);
    EXPECT_EQ(FindRegisteredObjectOnMainThread(laterID), nullptr);
    EXPECT_EQ(m_C->GetComponentCount(), 1);
}
}
