/*
 * Turns two static game events, a hero's milestone and a tap upgrade promotion, into one on-screen
 * notice. While the component is enabled both events are connected to it; each handler builds its
 * text with a static Describe method and hands it to Show, which sets the player's notice flag,
 * fires the animator trigger and fills the label. A hero milestone that yields no text stops
 * before Show, so it leaves flag, animation and label untouched.
 */
#include "Game/Views/Scenes/WorldMap/MilestoneNotice.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/DisplayFormats.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
void MarkNoticeSeen()
{
    if (PlayerProgress* progress = Game::get_Progress())
        if (IdFlagsModel* flags = progress->get_IdFlags())
            flags->Add(MilestoneNotice::kNoticeFlag);
}
}

void MilestoneNotice::OnEnable()
{
    // The handler is named by text and parameter count, so renaming a method or changing its
    // parameters means editing these calls too.
    heroHandler = EventSubscription::HandlerOf(corvane::ClassOf<HeroStateEvent>(), this, "OnHeroMilestone", 1);
    EventSubscription::Connect(HeroState::MilestoneReached, heroHandler);
    tapHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnTapMilestone", 0);
    EventSubscription::Connect(TapUpgrade::Promoted, tapHandler);
}

void MilestoneNotice::OnDisable()
{
    // The stored delegates are needed here: the events are static and would go on calling a
    // disabled notice if its handlers stayed connected.
    EventSubscription::Disconnect(HeroState::MilestoneReached, heroHandler);
    EventSubscription::Disconnect(TapUpgrade::Promoted, tapHandler);
}

corvane::String* MilestoneNotice::DescribeHeroMilestone(HeroState* hero)
{
    HeroDefinition* definition = hero != nullptr ? hero->get_Definition() : nullptr;
    // Milestones are counted from one and rows from zero: with 3 reached, the one just announced
    // is row 2.
    StatBonusRow* row = definition != nullptr ? definition->GetUpgradeRow(hero->get_MilestonesReached() - 1) : nullptr;
    // A row without its summary text has nothing to say: announcing it would fail inside the
    // hero's level-up.
    if (row == nullptr || row->statId == kSilentStat || corvane::String::IsNullOrEmpty(row->secondTextKey))
        return nullptr;
    HeroRow* tableRow = definition->get_TableRow();
    corvane::String* name = tableRow != nullptr ? tableRow->GetLocalizedName() : corvane::String::Empty();
    // The row holds an added share while the text takes a factor: 0.25 is passed as 1.25.
    return row->Describe(row->secondTextKey, 1, 1, name->ToUpperInvariant(), row->baseValue + 1.0f);
}

// Has no early return: if the progress, tap model or upgrade is missing, the factor stays 1.0 and
// the text is built with a bonus of 0.
corvane::String* MilestoneNotice::DescribeTapMilestone()
{
    PlayerProgress* progress = Game::get_Progress();
    TapModel* tapModel = progress != nullptr ? progress->get_TapModel() : nullptr;
    TapUpgrade* upgrade = tapModel != nullptr ? tapModel->get_TapUpgrade() : nullptr;
    // The step just reached: the promotion event comes once the tier has grown.
    const double factor = upgrade != nullptr ? TapUpgrade::GetPromotionStepMultiplier(upgrade->get_Tier() - 1) : 1.0;
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    // A step factor of 1.5 is announced as its gain, 0.5, in percent.
    arguments->UncheckedAt(0) = DisplayFormats::PercentRounded(static_cast<float>(factor - 1.0));
    return Localization::GetWithArgs(corvane::String::New(kTapMilestoneKey), arguments);
}

void MilestoneNotice::OnHeroMilestone(HeroState* hero)
{
    if (corvane::String* text = DescribeHeroMilestone(hero))
        Show(text);
}

void MilestoneNotice::OnTapMilestone()
{
    MarkNoticeSeen();
    Show(DescribeTapMilestone());
}

void MilestoneNotice::Show(corvane::String* text)
{
    MarkNoticeSeen();
    // Animator and label are checked apart, so a notice with only one of them still does that
    // half.
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kShowTrigger));
    if (Object::op_Implicit(label))
        label->set_text(text);
}

CORVANE_DEFINE_CLASS(MilestoneNotice, GameAssembly, "", "MilestoneNotice", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(heroHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(tapHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnHeroMilestone), CORVANE_METHOD(OnTapMilestone),
                     CORVANE_METHOD(DescribeHeroMilestone), CORVANE_METHOD(DescribeTapMilestone), CORVANE_METHOD(Show))
