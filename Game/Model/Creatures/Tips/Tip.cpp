/*
 * Delivers the closed notice of a tip to its callback, and registers the tip, its filter and its
 * callback type with the runtime.
 */
#include "Game/Model/Creatures/Tips/Tip.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Selectable.h"

// The base call takes untyped pointers, so the bool goes in by address; that address is valid only
// until this method returns.
void TipClosedCallback::Invoke(bool closed)
{
    void* arguments[] = {&closed};
    MulticastDelegate::Invoke(arguments);
}

void Tip::NotifyClosed(bool value)
{
    // The field is cleared before the call, so a handler that calls NotifyClosed again does not
    // run twice, and a new callback it sets on the tip is not wiped afterwards.
    TipClosedCallback* callback = onClosed;
    onClosed = nullptr;
    if (callback != nullptr)
        callback->Invoke(value);
}

// The signature given for Invoke must match the argument array built above: one bool.
CORVANE_DEFINE_CLASS(TipClosedCallback, GameAssembly, "", "TipClosedCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(TipFilter, GameAssembly, "", "TipFilter", corvane::kClassPublic, CORVANE_METHOD(Allows))
CORVANE_DEFINE_CLASS(Tip, GameAssembly, "", "Tip", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(prerequisiteId, corvane::kFieldPublic),
                     CORVANE_FIELD(saveOnClose, corvane::kFieldPublic),
                     CORVANE_FIELD(repeatable, corvane::kFieldPublic), CORVANE_FIELD(text, corvane::kFieldPublic),
                     CORVANE_FIELD(picture, corvane::kFieldPublic), CORVANE_FIELD(anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(noBlocker, corvane::kFieldPublic), CORVANE_FIELD(clickTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(emphasis, corvane::kFieldPublic), CORVANE_FIELD(onClosed, corvane::kFieldPrivate),
                     CORVANE_METHOD(NotifyClosed))
