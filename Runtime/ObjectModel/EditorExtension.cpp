/*
 * Supplies the constructor, class id and class record of a thin layer over Object, with three of
 * the record's entries left null.
 */
#include "Runtime/ObjectModel/EditorExtension.h"

EditorExtension::EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

EditorExtension::~EditorExtension() = default;

int32_t EditorExtension::GetDynamicClassID() const
{
    return kClassID;
}

const ClassImplementation kEditorExtensionImplementation = {
    &ProduceObjectOfClass<EditorExtension>, static_cast<int32_t>(sizeof(EditorExtension)), nullptr, nullptr, nullptr};
