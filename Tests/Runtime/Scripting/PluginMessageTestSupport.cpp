/*
 * Sets up a script manager and scene graph, then installs a receiver that turns each delivered
 * message into a line of text. The receiver is a plain function without access to the fixture, so
 * it shares the recorded lines and the hook with the tests through static accessors. That state
 * outlives a single test, which is why SetUp resets it.
 */
#include "Tests/Runtime/Scripting/PluginMessageTestSupport.h"

#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <cstring>

namespace
{
bool RecordDelivery(Kestrum::GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    // Refused before anything is recorded, so such a message leaves no line and runs no hook.
    if (strcmp(methodName, "NoReceiver") == 0)
        return false;
    const std::string text = argument != nullptr ? ScriptingStringToStdString(static_cast<ScriptingStringPtr>(argument))
                                                 : std::string("null");
    const std::string delivery = std::string(gameObject.GetName()) + "." + methodName + "(" + text + ")";
    PluginMessageTest::Deliveries().push_back(delivery);
    // The line is already stored when the hook runs, so a hook that reads Deliveries() finds its
    // own delivery last.
    if (PluginMessageTest::OnDelivery())
        PluginMessageTest::OnDelivery()(delivery);
    return true;
}
}

std::vector<std::string>& PluginMessageTest::Deliveries()
{
    static std::vector<std::string> deliveries;
    return deliveries;
}

std::function<void(const std::string&)>& PluginMessageTest::OnDelivery()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

void PluginMessageTest::SetUp()
{
    ScriptManagerTest::SetUp();
    kestrum::test::EnsureSceneGraphStarted();
    LoadFullManager();
    Deliveries().clear();
    OnDelivery() = nullptr;
    SetSendScriptMessageFunction(RecordDelivery);
}

void PluginMessageTest::TearDown()
{
    // Nothing left behind for the next test.
    OnDelivery() = nullptr;
    GetPluginMessageQueue().Drain();
    SetSendScriptMessageFunction(nullptr);
    // Objects go before the base TearDown destroys the script manager.
    for (Kestrum::GameObject* root : m_Roots)
        kestrum::test::DestroyHierarchy(root);
    ScriptManagerTest::TearDown();
}

Kestrum::GameObject* PluginMessageTest::MakeObject(const char* name, Kestrum::GameObject* parent, bool active)
{
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject(name, active);
    // A child is left out of m_Roots because destroying its root's hierarchy takes it along;
    // listing it too would destroy it twice.
    if (parent != nullptr)
        kestrum::test::TransformOf(*gameObject).SetParent(&kestrum::test::TransformOf(*parent), false);
    else
        m_Roots.push_back(gameObject);
    return gameObject;
}
