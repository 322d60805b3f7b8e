/*
 * Forwards construction to Object and reports its own class ID as the dynamic one.
 */
#include "Runtime/ObjectModel/Objects/EditorExtension.h"

EditorExtension::EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

EditorExtension::~EditorExtension() = default;

int32_t EditorExtension::GetDynamicClassID() const
{
    return kClassID;
}
