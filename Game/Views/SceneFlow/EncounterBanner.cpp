/*
 * Fills a boss banner from an encounter and then starts its animation. ShowEncounter takes the
 * name from the stage row, the rating's words and colour from the difficulty table, and the badge
 * from the player's progress. Parts wrapped in Required raise when missing; the stage badge is
 * optional. BossWarning only fires the same trigger on its own animator.
 */
#include "Game/Views/SceneFlow/EncounterBanner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/DifficultyTable.h"
#include "Game/Model/Scenes/Progress/StageValuesModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

using corvane::Required;
using KestrumEngine::Object;

namespace
{
// The stage row the encounter was made for; null when its context is none or something else.
StageRow* StageContextOf(Encounter* encounter)
{
    // The context is a plain object, so its runtime class is checked before the cast: StageRow
    // itself or a class derived from it passes, and anything else gives null.
    corvane::Object* context = encounter->context;
    if (context == nullptr)
        return nullptr;
    const corvane::Class& klass = context->GetClass();
    const corvane::Class& row = corvane::ClassOf<StageRow>();
    return &klass == &row || klass.IsSubclassOf(row, false) ? static_cast<StageRow*>(context) : nullptr;
}
}

void EncounterBanner::ShowEncounter(Encounter* encounter)
{
    if (encounter == nullptr || encounter->definition == nullptr)
        return;
    // The stage's own name wins; only a null or empty one is replaced by a random text of the
    // encounter's definition.
    corvane::String* name = Required(StageContextOf(encounter)).GetLocalizedName();
    if (name == nullptr || name->get_Length() == 0)
        name = Encounter::GetRandomText(encounter->definition);
    Required(nameLabel).set_text(name);

    // One row supplies the text and both colours, so the words and the graphic agree.
    DifficultyRow& row = Required(DifficultyTable::get_Table()->EntryFor(encounter->get_HealthPerSecond()));
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    // The row's name is localized first and then becomes the single argument of the difficulty
    // pattern.
    arguments->UncheckedAt(0) = Localization::Get(row.nameKey);
    Required(difficultyLabel).set_text(Localization::Format(corvane::String::New(kDifficultyKey), arguments));
    difficultyLabel->set_color(row.GetColor());
    Required(difficultyGraphic).set_color(row.GetColor());

    // Without a badge the player's progress is not read at all. Below the threshold the badge is
    // switched off and its label is left alone.
    if (Object::op_Implicit(stageBadge))
    {
        PlayerProgress& progress = Required(Game::get_Progress());
        const bool shown = progress.get_StageValues()->HasReachedThreshold();
        if (shown)
            Required(stageLabel).set_text(StageValuesModel::GetCurrentStepText());
        stageBadge->SetActive(shown);
    }
    // Comes last, so the banner appears with its new contents, and a missing required part raises
    // before the animation starts.
    Required(animator).SetTrigger(corvane::String::New(kShowTrigger));
}

// Shares the banner's trigger name, so changing that constant affects this animator too.
void BossWarning::Fire()
{
    Required(animator).SetTrigger(corvane::String::New(EncounterBanner::kShowTrigger));
}

CORVANE_DEFINE_CLASS(EncounterBanner, GameAssembly, "", "EncounterBanner", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(difficultyLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(stageBadge, corvane::kFieldPublic), CORVANE_FIELD(stageLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(difficultyGraphic, corvane::kFieldPublic), CORVANE_METHOD(ShowEncounter))
CORVANE_DEFINE_CLASS(BossWarning, GameAssembly, "", "BossWarning", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_METHOD(Fire))
