/*
 * Passes events that reach an object on to callbacks set from code. Get finds or adds the
 * component, AddTo joins a callback to one of its fields, and from then on the matching handler
 * invokes that field with the listener's object first. Fields start null and a handler with a null
 * field does nothing, so callbacks may be added in any order. The handlers do not look at whether
 * the component is enabled.
 */
#include "WidgetKit/Input/KitEventListener.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"

namespace
{
// Takes the field by reference, since combining yields a delegate to store instead of changing the
// old one; without the assignment the added callback would be lost. A null list gives the callback
// alone. The cast back holds because both parts have the type Callback.
template<class Callback>
void CombineInto(Callback*& list, Callback* callback)
{
    list = static_cast<Callback*>(System::MulticastDelegate::Combine(list, callback));
}
}

// Repeated calls return the component already there, so callbacks added from several places gather
// on one listener. The object is used at once and must not be null.
KitEventListener* KitEventListener::Get(KestrumEngine::GameObject* object)
{
    KitEventListener* listener = object->GetComponent<KitEventListener>();
    if (!KitAlive(listener))
        listener = object->AddComponent<KitEventListener>();
    return listener;
}

// One overload per callback type lets the compiler choose by the field, and it rejects a callback
// whose type does not fit that field.
void KitEventListener::AddTo(ObjectCallback*& list, ObjectCallback* callback)
{
    CombineInto(list, callback);
}

void KitEventListener::AddTo(ObjectFlagCallback*& list, ObjectFlagCallback* callback)
{
    CombineInto(list, callback);
}

void KitEventListener::AddTo(ObjectFloatCallback*& list, ObjectFloatCallback* callback)
{
    CombineInto(list, callback);
}

void KitEventListener::AddTo(ObjectVectorCallback*& list, ObjectVectorCallback* callback)
{
    CombineInto(list, callback);
}

void KitEventListener::AddTo(ObjectPairCallback*& list, ObjectPairCallback* callback)
{
    CombineInto(list, callback);
}

void KitEventListener::AddTo(ObjectKeyCallback*& list, ObjectKeyCallback* callback)
{
    CombineInto(list, callback);
}

// Taking out the last callback leaves null, which the handlers read as nothing to call. A callback
// that is not in the list leaves it unchanged. This helper takes the object-only callback type
// alone.
void KitEventListener::RemoveFrom(ObjectCallback*& list, ObjectCallback* callback)
{
    list = static_cast<ObjectCallback*>(System::MulticastDelegate::Remove(list, callback));
}

// Each handler reads its callback once, so a callback that replaces it runs the old one to its end.
void KitEventListener::OnSubmitted()
{
    if (ObjectCallback* handler = whenSubmitted)
        handler->Invoke(get_gameObject());
}

void KitEventListener::OnPointerClick()
{
    if (ObjectCallback* handler = whenClicked)
        handler->Invoke(get_gameObject());
}

void KitEventListener::OnPointerDoubleClick()
{
    if (ObjectCallback* handler = whenDoubleClicked)
        handler->Invoke(get_gameObject());
}

// One callback serves both phases, told apart by the flag; press, selection and tooltip work the
// same way.
void KitEventListener::OnPointerHover(bool hovered)
{
    if (ObjectFlagCallback* handler = whenHovered)
        handler->Invoke(get_gameObject(), hovered);
}

void KitEventListener::OnPointerPress(bool pressed)
{
    if (ObjectFlagCallback* handler = whenPressed)
        handler->Invoke(get_gameObject(), pressed);
}

void KitEventListener::OnSelectionChange(bool selected)
{
    if (ObjectFlagCallback* handler = whenSelected)
        handler->Invoke(get_gameObject(), selected);
}

void KitEventListener::OnScrollBy(float delta)
{
    if (ObjectFloatCallback* handler = whenScrolled)
        handler->Invoke(get_gameObject(), delta);
}

void KitEventListener::OnDragStart()
{
    if (ObjectCallback* handler = whenDragBegan)
        handler->Invoke(get_gameObject());
}

void KitEventListener::OnDragMove(KestrumEngine::Vector2 delta)
{
    if (ObjectVectorCallback* handler = whenDragged)
        handler->Invoke(get_gameObject(), delta);
}

// The dragged object is not passed on: a callback here learns only which object received the
// event. OnDragOut does the same.
void KitEventListener::OnDragOver(KestrumEngine::GameObject*)
{
    if (ObjectCallback* handler = whenDraggedOver)
        handler->Invoke(get_gameObject());
}

void KitEventListener::OnDragOut(KestrumEngine::GameObject*)
{
    if (ObjectCallback* handler = whenDraggedOut)
        handler->Invoke(get_gameObject());
}

void KitEventListener::OnDragEnd()
{
    if (ObjectCallback* handler = whenDragEnded)
        handler->Invoke(get_gameObject());
}

// Unlike the drag-over and drag-out handlers, this one passes both objects, the receiving one
// first and the dropped one second.
void KitEventListener::OnDropHere(KestrumEngine::GameObject* dropped)
{
    if (ObjectPairCallback* handler = whenDropped)
        handler->Invoke(get_gameObject(), dropped);
}

void KitEventListener::OnKeyPress(int32_t key)
{
    if (ObjectKeyCallback* handler = whenKey)
        handler->Invoke(get_gameObject(), key);
}

void KitEventListener::OnTooltipToggle(bool shown)
{
    if (ObjectFlagCallback* handler = whenTooltip)
        handler->Invoke(get_gameObject(), shown);
}

// The handler names matter beyond C++: OnSubmitted is also spelled out in kSubmitEvent, by which
// the event is sent, so the method, its entry here and that constant must change together.
CORVANE_DEFINE_CLASS(
    KitEventListener, WidgetKitAssembly, "", "KitEventListener", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Internal/Event Listener")),
    CORVANE_FIELD(userData, corvane::kFieldPublic), CORVANE_FIELD(whenSubmitted, corvane::kFieldPublic),
    CORVANE_FIELD(whenClicked, corvane::kFieldPublic), CORVANE_FIELD(whenDoubleClicked, corvane::kFieldPublic),
    CORVANE_FIELD(whenHovered, corvane::kFieldPublic), CORVANE_FIELD(whenPressed, corvane::kFieldPublic),
    CORVANE_FIELD(whenSelected, corvane::kFieldPublic), CORVANE_FIELD(whenScrolled, corvane::kFieldPublic),
    CORVANE_FIELD(whenDragBegan, corvane::kFieldPublic), CORVANE_FIELD(whenDragged, corvane::kFieldPublic),
    CORVANE_FIELD(whenDraggedOver, corvane::kFieldPublic), CORVANE_FIELD(whenDraggedOut, corvane::kFieldPublic),
    CORVANE_FIELD(whenDragEnded, corvane::kFieldPublic), CORVANE_FIELD(whenDropped, corvane::kFieldPublic),
    CORVANE_FIELD(whenKey, corvane::kFieldPublic), CORVANE_FIELD(whenTooltip, corvane::kFieldPublic),
    CORVANE_METHOD(OnSubmitted, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerDoubleClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnScrollBy, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragStart, corvane::kMethodPrivate), CORVANE_METHOD(OnDragMove, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragOver, corvane::kMethodPrivate), CORVANE_METHOD(OnDragOut, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragEnd, corvane::kMethodPrivate), CORVANE_METHOD(OnDropHere, corvane::kMethodPrivate),
    CORVANE_METHOD(OnKeyPress, corvane::kMethodPrivate), CORVANE_METHOD(OnTooltipToggle, corvane::kMethodPrivate),
    CORVANE_METHOD(Get))
