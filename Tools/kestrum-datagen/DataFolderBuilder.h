#pragma once

#include "Tools/kestrum-datagen/SceneDescription.h"

#include <string>

// Lays out a complete data folder from a description: "enginemanagers" (one manager per slot that
// this build has a class for), "enginemanagers.assets" with its PreloadData, "level0" with the
// description's game objects and "sharedobjects0.assets". The objects are made and written through
// the engine's own classes and transfers. Runs inside a started engine (RuntimeInitialize and
// InitializeEngine); the objects it made are deleted before it returns.
// False, with the reason in error, when a tag or layer is unknown or a file cannot be written.
bool BuildDataFolder(const SceneDescription& description, const std::string& folder, std::string& error);
