#pragma once

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>

class Transform;
class TypeTreeIterator;
class AnimationBindingRegistry;

// One animatable field: the CRC-32 of its dotted property path, its byte offset (in the native
// object, or in the script instance for script fields) and how it is written (5 float, 6 one-byte
// bool, 9 object reference of a script field, whose engine class is objectClass).
struct PropertyEntry
{
    uint32_t id;
    int32_t offset;
    int32_t kind;
    int32_t objectClass;
};

// The animatable fields of one native class or one script class, sorted by id, in one block.
struct PropertyTable
{
    ScriptingClassPtr scriptClass;
    int32_t classID;
    uint64_t count;
    PropertyEntry* entries;
};

// How a type-tree node is animated: 0 not at all (not animatable, or no float or bool type).
int32_t PropertyKind(const TypeTreeIterator& node);
// Walks the object's layout once; for a script, only the fields of its script instance count.
PropertyTable* BuildPropertyTable(int32_t classID, ScriptingObjectPtr scriptInstance, ScriptingClassPtr scriptClass,
                                  Object& object);
void DestroyPropertyTable(PropertyTable* table);
const PropertyEntry* FindPropertyEntry(const PropertyTable& table, uint32_t id);
// The bound value at base address + the entry's offset, and the value type, or -1 (cleared).
int32_t BindFromTable(const PropertyTable& table, const GenericBinding& binding, Object& target, void* baseAddress,
                      BoundCurve& bound);
int32_t BindComponentProperty(AnimationBindingRegistry& registry, const GenericBinding& binding, Transform& transform,
                              BoundCurve& bound);
int32_t BindScriptProperty(AnimationBindingRegistry& registry, const GenericBinding& binding, Transform& transform,
                           BoundCurve& bound);
