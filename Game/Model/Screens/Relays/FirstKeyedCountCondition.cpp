/*
 * Answers whether a feature is open from a single stored count: IsMet reads the entry under
 * kCountKey from the progress's keyed counts and keeps no state of its own.
 */
#include "Game/Model/Screens/Relays/FirstKeyedCountCondition.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/Exceptions.h"

FirstKeyedCountCondition* FirstKeyedCountCondition::New()
{
    return static_cast<FirstKeyedCountCondition*>(corvane::NewObject(corvane::ClassOf<FirstKeyedCountCondition>()));
}

bool FirstKeyedCountCondition::IsMet(PlayerProgress* progress)
{
    if (progress == nullptr)
        return false;
    // Strictly above 0: a count of 0 fails, 1 passes.
    return corvane::Required(progress->get_KeyedCounts()).GetOrDefault(kCountKey) > 0;
}

CORVANE_DEFINE_CLASS(FirstKeyedCountCondition, GameAssembly, "", "FirstKeyedCountCondition", corvane::kClassPublic,
                     CORVANE_METHOD(IsMet), CORVANE_METHOD(QueryA), CORVANE_METHOD(QueryB))
