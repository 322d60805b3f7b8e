/*
 * Shows or hides a teaser's game object and passes its clicks on to the static Clicked delegate,
 * which is shared by all teaser views.
 */
#include "Game/Screens/Teasers/TeaserView.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/ObjectActivation.h"
#include "Game/Screens/Teasers/TeaserItem.h"
#include "ScriptAPI/Objects/GameObject.h"

void TeaserViewClicked::Invoke(TeaserView* view, int32_t kind)
{
    // The view is passed as the object pointer itself, the number by the address of this
    // parameter, which lives until the call returns.
    void* arguments[] = {view, &kind};
    MulticastDelegate::Invoke(arguments);
}

void TeaserView::SetVisible(bool visible)
{
    ObjectActivation::SetActiveIfChanged(get_gameObject(), visible);
}

void TeaserView::RaiseClicked(TeaserView* view, int32_t kind)
{
    // The delegate is null until something subscribes, and a click is then dropped.
    if (Clicked != nullptr)
        Clicked->Invoke(view, kind);
}

CORVANE_DEFINE_CLASS(TeaserViewClicked, GameAssembly, "", "TeaserViewClicked",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TeaserView*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(TeaserView, GameAssembly, "", "TeaserView", corvane::kClassPublic,
                     CORVANE_FIELD(item, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Clicked, corvane::kFieldPublic),
                     CORVANE_METHOD(Setup), CORVANE_METHOD(SetVisible))
