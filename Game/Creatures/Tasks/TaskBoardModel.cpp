/*
 * Defines the runtime class record of TaskBoardModel, without fields or methods.
 */
#include "Game/Creatures/Tasks/TaskBoardModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(TaskBoardModel, GameAssembly, "", "TaskBoardModel", corvane::kClassPublic)
