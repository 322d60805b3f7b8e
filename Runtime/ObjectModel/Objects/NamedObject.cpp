/*
 * Keeps the name in an interned string and shows its null text as an empty one.
 */
#include "Runtime/ObjectModel/Objects/NamedObject.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include <cstring>

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

NamedObject::~NamedObject() = default;

const char* NamedObject::GetName() const
{
    const char* text = m_Name.GetText();
    return text != nullptr ? text : "";
}

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    // Setting null or an empty text on an unnamed object also ends here, leaving the string
    // untouched.
    if (strcmp(name, GetName()) == 0)
        return;
    m_Name.SetText(name, GetMemoryLabel());
}

int32_t NamedObject::GetDynamicClassID() const
{
    return kClassID;
}
