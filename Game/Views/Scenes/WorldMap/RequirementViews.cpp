/*
 * Shows which heroes are unlocked and how far each of them, and the tap upgrade, is from its next
 * milestone. The screen walks the views under its list root, decides which are visible and
 * refreshes those; a view asks the player's hero roster whether it is met, switches its two groups
 * and, when met, fills its labels and bar. Values are read from the progress at the time of the
 * refresh, so later level changes need another one.
 */
#include "Game/Views/Scenes/WorldMap/RequirementViews.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/DisplayFormats.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/ProgressBar.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Text/Text.h"

namespace
{
corvane::Object* RequirementNumber(int32_t value)
{
    return corvane::Box(corvane::ClassOf<int32_t>(), &value);
}

// Null without player progress: IsMet then answers no for a hero, and ShowDetails leaves the
// labels alone.
HeroRoster* RequirementRoster()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr ? progress->get_Heroes() : nullptr;
}
}

const char* HeroRequirementView::HeroIdOf(int32_t requirement)
{
    // Folded before the range check: 6 becomes 1 and reads index 0, 5 reads index 4, and 7 or -2
    // gives no hero.
    if (requirement == 6)
        requirement = 1;
    return requirement >= 1 && requirement <= 5 ? kHeroIds[requirement - 1] : "";
}

bool HeroRequirementView::IsMet()
{
    // The tap upgrade has no owner to look up, so it counts as met even without player progress.
    if (requirement == 0)
        return true;
    HeroRoster* roster = RequirementRoster();
    return roster != nullptr && roster->IsOwned(corvane::String::New(HeroIdOf(requirement)));
}

void HeroRequirementView::Refresh()
{
    const bool met = IsMet();
    if (Object::op_Implicit(metGroup))
        metGroup->SetActive(met);
    if (Object::op_Implicit(unmetGroup))
        unmetGroup->SetActive(!met);
    // An unmet view keeps whatever its labels held before; only its groups change.
    if (met)
        ShowDetails();
}

void HeroRequirementView::ShowLine(int32_t level, int32_t next, int32_t previous, float bonus)
{
    if (Object::op_Implicit(levelLabel))
        levelLabel->set_text(corvane::String::Format(corvane::String::New(kLevelFormat), RequirementNumber(level),
                                                     RequirementNumber(next)));
    if (Object::op_Implicit(nameLabel))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        arguments->UncheckedAt(0) = DisplayFormats::PercentRounded(bonus);
        nameLabel->set_text(Localization::GetWithArgs(corvane::String::New(kBonusKey), arguments));
    }
    // The order differs from this method's own parameters: the step's start, its end, then the
    // level.
    SetProgress(previous, next, level);
}

void HeroRequirementView::ShowDetails()
{
    if (requirement == 0)
    {
        // The tap upgrade's milestones are its promotion levels; its bonus is what the next
        // promotion step adds to the tap's damage.
        PlayerProgress* progress = Game::get_Progress();
        TapModel* tapModel = progress != nullptr ? progress->get_TapModel() : nullptr;
        TapUpgrade* upgrade = tapModel != nullptr ? tapModel->get_TapUpgrade() : nullptr;
        if (upgrade == nullptr)
            return;
        // The tier is used as it is because this is the step still to come: at tier 2 it asks for
        // step 2. The milestone notice, raised after the tier has grown to 3, subtracts one and
        // reaches the same step.
        const double factor = TapUpgrade::GetPromotionStepMultiplier(upgrade->get_Tier());
        ShowLine(upgrade->get_Level(), upgrade->get_NextThreshold(), upgrade->get_PreviousThreshold(),
                 static_cast<float>(factor - 1.0));
        return;
    }
    HeroRoster* roster = RequirementRoster();
    HeroState* hero = roster != nullptr ? roster->GetHero(corvane::String::New(HeroIdOf(requirement))) : nullptr;
    if (hero == nullptr)
        return;
    ShowLine(hero->get_Level(), hero->get_NextMilestoneLevel(), hero->get_PreviousMilestoneLevel(),
             hero->GetNextMilestoneBonus());
}

float HeroRequirementView::ProgressFill(int32_t start, int32_t end, int32_t current)
{
    // Also keeps the division below from dividing by zero.
    if (end == start)
        return 1.0f;
    // For a step from 10 to 25, level 10 counts as 1 and fills 1/15, the same as level 11; level
    // 25 fills the bar. The result is not clamped here, so a level past the end gives more than 1.
    const int32_t reached = current + (current == start ? 1 : 0) - start;
    return static_cast<float>(reached) / static_cast<float>(end - start);
}

void HeroRequirementView::SetProgress(int32_t start, int32_t end, int32_t current)
{
    if (Object::op_Implicit(progressBar))
        progressBar->SetValue(ProgressFill(start, end, current));
}

// Changes the text the label holds now, so a title set later needs another call.
void HeroRequirementView::UppercaseTitle()
{
    if (Object::op_Implicit(titleLabel) && titleLabel->get_text() != nullptr)
        titleLabel->set_text(titleLabel->get_text()->ToUpperInvariant());
}

void RequirementsScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* RequirementsScreen::get_StaticSceneName()
{
    // Created on the first call and kept, so every caller gets the same string object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void RequirementsScreen::ShowRequirements()
{
    if (!Object::op_Implicit(listRoot))
        return;
    // The argument includes inactive children. Without it a view hidden by an earlier pass would
    // not be found again once its requirement is met.
    corvane::Array<HeroRequirementView*>* views = listRoot->GetComponentsInChildren<HeroRequirementView>(true);
    bool allMetSoFar = true;
    for (int32_t i = 0; i < views->get_Length(); ++i)
    {
        HeroRequirementView* view = views->UncheckedAt(i);
        const bool met = view->IsMet();
        // The flag drops only after this line, which is why the first unmet view still shows. For
        // met, unmet, met, unmet the first three appear and the last is hidden.
        view->get_gameObject()->SetActive(allMetSoFar || met);
        if (view->get_gameObject()->get_activeSelf())
            view->Refresh();
        if (!met)
            allMetSoFar = false;
    }
}

CORVANE_DEFINE_CLASS(HeroRequirementView, GameAssembly, "", "HeroRequirementView", corvane::kClassPublic,
                     CORVANE_FIELD(requirement, corvane::kFieldPublic),
                     CORVANE_FIELD(titleLabel, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(levelLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(progressBar, corvane::kFieldPublic), CORVANE_FIELD(metGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(unmetGroup, corvane::kFieldPublic), CORVANE_METHOD(IsMet), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(SetProgress), CORVANE_METHOD(UppercaseTitle))
CORVANE_DEFINE_CLASS(RequirementsScreen, GameAssembly, "", "RequirementsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(listRoot, corvane::kFieldPublic), CORVANE_METHOD(ShowRequirements))
