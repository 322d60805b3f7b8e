/*
 * Adds each amount to a total and writes it in the current coin type, using the object's own
 * active flag to tell a running count from a new one.
 */
#include "Game/Views/Scenes/Views/RunningCoinCounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

void RunningCoinCounter::Add(double amount)
{
    KestrumEngine::GameObject* host = get_gameObject();
    if (!host->get_activeSelf())
    {
        // Amounts 5 and 3 show 8; once the object has been switched off, a following 2 shows 2.
        total = 0.0;
        host->SetActive(true);
    }
    total += amount;
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(CoinTypes::GetCurrent(CoinTypes::get_Table())->Format(true, total));
}

CORVANE_DEFINE_CLASS(RunningCoinCounter, GameAssembly, "", "RunningCoinCounter", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(total, corvane::kFieldPrivate),
                     CORVANE_METHOD(Add))
