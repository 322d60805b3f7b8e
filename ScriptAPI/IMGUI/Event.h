#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// What happened in one GUI event; the engine filters the type per control.
enum class EventType : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15,
    ContextClick = 16,
};
CORVANE_DECLARE_ENUM(EventType)

// The keys held with an event, as bits.
enum class EventModifiers : int32_t
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
};
CORVANE_DECLARE_ENUM(EventModifiers)

// The script face of one input event: the engine's event record behind m_Native, owned by this
// object and freed when it is collected. Controls read its type, key and modifiers, and take the
// queued input events into it one by one. The engine makes one master event current before each
// GUI pass.
class Event : public corvane::Object
{
    CORVANE_CLASS(Event, corvane::Object)
    void* m_Native = nullptr;

    // Null until the first GUI pass.
    static inline Event* s_Current = nullptr;
    // The one event every GUI pass reuses, made on first use.
    static inline Event* s_MasterEvent = nullptr;

    // Modifier bits.
    static constexpr int32_t kShift = 1;
    static constexpr int32_t kControl = 2;
    static constexpr int32_t kAlt = 4;
    static constexpr int32_t kCommand = 8;
    static constexpr int32_t kCapsLock = 32;
    static constexpr int32_t kFunctionKey = 64;
    // Event types.
    static constexpr int32_t kMouseDown = 0;
    static constexpr int32_t kMouseUp = 1;
    static constexpr int32_t kMouseDrag = 3;
    static constexpr int32_t kKeyDown = 4;
    static constexpr int32_t kKeyUp = 5;
    static constexpr int32_t kRepaint = 7;
    static constexpr int32_t kLayout = 8;
    static constexpr int32_t kUsed = 12;
    static constexpr int32_t kValidateCommand = 13;
    static constexpr int32_t kExecuteCommand = 14;

    static Event* New(int32_t displayIndex = 0);
    // The script constructors.
    void Construct() { Init(0); }
    void ConstructForDisplay(int32_t displayIndex) { Init(displayIndex); }

    static Event* get_current() { return s_Current; }
    // Called by the engine before a GUI pass of the display.
    static void Internal_MakeMasterEventCurrent(int32_t displayIndex);
    // A key-down event from a key string: modifier prefixes '#' shift, '^' control, '&' alt, '%'
    // command, then a key name, a single character or a key code name.
    static Event* KeyboardEvent(corvane::String* key);

    Vector2 get_mousePosition();
    Vector2 get_delta();
    int32_t get_rawType();
    int32_t get_type();
    void set_type(int32_t value);
    int32_t GetTypeForControl(int32_t controlID);
    int32_t get_modifiers();
    void set_modifiers(int32_t value);
    bool get_shift() { return (get_modifiers() & kShift) != 0; }
    bool get_alt() { return (get_modifiers() & kAlt) != 0; }
    bool get_isKey();
    bool get_isMouse();
    int32_t get_clickCount();
    char16_t get_character();
    void set_character(char16_t value);
    int32_t get_keyCode();
    void set_keyCode(int32_t value);
    // Empty when there is none.
    corvane::String* get_commandName();
    void set_displayIndex(int32_t value);
    // The event was handled: its type becomes used.
    void Use();
    // Takes the oldest queued input event into the event; false when none is queued.
    static bool PopEvent(Event* outEvent);

    // Equal events: same type and modifiers (caps lock aside), then the same key or mouse position.
    bool Equals(corvane::Object* other) override;
    int32_t GetHashCode() override;
    corvane::String* ToString();
    void Finalize() override;

private:
    void Init(int32_t displayIndex);
    void Cleanup();
    static void Internal_SetNativeEvent(void* native);
};
}
