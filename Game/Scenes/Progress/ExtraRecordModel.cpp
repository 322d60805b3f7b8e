/*
 * Makes ExtraRecordModel known to the runtime as a public class without listed members.
 */
#include "Game/Scenes/Progress/ExtraRecordModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(ExtraRecordModel, GameAssembly, "", "ExtraRecordModel", corvane::kClassPublic)
