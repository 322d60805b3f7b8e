#include "Game/Stats/ItemCollection.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(ItemCollection, GameAssembly, "", "ItemCollection", corvane::kClassPublic)
