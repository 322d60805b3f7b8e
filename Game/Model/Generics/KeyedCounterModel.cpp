#include "Game/Model/Generics/KeyedCounterModel.h"

CORVANE_DEFINE_CLASS(KeyedCounterModelDefinition, GameAssembly, "", "KeyedCounterModel`1",
                     corvane::kClassPublic | corvane::kClassAbstract, corvane::GenericDefinition(1))
