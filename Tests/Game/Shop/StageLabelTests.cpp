// The stage label: empty and its object hidden until id flag 7, then the current stage's text.

#include "Game/Creatures/Progress/IdFlagsModel.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Shop/StageLabel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Shop/ShopTestSupport.h"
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
    GameObject* object = GameObject::New(ShopText("StageLabel"));
    // The object stays inactive while the label is added and wired, so its enable code first runs
    // at SetActive(true), with both fields set.
    object->SetActive(false);
    auto* stageLabel = object->AddComponent<StageLabel>();
    stageLabel->label = GameObject::New(ShopText("Label"))->AddComponent<::Text>();
    // Starts with some text, so the empty text expected below must come from the label clearing
    // it.
    stageLabel->label->set_text(ShopText("old"));
    stageLabel->regularStageObject = GameObject::New(ShopText("Regular"));
    object->SetActive(true);
    EXPECT_EQ(stageLabel->label->get_text()->ToUtf8(), "");
    EXPECT_FALSE(stageLabel->regularStageObject->get_activeSelf());

    // Refresh is called by hand, so this test does not show whether the label hears of a new flag
    // by itself.
    m_Progress->get_IdFlags()->Add(StageLabel::kShownFlag);
    stageLabel->Refresh();
    EXPECT_NE(stageLabel->label->get_text()->ToUtf8(), "") << "the stage's label once the flag is there";
}
}
