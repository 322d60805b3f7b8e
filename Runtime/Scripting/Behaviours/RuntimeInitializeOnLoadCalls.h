#pragma once

#include "Runtime/Serialization/Resources/RuntimeInitializeOnLoadManager.h"

#include <cstdint>

// Runs the script methods marked to run on load, around the first scene load of the process.

// Runs the group of the point: the engine's methods, then the game's. A method whose class or
// method is not found is skipped silently; one that throws is logged and the next one runs.
void RunRuntimeInitializeOnLoadMethods(const RuntimeInitializeOnLoadManager& manager,
                                       RuntimeInitializeOnLoadManager::RunPoint point);

// What a scene load calls before and after its objects awake: runs the group with the manager of
// slot 19, for the first scene load (kinds 2 and 4) only.
void RunRuntimeInitializeOnLoadForSceneLoad(RuntimeInitializeOnLoadManager::RunPoint point, int32_t loadKind);

// The class's post-initialisation and clean-up: add and remove the two scene-load callbacks.
void RegisterRuntimeInitializeOnLoadCallbacks();
void UnregisterRuntimeInitializeOnLoadCallbacks();
