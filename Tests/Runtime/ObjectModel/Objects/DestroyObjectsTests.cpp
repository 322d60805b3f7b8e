/*
 * Checks what destroying game objects and components does, and when it is refused. The tests build
 * small objects on the scene-graph fixture, destroy something and judge the result by instance ID:
 * an ID that InstanceIDToObject no longer resolves means the object is gone, so IDs are read while
 * the object still exists. Refusals are judged by the logged text and the instance ID attached to
 * it. Objects still alive when a test ends are listed in m_Roots or destroyed by the test itself.
 */
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Tests/Support/FakeScriptComponentServices.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Kestrum::Component;
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::FakeScriptingRuntime;
using kestrum::test::LogRecorder;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphEvents;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using kestrum::test::TransformOf;
using TextRenderingPrivate::TextMesh;
using Strings = std::vector<std::string>;

// Adds nothing to the scene-graph fixture; it names the suite and is the base that
// DelayedDestroyTest extends with managers.
class DestroyObjectsTest : public SceneGraphTest
{
};

TEST_F(DestroyObjectsTest, AHierarchyIsDeactivatedAsDestroyedAndEveryObjectOfItGoes)
{
    // Two game objects with a Transform and a recorder each give six IDs to check: four components
    // and two game objects.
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
    // Sorted so that the expectation does not depend on whether the parent or the child is told
    // first.
    std::sort(deactivated.begin(), deactivated.end());
    EXPECT_EQ(deactivated, (Strings{"deactivate Child 2", "deactivate Root 2"})) << "told once each, as destroyed";
    for (int32_t id : ids)
        EXPECT_EQ(InstanceIDToObject(id), nullptr) << id;
}

TEST_F(DestroyObjectsTest, ARepairedGameObjectsSecondTransformLeavesItsParentBeforeItGoes)
{
    GameObject* root = NewGameObject("Root");
    GameObject* repaired = NewGameObject("Repaired");
    // This reference stays the link between root and grandchild throughout: the transform added
    // below gets neither the parent nor the child.
    Transform& stored = TransformOf(*repaired);
    stored.SetParent(&TransformOf(*root));
    GameObject* grandchild = NewGameObject("Grandchild");
    TransformOf(*grandchild).SetParent(&stored);
    // As a load's repairs leave it: a transform added in front, the stored one listed after it.
    auto* added = static_cast<Transform*>(
        ClassRegistry::Produce(Transform::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    added->Reset();
    repaired->AddComponentInternal(added);
    auto& components = repaired->GetComponentContainerInternal();
    // The list goes from stored, added to added, stored, so the transform in front is no longer
    // the one that the hierarchy is linked through.
    std::swap(components.front(), components.back());
    // Stops here if the swap did not make the added transform the one the game object reports,
    // since the rest would then test an ordinary hierarchy.
    ASSERT_EQ(repaired->QueryTransform(), added);
    const int32_t storedID = stored.GetInstanceID();
    const int32_t grandchildID = grandchild->GetInstanceID();

    DestroyGameObjectHierarchy(*repaired);
    EXPECT_EQ(TransformOf(*root).GetChildrenCount(), 0u) << "no live transform keeps the freed one";
    EXPECT_EQ(InstanceIDToObject(storedID), nullptr);
    EXPECT_EQ(InstanceIDToObject(grandchildID), nullptr) << "its children go with it";
    // Destroying the former parent afterwards shows that its hierarchy can still be taken down
    // once the child has been unlinked.
    const int32_t rootID = root->GetInstanceID();
    DestroyGameObjectHierarchy(*root);
    EXPECT_EQ(InstanceIDToObject(rootID), nullptr);
}

TEST_F(DestroyObjectsTest, AGameObjectInItsActivationPassIsRefusedAndKept)
{
    GameObject* root = NewGameObject("Root");
    // The destruction is expected to be refused, so the game object outlives the test body and is
    // listed with the fixture's roots.
    m_Roots.push_back(root);
    RecordingComponent* recorder = AddNewComponent<RecordingComponent>(*root);
    LogRecorder log;
    // A component told to deactivate, inside the pass, asks for its game object's destruction.
    recorder->onDeactivate = [&](RecordingComponent&, int32_t) { DestroyGameObjectHierarchy(*root); };
    root->Deactivate(kNormalDeactivate);
    // The handler refers to the local root and the component outlives this function, so a later
    // deactivation must not find the handler still set.
    recorder->onDeactivate = nullptr;
    EXPECT_EQ(log.Count("Cannot destroy GameObject while it is being activated or deactivated."), 1);
    EXPECT_EQ(InstanceIDToObject(root->GetInstanceID()), root);
    EXPECT_FALSE(root->IsDestroying());
}

// Shared by the two rows below in which destruction is asked for again from inside a destruction,
// and by the script behaviour test at the end.
const char kDestroyedTwice[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";

// One refused destruction: the action destroys something of the subject (a game object named
// "Subject" with a Transform and two recorders) and returns the instance ID that the error must
// name; the subject and its components must all still exist afterwards unless the case says so.
struct RefusalCase
{
    const char* name;
    // Returns 0 when the error is expected to carry no instance ID.
    std::function<int32_t(GameObject& subject)> act;
    std::string message;
    // False only where the outer destruction goes through and just the nested request is refused.
    bool subjectSurvives = true;
};

// Each row gets a fresh subject, runs its action under a new log recorder, and must yield exactly
// one entry. The IDs of the subject and its three components are then all expected to resolve, or
// all to be gone, according to subjectSurvives.
TEST_F(DestroyObjectsTest, EachRefusalLogsItsTextWithTheNamedObjectAndLeavesEverythingAlone)
{
    const std::vector<RefusalCase> cases = {
        {"component while immediate destruction is disallowed",
         [](GameObject& subject) {
             SetDisallowImmediateDestroy(true);
             Object* recorder = subject.GetComponentAtIndex(1);
             DestroyObjectHighLevel(recorder);
             // The switch is not tied to one object, so it is turned back before returning;
             // otherwise the rows that follow would run with it still set.
             SetDisallowImmediateDestroy(false);
             // Reading the ID after the call is fine because a refused component still exists.
             return recorder->GetInstanceID();
         },
         "Destroying components immediately is not permitted during physics trigger/contact, animation event "
         "callbacks or OnValidate. You must use Destroy instead."},
        {"game object while immediate destruction is disallowed",
         [](GameObject& subject) {
             SetDisallowImmediateDestroy(true);
             DestroyObjectHighLevel(&subject);
             SetDisallowImmediateDestroy(false);
             return subject.GetInstanceID();
         },
         "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
         "callbacks or OnValidate. You must use Destroy instead."},
        {"component during its game object's activation pass",
         [](GameObject& subject) {
             auto* recorder = static_cast<RecordingComponent*>(subject.GetComponentAtIndex(1));
             // The component asks for its own destruction while its game object is partway through
             // deactivating.
             recorder->onDeactivate = [](RecordingComponent& self, int32_t) { DestroyObjectHighLevel(&self); };
             subject.Deactivate(kNormalDeactivate);
             recorder->onDeactivate = nullptr;
             // Makes the subject active again, with the handler already removed.
             subject.Activate();
             // The error names the game object whose pass is running, not the component that was
             // to be destroyed.
             return subject.GetInstanceID();
         },
         "Cannot destroy Component while GameObject is being activated or deactivated."},
        {"game object during its activation pass",
         [](GameObject& subject) {
             auto* recorder = static_cast<RecordingComponent*>(subject.GetComponentAtIndex(1));
             recorder->onDeactivate = [&subject](RecordingComponent&, int32_t) { DestroyObjectHighLevel(&subject); };
             subject.Deactivate(kNormalDeactivate);
             recorder->onDeactivate = nullptr;
             subject.Activate();
             return subject.GetInstanceID();
         },
         "Cannot destroy GameObject while it is being activated or deactivated."},
        {"transform without force",
         [](GameObject& subject) {
             Transform& transform = TransformOf(subject);
             // No force is given, so the default applies; the removal test further down shows that
             // kSkipDependencyCheck does remove a plain Transform.
             DestroyObjectHighLevel(&transform);
             return transform.GetInstanceID();
         },
         "Can't destroy Transform component of 'Subject'. If you want to destroy the game object, please call "
         "'Destroy' on the game object instead. Destroying the transform component is not allowed."},
        {"a sibling from OnDestroy while the game object goes",
         [](GameObject& subject) {
             auto* first = static_cast<RecordingComponent*>(subject.GetComponentAtIndex(1));
             Object* second = subject.GetComponentAtIndex(2);
             // Runs while the subject's destruction is under way. The second recorder is already
             // part of that destruction, so asking for it separately is the one logged refusal,
             // and the outer call still finishes.
             first->onPrepareForDestruction = [second](RecordingComponent&) { DestroyObjectHighLevel(second); };
             DestroyObjectHighLevel(&subject);
             return 0;
         },
         kDestroyedTwice, false},
        {"the game object from its component's OnDestroy",
         [](GameObject& subject) {
             auto* first = static_cast<RecordingComponent*>(subject.GetComponentAtIndex(1));
             // Here the nested request names the very object being destroyed, so the outer call
             // must go on without starting over.
             first->onPrepareForDestruction = [&subject](RecordingComponent&) { DestroyObjectHighLevel(&subject); };
             DestroyObjectHighLevel(&subject);
             return 0;
         },
         kDestroyedTwice, false},
    };
    for (const RefusalCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // The name has to be "Subject", because the expected text of the transform row quotes it.
        GameObject* subject = NewGameObject("Subject");
        AddNewComponent<RecordingComponent>(*subject);
        AddNewComponent<RecordingComponent>(*subject);
        std::vector<int32_t> ids{subject->GetInstanceID()};
        for (int32_t i = 0; i < subject->GetComponentCount(); ++i)
            ids.push_back(subject->GetComponentAtIndex(i)->GetInstanceID());

        // Created after the setup, so only what the action logs is counted.
        LogRecorder log;
        const int32_t named = row.act(*subject);
        // An assertion, not an expectation, because the next lines read entry 0. On failure it
        // prints the last message, if there is one.
        ASSERT_EQ(log.Entries().size(), 1u) << (log.Entries().empty() ? "" : log.Entries().back().message);
        EXPECT_EQ(log.Entries()[0].message, row.message);
        EXPECT_EQ(log.Entries()[0].instanceID, named);
        for (int32_t id : ids)
            EXPECT_EQ(InstanceIDToObject(id) != nullptr, row.subjectSurvives) << id;
        if (row.subjectSurvives)
        {
            EXPECT_EQ(subject->GetComponentCount(), 3);
            EXPECT_FALSE(subject->IsDestroying());
            // Only survivors are listed; for the other rows the pointer no longer refers to a live
            // object.
            m_Roots.push_back(subject);
        }
    }
}

TEST_F(DestroyObjectsTest, ARectTransformIsRefusedWithOrWithoutForce)
{
    kestrum::test::ScopedTestAddComponent addComponent;
    GameObject* subject = NewGameObject("Panel");
    m_Roots.push_back(subject);
    Component* rect = Kestrum::GetAddComponentFunction()(*subject, UI::RectTransform::kClassID, nullptr, nullptr);
    ASSERT_NE(rect, nullptr);
    // The second pass reuses the same component, which works only because the first pass left it
    // alive. Unlike a plain Transform, a RectTransform stays even with kSkipDependencyCheck.
    for (DestroyForce force : {DestroyForce::kCheckDependencies, DestroyForce::kSkipDependencyCheck})
    {
        LogRecorder log;
        DestroyObjectHighLevel(rect, force);
        EXPECT_EQ(log.Messages(), (Strings{"Can't destroy RectTransform component of 'Panel'. If you want to destroy "
                                           "the game object, please call 'Destroy' on the game object instead. "
                                           "Destroying the RectTransform component is not allowed."}));
        EXPECT_EQ(InstanceIDToObject(rect->GetInstanceID()), rect);
    }
}

TEST_F(DestroyObjectsTest, AnAssetBundleIsNeverDestroyedDirectly)
{
    constexpr int32_t kAssetBundleClassID = 142;
    Object* bundle = kestrum::test::RegisterStandIn(kAssetBundleClassID, 900002);
    LogRecorder log;
    // Force is given to show that it does not lift this refusal.
    DestroyObjectHighLevel(bundle, DestroyForce::kSkipDependencyCheck);
    EXPECT_EQ(log.Messages(), (Strings{"Destroying AssetBundle directly is not permitted.\nUse "
                                       "AssetBundle.UnloadBundle to destroy an AssetBundle."}));
    ASSERT_EQ(InstanceIDToObject(900002), bundle);
    EXPECT_EQ(log.Entries()[0].instanceID, 900002);
    // The low-level deletion is not subject to the refusal tested above, so it is what removes the
    // object at the end.
    DeleteObjectImmediately(bundle);
}

TEST_F(DestroyObjectsTest, ARemovedComponentIsToldAndLeavesItsGameObjectAndForceRemovesATransform)
{
    GameObject* subject = NewGameObject("Subject");
    m_Roots.push_back(subject);
    RecordingComponent* watcher = AddNewComponent<RecordingComponent>(*subject);
    // The list is now Transform, watcher, removed. It shrinks to two entries after the first
    // destruction and to the watcher alone, at index 0, after the second.
    RecordingComponent* removed = AddNewComponent<RecordingComponent>(*subject);
    bool prepared = false;
    removed->onPrepareForDestruction = [&](RecordingComponent&) { prepared = true; };
    const int32_t removedID = removed->GetInstanceID();
    // Drops the events from building the subject, so the checks below see only those of the
    // removal.
    SceneGraphEvents().clear();

    DestroyObjectHighLevel(removed);
    EXPECT_TRUE(prepared);
    EXPECT_EQ(InstanceIDToObject(removedID), nullptr);
    EXPECT_EQ(subject->GetComponentCount(), 2);
    // Removing a single component reports 1, whereas destroying the whole hierarchy in the first
    // test reports 2.
    EXPECT_EQ(SceneGraphEventsStartingWith("deactivate"), (Strings{"deactivate Subject 1"}));
    EXPECT_FALSE(SceneGraphEventsStartingWith("OnDidRemoveComponent").empty());

    Transform& transform = TransformOf(*subject);
    const int32_t transformID = transform.GetInstanceID();
    DestroyObjectHighLevel(&transform, DestroyForce::kSkipDependencyCheck);
    EXPECT_EQ(InstanceIDToObject(transformID), nullptr);
    ASSERT_EQ(subject->GetComponentCount(), 1);
    EXPECT_EQ(subject->GetComponentAtIndex(0), watcher);
}

// The delayed-call manager with a manual clock, in its slot while the test runs.
class DelayedDestroyTest : public DestroyObjectsTest
{
protected:
    void SetUp() override
    {
        DestroyObjectsTest::SetUp();
        m_Time = kestrum::test::ProduceManager<TimeManager>();
        m_Time->SetClock(&kestrum::test::ManualClock::Read);
        // The clock value is static and may hold the last test's time, so it is zeroed before
        // ResetTime.
        kestrum::test::ManualClock::now = 0.0;
        m_Time->ResetTime();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        m_Calls = kestrum::test::ProduceManager<DelayedCallManager>();
        SetManagerInSlot(kDelayedCallManagerSlot, m_Calls);
    }
    void TearDown() override
    {
        // Taken down in reverse order of creation: the delayed calls go before the time manager,
        // and both before the base fixture.
        DeleteObjectImmediately(m_Calls);
        DeleteObjectImmediately(m_Time);
        DestroyObjectsTest::TearDown();
    }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};

TEST_F(DelayedDestroyTest, ADelayedDestructionRunsWhenDueAndClearingTheManagerStillRunsItForALiveObject)
{
    GameObject* timed = NewGameObject("Timed");
    GameObject* cleared = NewGameObject("Cleared");
    GameObject* gone = NewGameObject("Gone");
    const int32_t timedID = timed->GetInstanceID();
    const int32_t clearedID = cleared->GetInstanceID();
    DestroyObjectDelayed(timed, 0.5f);
    // Far beyond the two simulated seconds that the loop below can reach, so this call is still
    // pending when CancelAll runs.
    DestroyObjectDelayed(cleared, 100.0f);
    DestroyObjectDelayed(gone, 100.0f);
    // Destroyed directly while its delayed call is pending, which leaves a call whose target no
    // longer exists.
    DestroyObjectHighLevel(gone);

    // Frames of 20 ms: the object goes in the first frame at or after half a second.
    int frame = 0;
    // The limit of 100 frames, or 2 seconds, turns a call that never fires into a failed
    // expectation instead of an endless loop.
    while (InstanceIDToObject(timedID) != nullptr && frame < 100)
    {
        ++frame;
        // Computed from the frame number so that rounding errors do not add up; frame 25 gives
        // 0.5.
        kestrum::test::ManualClock::now = 0.02 * frame;
        // Time advances before the calls are run, so they are compared with the current frame's
        // time.
        m_Time->Update();
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    }
    EXPECT_EQ(InstanceIDToObject(timedID), nullptr);
    // Allows one 20 ms frame of lateness plus a little rounding: firing at 0.50 or 0.52 passes,
    // 0.54 does not.
    EXPECT_NEAR(m_Time->GetCurTime(), 0.5, 0.021);
    LogRecorder log;
    m_Calls->CancelAll();
    EXPECT_EQ(InstanceIDToObject(clearedID), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "the destroyed object's call is dropped";
    EXPECT_EQ(m_Calls->GetPendingCallCount(), 0u);
}

// Which components may leave their game object, by the requirements of the others on it.
TEST_F(DestroyObjectsTest, ARequiredComponentStaysUnlessAnotherOfItsKindRemainsOrForceIsGiven)
{
    struct Case
    {
        const char* name;
        // Added in this order after the Transform; the first entry is the component the test tries
        // to remove.
        std::vector<int32_t> extraClasses;
        // Empty means that the removal is allowed.
        std::string error;
    };
    const std::vector<Case> cases = {
        {"renderer of a text mesh",
         {MeshRenderer::kClassID, TextMesh::kClassID},
         "Can't remove MeshRenderer because TextMesh depends on it"},
        {"renderer of two text meshes",
         {MeshRenderer::kClassID, TextMesh::kClassID, TextMesh::kClassID},
         "Can't remove MeshRenderer because TextMesh, TextMesh depends on it"},
        {"one of two renderers", {MeshRenderer::kClassID, TextMesh::kClassID, MeshRenderer::kClassID}, ""},
        {"renderer nobody needs", {MeshRenderer::kClassID}, ""},
    };
    std::vector<int32_t> subjects;
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Destroyed as the engine does, so the text meshes take the meshes they own with them.
        GameObject* subject = NewGameObject("Subject");
        subjects.push_back(subject->GetInstanceID());
        Component* renderer = nullptr;
        for (int32_t classID : row.extraClasses)
        {
            Component* added = AddNewComponent(*subject, classID);
            // Keeps the first component only. In the row with two renderers the later one stays
            // behind and still satisfies the text mesh.
            if (renderer == nullptr)
                renderer = added;
        }
        const int32_t rendererID = renderer->GetInstanceID();

        // Starts non-empty to show that CanRemoveComponent replaces the text, clearing it when
        // removal is allowed.
        CoreString error("stale");
        EXPECT_EQ(CanRemoveComponent(*renderer, error), row.error.empty());
        EXPECT_EQ(error.c_str(), row.error);

        LogRecorder log;
        DestroyObjectHighLevel(renderer);
        if (row.error.empty())
        {
            EXPECT_TRUE(log.Entries().empty());
            EXPECT_EQ(InstanceIDToObject(rendererID), nullptr);
            // The renderer is already gone, so the forced removal below applies only to refused
            // rows.
            continue;
        }
        EXPECT_EQ(log.Messages(), (Strings{row.error}));
        EXPECT_EQ(log.Entries()[0].instanceID, rendererID);
        ASSERT_EQ(InstanceIDToObject(rendererID), renderer);
        DestroyObjectHighLevel(renderer, DestroyForce::kSkipDependencyCheck);
        EXPECT_EQ(InstanceIDToObject(rendererID), nullptr) << "force skips the dependency check";
    }
    for (int32_t subject : subjects)
        DestroyObjectHighLevel(InstanceIDToObject(subject));
}

TEST_F(DestroyObjectsTest, AComponentOffItsGameObjectsListCannotBeRemovedAndSaysNothing)
{
    GameObject* subject = NewGameObject("Subject");
    m_Roots.push_back(subject);
    Component* stray = AddNewComponent<RecordingComponent>(*subject);
    // Takes the component off the list without destroying it, so it can no longer be found among
    // its supposed owner's components.
    subject->RemoveComponentEntry(subject->GetComponentIndex(stray));
    CoreString error;
    EXPECT_FALSE(CanRemoveComponent(*stray, error));
    EXPECT_TRUE(error.empty());
    // Second variant: the component has no game object at all, and the answer must still be no.
    stray->SetGameObjectInternal(nullptr);
    EXPECT_FALSE(CanRemoveComponent(*stray, error));
    // The component is on no game object's list, so destroying the subject would not reach it and
    // the test deletes it here.
    DeleteObjectImmediately(stray);
}

TEST_F(DestroyObjectsTest, AScriptBehaviourWhoseDestructionBegunIsNotDestroyedAgain)
{
    FakeScriptingRuntime runtime;
    kestrum::test::FakeScriptComponentServices services;
    GameObject* subject = NewGameObject("Subject");
    m_Roots.push_back(subject);
    Component* behaviour = AddNewComponent<kestrum::test::TestScriptBehaviour>(*subject);
    // Makes the script services report this behaviour's destruction as already begun.
    services.destroyingBehaviours.insert(behaviour->GetInstanceID());

    LogRecorder log;
    DestroyObjectHighLevel(behaviour, DestroyForce::kSkipDependencyCheck);
    EXPECT_EQ(log.Messages(), (Strings{kDestroyedTwice}));
    // This refusal carries no instance ID, unlike the dependency and transform errors.
    EXPECT_EQ(log.Entries()[0].instanceID, 0);
    EXPECT_EQ(InstanceIDToObject(behaviour->GetInstanceID()), behaviour);

    // With the mark gone the same behaviour is destroyed normally, which shows that the mark alone
    // caused the refusal.
    services.destroyingBehaviours.clear();
    const int32_t behaviourID = behaviour->GetInstanceID();
    DestroyObjectHighLevel(behaviour);
    EXPECT_EQ(InstanceIDToObject(behaviourID), nullptr);
}
}
