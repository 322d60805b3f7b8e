/*
 * Relays press, drag and wheel input to one camera component; every handler passes the same
 * Forwards test first, and input that fails it is dropped.
 */
#include "WidgetKit/Widgets/KitDragCamera.h"

#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitDraggableCamera.h"

void KitDragCamera::Awake()
{
    // A camera assigned beforehand wins over the search. If the search finds none, the handlers
    // simply do nothing.
    if (!KitAlive(targetCamera))
        targetCamera = KestrumEngine::FindComponentUpwards<KitDraggableCamera>(get_gameObject());
}

bool KitDragCamera::Forwards()
{
    // Tested anew at each event, because the camera can be destroyed or this object deactivated
    // between two events.
    return get_enabled() && get_gameObject()->get_activeInHierarchy() && KitAlive(targetCamera);
}

void KitDragCamera::OnPointerPress(bool pressed)
{
    if (Forwards())
        targetCamera->SetPressed(pressed);
}

void KitDragCamera::OnDragMove(KestrumEngine::Vector2 delta)
{
    if (Forwards())
        targetCamera->DragBy(delta);
}

void KitDragCamera::OnScrollBy(float delta)
{
    if (Forwards())
        targetCamera->ScrollBy(delta);
}

CORVANE_DEFINE_CLASS(KitDragCamera, WidgetKitAssembly, "", "KitDragCamera", corvane::kClassPublic,
                     CORVANE_FIELD(targetCamera, corvane::kFieldPublic), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDragMove, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnScrollBy, corvane::kMethodPrivate))
