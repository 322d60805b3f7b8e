#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// Appends the instance ID of every live game object that is neither kept across loads (hide flag
// 4) nor loaded from a data file (the persistent bit).
void CollectSceneGameObjects(dynamic_array<int32_t>& instanceIDs);

// Ends the loaded scenes before a replacing load awakes the new one: destroys the collected game
// objects (roots first, with their hierarchies, then whatever is left), lets the scene manager
// unload all scenes but those still loading, raises the scene-objects-destroyed callbacks and
// prints "UnloadTime: %f ms" with "-verbose".
void UnloadSceneObjects();
// The scene load's name for the same step.
inline void UnloadLoadedScenes()
{
    UnloadSceneObjects();
}
