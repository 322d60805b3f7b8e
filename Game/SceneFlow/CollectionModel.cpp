/*
 * Registers CollectionModel with the runtime as a public class without listed members.
 */
#include "Game/SceneFlow/CollectionModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(CollectionModel, GameAssembly, "", "CollectionModel", corvane::kClassPublic)
