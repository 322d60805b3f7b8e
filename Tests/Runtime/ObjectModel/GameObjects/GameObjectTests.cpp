/*
 * Checks the game object itself: activation through a hierarchy, layers, tags, hide flags,
 * component queries, the message mask, and the repair of component lists as they come from a file.
 * Recording components write awake, deactivate and message events to a shared log, which tests
 * compare by prefix and order, while LogRecorder collects the messages that refusals and repairs
 * print. The repair tests bypass the normal way of adding components: they produce objects through
 * the class registry, write the component list and back pointers directly, then call
 * CheckConsistency and inspect what remains. Objects that a test does not enter in m_Roots are
 * destroyed at its end.
 */
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Kestrum::Component;
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::DestroyHierarchy;
using kestrum::test::LogRecorder;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEvents;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::ScopedTestAddComponent;
using kestrum::test::TransformOf;
using Strings = std::vector<std::string>;

// Adds nothing to the base; it gives the tests here their own suite name and is the base of
// ActivationFixture.
class GameObjectTest : public SceneGraphTest
{
};

// Root -> Child -> Grandchild, each with a recording component, all created inactive.
class ActivationFixture : public GameObjectTest
{
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        root = NewGameObject("Root", false);
        child = NewGameObject("Child", false);
        grandchild = NewGameObject("Grandchild", false);
        for (GameObject* gameObject : {root, child, grandchild})
            recorders.push_back(AddNewComponent<RecordingComponent>(*gameObject));
        TransformOf(*child).SetParent(&TransformOf(*root));
        TransformOf(*grandchild).SetParent(&TransformOf(*child));
        // Root alone is entered, because the other two are reached through it.
        m_Roots.push_back(root);
        // Adding a component records an awake event even on an inactive object, so the log is
        // emptied to leave each test with its own events.
        SceneGraphEvents().clear();
    }

    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
    // Filled in the order root, child, grandchild, so recorders[0] belongs to root.
    std::vector<RecordingComponent*> recorders;
};

TEST_F(ActivationFixture, ChildrenActivatedUnderAnInactiveParentWaitForTheParentAndAwakeFirst)
{
    // Both calls set the object's own flag and nothing more, since root is still inactive. The
    // awake events wait until root is activated, and then run from the deepest object up.
    child->Activate();
    grandchild->Activate();
    EXPECT_TRUE(child->IsSelfActive());
    EXPECT_FALSE(child->IsActive());
    EXPECT_TRUE(SceneGraphEventsStartingWith("awake").empty());

    root->Activate();
    EXPECT_TRUE(grandchild->IsActive());
    EXPECT_EQ(SceneGraphEventsStartingWith("awake"), (Strings{"awake Grandchild 8", "awake Child 8", "awake Root 8"}));
}

TEST_F(ActivationFixture, AnInactiveChildStaysAsleepWhenItsParentIsActivated)
{
    // Grandchild's own flag is on but Child's is off, so the pass that starts at Root stops at
    // Child. Root is the one object that awakes, and Grandchild stays inactive in the hierarchy.
    grandchild->Activate();
    root->Activate();
    EXPECT_EQ(SceneGraphEventsStartingWith("awake"), (Strings{"awake Root 8"}));
    EXPECT_FALSE(grandchild->IsActive());
}

TEST_F(ActivationFixture, DestroyingDeactivatesChildrenBeforeParentsWithTheReason)
{
    child->Activate();
    grandchild->Activate();
    root->Activate();
    SceneGraphEvents().clear();

    // The reason given to Root reaches the components on each level, as the equal numbers in the
    // three events show. The flags of the descendants are left alone: Grandchild is inactive in
    // the hierarchy afterwards but still self-active.
    root->Deactivate(kWillDestroyGameObjectDeactivate);
    EXPECT_EQ(SceneGraphEventsStartingWith("deactivate"),
              (Strings{"deactivate Grandchild 2", "deactivate Child 2", "deactivate Root 2"}));
    EXPECT_FALSE(grandchild->IsActive());
    EXPECT_TRUE(grandchild->IsSelfActive());
}

TEST_F(ActivationFixture, DeactivatingAnObjectThatIsAlreadyInactiveOnlyClearsItsFlag)
{
    child->Activate();
    SceneGraphEvents().clear();
    // Child was self-active under an inactive Root, so its components had not been activated and
    // there is nothing to tell them. The flag goes off without a deactivate event.
    child->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(child->IsSelfActive());
    EXPECT_TRUE(SceneGraphEventsStartingWith("deactivate").empty());
}

TEST_F(ActivationFixture, SetActiveFromInsideTheObjectsOwnPassIsRefusedButKeepsTheFlag)
{
    root->Activate();
    // This handler runs in the middle of Root's own deactivation and asks for the opposite, which
    // is the nested call that has to be refused.
    recorders[0]->onDeactivate = [this](RecordingComponent&, int32_t) { root->SetActive(true); };
    LogRecorder log;
    SceneGraphEvents().clear();

    root->SetActive(false);
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1);
    EXPECT_EQ(log.Entries().at(0).instanceID, root->GetInstanceID());
    // The two states now disagree: the nested call left the flag on, but the running pass still
    // finished with Root inactive. That happens here without any inactive parent to explain it.
    EXPECT_TRUE(root->IsSelfActive());
    EXPECT_FALSE(root->IsActive());
    EXPECT_TRUE(SceneGraphEventsStartingWith("awake").empty());
    // Removed so that a later deactivation during teardown cannot run the handler again.
    recorders[0]->onDeactivate = nullptr;
}

TEST_F(GameObjectTest, AnObjectStoredInAnAssetFileIsNeverActiveInTheHierarchy)
{
    GameObject* stored = NewGameObject("Stored", false);
    AddNewComponent<RecordingComponent>(*stored);
    // Marked persistent while still inactive, so the Activate call below can set the flag but must
    // not bring the object or its recorder to life.
    stored->SetIsPersistent(true);
    SceneGraphEvents().clear();

    stored->Activate();
    EXPECT_TRUE(stored->IsSelfActive());
    EXPECT_FALSE(stored->IsActive());
    EXPECT_TRUE(SceneGraphEventsStartingWith("awake").empty());
    stored->SetIsPersistent(false);
    DestroyHierarchy(stored);
}

TEST_F(GameObjectTest, ComponentsAddedToAnActiveObjectAwakeAsActivated)
{
    GameObject* active = NewGameObject("Active");
    GameObject* inactive = NewGameObject("Inactive", false);
    AddNewComponent<RecordingComponent>(*active);
    AddNewComponent<RecordingComponent>(*inactive);
    // The recorder on the active object gets the same value, 8, as one reached by an activation
    // pass in the tests above; the one on the inactive object gets 0.
    EXPECT_EQ(SceneGraphEventsStartingWith("awake"), (Strings{"awake Active 8", "awake Inactive 0"}));
    DestroyHierarchy(active);
    DestroyHierarchy(inactive);
}

TEST_F(GameObjectTest, LayersAboveThirtyOneAreRefused)
{
    GameObject* gameObject = NewGameObject("Layered");
    AddNewComponent<RecordingComponent>(*gameObject);
    LogRecorder log;

    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(SceneGraphEventsStartingWith("OnLayersChanged"), (Strings{"OnLayersChanged Layered"}));

    // 31 is the highest layer accepted. For 32 the old layer stays, no second OnLayersChanged is
    // sent, and the message is logged with instance ID 0, so it does not point at the object.
    gameObject->SetLayer(32);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(log.Messages(),
              (Strings{"A game object can only be in one layer. The layer needs to be in the range [0...31]"}));
    EXPECT_EQ(log.Entries().at(0).instanceID, 0);
    EXPECT_EQ(SceneGraphEventsStartingWith("OnLayersChanged").size(), 1u);
    DestroyHierarchy(gameObject);
}

// Copies the list front to back, so the vector keeps the list's order and stays usable after
// objects move between lists.
std::vector<GameObject*> Members(Kestrum::GameObjectList* list)
{
    std::vector<GameObject*> members;
    for (auto it = list->begin(); it != list->end(); ++it)
        members.push_back(it->GetData());
    return members;
}

bool Contains(const std::vector<GameObject*>& members, GameObject* gameObject)
{
    for (GameObject* member : members)
    {
        if (member == gameObject)
            return true;
    }
    return false;
}

TEST_F(GameObjectTest, ChangingTheTagMovesAnActiveObjectToTheEndOfTheTaggedList)
{
    GameObject* first = NewGameObject("First");
    GameObject* second = NewGameObject("Second");
    GameObject* asleep = NewGameObject("Asleep", false);
    // First gets a different tag from the others: objects of all tags share one list, ordered by
    // when they joined it and not by tag value.
    first->SetTag(7);
    EXPECT_TRUE(Contains(Members(Kestrum::GetActiveUntaggedGameObjects()), second));

    second->SetTag(5);
    asleep->SetTag(5);
    const std::vector<GameObject*> tagged = Members(Kestrum::GetActiveTaggedGameObjects());
    // Must stop the test on failure, because with fewer than two members the index size() - 2
    // would wrap around. Comparing just the last two entries also leaves room for objects tagged
    // elsewhere.
    ASSERT_GE(tagged.size(), 2u);
    EXPECT_EQ(tagged[tagged.size() - 2], first);
    EXPECT_EQ(tagged.back(), second);
    EXPECT_FALSE(Contains(Members(Kestrum::GetActiveUntaggedGameObjects()), second));
    // An inactive object keeps its tag but is in no active list; Second leaves the tagged list in
    // the same way once it is deactivated below.
    EXPECT_FALSE(Contains(tagged, asleep));

    second->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(Contains(Members(Kestrum::GetActiveTaggedGameObjects()), second));
    for (GameObject* gameObject : {first, second, asleep})
        DestroyHierarchy(gameObject);
}

TEST_F(GameObjectTest, QueriesByClassReadTheStoredClassIDs)
{
    GameObject* gameObject = NewGameObject("Queried");
    RecordingComponent* first = AddNewComponent<RecordingComponent>(*gameObject);
    RecordingComponent* second = AddNewComponent<RecordingComponent>(*gameObject);

    // No entry is stored under Component's own ID, so the exact query finds nothing. The derived
    // query accepts the Transform at index 0, and counting derived components gives three: the
    // Transform and two recorders.
    EXPECT_EQ(gameObject->QueryComponentExactClass(Component::kClassID), nullptr);
    EXPECT_EQ(gameObject->QueryComponentDerivedFrom(Component::kClassID), &TransformOf(*gameObject));
    EXPECT_EQ(gameObject->QueryComponentExactClass(RecordingComponent::kClassID), first);
    EXPECT_EQ(gameObject->CountDerivedComponents(Component::kClassID), 3);
    EXPECT_EQ(gameObject->GetComponentIndex(second), 2);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), Transform::kClassID);
    EXPECT_STREQ(second->GetName(), "Queried");

    // Taking the entry out clears the component's back pointer but does not delete the component.
    // Without a game object its name falls back to the class name, and the test has to delete it
    // itself.
    gameObject->RemoveComponentEntry(1);
    EXPECT_EQ(first->GetGameObjectPtr(), nullptr);
    EXPECT_STREQ(first->GetName(), "RecordingComponent");
    EXPECT_EQ(SceneGraphEventsStartingWith("OnDidRemoveComponent"), (Strings{"OnDidRemoveComponent Queried"}));
    DeleteObjectImmediately(first);
    DestroyHierarchy(gameObject);
}

TEST_F(GameObjectTest, TheMessageMaskTurnsTransformNotificationsOnAndOff)
{
    GameObject* gameObject = NewGameObject("Masked");
    EXPECT_FALSE(TransformOf(*gameObject).GetSendsTransformChanged());
    AddNewComponent<RecordingComponent>(*gameObject);
    EXPECT_TRUE(TransformOf(*gameObject).GetSendsTransformChanged());
    EXPECT_EQ(gameObject->GetSupportedMessages(), 8u);

    // Fetched before the removal, since afterwards the list no longer leads to the component and
    // it still has to be deleted.
    Component* recorder = gameObject->GetComponentAtIndex(1);
    gameObject->RemoveComponentEntry(1);
    // With the recorder gone no remaining component wants the notification, so the removal must
    // have recomputed the mask and switched the Transform's sending off again.
    EXPECT_FALSE(TransformOf(*gameObject).GetSendsTransformChanged());
    DeleteObjectImmediately(recorder);

    // Once destruction has begun the mask stays empty.
    AddNewComponent<RecordingComponent>(*gameObject);
    // The recorder just added would make a recomputed mask non-empty, so the refresh below shows
    // that the start of destruction wins over the components still in the list.
    gameObject->WillDestroyGameObject();
    gameObject->RefreshMessageMask();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0u);
    DestroyHierarchy(gameObject);
}

TEST_F(GameObjectTest, AnAddAsksOnlyTheNewComponentForItsMessages)
{
    GameObject* gameObject = NewGameObject("Crowded");
    std::vector<RecordingComponent*> added;
    for (int i = 0; i < 40; ++i)
        added.push_back(AddNewComponent<RecordingComponent>(*gameObject));
    // Each was asked once, when it joined; a full recompute per add would ask the first 40 times.
    for (const RecordingComponent* component : added)
        EXPECT_EQ(component->supportedMessagesQueries, 1);
    // The mask is what a full recompute gives, and removal still recomputes.
    EXPECT_EQ(gameObject->GetSupportedMessages(), 8u);
    gameObject->RefreshMessageMask();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 8u);
    // The explicit refresh asks each component again, which takes the first one from one query to
    // two.
    EXPECT_EQ(added.front()->supportedMessagesQueries, 2);
    DestroyHierarchy(gameObject);
}

TEST_F(GameObjectTest, HideFlagsReachEveryComponent)
{
    GameObject* gameObject = NewGameObject("Hidden");
    RecordingComponent* recorder = AddNewComponent<RecordingComponent>(*gameObject);
    // Bit 0x40 is not kept: 0x7D is stored as 0x3D, and the recorder and the Transform get the
    // reduced value too.
    gameObject->SetHideFlags(0x7D);
    EXPECT_EQ(gameObject->GetHideFlags(), 0x3D);
    EXPECT_EQ(recorder->GetHideFlags(), 0x3D);
    EXPECT_EQ(TransformOf(*gameObject).GetHideFlags(), 0x3D);
    DestroyHierarchy(gameObject);
}

// Load-time repair: each case lays out a component list as a reader would leave it, runs the repair
// and compares the resulting classes and log lines.
struct ConsistencyCase
{
    // Also picks out the case with the additional hide-flags check in the loop below, so a renamed
    // case has to be renamed there as well.
    const char* name;
    // Receives the still empty game object. Whatever it creates that will not belong to that
    // object after the repair goes into extra, from which the loop destroys it.
    std::function<void(GameObject&, std::vector<Object*>& extra)> layOut;
    std::vector<int32_t> expectedClasses;
    Strings expectedMessages;
};

Component* NewDetached(int32_t classID)
{
    return static_cast<Component*>(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
}

// A component of the class whose back pointer names the game object, appended raw.
Component* AppendRaw(GameObject& gameObject, int32_t storedClassID, int32_t classID)
{
    // The stored and the real class ID are separate parameters so that a case can lay out an entry
    // whose stored ID is wrong.
    Component* component = NewDetached(classID);
    component->SetGameObjectInternal(&gameObject);
    // Written straight into the list, so none of the work of a normal add is done and the list may
    // break the rules that the repair restores.
    gameObject.GetComponentContainerInternal().push_back({storedClassID, component});
    return component;
}

TEST_F(GameObjectTest, LoadTimeRepairOfTheComponentList)
{
    const int32_t kTransform = Transform::kClassID;
    const int32_t kRecorder = RecordingComponent::kClassID;
    const std::vector<ConsistencyCase> cases = {
        {"consistent",
         [&](GameObject& g, std::vector<Object*>&) {
             AppendRaw(g, kTransform, kTransform);
             AppendRaw(g, kRecorder, kRecorder);
         },
         {kTransform, kRecorder},
         {}},
        {"duplicate entries",
         [&](GameObject& g, std::vector<Object*>&) {
             AppendRaw(g, kTransform, kTransform);
             Component* twice = AppendRaw(g, kRecorder, kRecorder);
             // The same component is now listed three times. The first entry stays, and each of
             // the two others is removed with a message of its own.
             g.GetComponentContainerInternal().push_back({kRecorder, twice});
             g.GetComponentContainerInternal().push_back({kRecorder, twice});
         },
         {kTransform, kRecorder},
         {"Object GameObject (named 'Loaded') has multiple entries of the same RecordingComponent component. Removing "
          "it!",
          "Object GameObject (named 'Loaded') has multiple entries of the same RecordingComponent component. Removing "
          "it!"}},
        {"unloadable entry of a class this build leaves out",
         [&](GameObject& g, std::vector<Object*>&) {
             // An empty entry whose class is left out of the build goes silently. The next case
             // has an empty entry of a known class, which is removed too but logged by name.
             g.GetComponentContainerInternal().push_back({17, nullptr});
             AppendRaw(g, kTransform, kTransform);
         },
         {kTransform},
         {}},
        {"unloadable entry",
         [&](GameObject& g, std::vector<Object*>&) {
             AppendRaw(g, kTransform, kTransform);
             g.GetComponentContainerInternal().push_back({kRecorder, nullptr});
         },
         {kTransform},
         {"Component RecordingComponent could not be loaded when loading game object. Cleaning up!"}},
        {"stale class ID",
         [&](GameObject& g, std::vector<Object*>&) {
             AppendRaw(g, kTransform, kTransform);
             // The entry claims class 33 but holds a recorder. The component's real class wins,
             // and the stored ID is corrected without a message.
             AppendRaw(g, 33, kRecorder);
         },
         {kTransform, kRecorder},
         {}},
        {"broken back reference",
         [&](GameObject& g, std::vector<Object*>&) {
             AppendRaw(g, kTransform, kTransform);
             AppendRaw(g, kRecorder, kRecorder)->SetGameObjectInternal(nullptr);
         },
         {kTransform, kRecorder},
         {"Component (RecordingComponent) has a broken GameObject reference. Fixing!"}},
        {"component of another game object",
         [&](GameObject& g, std::vector<Object*>& extra) {
             GameObject* other = NewGameObject("Other", false);
             // Other goes in first and the foreign component second; the hide-flags check in the
             // loop relies on the component being extra[1].
             extra.push_back(other);
             AppendRaw(g, kTransform, kTransform);
             Component* foreign = AppendRaw(g, kRecorder, kRecorder);
             foreign->SetGameObjectInternal(other);
             extra.push_back(foreign);
         },
         {kTransform},
         {"Failed to load component (RecordingComponent)! Removing it!"}},
        {"no transform",
         [&](GameObject& g, std::vector<Object*>&) { AppendRaw(g, kRecorder, kRecorder); },
         {kTransform, kRecorder},
         {"Transform component could not be found on game object. Adding one!"}},
        {"two rect transforms and a transform",
         [&](GameObject& g, std::vector<Object*>&) {
             // The first RectTransform wins over both the plain Transform and the later
             // RectTransform, and moves ahead of the recorder to index 0. Two transforms are
             // removed but one message is logged.
             AppendRaw(g, kRecorder, kRecorder);
             AppendRaw(g, UI::RectTransform::kClassID, UI::RectTransform::kClassID);
             AppendRaw(g, kTransform, kTransform);
             AppendRaw(g, UI::RectTransform::kClassID, UI::RectTransform::kClassID);
         },
         {UI::RectTransform::kClassID, kRecorder},
         {"GameObject has multiple Transform components! Merged into single one."}},
    };

    for (const ConsistencyCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // Kept alive through the repair, because the case without a transform needs one to be
        // added.
        ScopedTestAddComponent addComponent;
        GameObject* loaded = static_cast<GameObject*>(
            ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        loaded->SetName("Loaded");
        std::vector<Object*> extra;
        testCase.layOut(*loaded, extra);
        // Created after the layout, so that it collects what the repair logs and nothing from the
        // setup.
        LogRecorder log;
        loaded->CheckConsistency();

        std::vector<int32_t> classes;
        for (int32_t i = 0; i < loaded->GetComponentCount(); ++i)
        {
            classes.push_back(loaded->GetComponentClassIDAtIndex(i));
            // Whatever the damage was, each remaining entry must point back at this object and
            // store the real class of its component.
            EXPECT_EQ(loaded->GetComponentAtIndex(i)->GetGameObjectPtr(), loaded);
            EXPECT_EQ(loaded->GetComponentAtIndex(i)->GetDynamicClassID(), classes.back());
        }
        EXPECT_EQ(classes, testCase.expectedClasses);
        EXPECT_EQ(log.Messages(), testCase.expectedMessages);
        for (const LogRecorder::Entry& entry : log.Entries())
            EXPECT_EQ(entry.instanceID, loaded->GetInstanceID());
        if (std::string(testCase.name) == "component of another game object")
        {
            // 61 is 0x3D. The component that belongs to another game object is dropped from the
            // list but not deleted, and gets these hide flags.
            EXPECT_EQ(extra[1]->GetHideFlags(), 61);
        }

        DestroyHierarchy(loaded);
        for (Object* object : extra)
        {
            // A game object has to go with its whole hierarchy, including its Transform, while the
            // removed component stands alone and is deleted directly.
            if (object->GetClassID() == GameObject::kClassID)
                DestroyHierarchy(static_cast<GameObject*>(object));
            else
                DeleteObjectImmediately(object);
        }
    }
}

TEST_F(GameObjectTest, MergedTransformsHandTheirChildrenAndPlaceToTheRectTransformThatStays)
{
    GameObject* parent = NewGameObject("Parent");
    GameObject* loaded = static_cast<GameObject*>(
        ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    loaded->SetName("Loaded");
    AppendRaw(*loaded, RecordingComponent::kClassID, RecordingComponent::kClassID);
    auto* kept = static_cast<Transform*>(AppendRaw(*loaded, UI::RectTransform::kClassID, UI::RectTransform::kClassID));
    auto* plain = static_cast<Transform*>(AppendRaw(*loaded, Transform::kClassID, Transform::kClassID));
    auto* second =
        static_cast<Transform*>(AppendRaw(*loaded, UI::RectTransform::kClassID, UI::RectTransform::kClassID));
    // The plain transform sits under Parent; each transform holds one child.
    Transform& parentTransform = TransformOf(*parent);
    // The link is written by hand on both sides, the parent's child list and the child's father
    // pointer, because the repair reads data as it would come from a file.
    parentTransform.GetChildrenInternal().push_back(plain);
    plain->SetFatherInternal(&parentTransform);
    plain->SetLocalPosition(Vector3f(3.0f, 4.0f, 5.0f));
    plain->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    std::vector<GameObject*> children;
    // The holders follow the order in which their children must end up: the kept transform's own
    // child, then the plain one's, then the second RectTransform's. That lets children[i] be
    // compared with child i below.
    for (Transform* holder : {kept, plain, second})
    {
        GameObject* child = NewGameObject("Child", false);
        children.push_back(child);
        holder->GetChildrenInternal().push_back(&TransformOf(*child));
        TransformOf(*child).SetFatherInternal(holder);
    }
    LogRecorder log;

    loaded->CheckConsistency();
    ASSERT_EQ(loaded->GetComponentCount(), 2);
    EXPECT_EQ(loaded->GetComponentAtIndex(0), kept);
    EXPECT_EQ(kept->GetParent(), &parentTransform);
    // Still one child: the kept transform has replaced the plain one under Parent instead of being
    // added beside it.
    ASSERT_EQ(parentTransform.GetChildrenCount(), 1u);
    EXPECT_EQ(parentTransform.GetChild(0), kept);
    ASSERT_EQ(kept->GetChildrenCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kept->GetChild(i), &TransformOf(*children[i]));
        EXPECT_EQ(TransformOf(*children[i]).GetParent(), kept);
    }
    // The plain transform's local values were taken over; its position became the anchored position.
    EXPECT_EQ(kept->GetLocalPosition(), Vector3f(3.0f, 4.0f, 5.0f));
    // The scale (2, 2, 2) came over from the plain transform, so the kept one must now be classed
    // as uniformly scaled.
    EXPECT_EQ(kept->GetScaleClass(), kUniformScaleTransform);
    EXPECT_EQ(static_cast<UI::RectTransform*>(kept)->GetAnchoredPosition(), Vector2f(3.0f, 4.0f));
    EXPECT_EQ(log.Messages(), (Strings{"GameObject has multiple Transform components! Merged into single one."}));

    // Unlinked first, so that Loaded and Parent are two separate hierarchies and destroying one
    // does not leave the other pointing at it.
    kept->RemoveFromParent(HierarchyMessages::kSuppress);
    DestroyHierarchy(loaded);
    DestroyHierarchy(parent);
}

TEST_F(GameObjectTest, APrefabWithSeveralTransformsIsLeftAsItIs)
{
    GameObject* loaded = static_cast<GameObject*>(
        ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    AppendRaw(*loaded, Transform::kClassID, Transform::kClassID);
    AppendRaw(*loaded, UI::RectTransform::kClassID, UI::RectTransform::kClassID);
    // The persistent mark is what changes the outcome: the same kind of list is merged in the
    // cases above, but here both transforms stay and a message is logged.
    loaded->SetIsPersistent(true);
    LogRecorder log;

    loaded->CheckConsistency();
    EXPECT_EQ(loaded->GetComponentCount(), 2);
    EXPECT_EQ(log.Messages(),
              (Strings{"Prefab has multiple Transform components! Removing them automatically would not be safe."}));
    loaded->SetIsPersistent(false);
    DestroyHierarchy(loaded);
}

TEST_F(GameObjectTest, AddingAComponentMergesTransformsInFavourOfTheAddedOne)
{
    ScopedTestAddComponent addComponent;
    GameObject* gameObject = NewGameObject("Replaced");
    Transform* plain = &TransformOf(*gameObject);
    plain->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The new RectTransform wins although the plain Transform was there first. It takes over the
    // local position and the single remaining entry, so plain must not be used after this call.
    Component* rect = Kestrum::GetAddComponentFunction()(*gameObject, UI::RectTransform::kClassID, nullptr, nullptr);

    ASSERT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_EQ(gameObject->GetComponentAtIndex(0), rect);
    EXPECT_EQ(static_cast<Transform*>(rect)->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    DestroyHierarchy(gameObject);
}
}

namespace
{
// With two plain transforms the first one stays. Handing over the duplicate's children would give
// the kept transform itself as a child, so that link has to be dropped, leaving it with no parent
// and no children.
TEST_F(GameObjectTest, AMergeNeverMakesTheKeptTransformItsOwnChild)
{
    // Corrupted data: the second transform of the object lists the first as its child.
    GameObject* loaded = static_cast<GameObject*>(
        ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    auto* kept = static_cast<Transform*>(AppendRaw(*loaded, Transform::kClassID, Transform::kClassID));
    auto* duplicate = static_cast<Transform*>(AppendRaw(*loaded, Transform::kClassID, Transform::kClassID));
    duplicate->GetChildrenInternal().push_back(kept);
    // The father pointer matches the child list, so the kept transform sits below the very
    // transform that the repair removes.
    kept->SetFatherInternal(duplicate);
    LogRecorder log;

    loaded->CheckConsistency();
    ASSERT_EQ(loaded->GetComponentCount(), 1);
    EXPECT_EQ(loaded->GetComponentAtIndex(0), kept);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetChildrenCount(), 0u);
    EXPECT_EQ(log.Messages(), (Strings{"GameObject has multiple Transform components! Merged into single one."}));
    DestroyHierarchy(loaded);
}
}
