/*
 * Reads the player's progress at each Update and shows the tap boost. The animator's bool follows
 * the boost both on and off, while the label is written only as the boost runs and keeps its last
 * text afterwards.
 */
#include "Game/Views/Creatures/Common/BoostIndicator.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Common/StageGateToggle.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "ScriptAPI/Animation/Animator.h"
#include "UISystem/Text/Text.h"

#include <string>

void BoostIndicator::Update()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    const bool boosted = progress.get_TapModel()->get_BoostActive();
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(StageGateToggle::kFlagName), boosted);
    if (!boosted)
        return;
    // Looked up only past the return, so the item has to be owned only while a boost runs. A value
    // of 3 gives the text x3.
    const float factor = corvane::Required(progress.get_OwnedItems()->FindByDefinitionId(kFactorItem)).GetValue();
    corvane::String* text =
        corvane::String::New((kLabelPrefix + corvane::FormatNumber(corvane::NumberValue::Of(factor), "G")).c_str());
    Text& shown = corvane::Required(label);
    // Update runs every frame, so the label is assigned only when its text would differ.
    if (!corvane::String::op_Equality(shown.get_text(), text))
        shown.set_text(text);
}

CORVANE_DEFINE_CLASS(BoostIndicator, GameAssembly, "", "BoostIndicator", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_METHOD(Update))
