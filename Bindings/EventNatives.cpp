/*
 * Lets script code create, read, change and dispatch input event records. Init attaches a fresh
 * record to the script object and Cleanup detaches and deletes it; in between, the accessors reach
 * the record through EventOf, which raises when it is gone. A display's GUI state may also point
 * at the same record once Internal_SetNativeEvent has bound it, so Cleanup has to release those
 * pointers before the record is deleted. PopEvent copies queued events into a script object's
 * record. Display indices from scripts and from the queue are range-checked before they are
 * stored, because later lookups use them unchecked.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/IMGUI/ScriptEventRecords.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's Event: a script object owning one input event record by address.
namespace
{
// Written into a record's type by Event_Use, so get_rawType answers 12 afterwards.
constexpr int32_t kScriptEventUsed = 12;

// A record released with the GUI module is missing to its script event too.
InputEvent& EventOf(ScriptingObjectPtr self)
{
    auto* record = static_cast<InputEvent*>(RequireNativeRecord(self, kMissingRecordMessage));
    // A released record leaves a stale, non-null address in the wrapper, so the address is looked
    // up among the script event records before anything is read through it.
    if (!IsScriptEventRecord(record))
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    return *record;
}

// Display indices select entries of the GUI's per-display arrays.
int32_t CheckedDisplayIndex(int32_t displayIndex)
{
    // The upper bound is exclusive: kDisplayCount itself is refused and kDisplayCount - 1 is the
    // last index let through.
    if (displayIndex < 0 || displayIndex >= DisplayGUIState::kDisplayCount)
        RaiseArgumentExceptionFormat("Display index %d is out of range (0 to %d)", displayIndex,
                                     DisplayGUIState::kDisplayCount - 1);
    return displayIndex;
}

// The event's index is used without a check here; Init, set_displayIndex and PopEvent keep it in
// range.
DisplayGUIState& StateOfEventDisplay(const InputEvent& event)
{
    // The states must exist before the lookup: GetDisplayGUIState can answer null, as the test in
    // Event_Cleanup shows, and its result is dereferenced at once.
    CreateDisplayStates();
    return *GetDisplayGUIState(event.displayIndex);
}

// May run on an object without a record, which is how Init uses it on a new object, and may run
// twice: the second call finds null and returns.
void Event_Cleanup(ScriptingObjectPtr self)
{
    InputEvent* record = static_cast<InputEvent*>(GetNativeRecord(self));
    if (record == nullptr)
        return;
    // Detached before the liveness test, so the wrapper drops its address even when the record has
    // already been released elsewhere.
    SetNativeRecord(self, nullptr);
    if (!IsScriptEventRecord(record))
        return;
    // A display still working on the record goes back to a record of its own.
    for (int32_t i = 0; i < DisplayGUIState::kDisplayCount; ++i)
    {
        DisplayGUIState* state = GetDisplayGUIState(i);
        if (state != nullptr && state->currentEvent == record)
        {
            // The replacement is made for display i and marked as owned by that state, unlike the
            // script's record, which belongs to the script object. Without the swap, currentEvent
            // would dangle after the delete below.
            InputEvent* own = KS_NEW(InputEvent, MemoryLabel::Utility)();
            own->Init(i);
            state->currentEvent = own;
            state->ownsEvent = true;
        }
    }
    DeleteScriptEventRecord(record);
}

// The index is checked first, so a bad one raises while the object still has its old record.
// Calling Init again replaces the record instead of leaking it.
void Event_Init(ScriptingObjectPtr self, int32_t displayIndex)
{
    CheckedDisplayIndex(displayIndex);
    Event_Cleanup(self);
    SetNativeRecord(self, NewScriptEventRecord(displayIndex));
}

int32_t Event_get_rawType(ScriptingObjectPtr self)
{
    return EventOf(self).type;
}
// Unlike get_rawType, the answer depends on the GUI state of the event's display, so the same
// record can report another type than the one stored.
int32_t Event_get_type(ScriptingObjectPtr self)
{
    const InputEvent& event = EventOf(self);
    return FilteredEventType(StateOfEventDisplay(event), event);
}
// Writes the stored type, the one get_rawType returns; get_type still filters it.
void Event_set_type(ScriptingObjectPtr self, int32_t type)
{
    EventOf(self).type = type;
}
// Resolves the type for one control, again against the state of the event's own display and not
// the current one.
int32_t Event_GetTypeForControl(ScriptingObjectPtr self, int32_t controlID)
{
    const InputEvent& event = EventOf(self);
    return TypeForControl(StateOfEventDisplay(event), event, controlID);
}
void Event_Internal_GetMousePosition(ScriptingObjectPtr self, Vector2f* result)
{
    *result = EventOf(self).mousePosition;
}
void Event_Internal_GetMouseDelta(ScriptingObjectPtr self, Vector2f* result)
{
    *result = EventOf(self).mouseDelta;
}
int32_t Event_get_modifiers(ScriptingObjectPtr self)
{
    return EventOf(self).modifiers;
}
void Event_set_modifiers(ScriptingObjectPtr self, int32_t modifiers)
{
    EventOf(self).modifiers = modifiers;
}
int32_t Event_get_clickCount(ScriptingObjectPtr self)
{
    return EventOf(self).clickCount;
}
uint16_t Event_get_character(ScriptingObjectPtr self)
{
    return EventOf(self).character;
}
void Event_set_character(ScriptingObjectPtr self, uint16_t character)
{
    EventOf(self).character = character;
}
int32_t Event_get_keyCode(ScriptingObjectPtr self)
{
    return EventOf(self).keyCode;
}
void Event_set_keyCode(ScriptingObjectPtr self, int32_t keyCode)
{
    // The record keeps 16 bits of the key code: 65549 (65536 + 13) would be stored, and read back,
    // as 13.
    EventOf(self).keyCode = static_cast<uint16_t>(keyCode);
}
ScriptingStringPtr Event_get_commandName(ScriptingObjectPtr self)
{
    // The name may be null in the record, so it is replaced before a script string is made from
    // it.
    const char* name = EventOf(self).commandName;
    return ScriptingStringNew(name != nullptr ? name : "");
}
// Changes the field only. The record is not bound to the new display until Internal_SetNativeEvent
// is called.
void Event_set_displayIndex(ScriptingObjectPtr self, int32_t displayIndex)
{
    InputEvent& event = EventOf(self);
    event.displayIndex = CheckedDisplayIndex(displayIndex);
}
// Marks the event by overwriting its stored type; the other fields and the record's attachment
// stay as they are.
void Event_Use(ScriptingObjectPtr self)
{
    EventOf(self).type = kScriptEventUsed;
}

// Binds the record's display to it: that display's GUI passes now work on this record.
void Event_Internal_SetNativeEvent(void* pointer)
{
    InputEvent* record = static_cast<InputEvent*>(pointer);
    // The pointer comes straight from script code, so it is matched against the known records
    // before displayIndex is read through it.
    if (record == nullptr || !IsScriptEventRecord(record))
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    SetNativeEvent(StateOfEventDisplay(*record), record);
}

// Returns true with the next usable event copied into the script's record, or false with that
// record untouched once the queue is empty.
bool Event_PopEvent(ScriptingObjectPtr event)
{
    // Resolved before the queue is touched, so a missing record raises without losing a queued
    // event.
    InputEvent& record = EventOf(event);
    GUIEventManager& queue = GetGUIEventManager();
    InputEvent popped;
    while (queue.PopEvent(popped))
    {
        // An event with displayIndex -1, for example, is dropped with a warning and the loop tries
        // the next one. Popping into a local keeps such an event out of the script's record.
        if (popped.displayIndex >= 0 && popped.displayIndex < DisplayGUIState::kDisplayCount)
        {
            record = popped;
            return true;
        }
        WarningStringF("Dropped a queued GUI event of display %d: displays are numbered 0 to %d", popped.displayIndex,
                       DisplayGUIState::kDisplayCount - 1);
    }
    return false;
}

// The casts erase the signatures, so the compiler cannot check a native against its script
// declaration; change both together.
const InternalCallEntry kEventNatives[] = {
    {"KestrumEngine.Event::Init", reinterpret_cast<const void*>(&Event_Init)},
    {"KestrumEngine.Event::Cleanup", reinterpret_cast<const void*>(&Event_Cleanup)},
    {"KestrumEngine.Event::get_rawType", reinterpret_cast<const void*>(&Event_get_rawType)},
    {"KestrumEngine.Event::get_type", reinterpret_cast<const void*>(&Event_get_type)},
    {"KestrumEngine.Event::set_type", reinterpret_cast<const void*>(&Event_set_type)},
    {"KestrumEngine.Event::GetTypeForControl", reinterpret_cast<const void*>(&Event_GetTypeForControl)},
    {"KestrumEngine.Event::Internal_GetMousePosition", reinterpret_cast<const void*>(&Event_Internal_GetMousePosition)},
    {"KestrumEngine.Event::Internal_GetMouseDelta", reinterpret_cast<const void*>(&Event_Internal_GetMouseDelta)},
    {"KestrumEngine.Event::get_modifiers", reinterpret_cast<const void*>(&Event_get_modifiers)},
    {"KestrumEngine.Event::set_modifiers", reinterpret_cast<const void*>(&Event_set_modifiers)},
    {"KestrumEngine.Event::get_clickCount", reinterpret_cast<const void*>(&Event_get_clickCount)},
    {"KestrumEngine.Event::get_character", reinterpret_cast<const void*>(&Event_get_character)},
    {"KestrumEngine.Event::set_character", reinterpret_cast<const void*>(&Event_set_character)},
    {"KestrumEngine.Event::get_keyCode", reinterpret_cast<const void*>(&Event_get_keyCode)},
    {"KestrumEngine.Event::set_keyCode", reinterpret_cast<const void*>(&Event_set_keyCode)},
    {"KestrumEngine.Event::get_commandName", reinterpret_cast<const void*>(&Event_get_commandName)},
    {"KestrumEngine.Event::Internal_SetNativeEvent", reinterpret_cast<const void*>(&Event_Internal_SetNativeEvent)},
    {"KestrumEngine.Event::set_displayIndex", reinterpret_cast<const void*>(&Event_set_displayIndex)},
    {"KestrumEngine.Event::Use", reinterpret_cast<const void*>(&Event_Use)},
    {"KestrumEngine.Event::PopEvent", reinterpret_cast<const void*>(&Event_PopEvent)},
};
}

InternalCallFamily GetEventNatives()
{
    return MakeInternalCallFamily(kEventNatives);
}
