#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/BehaviourManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::DestroyHierarchy;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingBehaviour;
using kestrum::test::SceneGraphEvents;
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::SceneGraphTest;
using Strings = std::vector<std::string>;

class BehaviourManagerTest : public SceneGraphTest
{
};

TEST_F(BehaviourManagerTest, ABehaviourJoinsItsManagerOnlyWhileEnabledAndActive)
{
    GameObject* gameObject = NewGameObject("Host", false);
    RecordingBehaviour* behaviour = AddNewComponent<RecordingBehaviour>(*gameObject);
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    EXPECT_TRUE(behaviour->GetEnabled());
    EXPECT_FALSE(behaviour->IsInManager());
    EXPECT_EQ(behaviour->addCount, 0);

    gameObject->Activate();
    EXPECT_TRUE(behaviour->IsInManager());
    EXPECT_EQ(behaviour->addCount, 1);

    // The current value changes nothing, whatever happened to the game object meanwhile.
    behaviour->SetEnabled(true);
    EXPECT_EQ(behaviour->addCount, 1);

    behaviour->SetEnabled(false);
    EXPECT_FALSE(behaviour->IsInManager());
    EXPECT_EQ(behaviour->removeCount, 1);
    behaviour->SetEnabled(true);
    gameObject->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(behaviour->IsInManager());
    EXPECT_EQ(behaviour->addCount, 2);
    EXPECT_EQ(behaviour->removeCount, 2);

    // Disabled while inactive: activation leaves it out.
    behaviour->SetEnabled(false);
    gameObject->Activate();
    EXPECT_FALSE(behaviour->IsInManager());
    EXPECT_EQ(behaviour->addCount, 2);
    DestroyHierarchy(gameObject);
}

// One update-manager scenario: behaviours by label with their execution orders (in the order they
// are added), hooks run inside a behaviour's Update (on the first pass only), and the calls expected
// in two passes.
struct ManagerCase
{
    const char* name;
    std::vector<std::pair<std::string, int32_t>> behaviours;
    std::function<void(std::map<std::string, RecordingBehaviour*>&, GameObject&)> firstPassHooks;
    Strings firstPass;
    Strings secondPass;
};

TEST_F(BehaviourManagerTest, UpdateManagerPassesToleratePassMutations)
{
    using Behaviours = std::map<std::string, RecordingBehaviour*>;
    auto onFirstUpdate = [](RecordingBehaviour* behaviour, std::function<void()> action) {
        behaviour->onUpdate = [action, done = false](RecordingBehaviour&) mutable {
            if (!done)
                action();
            done = true;
        };
    };
    const std::vector<ManagerCase> cases = {
        {"equal orders run in insertion order; smaller orders first",
         {{"b", 0}, {"a", 0}, {"early", -3}},
         nullptr,
         {"update early", "update b", "update a"},
         {"update early", "update b", "update a"}},
        {"disabled by an earlier behaviour in the same pass",
         {{"first", 0}, {"second", 0}},
         [&](Behaviours& b, GameObject&) { onFirstUpdate(b["first"], [&b] { b["second"]->SetEnabled(false); }); },
         {"update first"},
         {"update first"}},
        {"disabled and enabled again in the same pass waits for the next pass",
         {{"first", 0}, {"second", 0}},
         [&](Behaviours& b, GameObject&) {
             onFirstUpdate(b["first"], [&b] {
                 b["second"]->SetEnabled(false);
                 b["second"]->SetEnabled(true);
             });
         },
         {"update first"},
         {"update first", "update second"}},
        {"added during a pass with a smaller order is called from the next pass on, ahead of the caller",
         {{"caller", 10}, {"newcomer", -5}},
         [&](Behaviours& b, GameObject&) {
             b["newcomer"]->SetEnabled(false);
             onFirstUpdate(b["caller"], [&b] { b["newcomer"]->SetEnabled(true); });
         },
         {"update caller"},
         {"update newcomer", "update caller"}},
        {"added during a pass with a larger order is not called until the next pass",
         {{"caller", -5}, {"newcomer", 10}},
         [&](Behaviours& b, GameObject&) {
             b["newcomer"]->SetEnabled(false);
             onFirstUpdate(b["caller"], [&b] { b["newcomer"]->SetEnabled(true); });
         },
         {"update caller"},
         {"update caller", "update newcomer"}},
        {"a behaviour that leaves during its own call",
         {{"leaver", 0}, {"stayer", 0}},
         [&](Behaviours& b, GameObject&) { onFirstUpdate(b["leaver"], [&b] { b["leaver"]->SetEnabled(false); }); },
         {"update leaver", "update stayer"},
         {"update stayer"}},
        {"a behaviour destroyed after its turn: the others keep their order",
         {{"first", 0}, {"second", 0}, {"third", 0}, {"fourth", 0}},
         [&](Behaviours& b, GameObject& host) {
             onFirstUpdate(b["third"], [&b, &host] {
                 host.RemoveComponentEntry(host.GetComponentIndex(b["second"]));
                 DeleteObjectImmediately(b["second"]);
             });
         },
         {"update first", "update second", "update third", "update fourth"},
         {"update first", "update third", "update fourth"}},
        {"disabled and enabled again after its turn moves to the end of its order",
         {{"first", 0}, {"second", 0}, {"third", 0}},
         [&](Behaviours& b, GameObject&) {
             onFirstUpdate(b["second"], [&b] {
                 b["first"]->SetEnabled(false);
                 b["first"]->SetEnabled(true);
             });
         },
         {"update first", "update second", "update third"},
         {"update second", "update third", "update first"}},
        {"a behaviour destroyed before its turn",
         {{"destroyer", 0}, {"victim", 0}},
         [&](Behaviours& b, GameObject& host) {
             onFirstUpdate(b["destroyer"], [&b, &host] {
                 host.RemoveComponentEntry(host.GetComponentIndex(b["victim"]));
                 DeleteObjectImmediately(b["victim"]);
             });
         },
         {"update destroyer"},
         {"update destroyer"}},
    };

    for (const ManagerCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        GameObject* host = NewGameObject("Host");
        Behaviours behaviours;
        for (const auto& [label, order] : testCase.behaviours)
        {
            // The execution order must be known before the behaviour joins the manager.
            auto* behaviour = static_cast<RecordingBehaviour*>(
                ClassRegistry::Produce(RecordingBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
            behaviour->label = label;
            behaviour->executionOrder = order;
            host->AddComponentInternal(behaviour);
            behaviours[label] = behaviour;
        }
        if (testCase.firstPassHooks)
            testCase.firstPassHooks(behaviours, *host);

        SceneGraphEvents().clear();
        GetBehaviourManager()->Update();
        EXPECT_EQ(SceneGraphEventsStartingWith("update"), testCase.firstPass);
        SceneGraphEvents().clear();
        GetBehaviourManager()->Update();
        EXPECT_EQ(SceneGraphEventsStartingWith("update"), testCase.secondPass);
        DestroyHierarchy(host);
    }
}

TEST_F(BehaviourManagerTest, EachManagerCallsItsOwnOperation)
{
    GameObject* host = NewGameObject("Host", false);
    RecordingBehaviour* behaviour = AddNewComponent<RecordingBehaviour>(*host);
    behaviour->label = "x";
    BehaviourListNode node(behaviour);

    FixedBehaviourManager fixed;
    LateBehaviourManager late;
    UpdateManager update;
    fixed.EnqueueBehaviour(node, 0);
    fixed.Update();
    late.EnqueueBehaviour(node, 0);
    late.Update();
    update.EnqueueBehaviour(node, 0);
    update.Update();
    // The node belongs to one list at a time: the fixed and late managers lost it.
    fixed.Update();
    late.Update();
    EXPECT_EQ(SceneGraphEvents(), (Strings{"fixed x", "late x", "update x"}));
    node.RemoveFromList();
    DestroyHierarchy(host);
}

TEST_F(BehaviourManagerTest, AManagerThatGoesLetsTheNodesItHoldsGo)
{
    GameObject* host = NewGameObject("Host", false);
    RecordingBehaviour* behaviour = AddNewComponent<RecordingBehaviour>(*host);
    BehaviourListNode active(behaviour);
    BehaviourListNode pending(behaviour);
    {
        LateBehaviourManager late;
        late.EnqueueBehaviour(active, 0);
        late.Update();
        late.EnqueueBehaviour(pending, 3);
        EXPECT_TRUE(active.IsInList());
        EXPECT_TRUE(pending.IsInList());
    }
    EXPECT_FALSE(active.IsInList());
    EXPECT_FALSE(pending.IsInList());
    DestroyHierarchy(host);
}

TEST_F(BehaviourManagerTest, TheManagersLiveFromThePostInitialisation)
{
    EXPECT_NE(GetBehaviourManager(), nullptr);
    EXPECT_NE(GetFixedBehaviourManager(), nullptr);
    EXPECT_NE(GetLateBehaviourManager(), nullptr);
    EXPECT_NE(GetUpdateManager(), nullptr);
}
}
