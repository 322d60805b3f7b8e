/*
 * Registers RecordLookupModel with GameAssembly; there is no logic of its own here.
 */
#include "Game/Model/Scenes/Progress/RecordLookupModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(RecordLookupModel, GameAssembly, "", "RecordLookupModel", corvane::kClassPublic)
