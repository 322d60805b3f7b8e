#include "Game/SaveData/IKeyValueBackend.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(IKeyValueBackend, GameAssembly, "", "IKeyValueBackend",
                     corvane::kClassPublic | corvane::kClassAbstract)
