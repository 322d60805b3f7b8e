#include "Game/Generics/ComponentPool.h"

CORVANE_DEFINE_CLASS(ComponentPoolDefinition, GameAssembly, "", "ComponentPool`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
