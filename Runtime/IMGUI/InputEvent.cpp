/*
 * Manages the one heap member of an input event, its command name, while the other fields are
 * plain values. The copy constructor, assignment and SetCommandName duplicate text under the Input
 * memory label, and each path that drops a name frees it under that same label.
 */
#include "Runtime/IMGUI/InputEvent.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

namespace
{
char* DuplicateName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t size = strlen(name) + 1;
    char* copy = static_cast<char*>(KS_MALLOC(size, MemoryLabel::Input));
    memcpy(copy, name, size);
    return copy;
}

void FreeName(char* name)
{
    if (name != nullptr)
        KS_FREE(name, MemoryLabel::Input);
}
}

InputEvent::InputEvent(const InputEvent& other) : commandName(nullptr)
{
    CopyFields(other);
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    // CopyFields overwrites the pointer without freeing it, so the old name has to go first.
    FreeName(commandName);
    commandName = nullptr;
    CopyFields(other);
    return *this;
}

InputEvent::~InputEvent()
{
    FreeName(commandName);
}

// Frees the held name, so commandName must be null or owned on entry; the default constructor
// nulls it before calling here.
void InputEvent::Init(int32_t display)
{
    type = kTypeIgnore;
    reserved0 = 0;
    mousePosition = Vector2f(0.0f, 0.0f);
    mouseDelta = Vector2f(0.0f, 0.0f);
    button = 0;
    reserved2 = 0;
    modifiers = 0;
    pressure = 0.0f;
    clickCount = 0;
    character = 0;
    keyCode = 0;
    displayIndex = display;
    FreeName(commandName);
    commandName = nullptr;
}

void InputEvent::SetCommandName(const char* name)
{
    // Duplicated before the old name is freed, so passing the record's own commandName works.
    char* copy = DuplicateName(name);
    FreeName(commandName);
    commandName = copy;
}

void InputEvent::CopyFields(const InputEvent& other)
{
    type = other.type;
    reserved0 = other.reserved0;
    mousePosition = other.mousePosition;
    mouseDelta = other.mouseDelta;
    button = other.button;
    reserved2 = other.reserved2;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    displayIndex = other.displayIndex;
    commandName = DuplicateName(other.commandName);
}
