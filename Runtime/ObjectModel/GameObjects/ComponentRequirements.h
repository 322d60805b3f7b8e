#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// Which components go together on one game object: the classes a component class requires, the
// classes it conflicts with, and the classes that may appear more than once. The tables are built
// from the class registry on first use (main thread) and freed by FreeComponentRuleTables.

// The classes that must be present on the same game object as a component of the class, sorted
// by class ID; empty for a class without requirements.
const dynamic_array<int32_t>& GetRequiredClasses(int32_t classID);
// The classes that must not be present together with the class, sorted by class ID.
const dynamic_array<int32_t>& GetConflictingClasses(int32_t classID);
// True when components of exactly this class may appear more than once on one game object.
bool AllowsMultiple(int32_t classID);
// True when a component of the class needs one of exactly the required class on its game object
// (what keeps the required component from being removed).
bool RequiresClass(int32_t classID, int32_t requiredClassID);

// Frees the tables; the next query builds them again.
void FreeComponentRuleTables();
