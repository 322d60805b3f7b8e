/*
 * Drives Transform through small live hierarchies and checks both the state it stores and the
 * notifications it sends, from scale classes and change masks to reparenting, path lookups, scene
 * root lists and load-time repair. The fixture gives the objects it makes a RecordingComponent,
 * which turns messages into strings in a shared event list. A test that compares events clears the
 * list once its tree is built, makes its change and then compares the strings in order. The repair
 * tests edit father and child links directly, because SetParent refuses such states, and then
 * expect CheckConsistency to make both sides agree. Objects made without a parent are kept in
 * m_Roots, so a test that changes which objects are roots, or deletes one itself, has to bring
 * that list up to date.
 */
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::DestroyHierarchy;
using kestrum::test::LogRecorder;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEvents;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::TestSceneManager;
using kestrum::test::TransformOf;
using Strings = std::vector<std::string>;

class TransformTest : public SceneGraphTest
{
protected:
    // A recorded game object; with a parent it is attached below it.
    GameObject* Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject* gameObject = NewGameObject(name);
        // Added before the object is attached, so attaching is recorded too and tests clear the
        // events after building. The recorder ends up at component index 1, which the
        // activation-pass test relies on.
        AddNewComponent<RecordingComponent>(*gameObject);
        if (parent != nullptr)
            TransformOf(*gameObject).SetParent(&TransformOf(*parent));
        else
            m_Roots.push_back(gameObject);
        return gameObject;
    }
};

// One object takes the scales in turn, so flags from an earlier scale must not linger: (1, 1,
// 1.0002) follows (-2, -2, -2) and has to lose the odd-negative flag.
TEST_F(TransformTest, ScaleClasses)
{
    struct Case
    {
        Vector3f scale;
        uint8_t expected;
    };
    // The tolerance around 1 lies between 0.00005, still no scale, and 0.0002, already
    // non-uniform. Three equal negative axes do not count as uniform. One or three negative axes
    // set the odd-negative flag; two cancel out and leave it clear.
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, kNoScaleTransform},
        {{1.00005f, 1.0f, 1.0f}, kNoScaleTransform},
        {{2.0f, 2.0f, 2.0f}, kUniformScaleTransform},
        {{-2.0f, -2.0f, -2.0f}, kNonUniformScaleTransform | kOddNegativeScaleTransform},
        {{1.0f, 1.0f, 1.0002f}, kNonUniformScaleTransform},
        {{-1.0f, 1.0f, 1.0f}, kNonUniformScaleTransform | kOddNegativeScaleTransform},
        {{-1.0f, -1.0f, 2.0f}, kNonUniformScaleTransform},
    };
    GameObject* gameObject = Make("Scaled");
    for (const Case& testCase : cases)
    {
        TransformOf(*gameObject).SetLocalScale(testCase.scale);
        EXPECT_EQ(TransformOf(*gameObject).GetScaleClass(), testCase.expected)
            << testCase.scale.x << " " << testCase.scale.y << " " << testCase.scale.z;
    }
}

// The cases share one parent and child and run in order, so each starts from the values the
// previous one left. "same position" is silent because the case before it already stored (1, 0,
// 0).
TEST_F(TransformTest, ChangeMasksOfTheLocalSetters)
{
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    Transform& transform = TransformOf(*parent);
    struct Case
    {
        const char* name;
        std::function<void()> change;
        // The messages in the order they are sent, parent before child. In the masks, 0x1 is
        // position, 0x2 rotation and 0x8 scale; 0x100 appears on a child whose change is purely
        // inherited. A parent's rotation also moves the child, hence 0x2 on the parent and 0x103
        // below it.
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"position",
         [&] { transform.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f)); },
         {"changed Parent 0x1", "changed Child 0x101"}},
        {"same position", [&] { transform.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f)); }, {}},
        {"rotation",
         [&] { transform.SetLocalRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f)); },
         {"changed Parent 0x2", "changed Child 0x103"}},
        {"scale",
         [&] { transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f)); },
         {"changed Parent 0xb", "changed Child 0x10b"}},
        {"TRS with the same scale",
         [&] {
             // The scale case left (2, 2, 2) in place, so the scale bit 0x8 stays out of the mask
             // and only position and rotation, 0x3, are reported.
             transform.SetLocalTRS(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf::Identity(), Vector3f(2.0f, 2.0f, 2.0f));
         },
         {"changed Parent 0x3", "changed Child 0x103"}},
        {"TRS unchanged",
         [&] {
             transform.SetLocalTRS(Vector3f(5.0f, 0.0f, 0.0f), Quaternionf::Identity(), Vector3f(2.0f, 2.0f, 2.0f));
         },
         {}},
        {"position and rotation even when unchanged",
         [&] { transform.SetPositionAndRotation(transform.GetPosition(), transform.GetRotation()); },
         {"changed Parent 0x3", "changed Child 0x103"}},
        {"deferred child change then inherited change",
         [&] {
             // The child now carries a position mark of its own when the parent's move reaches it.
             // Both causes go out as one message, and it is 0x1 rather than 0x101 because the
             // change is not purely inherited.
             TransformOf(*child).SetLocalPositionDeferred(Vector3f(0.0f, 3.0f, 0.0f));
             transform.SetLocalPosition(Vector3f(6.0f, 0.0f, 0.0f));
         },
         {"changed Parent 0x1", "changed Child 0x1"}},
        {"deferred changes dispatched",
         [&] {
             transform.SetLocalScaleDeferred(Vector3f(3.0f, 3.0f, 3.0f));
             transform.SetLocalRotationDeferred(Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
             // The stored position is (6, 0, 0) and the difference of 0.000001 is within the
             // tolerance, so position is missing from the parent's 0xa, which is scale 0x8 plus
             // rotation 0x2.
             transform.SetLocalPositionDeferred(Vector3f(6.0f, 0.000001f, 0.0f));
             // The negated identity is the same rotation, so the child gets no mark of its own.
             // Its 0x10b is the parent's 0xa plus the position bit 0x1 and the inherited bit
             // 0x100.
             TransformOf(*child).SetLocalRotationDeferred(Quaternionf(0.0f, 0.0f, 0.0f, -1.0f));
             transform.DispatchPendingChanges();
         },
         {"changed Parent 0xa", "changed Child 0x10b"}},
        {"dispatch reaches pending children of an unchanged parent",
         [&] {
             // Just the child is marked. The parent has nothing to announce and sends no message,
             // but the dispatch still has to walk down to the child.
             TransformOf(*child).SetLocalPositionDeferred(Vector3f(0.0f, 4.0f, 0.0f));
             transform.DispatchPendingChanges();
         },
         {"changed Child 0x1"}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // Reset for each case, so the flag read at the end tells whether this change touched the
        // parent. It must stay false when just the child was announced.
        transform.SetHasChanged(false);
        SceneGraphEvents().clear();
        testCase.change();
        EXPECT_EQ(SceneGraphEventsStartingWith("changed"), testCase.expected);
        EXPECT_EQ(transform.GetHasChanged(),
                  !testCase.expected.empty() && testCase.expected[0].find("Parent") != std::string::npos);
    }
}

TEST_F(TransformTest, SetParentRefusesCyclesAndIgnoresTheCurrentFather)
{
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    GameObject* grandchild = Make("Grandchild", child);
    SceneGraphEvents().clear();

    // Setting the father an object already has counts as success, yet sends nothing.
    EXPECT_TRUE(TransformOf(*child).SetParent(&TransformOf(*root)));
    EXPECT_TRUE(SceneGraphEvents().empty());
    // A refusal returns false and must come before the first notification: the event list stays
    // empty, so listeners never hear of a move that does not happen.
    EXPECT_FALSE(TransformOf(*root).SetParent(&TransformOf(*grandchild)));
    EXPECT_FALSE(TransformOf(*root).SetParent(&TransformOf(*root)));
    EXPECT_EQ(TransformOf(*root).GetParent(), nullptr);
    EXPECT_TRUE(SceneGraphEvents().empty());
}

TEST_F(TransformTest, ReparentingAnnouncesTheChangeInOrder)
{
    GameObject* oldFather = Make("Old");
    GameObject* newFather = Make("New");
    GameObject* moved = Make("Moved", oldFather);
    Make("Below", moved);
    SceneGraphEvents().clear();

    // The whole subtree hears the "before" message first. Then each object gets its change mask
    // and its "after" message, father before child, and last the old and the new father learn that
    // their children changed.
    EXPECT_TRUE(TransformOf(*moved).SetParent(&TransformOf(*newFather), false));
    EXPECT_EQ(
        SceneGraphEvents(),
        (Strings{"OnBeforeTransformParentChanged Moved", "OnBeforeTransformParentChanged Below", "changed Moved 0x2b",
                 "OnTransformParentChanged Moved", "changed Below 0x12b", "OnTransformParentChanged Below",
                 "OnTransformChildrenChanged Old", "OnTransformChildrenChanged New"}));
    EXPECT_EQ(TransformOf(*oldFather).GetChildrenCount(), 0u);
    EXPECT_EQ(TransformOf(*newFather).GetChild(0), &TransformOf(*moved));

    SceneGraphEvents().clear();
    // Passing true leaves 0x20, the parent change, alone on the moved object, where false gave
    // 0x2b with position, rotation and scale added. The object below gets 0x121: the parent
    // change, position and the inherited bit.
    EXPECT_TRUE(TransformOf(*moved).SetParent(&TransformOf(*oldFather), true));
    EXPECT_EQ(SceneGraphEventsStartingWith("changed"), (Strings{"changed Moved 0x20", "changed Below 0x121"}));
}

TEST_F(TransformTest, ReparentingDuringAnActivationPassIsRefused)
{
    GameObject* father = Make("Father");
    GameObject* other = Make("Other");
    GameObject* child = Make("Child", father);
    // Index 1 is the RecordingComponent that Make added; the cast is unchecked and depends on that
    // order.
    auto* recorder = static_cast<RecordingComponent*>(father->GetComponentAtIndex(1));
    // Starts as true, so that a false afterwards shows that the callback ran and SetParent
    // refused.
    bool result = true;
    recorder->onDeactivate = [&](RecordingComponent&, int32_t) {
        result = TransformOf(*child).SetParent(&TransformOf(*other));
    };
    LogRecorder log;
    father->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(result);
    EXPECT_EQ(log.Messages(),
              (Strings{"Cannot change GameObject hierarchy while activating or deactivating the parent."}));
    // The message is tied to the transform that was to be moved, not to the object being
    // deactivated.
    EXPECT_EQ(log.Entries().at(0).instanceID, TransformOf(*child).GetInstanceID());
    EXPECT_EQ(TransformOf(*child).GetParent(), &TransformOf(*father));
    // The lambda refers to local variables of this test. It is taken off so that no later
    // deactivation, such as one during tear-down, can run it after those variables are gone.
    recorder->onDeactivate = nullptr;
}

TEST_F(TransformTest, ReparentingUnderAnInactiveFatherDeactivatesTheSubtree)
{
    GameObject* asleep = Make("Asleep");
    asleep->Deactivate(kNormalDeactivate);
    GameObject* moved = Make("Moved");
    SceneGraphEvents().clear();

    // The object's own setting stays active; it goes inactive because of the father. That is why
    // detaching it is enough to wake it again.
    TransformOf(*moved).SetParent(&TransformOf(*asleep));
    EXPECT_FALSE(moved->IsActive());
    EXPECT_EQ(SceneGraphEventsStartingWith("deactivate"), (Strings{"deactivate Moved 0"}));
    // Moved was made as a root and is still listed in m_Roots, so it also has to end the test as
    // one.
    TransformOf(*moved).SetParent(nullptr);
    EXPECT_TRUE(moved->IsActive());
    EXPECT_EQ(SceneGraphEventsStartingWith("awake"), (Strings{"awake Moved 8"}));
}

TEST_F(TransformTest, SiblingIndices)
{
    GameObject* father = Make("Father");
    std::vector<Transform*> children;
    for (const char* name : {"A", "B", "C"})
        children.push_back(&TransformOf(*Make(name, father)));
    // Joins the children's names in list order, so an arrangement can be compared as one string
    // such as "BCA".
    auto order = [&] {
        std::string names;
        for (Transform* child : TransformOf(*father).GetChildren())
            names += child->GetGameObjectPtr()->GetName();
        return names;
    };
    struct Case
    {
        // Names the transform by creation order, 0 for A, 1 for B and 2 for C, whatever its place
        // among the siblings is by then.
        int moved;
        int32_t index;
        const char* expected;
        bool announced;
    };
    // Each row starts from the order the previous one left. A negative index and one past the end
    // both mean last: ABC with A sent to -1 gives BCA, then B sent to 1000 gives CAB. A row whose
    // target is the place already held must announce nothing.
    const Case cases[] = {
        {0, -1, "BCA", true}, {1, 1000, "CAB", true},       {2, 0, "CAB", false},
        {0, 0, "ACB", true},  {2, 2147483647, "ABC", true}, {2, 2, "ABC", false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.expected);
        SceneGraphEvents().clear();
        children[static_cast<size_t>(testCase.moved)]->SetSiblingIndex(testCase.index);
        EXPECT_EQ(order(), testCase.expected);
        EXPECT_EQ(!SceneGraphEventsStartingWith("changed").empty(), testCase.announced);
    }
    SceneGraphEvents().clear();
    // The index counts with the moved child taken out: ABC without A is BC, and inserting at 1
    // gives BAC. Only A is told, with 0x80, although B's index shifted as well.
    children[0]->SetSiblingIndex(1);
    EXPECT_EQ(order(), "BAC");
    EXPECT_EQ(SceneGraphEventsStartingWith("changed"), (Strings{"changed A 0x80"}));
    EXPECT_EQ(SceneGraphEventsStartingWith("OnTransformParentChanged"), (Strings{"OnTransformParentChanged A"}));
}

TEST_F(TransformTest, DepthAncestryAndPaths)
{
    GameObject* root = Make("Root");
    GameObject* middle = Make("Middle", root);
    GameObject* leaf = Make("Leaf", middle);
    Transform& leafTransform = TransformOf(*leaf);
    EXPECT_EQ(leafTransform.GetDepth(), 2);
    EXPECT_EQ(TransformOf(*root).GetDepth(), 0);
    EXPECT_TRUE(leafTransform.IsChildOf(&TransformOf(*root)));
    // IsChildOf includes the transform itself, so a caller that wants strict descendants has to
    // rule out equality on its own.
    EXPECT_TRUE(leafTransform.IsChildOf(&leafTransform));
    EXPECT_FALSE(TransformOf(*root).IsChildOf(&leafTransform));
    EXPECT_FALSE(leafTransform.IsChildOf(nullptr));
    // The ancestor's name is left out of the path. With null the walk goes up to the root and
    // includes it, and from the transform itself nothing is left to name.
    EXPECT_STREQ(leafTransform.GetPathFromAncestor(&TransformOf(*root)).c_str(), "Middle/Leaf");
    EXPECT_STREQ(leafTransform.GetPathFromAncestor(nullptr).c_str(), "Root/Middle/Leaf");
    EXPECT_STREQ(leafTransform.GetPathFromAncestor(&leafTransform).c_str(), "");
    // An empty path so far takes the next name without a separator.
    leaf->SetName("");
    // The leaf now contributes an empty name, so "Middle" is taken without a slash and the result
    // has none at its end.
    EXPECT_STREQ(leafTransform.GetPathFromAncestor(nullptr).c_str(), "Root/Middle");
}

TEST_F(TransformTest, PathLookups)
{
    GameObject* root = Make("PathRoot");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", root);
    GameObject* deep = Make("Deep", a);
    GameObject* deeper = Make("Deeper", deep);
    Make("Main");
    // "Main" was made earlier and is the beginning of this name; the lookup further down must not
    // stop at it.
    GameObject* mainCamera = Make("MainCamera");
    Transform& rootTransform = TransformOf(*root);

    EXPECT_EQ(rootTransform.FindDescendantByPath("", PathLookupChildren::kAny), &rootTransform);
    EXPECT_EQ(rootTransform.FindDescendantByPath("..", PathLookupChildren::kAny), nullptr);
    EXPECT_EQ(TransformOf(*a).FindDescendantByPath("..", PathLookupChildren::kAny), &rootTransform);
    EXPECT_EQ(TransformOf(*a).FindDescendantByPath("../B", PathLookupChildren::kAny), &TransformOf(*b));
    EXPECT_EQ(rootTransform.FindDescendantByPath("A/Deep/Deeper", PathLookupChildren::kAny), &TransformOf(*deeper));
    // Names have to match in full: "Dee" is just the beginning of "Deep".
    EXPECT_EQ(rootTransform.FindDescendantByPath("A/Dee", PathLookupChildren::kAny), nullptr);
    // A leading slash starts again at the roots, whichever transform is asked, so the path begins
    // with the root's own name.
    EXPECT_EQ(rootTransform.FindDescendantByPath("/PathRoot/B", PathLookupChildren::kAny), &TransformOf(*b));

    // Only the first level is held to being active.
    a->Deactivate(kNormalDeactivate);
    EXPECT_EQ(rootTransform.FindDescendantByPath("A/Deep", PathLookupChildren::kActiveOnly), nullptr);
    EXPECT_EQ(rootTransform.FindDescendantByPath("A/Deep", PathLookupChildren::kAny), &TransformOf(*deep));
    a->Activate();
    deep->Deactivate(kNormalDeactivate);
    // "A" is active again and passes the first-level test. "Deep" is inactive but sits on the
    // second level, so it is found all the same.
    EXPECT_EQ(rootTransform.FindDescendantByPath("A/Deep", PathLookupChildren::kActiveOnly), &TransformOf(*deep));
    deep->Activate();

    EXPECT_EQ(FindTransformByPath("MainCamera"), &TransformOf(*mainCamera));
    EXPECT_EQ(FindTransformByPath("PathRoot/A/Deep"), &TransformOf(*deep));
    // With the slash the first name must be a root, and "A" is a child. Without it, as in the next
    // check, the name is found below a root too.
    EXPECT_EQ(FindTransformByPath("/A"), nullptr);
    EXPECT_EQ(FindTransformByPath("A"), &TransformOf(*a));
    EXPECT_EQ(FindTransformByPath("/"), nullptr);
    EXPECT_EQ(FindTransformByPath("Nowhere/A"), nullptr);
}

TEST_F(TransformTest, PathLookupsStopAfterTwoThousandNestedCalls)
{
    // A chain of ".." steps nests one call per step.
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    std::string upAndDown;
    for (int i = 0; i < 999; ++i)
        upAndDown += "../Child/";
    // 999 rounds of two steps plus the last ".." make 1999 steps, which still fit. The longer path
    // below has 2001 steps and would end at the same transform, so the null comes from the depth
    // limit alone.
    EXPECT_EQ(TransformOf(*child).FindDescendantByPath((upAndDown + "..").c_str(), PathLookupChildren::kAny),
              &TransformOf(*root));
    EXPECT_EQ(TransformOf(*child).FindDescendantByPath((upAndDown + "../Child/..").c_str(), PathLookupChildren::kAny),
              nullptr);
}

TEST_F(TransformTest, RootsJoinTheirScenes)
{
    // A local that is gone before the fixture's tear-down runs, so the objects in its scenes are
    // destroyed by hand before the test ends.
    TestSceneManager scenes;
    Scene& first = scenes.AddScene();
    Scene& latest = scenes.AddScene();
    scenes.SetActive(&first);

    GameObject* root = Make("Root");
    Transform& rootTransform = TransformOf(*root);
    // A newly made root joins the scene added last, not the active one; the two are different
    // scenes here so that the cases can be told apart.
    EXPECT_EQ(rootTransform.GetScene(), &latest);
    EXPECT_TRUE(rootTransform.GetSceneRootNode().IsInList());
    GameObject* child = Make("Child", root);
    EXPECT_FALSE(TransformOf(*child).GetSceneRootNode().IsInList());

    // Made a root at run time: the active scene.
    TransformOf(*child).SetParent(nullptr);
    EXPECT_EQ(TransformOf(*child).GetScene(), &first);
    EXPECT_EQ(&first.GetRootTransforms().back(), &TransformOf(*child).GetSceneRootNode());
    // The child is a root for the moment and is registered as one. Once it is back under the root
    // the entry is popped, or the list would name an object that is already reached through its
    // father.
    m_Roots.push_back(child);

    TransformOf(*child).SetParent(&rootTransform);
    EXPECT_FALSE(TransformOf(*child).GetSceneRootNode().IsInList());
    m_Roots.pop_back();

    // A stored object never joins a scene.
    GameObject* stored = NewGameObject("Stored", false);
    Transform& storedTransform = TransformOf(*stored);
    storedTransform.SetIsPersistent(true);
    // Taken off the list first, so that finding it off the list after AwakeFromLoad shows that
    // waking did not add it.
    storedTransform.GetSceneRootNode().RemoveFromList();
    storedTransform.AwakeFromLoad(3);
    EXPECT_FALSE(storedTransform.GetSceneRootNode().IsInList());
    storedTransform.SetIsPersistent(false);
    DestroyHierarchy(stored);

    // Deleting a root takes it off the list.
    DestroyHierarchy(root);
    // The root has just been destroyed here, so the pointer kept in the list must go before
    // tear-down reads it.
    m_Roots.clear();
    EXPECT_TRUE(latest.GetRootTransforms().empty());
}

// Load-time repair of a transform's values and links: each case lays out the links a reader could
// leave and names the messages and the children expected afterwards.
TEST_F(TransformTest, LoadTimeRepairOfValuesAndLinks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    GameObject* father = Make("Father");
    GameObject* child = Make("Child", father);
    GameObject* stranger = Make("Stranger");
    Transform& fatherTransform = TransformOf(*father);
    Transform& childTransform = TransformOf(*child);
    Transform& strangerTransform = TransformOf(*stranger);
    LogRecorder log;

    // A child listed three times keeps one entry; null and foreign children are dropped.
    Transform::TransformList& children = fatherTransform.GetChildrenInternal();
    // Together with the entry SetParent made, the list now reads child, null, child, stranger,
    // child.
    children.push_back(nullptr);
    children.push_back(&childTransform);
    children.push_back(&strangerTransform);
    children.push_back(&childTransform);
    fatherTransform.CheckConsistency();
    ASSERT_EQ(fatherTransform.GetChildrenCount(), 1u);
    EXPECT_EQ(fatherTransform.GetChild(0), &childTransform);
    // One message covers both extra links. The stranger is dropped because its own father link
    // does not name this transform; the child's link decides.
    EXPECT_EQ(log.Messages(),
              (Strings{"CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                       "links from parent",
                       "CheckConsistency: Transform child can't be loaded",
                       "CheckConsistency: Transform child has another parent"}));
    EXPECT_EQ(log.Entries()[0].instanceID, childTransform.GetInstanceID());
    // A null entry has no object to point to, so that message is tied to the father, while the
    // other two name the child concerned.
    EXPECT_EQ(log.Entries()[1].instanceID, fatherTransform.GetInstanceID());
    EXPECT_EQ(log.Entries()[2].instanceID, strangerTransform.GetInstanceID());

    // A father that does not list its child gets it back; broken values are cleaned.
    log.Clear();
    // Takes the child out of the father's list but leaves the child's own father link, which is
    // the half the repair works from.
    fatherTransform.RemoveChild(&childTransform);
    childTransform.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    // The setters store these values as given. The repair goes by component: NaN and infinity
    // become 0 and the finite 2 is kept, also for the scale, where -infinity becomes 0 and not 1.
    childTransform.SetLocalPosition(Vector3f(nan, 2.0f, infinity));
    childTransform.SetLocalScale(Vector3f(1.0f, -infinity, 1.0f));
    childTransform.CheckConsistency();
    EXPECT_EQ(fatherTransform.GetChild(0), &childTransform);
    EXPECT_EQ(childTransform.GetLocalRotation(), Quaternionf::Identity());
    EXPECT_EQ(childTransform.GetLocalPosition(), Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(childTransform.GetLocalScale(), Vector3f(1.0f, 0.0f, 1.0f));
    // A rotation of length 2 can be rescued by scaling it to length 1, unlike the all-zero one
    // above, which has no direction and became the identity.
    childTransform.SetLocalRotation(Quaternionf(0.0f, 0.0f, 2.0f, 0.0f));
    childTransform.CheckConsistency();
    EXPECT_EQ(childTransform.GetLocalRotation(), Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    // Cleaning values and restoring a missing child entry are done silently, unlike dropping links
    // from a list.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(TransformTest, AFatherCycleReadFromAFileIsBroken)
{
    // A -> B -> C -> B: the loop is entered at B, which becomes a root; A stays below it.
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    Transform& ta = TransformOf(*a);
    Transform& tb = TransformOf(*b);
    Transform& tc = TransformOf(*c);
    // The links are set one by one on both sides, since SetParent would refuse the loop. B lists A
    // and C, and C lists B.
    ta.SetFatherInternal(&tb);
    tb.GetChildrenInternal().push_back(&ta);
    tb.SetFatherInternal(&tc);
    tc.GetChildrenInternal().push_back(&tb);
    tc.SetFatherInternal(&tb);
    tb.GetChildrenInternal().push_back(&tc);
    LogRecorder log;

    // Started from A, which lies outside the loop, so the walk must notice a repeat that never
    // comes back to its own start.
    ta.CheckConsistency();
    EXPECT_EQ(log.Count("loops back on itself"), 1);
    EXPECT_EQ(log.Entries().at(0).instanceID, tb.GetInstanceID());
    EXPECT_EQ(tb.GetParent(), nullptr);
    EXPECT_EQ(ta.GetParent(), &tb);
    EXPECT_EQ(tc.GetParent(), &tb);
    // Both halves of the broken link have to go. If C still listed B, a walk down the children
    // would go round without end.
    ASSERT_EQ(tc.GetChildrenCount(), 0u);
    for (Transform* transform : {&ta, &tb, &tc})
        transform->CheckConsistency();
    // The count is unchanged after checking all three again, so the first repair left nothing for
    // a later check to find.
    EXPECT_EQ(log.Count("loops back on itself"), 1);

    // Every walk ends now.
    EXPECT_EQ(tc.GetDepth(), 1);
    EXPECT_TRUE(ta.IsChildOf(&tb));
    tb.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    // Element 12 holds the x translation. B's move to x = 1 shows up in C, so the change travels
    // down the repaired links.
    EXPECT_EQ(tc.GetLocalToWorldMatrix()[12], 1.0f);

    // A transform that loops on itself.
    tc.SetParent(nullptr);
    // The shortest loop: the transform is its own father and its own child, and both entries must
    // disappear.
    tc.SetFatherInternal(&tc);
    tc.GetChildrenInternal().push_back(&tc);
    tc.CheckConsistency();
    EXPECT_EQ(tc.GetParent(), nullptr);
    EXPECT_EQ(tc.GetChildrenCount(), 0u);
    // A hangs below B by now, so listing it as a root as well would have it destroyed twice.
    m_Roots = {b, c};
}

#ifndef NDEBUG
TEST_F(TransformTest, ChildAndComponentIndicesPastTheEndStopDebugBuilds)
{
    // The threadsafe style runs each death test in a fresh process that starts this test from the
    // beginning, so the small tree is built again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* root = Make("root");
    Make("child", root);
    const Transform& transform = TransformOf(*root);
    ASSERT_EQ(transform.GetChildrenCount(), 1u);
    // With one child, index 1 is the first one past the end. The text is a regular expression,
    // hence the escaped parentheses.
    EXPECT_DEATH(transform.GetChild(1), "assertion failed: index < m_Children.size\\(\\)");
    const int32_t count = root->GetComponentCount();
    EXPECT_DEATH(root->GetComponentAtIndex(count), "assertion failed: index >= 0 && index < GetComponentCount");
    EXPECT_DEATH(root->GetComponentClassIDAtIndex(-1), "assertion failed: index >= 0 && index < GetComponentCount");
}
#endif
}
