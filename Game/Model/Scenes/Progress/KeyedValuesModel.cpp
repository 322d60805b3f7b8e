/*
 * Creates the counter model keyed by KeyedValueKey and registers both types with the runtime; its
 * other behaviour comes from KeyedCounterModel.
 */
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Platform/Corvane/String.h"

KeyedValuesModel* KeyedValuesModel::New(KeyValueStore* store, bool passive)
{
    // Passes the model's own store key, along with a comparer for the enum keys.
    return Create<KeyedValuesModel>(store, corvane::String::New(storeKey), passive,
                                    EnumComparers::For<KeyedValueKey>());
}

CORVANE_DEFINE_ENUM(KeyedValueKey, GameAssembly, "", "KeyedValueKey", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(SessionsStarted), CORVANE_ENUM_VALUE(RewardsClaimed),
                    CORVANE_ENUM_VALUE(OffersSeen))
CORVANE_DEFINE_CLASS(KeyedValuesModel, GameAssembly, "", "KeyedValuesModel", corvane::kClassPublic)
