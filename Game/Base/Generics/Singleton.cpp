/*
 * Registers the generic definition that every Singleton<T> class refers to.
 */
#include "Game/Base/Generics/Singleton.h"

CORVANE_DEFINE_CLASS(SingletonDefinition, GameAssembly, "", "Singleton`1", corvane::kClassPublic,
                     corvane::GenericDefinition(1))
