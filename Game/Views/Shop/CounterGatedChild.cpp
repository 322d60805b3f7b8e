/*
 * Start moves the chosen child under this object and sets its visibility from a progress counter;
 * the counter is read that once, so a later change does not show or hide the child.
 */
#include "Game/Views/Shop/CounterGatedChild.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

void CounterGatedChild::Start()
{
    if (!KestrumEngine::Object::op_Implicit(child))
        return;
    KestrumEngine::Transform* placed = child->get_transform();
    placed->SetParent(get_transform(), true);
    placed->SetAsLastSibling();
    // A count of 0 hides the child, 1 or more shows it.
    child->get_gameObject()->SetActive(Game::get_Progress()->get_KeyedCounts()->GetOrDefault(kCounter) > 0);
}

CORVANE_DEFINE_CLASS(CounterGatedChild, GameAssembly, "", "CounterGatedChild", corvane::kClassPublic,
                     CORVANE_FIELD(child, corvane::kFieldPublic), CORVANE_METHOD(Start))
