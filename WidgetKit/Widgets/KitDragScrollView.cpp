/*
 * Relays press, drag and wheel input to a scroll view and keeps track of which view that is.
 * foundAutomatically tells whether the target follows the hierarchy, and knownView holds the last
 * accepted target, so a difference between it and targetView reveals an assignment from outside.
 */
#include "WidgetKit/Widgets/KitDragScrollView.h"

#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"

void KitDragScrollView::OnEnable()
{
    viewTransform = get_transform();
    // The old field is used only when no target is set, and is cleared so that the move happens
    // once.
    if (targetView == nullptr && legacyView != nullptr)
    {
        targetView = legacyView;
        legacyView = nullptr;
    }
    // Until Start has run, the first search is left to it. Later enables search again, as the
    // object may have a new parent, unless a target set by hand is still alive.
    if (started && (foundAutomatically || !KitAlive(knownView)))
        LocateView();
}

void KitDragScrollView::Start()
{
    started = true;
    LocateView();
}

void KitDragScrollView::LocateView()
{
    KitScrollView* found = KestrumEngine::FindComponentUpwardsFrom<KitScrollView>(viewTransform);
    // An empty target takes the view found, and an automatic one follows it. A target set by hand
    // to some other view is left alone; one equal to the view found counts as automatic from here
    // on.
    if (targetView == nullptr || (foundAutomatically && found != targetView))
    {
        targetView = found;
        foundAutomatically = true;
    }
    else if (targetView == found)
    {
        foundAutomatically = true;
    }
    knownView = targetView;
}

bool KitDragScrollView::Forwards()
{
    return KitAlive(targetView) && get_enabled() && get_gameObject()->get_activeInHierarchy();
}

void KitDragScrollView::OnPointerPress(bool pressed)
{
    // A target set by hand since the last search is kept from now on.
    if (foundAutomatically && knownView != targetView)
    {
        knownView = targetView;
        foundAutomatically = false;
    }
    if (!Forwards())
        return;
    targetView->HandlePress(pressed);
    // The search is repeated after a release, in case the object now sits under another view.
    // knownView is updated with it, or the next press would take the change for one made by hand.
    if (!pressed && foundAutomatically)
    {
        targetView = KestrumEngine::FindComponentUpwardsFrom<KitScrollView>(viewTransform);
        knownView = targetView;
    }
}

void KitDragScrollView::OnDragMove(KestrumEngine::Vector2)
{
    // The scroll view reads the touch itself from the event camera.
    if (Forwards())
        targetView->HandleDrag();
}

void KitDragScrollView::OnScrollBy(float delta)
{
    if (Forwards())
        targetView->HandleWheel(delta);
}

CORVANE_DEFINE_CLASS(KitDragScrollView, WidgetKitAssembly, "", "KitDragScrollView", corvane::kClassPublic,
                     CORVANE_FIELD(targetView, corvane::kFieldPublic), CORVANE_FIELD(legacyView, corvane::kFieldPublic),
                     CORVANE_FIELD(viewTransform, corvane::kFieldPublic),
                     CORVANE_FIELD(knownView, corvane::kFieldPublic),
                     CORVANE_FIELD(foundAutomatically, corvane::kFieldPublic),
                     CORVANE_FIELD(started, corvane::kFieldPublic), CORVANE_METHOD(LocateView),
                     CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnPointerPress), CORVANE_METHOD(OnDragMove), CORVANE_METHOD(OnScrollBy))
