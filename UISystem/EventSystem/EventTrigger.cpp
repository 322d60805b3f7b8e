/*
 * Builds trigger entries and plays them back when a UI event arrives. The receiver methods in the
 * class hand Fire an event kind and a record, and Fire walks a pooled copy of the entry list,
 * invoking the callbacks whose entry has that kind. Listeners may therefore edit the live list
 * during the walk. The registrations at the end describe the enum, the callback, the entry and the
 * component, with its receiver interfaces, to the Corvane runtime.
 */
#include "UISystem/EventSystem/EventTrigger.h"

#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/UISystemAssembly.h"

TriggerCallback* TriggerCallback::New()
{
    auto* made = static_cast<TriggerCallback*>(corvane::NewObject(corvane::ClassOf<TriggerCallback>()));
    made->Construct();
    return made;
}

TriggerEntry* TriggerEntry::New()
{
    auto* made = static_cast<TriggerEntry*>(corvane::NewObject(corvane::ClassOf<TriggerEntry>()));
    // Construct gives the entry its callback object, so listeners can be added to a new entry at
    // once; its kind stays PointerClick until the caller sets another.
    made->Construct();
    return made;
}

EventTrigger::Entries* EventTrigger::get_triggers()
{
    // The new list is stored before it is returned, so entries that a caller adds to it are seen
    // by later events. Fire comes through here too, so after set_triggers(nullptr) the next event
    // or read makes a fresh list.
    if (m_TriggerEntries == nullptr)
        m_TriggerEntries = Entries::New();
    return m_TriggerEntries;
}

namespace
{
// Gives the walk's copy of the entries back to the pool however the walk ends.
struct PooledEntries
{
    using Pool = SharedListPool<TriggerEntry*>;
    PooledEntries() : list(Pool::Get()) {}
    ~PooledEntries() { Pool::Release(list); }
    // A copied holder would release the same list to the pool twice.
    PooledEntries(const PooledEntries&) = delete;
    PooledEntries& operator=(const PooledEntries&) = delete;
    EventTrigger::Entries* list;
};
}

void EventTrigger::Fire(TriggerKind kind, BaseEventRecord* record)
{
    // The walk goes over the entries present at the start: one that a listener removed before its
    // turn is skipped, one added during the walk waits for the next event.
    Entries* entries = get_triggers();
    // Each call takes its own list, so a listener that raises another event on this object starts
    // a nested walk without disturbing this one.
    PooledEntries walked;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        walked.list->Add(entries->get_Item(i));
    // With entries A, B and C of the fired kind, suppose A's listener removes B and adds D. The
    // copy still holds A, B, C: B fails the Contains test, C fires, and D is not reached.
    for (int32_t i = 0; i < walked.list->get_Count(); ++i)
    {
        TriggerEntry* entry = walked.list->get_Item(i);
        // Null entries and entries without a callback are passed over. Contains comes last because
        // it searches the list, and so runs just for entries that would otherwise fire. It looks
        // in the list fetched at the start: if a listener swaps in another through set_triggers,
        // this walk goes on checking the old one.
        if (entry != nullptr && entry->kind == kind && entry->callback != nullptr && entries->Contains(entry))
            entry->callback->Invoke(record);
    }
}

using corvane::Attribute;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;

// The runtime knows this enum as EventTriggerType, not by its C++ name. Further down,
// m_TriggerEntries also carries the serialized name "delegates", and the delegates accessors are
// marked obsolete as an error, not just a warning.
CORVANE_DEFINE_ENUM(TriggerKind, UISystemAssembly, "KestrumEngine.EventSystems", "EventTriggerType",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(PointerEnter), CORVANE_ENUM_VALUE(PointerExit),
                    CORVANE_ENUM_VALUE(PointerDown), CORVANE_ENUM_VALUE(PointerUp), CORVANE_ENUM_VALUE(PointerClick),
                    CORVANE_ENUM_VALUE(PotentialDrag), CORVANE_ENUM_VALUE(DragBegin), CORVANE_ENUM_VALUE(Drag),
                    CORVANE_ENUM_VALUE(DragEnd), CORVANE_ENUM_VALUE(Drop), CORVANE_ENUM_VALUE(Scroll),
                    CORVANE_ENUM_VALUE(SelectedUpdate), CORVANE_ENUM_VALUE(Select), CORVANE_ENUM_VALUE(Deselect),
                    CORVANE_ENUM_VALUE(Move), CORVANE_ENUM_VALUE(Submit), CORVANE_ENUM_VALUE(Cancel))
CORVANE_DEFINE_CLASS(TriggerCallback, UISystemAssembly, "KestrumEngine.EventSystems", "TriggerCallback",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &TriggerCallback::Construct))
CORVANE_DEFINE_CLASS(TriggerEntry, UISystemAssembly, "KestrumEngine.EventSystems", "TriggerEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(callback, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &TriggerEntry::Construct))
CORVANE_DEFINE_CLASS(
    EventTrigger, UISystemAssembly, "KestrumEngine.EventSystems", "EventTrigger", corvane::kClassPublic,
    corvane::ClassAttributes(Attribute<KestrumEngine::ComponentMenuPathAttribute>("Event/Event Trigger")),
    corvane::Implements<IPointerEnterReceiver>(), corvane::Implements<IPointerExitReceiver>(),
    corvane::Implements<IPointerDownReceiver>(), corvane::Implements<IPointerUpReceiver>(),
    corvane::Implements<IPointerClickReceiver>(), corvane::Implements<IPotentialDragReceiver>(),
    corvane::Implements<IDragBeginReceiver>(), corvane::Implements<IDragReceiver>(),
    corvane::Implements<IDragEndReceiver>(), corvane::Implements<IDropReceiver>(),
    corvane::Implements<IScrollReceiver>(), corvane::Implements<ISelectedUpdateReceiver>(),
    corvane::Implements<ISelectReceiver>(), corvane::Implements<IDeselectReceiver>(),
    corvane::Implements<IMoveReceiver>(), corvane::Implements<ISubmitReceiver>(),
    corvane::Implements<ICancelReceiver>(),
    CORVANE_FIELD(m_TriggerEntries, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("delegates"), Attribute<KestrumEngine::SerializeField>()),
    CORVANE_METHOD(get_triggers), CORVANE_METHOD(set_triggers),
    CORVANE_METHOD(get_delegates)
        .With(Attribute<System::ObsoleteAttribute>("Please use triggers instead (KestrumUpgradable) -> triggers",
                                                   true)),
    CORVANE_METHOD(set_delegates)
        .With(Attribute<System::ObsoleteAttribute>("Please use triggers instead (KestrumUpgradable) -> triggers",
                                                   true)),
    CORVANE_METHOD(Fire), CORVANE_METHOD(ReceivePointerEnter), CORVANE_METHOD(ReceivePointerExit),
    CORVANE_METHOD(ReceivePointerDown), CORVANE_METHOD(ReceivePointerUp), CORVANE_METHOD(ReceivePointerClick),
    CORVANE_METHOD(ReceivePotentialDrag), CORVANE_METHOD(ReceiveDragBegin), CORVANE_METHOD(ReceiveDrag),
    CORVANE_METHOD(ReceiveDragEnd), CORVANE_METHOD(ReceiveDrop), CORVANE_METHOD(ReceiveScroll),
    CORVANE_METHOD(ReceiveSelectedUpdate), CORVANE_METHOD(ReceiveSelect), CORVANE_METHOD(ReceiveDeselect),
    CORVANE_METHOD(ReceiveMove), CORVANE_METHOD(ReceiveSubmit), CORVANE_METHOD(ReceiveCancel))
