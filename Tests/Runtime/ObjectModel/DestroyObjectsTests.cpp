#include "Runtime/ObjectModel/DestroyObjects.h"

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::LogRecorder;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::TransformOf;
using Strings = std::vector<std::string>;

class DestroyObjectsTest : public SceneGraphTest
{
};

TEST_F(DestroyObjectsTest, AHierarchyIsDeactivatedAsDestroyedAndEveryObjectOfItGoes)
{
    GameObject* root = NewGameObject("Root");
    GameObject* child = NewGameObject("Child");
    TransformOf(*child).SetParent(&TransformOf(*root));
    AddNewComponent<RecordingComponent>(*root);
    AddNewComponent<RecordingComponent>(*child);
    std::vector<int32_t> ids;
    for (GameObject* gameObject : {root, child})
    {
        for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
            ids.push_back(gameObject->GetComponentAtIndex(i)->GetInstanceID());
        ids.push_back(gameObject->GetInstanceID());
    }

    DestroyGameObjectHierarchy(*root);
    Strings deactivated = SceneGraphEventsStartingWith("deactivate");
    std::sort(deactivated.begin(), deactivated.end());
    EXPECT_EQ(deactivated, (Strings{"deactivate Child 2", "deactivate Root 2"})) << "told once each, as destroyed";
    for (int32_t id : ids)
        EXPECT_EQ(InstanceIDToObject(id), nullptr) << id;
}

TEST_F(DestroyObjectsTest, AGameObjectInItsActivationPassIsRefusedAndKept)
{
    GameObject* root = NewGameObject("Root");
    m_Roots.push_back(root);
    RecordingComponent* recorder = AddNewComponent<RecordingComponent>(*root);
    LogRecorder log;
    // A component told to deactivate, inside the pass, asks for its game object's destruction.
    recorder->onDeactivate = [&](RecordingComponent&, int32_t) { DestroyGameObjectHierarchy(*root); };
    root->Deactivate(kNormalDeactivate);
    recorder->onDeactivate = nullptr;
    EXPECT_EQ(log.Count("Cannot destroy GameObject while it is being activated or deactivated."), 1);
    EXPECT_EQ(InstanceIDToObject(root->GetInstanceID()), root);
    EXPECT_FALSE(root->IsDestroying());
}
}
