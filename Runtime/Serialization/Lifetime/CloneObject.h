#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class Object;

// One source object and its clone, by instance ID.
struct TempRemapPair
{
    int32_t source;
    int32_t clone;
};
// The sources of one clone operation and their clones, sorted by source once every clone exists.
typedef dynamic_array<TempRemapPair> TempRemapTable;

// Deep copies for Instantiate and Clone. Cloning a game object, or a component of one, copies the
// whole hierarchy below that game object; any other object is copied alone. References inside the
// copied island point at the clones, references outside it still at the sources. Main thread.

// Produces the clones (filling the table) and copies every object's data into its clone; nothing
// is awoken. Returns the clone of the source, or null when it cannot be produced.
Object* CopyObjectIsland(Object& source, TempRemapTable& table);
// Clears the clones' hide flags and awakes them as created from code.
void AwakeClones(const TempRemapTable& table);
// CopyObjectIsland, "(Clone)" appended to the name, the clones awoken.
Object* CloneSingle(Object& source);
// The same, with the clone's transform placed at the world position and rotation first.
Object* InstantiateSingle(Object& source, const Vector3f& position, const Quaternionf& rotation);
// InstantiateSingle without the awake, for a caller that sets the clones up first and then calls
// AwakeClones with the table.
Object* InstantiateUnawoken(Object& source, const Vector3f& position, const Quaternionf& rotation,
                            TempRemapTable& table);
