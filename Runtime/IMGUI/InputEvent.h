#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"

#include <cstdint>

// One input event for the immediate-mode GUI: mouse, key and command events. Each record owns its
// own copy of the command name, so copies outlive their source.
struct InputEvent
{
    // The type of a fresh record.
    static constexpr int32_t kTypeIgnore = 11;

    InputEvent() : commandName(nullptr) { Init(0); }
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Type kTypeIgnore, every other field 0, no command name (a held one is freed), the given display.
    void Init(int32_t display);
    // Replaces the command name with a copy of the text (null clears it).
    void SetCommandName(const char* name);

    int32_t type;
    int32_t reserved0;
    Vector2f mousePosition;
    Vector2f mouseDelta;
    // Pointer button or touch slot (0 first, 1 second).
    int32_t button;
    // Carried with the record; nothing reads it.
    int32_t reserved2;
    int32_t modifiers;
    // 1.0 for pointer events of the platform layer.
    float pressure;
    int32_t clickCount;
    uint16_t character;
    uint16_t keyCode;
    int32_t displayIndex;
    char* commandName;

private:
    void CopyFields(const InputEvent& other);
};
