#include "WidgetKit/Input/KitEventListener.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"

KitEventListener* KitEventListener::Get(KestrumEngine::GameObject* object)
{
    KitEventListener* listener = object->GetComponent<KitEventListener>();
    if (!KitAlive(listener))
        listener = object->AddComponent<KitEventListener>();
    return listener;
}

void KitEventListener::AddTo(ObjectFlagCallback*& list, ObjectFlagCallback* callback)
{
    list = static_cast<ObjectFlagCallback*>(System::MulticastDelegate::Combine(list, callback));
}

void KitEventListener::AddTo(ObjectVectorCallback*& list, ObjectVectorCallback* callback)
{
    list = static_cast<ObjectVectorCallback*>(System::MulticastDelegate::Combine(list, callback));
}

void KitEventListener::OnPointerPress(bool pressed)
{
    if (ObjectFlagCallback* handler = pressHandler)
        handler->Invoke(get_gameObject(), pressed);
}

void KitEventListener::OnDragMove(KestrumEngine::Vector2 delta)
{
    if (ObjectVectorCallback* handler = dragHandler)
        handler->Invoke(get_gameObject(), delta);
}

void KitEventListener::AddTo(ObjectCallback*& list, ObjectCallback* callback)
{
    list = static_cast<ObjectCallback*>(System::MulticastDelegate::Combine(list, callback));
}

void KitEventListener::RemoveFrom(ObjectCallback*& list, ObjectCallback* callback)
{
    list = static_cast<ObjectCallback*>(System::MulticastDelegate::Remove(list, callback));
}

void KitEventListener::OnPointerClick()
{
    if (ObjectCallback* handler = clickHandler)
        handler->Invoke(get_gameObject());
}

CORVANE_DEFINE_CLASS(KitEventListener, WidgetKitAssembly, "", "KitEventListener", corvane::kClassPublic,
                     CORVANE_FIELD(pressHandler, corvane::kFieldPublic),
                     CORVANE_FIELD(dragHandler, corvane::kFieldPublic), CORVANE_METHOD(OnPointerPress),
                     CORVANE_METHOD(OnDragMove), CORVANE_FIELD(clickHandler, corvane::kFieldPublic),
                     CORVANE_METHOD(OnPointerClick))
