// The stage label: empty and its object hidden until id flag 7, then the current stage's text.

#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Views/Shop/CounterGatedChild.h"
#include "Game/Views/Shop/StageLabel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

namespace stage_label_tests
{
using namespace kestrum::test::shop;
using KestrumEngine::GameObject;

class StageLabelTest : public ShopTest
{
};

TEST_F(StageLabelTest, WithoutFlagSevenTheLabelIsEmptyAndItsObjectHidden)
{
    // The object stays inactive while its fields are filled in. The activation further down is
    // what makes the label do its first pass, and by then both label and regularStageObject must
    // be set.
    GameObject* object = GameObject::New(ShopText("StageLabel"));
    object->SetActive(false);
    auto* stageLabel = object->AddComponent<StageLabel>();
    stageLabel->label = GameObject::New(ShopText("Label"))->AddComponent<::Text>();
    // A text left over from before proves that the first pass clears the label instead of finding
    // it empty already.
    stageLabel->label->set_text(ShopText("old"));
    stageLabel->regularStageObject = GameObject::New(ShopText("Regular"));
    object->SetActive(true);
    EXPECT_EQ(stageLabel->label->get_text()->ToUtf8(), "");
    EXPECT_FALSE(stageLabel->regularStageObject->get_activeSelf());

    // Refresh is called by hand after the flag is added, so this test says nothing about whether a
    // new flag redraws the label by itself.
    m_Progress->get_IdFlags()->Add(StageLabel::kShownFlag);
    stageLabel->Refresh();
    EXPECT_NE(stageLabel->label->get_text()->ToUtf8(), "") << "the stage's label once the flag is there";
}
}

namespace counter_gated_child_tests
{
using namespace kestrum::test::shop;
using KestrumEngine::GameObject;

class CounterGatedChildTest : public ShopTest
{
};

TEST_F(CounterGatedChildTest, TheChildMovesUnderTheHolderLastAndShowsOnlyOnceCounterZeroStarted)
{
    // Holder, child and sibling are made anew for each count, so the order and visibility left by
    // the run with 0 can't carry over into the run with 1.
    for (int32_t count : {0, 1})
    {
        SCOPED_TRACE(count);
        m_Progress->get_KeyedCounts()->Set(0, count);
        GameObject* holder = GameObject::New(ShopText("Holder"));
        GameObject* child = GameObject::New(ShopText("Child"));
        child->get_transform()->SetParent(holder->get_transform(), false); // first, before its sibling
        GameObject::New(ShopText("Sibling"))->get_transform()->SetParent(holder->get_transform(), false);
        auto* gate = holder->AddComponent<CounterGatedChild>();
        // The child is assigned after AddComponent on an active holder, so the gate can't have it
        // while it wakes. The move from index 0 to index 1 and the visibility are therefore
        // checked only after a frame has run.
        gate->child = child->get_transform();
        m_Loop->RunFrame();
        EXPECT_EQ(child->get_transform()->get_parent(), holder->get_transform());
        EXPECT_EQ(holder->get_transform()->GetChild(1), child->get_transform()) << "last among the children";
        EXPECT_EQ(child->get_activeSelf(), count > 0);
    }
}
}
