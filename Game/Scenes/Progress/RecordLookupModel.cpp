/*
 * Makes the public class RecordLookupModel known to the runtime, listing no members.
 */
#include "Game/Scenes/Progress/RecordLookupModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(RecordLookupModel, GameAssembly, "", "RecordLookupModel", corvane::kClassPublic)
