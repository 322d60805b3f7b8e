/*
 * Checks the free functions that look up game objects and components: by tag, main camera,
 * subtree, ancestors and path, plus the path and description strings and the message sent to all
 * active objects. Each test builds a small hierarchy through the fixture's Root and Child helpers,
 * runs a query and compares pointers or names in order. Roots are entered in the inherited m_Roots
 * list and children hang under them. Recording components write to a shared event log, which the
 * message test empties before each send so that it sees just its own events.
 */
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Kestrum::Component;
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::DestroyHierarchy;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingBehaviour;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEvents;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::TransformOf;
using Strings = std::vector<std::string>;

constexpr int32_t kCameraComponentClassID = 20;
constexpr uint16_t kPlayerTag = 6;

class FindGameObjectsTest : public SceneGraphTest
{
protected:
    // The new object is entered in m_Roots, so a test that destroys one itself must take it out of
    // that list first, as the message test does.
    GameObject* Root(const char* name, bool active = true)
    {
        GameObject* gameObject = NewGameObject(name, active);
        m_Roots.push_back(gameObject);
        return gameObject;
    }

    // The child is not entered in m_Roots, since it is reached through its parent. Its active flag
    // is its own: an object made active here under an inactive parent keeps the flag but is
    // inactive in the hierarchy.
    GameObject* Child(GameObject& parent, const char* name, bool active = true)
    {
        GameObject* gameObject = NewGameObject(name, active);
        TransformOf(*gameObject).SetParent(&TransformOf(parent));
        return gameObject;
    }

    // The camera class is not built here: a recording behaviour is listed under the camera's class
    // ID, which is all the main-camera query looks at.
    Behaviour* AddCamera(GameObject& gameObject, bool enabled)
    {
        RecordingBehaviour* camera = AddNewComponent<RecordingBehaviour>(gameObject);
        // The entry is found by pointer, so the class IDs stored for the object's other components
        // stay as they are. The stored ID is what changes; the component itself remains a
        // RecordingBehaviour.
        for (GameObject::ComponentPair& pair : gameObject.GetComponentContainerInternal())
        {
            if (pair.component == camera)
                pair.classID = kCameraComponentClassID;
        }
        camera->SetEnabled(enabled);
        return camera;
    }

    static Strings Names(const dynamic_array<GameObject*>& gameObjects)
    {
        Strings names;
        for (GameObject* gameObject : gameObjects)
            names.push_back(gameObject->GetName());
        return names;
    }
};

TEST_F(FindGameObjectsTest, TagQueriesReturnActiveObjectsInActivationOrderAndARetaggedObjectGoesLast)
{
    GameObject* first = Root("First");
    GameObject* second = Root("Second");
    GameObject* inactive = Root("Inactive", false);
    GameObject* other = Root("Other");
    for (GameObject* gameObject : {first, second, inactive})
        gameObject->SetTag(kPlayerTag);
    // Tag 7 lies right beside the queried tag 6, so Other must be missing from the results
    // although it is active and tagged.
    other->SetTag(kPlayerTag + 1);

    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag), first);
    dynamic_array<GameObject*> found;
    FindGameObjectsWithTag(kPlayerTag, found);
    EXPECT_EQ(Names(found), (Strings{"First", "Second"}));

    // Dropping the tag and setting it again makes First leave the tagged objects and rejoin at the
    // end, so the order First, Second turns into Second, First and the single lookup now gives
    // Second.
    first->SetTag(0);
    first->SetTag(kPlayerTag);
    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag), second);
    // Emptied so that the comparison holds the second query's results alone, whether or not the
    // query appends to what is already there.
    found.clear();
    FindGameObjectsWithTag(kPlayerTag, found);
    EXPECT_EQ(Names(found), (Strings{"Second", "First"}));
    EXPECT_EQ(FindGameObjectWithTag(kPlayerTag + 2), nullptr);
}

TEST_F(FindGameObjectsTest, MainCameraSkipsATaggedObjectWhoseCameraIsDisabledOrMissing)
{
    GameObject* withoutCamera = Root("NoCamera");
    GameObject* disabled = Root("Disabled");
    GameObject* enabled = Root("Enabled");
    AddCamera(*disabled, false);
    Behaviour* expected = AddCamera(*enabled, true);
    // An enabled camera exists at this point, but no object carries the main-camera tag yet, so
    // the camera alone is not enough.
    EXPECT_EQ(FindMainCamera(), nullptr);

    // The tags are given in this order so that the object without a camera and the one with a
    // disabled camera come before the right one. The query has to go on past both instead of
    // giving up at the first tagged object.
    for (GameObject* gameObject : {withoutCamera, disabled, enabled})
        gameObject->SetTag(kMainCameraTag);
    EXPECT_EQ(FindMainCamera(), expected);
}

TEST_F(FindGameObjectsTest, ComponentsInChildrenWalkDepthFirstAndSkipInactiveObjectsUnlessAsked)
{
    GameObject* root = Root("Root");
    GameObject* a = Child(*root, "A");
    GameObject* a1 = Child(*a, "A1");
    GameObject* b = Child(*root, "B", false);
    GameObject* b1 = Child(*b, "B1");
    // One recorder per object means that each visited object adds exactly one name, so the list of
    // names shows the walk itself.
    for (GameObject* gameObject : {root, a, a1, b, b1})
        AddNewComponent<RecordingComponent>(*gameObject);

    struct Case
    {
        GameObject* start;
        bool includeInactive;
        Strings expected;
    };
    const Case cases[] = {
        {root, false, {"Root", "A", "A1"}},
        {root, true, {"Root", "A", "A1", "B", "B1"}},
        // B1 is flagged active, but inactive in the hierarchy under B.
        {b, false, {}},
        {b, true, {"B", "B1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.start->GetName()) + (c.includeInactive ? " with inactive" : ""));
        dynamic_array<Component*> found;
        GetComponentsInChildren(*c.start, c.includeInactive, RecordingComponent::kClassID, found);
        Strings names;
        for (Component* component : found)
            names.push_back(component->GetName());
        EXPECT_EQ(names, c.expected);
    }
    dynamic_array<Component*> transforms;
    GetComponentsInChildren(*root, true, Transform::kClassID, transforms);
    // The start object counts too: Root, A, A1, B and B1 hold one Transform each, which makes
    // five.
    EXPECT_EQ(transforms.size(), 5u);
}

TEST_F(FindGameObjectsTest, ComponentInParentsIsTheNearestOfExactlyTheClass)
{
    GameObject* root = Root("Root");
    GameObject* middle = Child(*root, "Middle");
    GameObject* leaf = Child(*middle, "Leaf");
    Component* onRoot = AddNewComponent<RecordingComponent>(*root);

    EXPECT_EQ(FindComponentInParents(*leaf, RecordingComponent::kClassID), onRoot);
    // Leaf has no recorder of its own, so the first search climbed two levels to Root. With one on
    // Middle the search must stop a level earlier.
    Component* onMiddle = AddNewComponent<RecordingComponent>(*middle);
    EXPECT_EQ(FindComponentInParents(*leaf, RecordingComponent::kClassID), onMiddle);
    // Exactly the class: a component of a derived class does not count for its base.
    EXPECT_EQ(FindComponentInParents(*leaf, Component::kClassID), nullptr);
}

// Finding by path: tagged objects are tried before untagged ones, a name that leads nowhere goes on
// to the next object of that name, ".." climbs, and only the first level must be active.
TEST_F(FindGameObjectsTest, PathLookupsPreferTaggedObjectsFollowEveryCandidateAndClimbWithDots)
{
    // The untagged twin is made first, so a lookup that went by creation order would return it
    // instead of the tagged one.
    GameObject* untaggedTwin = Root("Twin");
    GameObject* taggedTwin = Root("Twin");
    taggedTwin->SetTag(kPlayerTag);
    GameObject* root = Root("Root");
    // This first Slot has no children. "Root/Slot/Leaf" is found just when the search gives up on
    // it and tries the second Slot.
    Child(*root, "Slot");
    GameObject* leaf = Child(*Child(*root, "Slot"), "Leaf");
    GameObject* sibling = Child(*root, "Sibling");
    // Hidden sits directly below the object the path starts at, so being inactive makes
    // "Root/Hidden" fail. HiddenLeaf is one level deeper and is found although it is inactive.
    Child(*root, "Hidden", false);
    GameObject* shown = Child(*root, "Shown");
    GameObject* hiddenLeaf = Child(*shown, "HiddenLeaf", false);

    const struct
    {
        const char* path;
        GameObject* expected;
    } cases[] = {
        {"Twin", taggedTwin},     {"/Twin", taggedTwin},
        {"Root/Slot/Leaf", leaf}, {"Slot/Leaf", leaf},
        {"/Slot", nullptr},       {"Root/Slot/../Sibling", sibling},
        {"Root/Hidden", nullptr}, {"Root/Shown/HiddenLeaf", hiddenLeaf},
        {"Roo", nullptr},         {"", nullptr},
        {"/", nullptr},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(FindGameObjectByPath(entry.path), entry.expected) << entry.path;

    // With neither twin tagged, the one that stayed among the untagged objects throughout is found
    // before the one that has just joined them.
    taggedTwin->SetTag(0);
    EXPECT_EQ(FindGameObjectByPath("Twin"), untaggedTwin);
}

TEST_F(FindGameObjectsTest, HierarchyPathsAndDescriptions)
{
    GameObject* car = Root("Car");
    GameObject* wheel = Child(*car, "Wheel");
    Component* onWheel = AddNewComponent<RecordingComponent>(*wheel);
    GameObject* player = Root("Player");

    EXPECT_STREQ(GetHierarchyPath(car).c_str(), "Car");
    EXPECT_STREQ(GetHierarchyPath(wheel).c_str(), "Car/Wheel");
    EXPECT_STREQ(FormatHierarchyPathForMessage(onWheel).c_str(), "Scene hierarchy path \"Car/Wheel\"");
    // A null object gives an empty path and an empty message, while its description further down
    // is the word "null".
    EXPECT_STREQ(GetHierarchyPath(nullptr).c_str(), "");
    EXPECT_STREQ(FormatHierarchyPathForMessage(nullptr).c_str(), "");

    EXPECT_STREQ(GetObjectDescription(player).c_str(), "Player (KestrumEngine.GameObject)");
    EXPECT_STREQ(GetObjectDescription(&TransformOf(*player)).c_str(), "Player (KestrumEngine.Transform)");
    EXPECT_STREQ(GetObjectDescription(nullptr).c_str(), "null");
}

TEST_F(FindGameObjectsTest, MessageToAllActiveObjectsSkipsInactiveOnesAndOnesDestroyedByAHandler)
{
    GameObject* first = Root("First");
    GameObject* inactive = Root("Inactive", false);
    GameObject* second = Root("Second");
    RecordingComponent* firstRecorder = AddNewComponent<RecordingComponent>(*first);
    AddNewComponent<RecordingComponent>(*inactive);
    RecordingComponent* secondRecorder = AddNewComponent<RecordingComponent>(*second);

    MessageData data;
    SceneGraphEvents().clear();
    SendMessageToAllActiveGameObjects(kOnLayersChanged, data);
    Strings received = SceneGraphEventsStartingWith("OnLayersChanged");
    // Sorted because the test checks who received the message, not the order in which the objects
    // were visited.
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (Strings{"OnLayersChanged First", "OnLayersChanged Second"}));

    // Whichever of the two is visited first destroys the other one.
    auto destroyOther = [&](RecordingComponent& recorder, int32_t) {
        GameObject* victim = recorder.GetGameObjectPtr() == first ? second : first;
        // The victim must leave m_Roots before it is destroyed, or the list would keep a pointer
        // to a destroyed object. It is sure to be found, since both objects came from Root and one
        // handler call runs at most.
        m_Roots.erase(std::find(m_Roots.begin(), m_Roots.end(), victim));
        DestroyHierarchy(victim);
    };
    firstRecorder->onTransformChanged = destroyOther;
    secondRecorder->onTransformChanged = destroyOther;
    SceneGraphEvents().clear();
    data.parameterType = kOnTransformChanged.parameterType;
    data.value.integerValue = 0;
    SendMessageToAllActiveGameObjects(kOnTransformChanged, data);
    // One event, not two: the object destroyed by the first handler must be skipped, although it
    // was active when the send began.
    EXPECT_EQ(SceneGraphEventsStartingWith("changed").size(), 1u);
}
}
