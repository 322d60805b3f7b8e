#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The script face of one input event: the engine's event record behind m_Native, owned by this
// object and freed when it is collected. Controls read its type, key and modifiers, and take the
// queued input events into it one by one.
class Event : public corvane::Object
{
    CORVANE_CLASS(Event, corvane::Object)
    void* m_Native = nullptr;

    // Modifier bits.
    static constexpr int32_t kShift = 1;
    static constexpr int32_t kControl = 2;
    static constexpr int32_t kAlt = 4;
    static constexpr int32_t kCommand = 8;
    // Event types.
    static constexpr int32_t kKeyDown = 4;
    static constexpr int32_t kKeyUp = 5;
    static constexpr int32_t kValidateCommand = 13;
    static constexpr int32_t kExecuteCommand = 14;

    static Event* New(int32_t displayIndex = 0);
    // The script constructors.
    void Construct() { Init(0); }
    void ConstructForDisplay(int32_t displayIndex) { Init(displayIndex); }

    int32_t get_rawType();
    int32_t get_type();
    void set_type(int32_t value);
    int32_t get_modifiers();
    void set_modifiers(int32_t value);
    bool get_shift() { return (get_modifiers() & kShift) != 0; }
    bool get_alt() { return (get_modifiers() & kAlt) != 0; }
    bool get_isKey();
    char16_t get_character();
    void set_character(char16_t value);
    int32_t get_keyCode();
    void set_keyCode(int32_t value);
    // Empty when there is none.
    corvane::String* get_commandName();
    // The event was handled: its type becomes used.
    void Use();
    // Takes the oldest queued input event into the event; false when none is queued.
    static bool PopEvent(Event* outEvent);

    void Finalize() override;

private:
    void Init(int32_t displayIndex);
    void Cleanup();
};
}
