/*
 * Keeps a running amount and shows it formatted by the current coin type. Show updates the amount
 * first, then needs a coin type to write the text and go on to Play, which sets the trigger and
 * marks the run as started.
 */
#include "Game/Views/Scenes/Views/CoinGainLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "UISystem/Text/Text.h"

void CoinGainLabel::Show(double value)
{
    // Show(5) then Show(3) gives 5 and then 8. Reset leaves the amount standing but makes the next
    // Show replace it, so Show(2) after it gives 2.
    amount = accumulating ? amount + value : value;
    // The table is asked for only where one can be found: a missing configuration is no error here.
    CoinTypeTable* table = nullptr;
    if (KestrumEngine::Object::op_Implicit(CoinTypes::table) || GameConfig::get_Instance() != nullptr)
        table = CoinTypes::get_Table();
    if (!KestrumEngine::Object::op_Implicit(table) || table->types == nullptr || table->types->get_Length() == 0)
        return;
    CoinType* current = CoinTypes::GetCurrent(table);
    if (current == nullptr)
        return;
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(current->Format(true, amount));
    Play();
}

void CoinGainLabel::Play()
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kShowTrigger));
    // Set here and not in Show, so a Show that returned early for want of a coin type does not
    // start a run by itself.
    accumulating = true;
}

CORVANE_DEFINE_CLASS(CoinGainLabel, GameAssembly, "", "CoinGainLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(amount, corvane::kFieldPrivate), CORVANE_FIELD(accumulating, corvane::kFieldPrivate),
                     CORVANE_METHOD(Show), CORVANE_METHOD(Play), CORVANE_METHOD(Reset))
