/*
 * Registers ExtraRecordModel with the runtime as a public class.
 */
#include "Game/Model/Scenes/Progress/ExtraRecordModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(ExtraRecordModel, GameAssembly, "", "ExtraRecordModel", corvane::kClassPublic)
