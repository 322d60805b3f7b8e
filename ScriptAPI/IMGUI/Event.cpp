/*
 * Gives script code its view of an engine input event. The simple accessors pass this object to
 * engine functions bound by name, so type, key, modifiers and position are kept by the engine and
 * not in fields here. Key string parsing, equality, hashing and text output are built on those
 * accessors. New and both script constructors run Init first, and finalization runs Cleanup. For
 * GUI passes, one shared master event is made current and its native record is handed to the
 * engine.
 */
#include "ScriptAPI/IMGUI/Event.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace KestrumEngine
{
namespace Texts = GUIScriptTexts;

Event* Event::New(int32_t displayIndex)
{
    auto* made = static_cast<Event*>(corvane::NewObject(corvane::ClassOf<Event>()));
    made->Init(displayIndex);
    return made;
}

void Event::Internal_MakeMasterEventCurrent(int32_t displayIndex)
{
    // The same object serves every pass, so a script that keeps the current event holds no
    // snapshot of it.
    if (s_MasterEvent == nullptr)
        s_MasterEvent = New(displayIndex);
    // Needed on every call, since a reused master event still carries the display of the pass
    // before.
    s_MasterEvent->set_displayIndex(displayIndex);
    s_Current = s_MasterEvent;
    Internal_SetNativeEvent(s_MasterEvent->m_Native);
}

namespace
{
// Gives one modifier bit, or 0 for a character that is no prefix, which KeyboardEvent takes as the
// end of the prefixes.
int32_t ModifierOfPrefix(char16_t prefix)
{
    switch (prefix)
    {
    case u'#': return Event::kShift;
    case u'^': return Event::kControl;
    case u'&': return Event::kAlt;
    case u'%': return Event::kCommand;
    default: return 0;
    }
}

// The comparison is exact and the name arrives in lower case, so a table entry with a capital
// letter would never match.
const Texts::KeyName* FindKeyName(const std::string& name)
{
    for (const Texts::KeyName& entry : Texts::kKeyNames)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// Runs after the prefix modifiers are set, because it reads them back and changes only the
// function key bit. With shift held (1), adding the bit gives 65.
void ApplyKeyName(Event& event, const Texts::KeyName& entry)
{
    event.set_character(entry.character);
    event.set_keyCode(entry.keyCode);
    // An entry marked neither add nor remove leaves the modifiers as they are.
    if (entry.functionKey == Texts::KeyName::kAddFunctionKey)
        event.set_modifiers(event.get_modifiers() | Event::kFunctionKey);
    else if (entry.functionKey == Texts::KeyName::kRemoveFunctionKey)
        event.set_modifiers(event.get_modifiers() & ~Event::kFunctionKey);
}

// A name that is no key code is logged and leaves the key code at 0.
void ApplyKeyCodeName(Event& event, corvane::String* name)
{
    // The parser gives the value as 64 bits, and it is narrowed to the 32-bit key code once the
    // parse succeeds.
    int64_t keyCode = 0;
    if (System::EnumServices::TryParse(corvane::ClassOf<KeyCode>(), name, true, keyCode))
        event.set_keyCode(static_cast<int32_t>(keyCode));
    else
        Debug::LogError(corvane::String::Format(corvane::String::New(Texts::kUnknownKeyNameFormat), name));
}
}

// The text after the prefixes is tried as a table name, then as a single character, then as a key
// code name. For "^#a" the modifiers are 2 | 1 = 3, the name is "a", the character is 0 and the
// key code is 97.
Event* Event::KeyboardEvent(corvane::String* key)
{
    Event* event = New(0);
    event->set_type(kKeyDown);
    // Null or empty text still gives a key-down event, with no key or modifiers set here.
    if (key == nullptr || key->get_Length() == 0)
        return event;
    int32_t start = 0;
    int32_t modifiers = 0;
    // Prefixes may come in any order, and a repeated one changes nothing. Every leading prefix
    // character is consumed, so "#" alone means shift with an empty name, not the key '#'.
    for (; start < key->get_Length(); ++start)
    {
        const int32_t modifier = ModifierOfPrefix(key->get_Chars(start));
        if (modifier == 0)
            break;
        modifiers |= modifier;
    }
    // Must come before the key name is applied: a later call would overwrite the function key bit
    // that ApplyKeyName adds or removes.
    event->set_modifiers(modifiers);
    // Invariant lower case: key names must match under every locale.
    corvane::String* name = key->Substring(start)->ToLowerInvariant();
    if (const Texts::KeyName* entry = FindKeyName(name->ToUtf8()))
        ApplyKeyName(*event, *entry);
    else if (name->get_Length() == 1)
    {
        // Any prefix, shift included, sets the character to 0, while the key code is the
        // character's own number either way. So "a" gives character 97 and key code 97, and "#a"
        // gives 0 and 97.
        const char16_t character = name->get_Chars(0);
        event->set_character(modifiers != 0 ? 0 : character);
        event->set_keyCode(character);
    }
    else if (name->get_Length() > 1)
        ApplyKeyCodeName(*event, name);
    return event;
}

Vector2 Event::get_mousePosition()
{
    // The engine writes the vector through the pointer instead of returning it; get_delta works
    // the same way.
    Vector2 position{};
    KS_INTERNAL_CALL("KestrumEngine.Event::Internal_GetMousePosition", void(Event*, Vector2*))(this, &position);
    return position;
}

Vector2 Event::get_delta()
{
    Vector2 delta{};
    KS_INTERNAL_CALL("KestrumEngine.Event::Internal_GetMouseDelta", void(Event*, Vector2*))(this, &delta);
    return delta;
}

int32_t Event::get_rawType()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_rawType", int32_t(Event*))(this);
}

int32_t Event::get_type()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_type", int32_t(Event*))(this);
}

void Event::set_type(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_type", void(Event*, int32_t))(this, value);
}

int32_t Event::GetTypeForControl(int32_t controlID)
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::GetTypeForControl", int32_t(Event*, int32_t))(this, controlID);
}

int32_t Event::get_modifiers()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_modifiers", int32_t(Event*))(this);
}

void Event::set_modifiers(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_modifiers", void(Event*, int32_t))(this, value);
}

bool Event::get_isKey()
{
    // Read once into a local, since each get_type is a call into the engine.
    const int32_t type = get_type();
    return type == kKeyDown || type == kKeyUp;
}

bool Event::get_isMouse()
{
    const int32_t type = get_type();
    // Relies on the mouse types being numbered in a row: 0 to 3 covers down, up, move and drag.
    // Scroll wheel (6) and context click (16) do not count as mouse events here.
    return type >= kMouseDown && type <= kMouseDrag;
}

int32_t Event::get_clickCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_clickCount", int32_t(Event*))(this);
}

char16_t Event::get_character()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_character", char16_t(Event*))(this);
}

void Event::set_character(char16_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_character", void(Event*, char16_t))(this, value);
}

int32_t Event::get_keyCode()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_keyCode", int32_t(Event*))(this);
}

void Event::set_keyCode(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_keyCode", void(Event*, int32_t))(this, value);
}

corvane::String* Event::get_commandName()
{
    return KS_INTERNAL_CALL("KestrumEngine.Event::get_commandName", corvane::String * (Event*))(this);
}

void Event::set_displayIndex(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::set_displayIndex", void(Event*, int32_t))(this, value);
}

// Once the type is used (12), get_isKey and get_isMouse both answer false, so code that branches
// on them must do so before this call.
void Event::Use()
{
    KS_INTERNAL_CALL("KestrumEngine.Event::Use", void(Event*))(this);
}

bool Event::PopEvent(Event* outEvent)
{
    // The engine fills the event passed in, so a caller can take event after event into one object
    // until the answer is false.
    return KS_INTERNAL_CALL("KestrumEngine.Event::PopEvent", bool(Event*))(outEvent);
}

bool Event::Equals(corvane::Object* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // Class descriptors are compared by address, which is what makes the static cast below valid.
    if (&other->GetClass() != &GetClass())
        return false;
    auto* event = static_cast<Event*>(other);
    const int32_t type = get_type();
    // The exclusive or leaves the bits that differ, and the mask drops caps lock. Modifiers 33 and
    // 1 differ by 32 and still match; 1 and 2 differ by 3 and do not.
    if (type != event->get_type() || ((get_modifiers() ^ event->get_modifiers()) & ~kCapsLock) != 0)
        return false;
    // Both types are equal by now, so testing this event's kind is enough for the two.
    if (get_isKey())
        return get_keyCode() == event->get_keyCode();
    if (get_isMouse())
        return get_mousePosition() == event->get_mousePosition();
    // Other types, such as layout or repaint, equal only the very same object, through the
    // identity test above.
    return false;
}

int32_t Event::GetHashCode()
{
    int32_t hash = 1;
    // Keeps the low 16 bits of the key code.
    if (get_isKey())
        hash = static_cast<uint16_t>(get_keyCode());
    if (get_isMouse())
        hash = get_mousePosition().GetHashCode();
    // The product is taken unsigned so that a large hash wraps round; signed overflow would be
    // undefined behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(hash) * 37u) | get_modifiers();
}

namespace
{
// The cast to the enumeration type decides which set of registered names the number is written
// with.
template<class E>
corvane::String* NameOf(int32_t value)
{
    return System::EnumServices::ToString(static_cast<E>(value));
}

corvane::String* Number(int64_t value)
{
    return corvane::String::New(std::to_string(value).c_str());
}
}

// Key events have two layouts, depending on whether a character is present. Mouse events add the
// position, command events add the command name, and the rest give the type name alone.
corvane::String* Event::ToString()
{
    using corvane::String;
    const int32_t type = get_type();
    corvane::String* typeName = NameOf<EventType>(type);
    corvane::String* modifiers = NameOf<EventModifiers>(get_modifiers());
    if (get_isKey())
    {
        corvane::String* keyCode = NameOf<KeyCode>(get_keyCode());
        const char16_t character = get_character();
        // This is the case for events that KeyboardEvent builds from a single character with a
        // prefix, as it sets their character to 0.
        if (character == 0)
            return String::Format(String::New(Texts::kKeyEventWithoutCharacterFormat), typeName, modifiers, keyCode);
        // Labels and values alternate, and the array order is the order of the text. The character
        // is written as its number, so 'a' appears as 97.
        corvane::String* parts[] = {String::New(Texts::kKeyEventTypeText),      typeName,
                                    String::New(Texts::kKeyEventCharacterText), Number(character),
                                    String::New(Texts::kKeyEventModifiersText), modifiers,
                                    String::New(Texts::kKeyEventKeyCodeText),   keyCode};
        corvane::String* text = String::New("");
        for (corvane::String* part : parts)
            text = String::Concat(text, part);
        return text;
    }
    if (get_isMouse())
    {
        const Vector2 position = get_mousePosition();
        return String::Format(String::New(Texts::kMouseEventFormat), typeName, position.ToString(), modifiers);
    }
    // The command name is asked for only with these two types.
    if (type == kValidateCommand || type == kExecuteCommand)
        return String::Format(String::New(Texts::kCommandEventFormat), typeName, get_commandName());
    return typeName;
}

void Event::Init(int32_t displayIndex)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::Init", void(Event*, int32_t))(this, displayIndex);
}

void Event::Cleanup()
{
    KS_INTERNAL_CALL("KestrumEngine.Event::Cleanup", void(Event*))(this);
}

// Takes the native record itself, unlike the accessors, which pass the script object.
void Event::Internal_SetNativeEvent(void* native)
{
    KS_INTERNAL_CALL("KestrumEngine.Event::Internal_SetNativeEvent", void(void*))(native);
}

void Event::Finalize()
{
    // Nothing else in the class calls Cleanup, so the engine record lasts as long as the script
    // object does.
    FinalizeThenBase(*this, [this] { Cleanup(); });
}

// These registrations supply the names that ToString prints. The flags attribute on the modifiers
// lets a combined value such as 3 be written as its separate names.
CORVANE_DEFINE_ENUM(EventType, KestrumEngineAssembly, "KestrumEngine", "EventType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(MouseDown), CORVANE_ENUM_VALUE(MouseUp), CORVANE_ENUM_VALUE(MouseMove),
                    CORVANE_ENUM_VALUE(MouseDrag), CORVANE_ENUM_VALUE(KeyDown), CORVANE_ENUM_VALUE(KeyUp),
                    CORVANE_ENUM_VALUE(ScrollWheel), CORVANE_ENUM_VALUE(Repaint), CORVANE_ENUM_VALUE(Layout),
                    CORVANE_ENUM_VALUE(DragUpdated), CORVANE_ENUM_VALUE(DragPerform), CORVANE_ENUM_VALUE(Ignore),
                    CORVANE_ENUM_VALUE(Used), CORVANE_ENUM_VALUE(ValidateCommand), CORVANE_ENUM_VALUE(ExecuteCommand),
                    CORVANE_ENUM_VALUE(DragExited), CORVANE_ENUM_VALUE(ContextClick))
CORVANE_DEFINE_ENUM(EventModifiers, KestrumEngineAssembly, "KestrumEngine", "EventModifiers", corvane::kClassPublic,
                    corvane::ClassAttributes<System::FlagsAttribute>(), CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(Shift), CORVANE_ENUM_VALUE(Control), CORVANE_ENUM_VALUE(Alt),
                    CORVANE_ENUM_VALUE(Command), CORVANE_ENUM_VALUE(Numeric), CORVANE_ENUM_VALUE(CapsLock),
                    CORVANE_ENUM_VALUE(FunctionKey))
}

// Both constructors share the name ".ctor" and differ by their parameters. A new method must be
// listed here to appear in the class's script metadata; Init and Cleanup are not listed, and the
// finalizer has its own entry.
CORVANE_DEFINE_CLASS(KestrumEngine::Event, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Event",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Native, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Current, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_MasterEvent, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_METHOD_NAMED(".ctor", &KestrumEngine::Event::Construct),
                     CORVANE_METHOD_NAMED(".ctor", &KestrumEngine::Event::ConstructForDisplay),
                     CORVANE_METHOD(get_current), CORVANE_METHOD(Internal_MakeMasterEventCurrent),
                     CORVANE_METHOD(KeyboardEvent), CORVANE_METHOD(get_mousePosition), CORVANE_METHOD(get_delta),
                     CORVANE_METHOD(get_rawType), CORVANE_METHOD(get_type), CORVANE_METHOD(set_type),
                     CORVANE_METHOD(GetTypeForControl), CORVANE_METHOD(get_modifiers), CORVANE_METHOD(set_modifiers),
                     CORVANE_METHOD(get_shift), CORVANE_METHOD(get_alt), CORVANE_METHOD(get_isKey),
                     CORVANE_METHOD(get_isMouse), CORVANE_METHOD(get_clickCount), CORVANE_METHOD(get_character),
                     CORVANE_METHOD(set_character), CORVANE_METHOD(get_keyCode), CORVANE_METHOD(set_keyCode),
                     CORVANE_METHOD(get_commandName), CORVANE_METHOD(set_displayIndex), CORVANE_METHOD(Use),
                     CORVANE_METHOD(PopEvent), CORVANE_METHOD(Equals), CORVANE_METHOD(GetHashCode),
                     CORVANE_METHOD(ToString))
