/*
 * Creates the model by passing its own store key to the shared Create, leaving the counting to
 * KeyedCounterModel.
 */
#include "Game/Model/Creatures/Progress/KeyedTotalsModel.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

KeyedTotalsModel* KeyedTotalsModel::New(KeyValueStore* store, bool passive)
{
    return Create<KeyedTotalsModel>(store, corvane::String::New(kStoreKey), passive);
}

CORVANE_DEFINE_CLASS(KeyedTotalsModel, GameAssembly, "", "KeyedTotalsModel", corvane::kClassPublic)
