#pragma once

#include "BehaviourTestScripts.h"
#include "ScriptManagerTestSupport.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <memory>

class CorvaneBehaviour;
class CorvaneScript;
namespace Kestrum
{
class GameObject;
}

// Tests over script behaviours: a loaded script manager with the test assemblies, the scene graph
// started, a fake player loop and a log recorder; game objects and objects made here are destroyed
// after the test, unless the test destroyed them.
class BehaviourTest : public ScriptManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A script asset of the class, resolved and registered.
    CorvaneScript& ScriptFor(const corvane::Class& klass);
    // A behaviour running the class on a new game object: bound before it is attached, so the
    // attach awakes it as a load does.
    CorvaneBehaviour& AttachScript(const corvane::Class& klass, bool enabled = true, bool activeObject = true);
    // A behaviour without a game object (an asset script), bound and awoken.
    CorvaneBehaviour& AssetBehaviour(const corvane::Class& klass);
    void DestroyGameObjectOf(CorvaneBehaviour& behaviour);

    std::unique_ptr<kestrum::test::FakePlayerLoop> m_Loop;
    std::unique_ptr<kestrum::test::LogRecorder> m_Log;
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
};
