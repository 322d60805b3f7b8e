/*
 * Defines the runtime class of the back-end interface, public and abstract.
 */
#include "Game/Base/SaveData/IKeyValueBackend.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(IKeyValueBackend, GameAssembly, "", "IKeyValueBackend",
                     corvane::kClassPublic | corvane::kClassAbstract)
