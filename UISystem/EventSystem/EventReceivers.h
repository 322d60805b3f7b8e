/*
 * Describes each UI event kind at compile time, for the dispatcher and the registration to read.
 * One macro produces a struct per kind with its record type, operation name and validation flag.
 * EventHandlerDispatch::DispatchKind uses all three to check the record and find the method to
 * call.
 */
#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The receiver interfaces of the seventeen UI event kinds. A component that implements one gets
// that kind's events; each interface names its operation and the record type the operation takes
// (Validated: the dispatcher checks the record's type before the call).

class BaseEventRecord;
// Forward declarations are enough here, because the interfaces only name the record types.
class AxisEventRecord;
class PointerEventRecord;

// The base of every receiver interface.
struct IEventReceiver
{
    // Has no record type or operation, so it cannot itself be used as a kind with DispatchKind.
    CORVANE_INTERFACE(IEventReceiver)
};

// The operation is turned into a string, so the name in the table is exactly the one the method is
// registered and looked up under. IMoveReceiver, for example, gets Record = AxisEventRecord,
// kOperation = "ReceiveMove" and kValidatesRecord = true.
#define KS_UI_EVENT_RECEIVER(Interface, RecordType, Operation, ValidatesRecord)                                        \
    struct Interface                                                                                                   \
    {                                                                                                                  \
        CORVANE_INTERFACE(Interface)                                                                                   \
        using Record = RecordType;                                                                                     \
        static constexpr const char* kOperation = #Operation;                                                          \
        static constexpr bool kValidatesRecord = ValidatesRecord;                                                      \
    };

// Kinds that take a derived record ask for validation, so a plain BaseEventRecord raises before
// the receiver's operation is called. Kinds that take BaseEventRecord itself pass the record on as
// given.
KS_UI_EVENT_RECEIVER(IPointerEnterReceiver, PointerEventRecord, ReceivePointerEnter, true)
KS_UI_EVENT_RECEIVER(IPointerExitReceiver, PointerEventRecord, ReceivePointerExit, true)
KS_UI_EVENT_RECEIVER(IPointerDownReceiver, PointerEventRecord, ReceivePointerDown, true)
KS_UI_EVENT_RECEIVER(IPointerUpReceiver, PointerEventRecord, ReceivePointerUp, true)
KS_UI_EVENT_RECEIVER(IPointerClickReceiver, PointerEventRecord, ReceivePointerClick, true)
KS_UI_EVENT_RECEIVER(IPotentialDragReceiver, PointerEventRecord, ReceivePotentialDrag, true)
KS_UI_EVENT_RECEIVER(IDragBeginReceiver, PointerEventRecord, ReceiveDragBegin, true)
KS_UI_EVENT_RECEIVER(IDragReceiver, PointerEventRecord, ReceiveDrag, true)
KS_UI_EVENT_RECEIVER(IDragEndReceiver, PointerEventRecord, ReceiveDragEnd, true)
KS_UI_EVENT_RECEIVER(IDropReceiver, PointerEventRecord, ReceiveDrop, true)
KS_UI_EVENT_RECEIVER(IScrollReceiver, PointerEventRecord, ReceiveScroll, true)
KS_UI_EVENT_RECEIVER(ISelectedUpdateReceiver, BaseEventRecord, ReceiveSelectedUpdate, false)
KS_UI_EVENT_RECEIVER(ISelectReceiver, BaseEventRecord, ReceiveSelect, false)
KS_UI_EVENT_RECEIVER(IDeselectReceiver, BaseEventRecord, ReceiveDeselect, false)
KS_UI_EVENT_RECEIVER(IMoveReceiver, AxisEventRecord, ReceiveMove, true)
KS_UI_EVENT_RECEIVER(ISubmitReceiver, BaseEventRecord, ReceiveSubmit, false)
KS_UI_EVENT_RECEIVER(ICancelReceiver, BaseEventRecord, ReceiveCancel, false)

#undef KS_UI_EVENT_RECEIVER
