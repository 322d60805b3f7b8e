#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Events/ScriptEvent.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <cstdint>

// A component that lets scene data attach callbacks to any UI event kind of its object.

// The event kinds as stored in trigger entries; a new entry starts as PointerClick.
enum class TriggerKind : int32_t
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    PotentialDrag = 5,
    DragBegin = 6,
    Drag = 7,
    DragEnd = 8,
    Drop = 9,
    Scroll = 10,
    SelectedUpdate = 11,
    Select = 12,
    Deselect = 13,
    Move = 14,
    Submit = 15,
    Cancel = 16,
};
CORVANE_DECLARE_ENUM(TriggerKind)

// Listeners of one trigger entry: those stored in scene data, then those added at run time.
class TriggerCallback : public KestrumEngine::ScriptEvent<BaseEventRecord*>
{
    CORVANE_CLASS(TriggerCallback, KestrumEngine::ScriptEvent<BaseEventRecord*>)
    static TriggerCallback* New();
};

class TriggerEntry : public corvane::Object
{
    CORVANE_CLASS(TriggerEntry, corvane::Object)
    static TriggerEntry* New();
    void Construct() { callback = TriggerCallback::New(); }

    TriggerKind kind = TriggerKind::PointerClick;
    TriggerCallback* callback = nullptr;
};

class EventTrigger : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EventTrigger, KestrumEngine::CorvaneBehaviour)
    using Entries = System::Collections::Generic::List<TriggerEntry*>;

    // The entries; a missing list (data stored without one) is replaced by a kept empty list.
    Entries* get_triggers();
    void set_triggers(Entries* entries) { m_TriggerEntries = entries; }
    // The older name of triggers, kept so that old script code is told what to use.
    Entries* get_delegates() { return get_triggers(); }
    void set_delegates(Entries* entries) { set_triggers(entries); }

    // Invokes the callback of every entry of the kind, in list order. Entries a listener removes
    // before their turn do not fire and the others still do; entries added meanwhile wait for the
    // next event. What a listener raises passes to the caller.
    void Fire(TriggerKind kind, BaseEventRecord* record);

    void ReceivePointerEnter(PointerEventRecord* record) { Fire(TriggerKind::PointerEnter, record); }
    void ReceivePointerExit(PointerEventRecord* record) { Fire(TriggerKind::PointerExit, record); }
    void ReceivePointerDown(PointerEventRecord* record) { Fire(TriggerKind::PointerDown, record); }
    void ReceivePointerUp(PointerEventRecord* record) { Fire(TriggerKind::PointerUp, record); }
    void ReceivePointerClick(PointerEventRecord* record) { Fire(TriggerKind::PointerClick, record); }
    void ReceivePotentialDrag(PointerEventRecord* record) { Fire(TriggerKind::PotentialDrag, record); }
    void ReceiveDragBegin(PointerEventRecord* record) { Fire(TriggerKind::DragBegin, record); }
    void ReceiveDrag(PointerEventRecord* record) { Fire(TriggerKind::Drag, record); }
    void ReceiveDragEnd(PointerEventRecord* record) { Fire(TriggerKind::DragEnd, record); }
    void ReceiveDrop(PointerEventRecord* record) { Fire(TriggerKind::Drop, record); }
    void ReceiveScroll(PointerEventRecord* record) { Fire(TriggerKind::Scroll, record); }
    void ReceiveSelectedUpdate(BaseEventRecord* record) { Fire(TriggerKind::SelectedUpdate, record); }
    void ReceiveSelect(BaseEventRecord* record) { Fire(TriggerKind::Select, record); }
    void ReceiveDeselect(BaseEventRecord* record) { Fire(TriggerKind::Deselect, record); }
    void ReceiveMove(AxisEventRecord* record) { Fire(TriggerKind::Move, record); }
    void ReceiveSubmit(BaseEventRecord* record) { Fire(TriggerKind::Submit, record); }
    void ReceiveCancel(BaseEventRecord* record) { Fire(TriggerKind::Cancel, record); }

    Entries* m_TriggerEntries = nullptr;
};
