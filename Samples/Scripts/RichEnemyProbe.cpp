#include "Samples/Scripts/RichEnemyProbe.h"

#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Samples/Scripts/SamplesAssembly.h"

#include <algorithm>

namespace Showcase
{
void RichEnemyProbe::Update()
{
    // Asking does not make the content holder: without one there is no encounter yet.
    Encounter* encounter = ActiveContent::instance != nullptr ? ActiveContent::instance->Query() : nullptr;
    if (encounter != nullptr)
        encounter->coinCount = std::max(encounter->coinCount, coins);
}
}

CORVANE_DEFINE_CLASS(Showcase::RichEnemyProbe, SamplesAssembly, "Showcase", "RichEnemyProbe", corvane::kClassPublic,
                     CORVANE_FIELD(coins, corvane::kFieldPublic), CORVANE_METHOD(Update))
