#pragma once

#include "Tools/kestrum-datagen/SceneDescription.h"

#include <string>

class DescriptionFaults;

// Lays out a complete data folder from a description: "enginemanagers" (one manager per slot that
// this build has a class for), "enginemanagers.assets" with its PreloadData, "level0" with the
// description's game objects and "sharedobjects0.assets". The objects are made and written through
// the engine's own classes and transfers. Runs inside a started engine (RuntimeInitialize and
// InitializeEngine); the objects it made are deleted before it returns.
// A fault of the description (an unknown tag, layer, class, script, field or asset, a value of the
// wrong kind, a dangling reference, a path taken twice) is recorded in faults, one line each, and
// nothing is written; a file that cannot be written gives false with the reason in error.
bool BuildDataFolder(const SceneDescription& description, const std::string& folder, DescriptionFaults& faults,
                     std::string& error);
