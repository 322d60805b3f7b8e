/*
 * Takes a row of reward chests through its life by calling each stage by hand: Show() deals the
 * rewards out, OnFlyInDone() ends the entrance, Open() or OpenNext() opens slots and Collect()
 * finishes them. When the last reward is collected, the row calls the action given to Show(),
 * which a small runtime class counts. Because rewards are shuffled over the slots, tests find a
 * slot by the reward it holds and not by its index. The last test covers a separate lookup, from a
 * reward kind to its anchor.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Views/Creatures/Rewards/RewardChestSet.h"
#include "Game/Views/Creatures/Rewards/RewardSlot.h"
#include "Game/Views/Creatures/Rewards/RewardTargets.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace reward_chest_tests
{
// Counts the row's completions.
class ChestCounter : public corvane::Object
{
    // Done() binds its delegate through the runtime's method lookup, which a plain C++ function
    // would not take part in. That is why the counter is a runtime class, declared here and
    // defined below with its method listed.
    CORVANE_CLASS(ChestCounter, corvane::Object)
    static void OnAllCollected() { ++s_Done; }
    // Static because the delegate carries no target object; SetUp sets it back to zero for each
    // test.
    static inline int s_Done = 0;
};
}

// The method is listed by the same name that Done() looks up as a string, so renaming it means
// changing both places.
CORVANE_DEFINE_CLASS(reward_chest_tests::ChestCounter, GameAssembly, "Tests", "ChestCounter", corvane::kClassPublic,
                     CORVANE_METHOD(OnAllCollected))

namespace reward_chest_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

class RewardChestSetTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ChestCounter::s_Done = 0;
        // A fixed seed makes the shuffle come out the same in every run, so a failure can be
        // repeated.
        KestrumEngine::Random::set_seed(7);
    }
    void TearDown() override
    {
        // Only root objects are in this list. The rows go first, and then the static slot events
        // are cleared so that no handler reaches the next test.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        RewardSlot::SpecialOpened = nullptr;
        RewardSlot::SpecialCollected = nullptr;
        GameFixture::TearDown();
    }
    GameObject* NewObject(const char* name)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        return object;
    }
    // A row of slots side by side, without content prefabs: collecting a slot completes at once.
    RewardChestSet* NewRow(int slotCount)
    {
        GameObject* root = NewObject("Chests");
        auto* row = root->AddComponent<RewardChestSet>();
        row->slots = corvane::Array<RewardSlot*>::New(slotCount);
        for (int i = 0; i < slotCount; ++i)
        {
            // Created without NewObject(), because the slot becomes a child of the row and is
            // destroyed with it. Recording it as well would have TearDown destroy it a second
            // time.
            GameObject* slot = GameObject::New(corvane::String::New("Slot"));
            slot->get_transform()->SetParent(root->get_transform(), false);
            (*row->slots)[i] = slot->AddComponent<RewardSlot>();
        }
        return row;
    }
    // The entry keeps its default values: these tests look only at which reward sits where and
    // whether it is special, never at what it pays.
    static RewardItem* Reward(bool special)
    {
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        RewardItem* item = RewardItem::New(entry);
        item->isSpecial = special;
        return item;
    }
    static RewardChestSet::RewardList* List(std::initializer_list<RewardItem*> items)
    {
        auto* list = RewardChestSet::RewardList::New();
        for (RewardItem* item : items)
            list->Add(item);
        return list;
    }
    static System::Action* Done()
    {
        // The target is null because the method is static, and the 0 asks for the overload without
        // arguments.
        return static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<ChestCounter>().FindMethod("OnAllCollected", 0)));
    }
    // Takes the state of the whole row in slot order, so one comparison also catches a slot that
    // opened when it should not have.
    static std::vector<bool> Opened(RewardChestSet* row)
    {
        std::vector<bool> opened;
        for (RewardSlot* slot : *row->slots)
            opened.push_back(slot->get_IsOpened());
        return opened;
    }
    // Compares by identity, so two rewards with equal content are still told apart. Null means
    // that the reward was not dealt to any slot.
    static RewardSlot* SlotOf(RewardChestSet* row, RewardItem* reward)
    {
        for (RewardSlot* slot : *row->slots)
            if (slot->reward == reward)
                return slot;
        return nullptr;
    }

    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(RewardChestSetTest, EveryRewardGetsOneSlotAndTheSpecialOneOpensLastWhileBlockingTheOthers)
{
    RewardChestSet* row = NewRow(3);
    RewardItem* special = Reward(true);
    RewardItem* first = Reward(false);
    RewardItem* second = Reward(false);
    // The special reward is passed first, so the list's order cannot be what makes it open last.
    // Three rewards for three slots also means that finding each of them leaves no slot empty and
    // none dealt twice.
    row->Show(List({special, first, second}), nullptr, false, Done());
    for (RewardItem* reward : {special, first, second})
        EXPECT_NE(SlotOf(row, reward), nullptr) << "shuffled over the slots, each once";

    row->OpenNext();
    EXPECT_EQ(Opened(row), (std::vector<bool>{false, false, false})) << "nothing opens during the fly-in";
    row->OnFlyInDone();
    EXPECT_EQ(Opened(row), (std::vector<bool>{false, false, false})) << "several rewards wait for taps";

    // Two calls use up both ordinary rewards, whichever slots they landed in; only the third call,
    // with nothing else left, reaches the special one.
    row->OpenNext();
    row->OpenNext();
    EXPECT_TRUE(SlotOf(row, first)->get_IsOpened());
    EXPECT_TRUE(SlotOf(row, second)->get_IsOpened());
    EXPECT_FALSE(SlotOf(row, special)->get_IsOpened());
    row->OpenNext();
    EXPECT_TRUE(SlotOf(row, special)->get_IsOpened());
}

TEST_F(RewardChestSetTest, WhileASpecialRewardIsRevealedNoOtherSlotOpensUntilItIsCollected)
{
    RewardChestSet* row = NewRow(2);
    RewardItem* special = Reward(true);
    RewardItem* ordinary = Reward(false);
    row->Show(List({special, ordinary}), nullptr, false, Done());
    row->OnFlyInDone();
    // Opens the slot directly, as a tap would, because OpenNext() would take the ordinary reward
    // first and the block would never arise.
    SlotOf(row, special)->Open();
    SlotOf(row, ordinary)->Open();
    EXPECT_FALSE(SlotOf(row, ordinary)->get_IsOpened()) << "blocked by the special reward";
    // Collecting is what lifts the block, not opening: the same Open() call that was refused above
    // now succeeds.
    SlotOf(row, special)->Collect();
    SlotOf(row, ordinary)->Open();
    EXPECT_TRUE(SlotOf(row, ordinary)->get_IsOpened());
}

TEST_F(RewardChestSetTest, TheCallerIsToldOnceWhenTheLastRewardIsCollected)
{
    RewardChestSet* row = NewRow(3);
    row->Show(List({Reward(false), Reward(false), Reward(true)}), nullptr, false, Done());
    row->OnFlyInDone();
    for (int i = 0; i < 3; ++i)
    {
        // Checked before each collection, so the count must still be 0 after the first and the
        // second; only the third may raise it. The slots are collected without being opened first,
        // and it does not matter which one holds the special reward.
        EXPECT_EQ(ChestCounter::s_Done, 0);
        (*row->slots)[i]->Collect();
    }
    EXPECT_EQ(ChestCounter::s_Done, 1);
    (*row->slots)[0]->Collect();
    // A repeated collection and a forced finish are the two ways the row could report again after
    // it is done; neither may.
    row->FinishNow();
    EXPECT_EQ(ChestCounter::s_Done, 1) << "once only";
}

TEST_F(RewardChestSetTest, ASingleRewardOpensByItselfAndSpareSlotsStayEmptyAndHidden)
{
    RewardChestSet* row = NewRow(3);
    RewardItem* only = Reward(false);
    row->Show(List({only}), nullptr, false, Done());
    // With one reward the place is certain in spite of the shuffle: it goes to slot 0, and the
    // slots after it get no reward.
    EXPECT_EQ((*row->slots)[0]->reward, only);
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_EQ((*row->slots)[i]->reward, nullptr);
        EXPECT_FALSE((*row->slots)[i]->get_gameObject()->get_activeSelf());
    }
    // The end of the entrance opens a lone reward without a tap, whereas with several rewards the
    // same call leaves them all closed.
    row->OnFlyInDone();
    EXPECT_TRUE((*row->slots)[0]->get_IsOpened());
    EXPECT_TRUE((*row->slots)[0]->isSingle);
}

TEST_F(RewardChestSetTest, NoRewardListCountsAsEmptyAndTellsTheCallerOnce)
{
    RewardChestSet* row = NewRow(2);
    // The action is called from within Show() itself, since there is nothing to wait for. The
    // later stages still run without effect and must not report a second time.
    row->Show(nullptr, nullptr, false, Done());
    EXPECT_EQ(ChestCounter::s_Done, 1);
    row->OnFlyInDone();
    row->OpenNext();
    EXPECT_EQ(Opened(row), (std::vector<bool>{false, false}));
    EXPECT_EQ(ChestCounter::s_Done, 1);
}

TEST_F(RewardChestSetTest, SlotsFlyInFromTheirTargetsAsTheSpreadGrowsAndSettleAtTheirPlace)
{
    RewardChestSet* row = NewRow(2);
    GameObject* target = NewObject("Target");
    target->get_transform()->set_position(Vector3{4.0f, -2.0f, 0.0f});
    // One target for two slots. Targets belong to slots by index and not by reward, so slot 0
    // flies and slot 1 stays whatever the shuffle does.
    auto* targets = corvane::Array<KestrumEngine::Transform*>::New(1);
    (*targets)[0] = target->get_transform();
    row->Show(List({Reward(false), Reward(false)}), targets, false, Done());
    KestrumEngine::Transform* flying = (*row->slots)[0]->get_transform();
    KestrumEngine::Transform* still = (*row->slots)[1]->get_transform();
    EXPECT_FLOAT_EQ(flying->get_localPosition().x, 4.0f) << "starts at its target";
    // The slot's home is the origin, so its offset is the target's position times what is left of
    // the way: 4 * (1 - 0.25) = 3 and -2 * (1 - 0.25) = -1.5.
    row->spreadProgress = 0.25f;
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(flying->get_localPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(flying->get_localPosition().y, -1.5f);
    EXPECT_FLOAT_EQ(still->get_localPosition().x, 0.0f) << "no target, no flight";
    // The progress is still at 0.25 here, so it is the end of the entrance, not the progress, that
    // brings the slot home on the next frame.
    row->OnFlyInDone();
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(flying->get_localPosition().x, 0.0f);
}

TEST_F(RewardChestSetTest, RewardTargetsAnswerTheAnchorOfEachKind)
{
    GameObject* root = NewObject("Targets");
    auto* targets = root->AddComponent<RewardTargets>();
    KestrumEngine::Transform* anchors[5];
    for (int kind = 0; kind < 5; ++kind)
        anchors[kind] = NewObject("Anchor")->get_transform();
    targets->anchorKind0 = anchors[0];
    targets->anchorKind1 = anchors[1];
    targets->anchorKind2 = anchors[2];
    targets->anchorKind3 = anchors[3];
    targets->anchorKind4 = anchors[4];
    // Kinds 0 to 4 have anchors of their own. One below the range answers the component itself,
    // one above it the transform of the component's object, so neither end yields null.
    EXPECT_EQ(targets->GetAnchor(-1), targets);
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(targets->GetAnchor(kind), anchors[kind]) << kind;
    EXPECT_EQ(targets->GetAnchor(5), root->get_transform());
}
}
