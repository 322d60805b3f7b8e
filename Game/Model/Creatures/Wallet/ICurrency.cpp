/*
 * Registers the abstract currency holder with the runtime, exposing its balance and kind getters.
 */
#include "Game/Model/Creatures/Wallet/ICurrency.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(ICurrency, GameAssembly, "", "ICurrency", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_METHOD(get_Balance), CORVANE_METHOD(get_Kind))
