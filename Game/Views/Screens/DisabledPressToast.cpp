/*
 * Answers a click on a control that is active but not interactable by queueing one toast with the
 * reason. The request it queued last is kept, and a new one is made only once Toasts no longer
 * reports that one as waiting or shown.
 */
#include "Game/Views/Screens/DisabledPressToast.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/Toasts.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

void DisabledPressToast::ReceivePointerClick(PointerEventRecord*)
{
    if (!KestrumEngine::Object::op_Implicit(control) || !control->IsActive() || control->IsInteractable())
        return;
    if (Toasts::IsWaitingOrShown(reason))
        return;
    // An empty key counts as unset, so both cases fall back to the coins text.
    const bool named = messageKey != nullptr && messageKey->get_Length() > 0;
    reason = ToastRequest::New(named ? messageKey : corvane::String::New(kNotEnoughCoinsKey), nullptr, true);
    Toasts::Enqueue(reason);
}

CORVANE_DEFINE_CLASS(DisabledPressToast, GameAssembly, "", "DisabledPressToast", corvane::kClassPublic,
                     corvane::Implements<IPointerClickReceiver>(), CORVANE_FIELD(control, corvane::kFieldPublic),
                     CORVANE_FIELD(messageKey, corvane::kFieldPublic), CORVANE_FIELD(reason, corvane::kFieldPrivate),
                     CORVANE_METHOD(ReceivePointerClick))
