// A script behaviour on a game object with a camera: its image-filter link to the camera is undone
// while the game object and its components still stand, whatever order the objects are deleted in.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/ScriptBehaviourRendering.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"

#include <gtest/gtest.h>

using namespace BehaviourTestScripts;

namespace
{
class BehaviourBesideCameraTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        InstallRenderObjectHooks();
    }
    void TearDown() override
    {
        RemoveRenderObjectHooks();
        BehaviourTest::TearDown();
    }
};

// The camera comes before the behaviour in the component list, so it is deleted first: a link
// undone only when the behaviour itself is deleted reached the freed camera through the list.
TEST_F(BehaviourBesideCameraTest, DestroyingTheGameObjectUnlinksTheBehaviourBeforeAnythingIsDeleted)
{
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject("Eye");
    auto* camera = static_cast<Camera*>(
        ClassRegistry::Produce(Camera::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    camera->Reset();
    gameObject->AddComponentInternal(camera);
    auto* behaviour = static_cast<CorvaneBehaviour*>(
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    behaviour->Reset();
    behaviour->SetScript(ScriptFor(RecordingScript::CorvaneStaticClass()).GetInstanceID());
    gameObject->AddComponentInternal(behaviour);
    m_Loop->RunFrame();
    const int32_t ids[] = {gameObject->GetInstanceID(), camera->GetInstanceID(), behaviour->GetInstanceID()};

    DestroyGameObjectHierarchy(*gameObject);

    for (const int32_t id : ids)
        EXPECT_EQ(FindRegisteredObjectOnMainThread(id), nullptr);
    EXPECT_EQ(EventsOf("RecordingScript").back(), "OnDestroy f1 endofframe");
}
}
