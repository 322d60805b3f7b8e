/*
 * Registers the receiver interfaces with the script runtime, so that components can implement them
 * and the dispatcher can find their operation. Apart from the base, each one implements
 * IEventReceiver and has one abstract method, whose name and record parameter come from the
 * constants in the header. A new kind therefore needs an entry both there and here.
 */
#include "UISystem/EventSystem/EventReceivers.h"

#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

// Defined without the macro below, which relies on a Record type and a kOperation that the base
// does not have.
CORVANE_DEFINE_INTERFACE(IEventReceiver, UISystemAssembly, "KestrumEngine.EventSystems", "IEventReceiver",
                         corvane::kClassPublic)

#define KS_DEFINE_UI_EVENT_RECEIVER(Interface)                                                                         \
    CORVANE_DEFINE_INTERFACE(Interface, UISystemAssembly, "KestrumEngine.EventSystems", #Interface,                    \
                             corvane::kClassPublic, corvane::Implements<IEventReceiver>(),                             \
                             corvane::AbstractMethod<void(Interface::Record*)>(Interface::kOperation))

KS_DEFINE_UI_EVENT_RECEIVER(IPointerEnterReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IPointerExitReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IPointerDownReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IPointerUpReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IPointerClickReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IPotentialDragReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IDragBeginReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IDragReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IDragEndReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IDropReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IScrollReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(ISelectedUpdateReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(ISelectReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IDeselectReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(IMoveReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(ISubmitReceiver)
KS_DEFINE_UI_EVENT_RECEIVER(ICancelReceiver)
