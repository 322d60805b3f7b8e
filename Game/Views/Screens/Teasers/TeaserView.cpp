/*
 * Creates teaser views from what the registry picks and carries their presses to listeners. Spawn
 * copies the prefab, places it and hands it the item through the virtual Setup, so each kind of
 * view fills itself; later the view calls RaiseClicked, which passes it on through one static
 * event.
 */
#include "Game/Views/Screens/Teasers/TeaserView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/Teasers/TeaserConfig.h"
#include "Game/Model/Screens/Teasers/TeaserItem.h"
#include "Game/Model/Screens/Teasers/TeaserRegistry.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

void TeaserViewClicked::Invoke(TeaserView* view, int32_t kind)
{
    void* arguments[] = {view, &kind};
    MulticastDelegate::Invoke(arguments);
}

void TeaserView::SetVisible(bool visible)
{
    ObjectActivation::SetActiveIfChanged(get_gameObject(), visible);
}

// The view is passed along because the event is shared, and listeners need it to tell whose press
// it was. Without listeners the event is null and the press is dropped.
void TeaserView::RaiseClicked(TeaserView* view, int32_t kind)
{
    if (Clicked != nullptr)
        Clicked->Invoke(view, kind);
}

TeaserView* TeaserView::Spawn(TeaserConfig* config, KestrumEngine::Transform* parent)
{
    TeaserItem* item = nullptr;
    // Find returns the prefab and sets the item through its second argument; both are needed.
    KestrumEngine::CorvaneBehaviour* prefab = TeaserRegistry::Find(config, item);
    if (prefab == nullptr || item == nullptr)
        return nullptr;
    KestrumEngine::GameObject* copy = KestrumEngine::Object::Instantiate(prefab->get_gameObject());
    // The prefab's own object must carry a TeaserView, as the result is used without a check.
    auto* view = copy->GetComponent<TeaserView>();
    view->get_transform()->SetParent(parent, false);
    // Setup may hide the view, so a view returned from here is not necessarily visible.
    view->Setup(item);
    return view;
}

CORVANE_DEFINE_CLASS(TeaserViewClicked, GameAssembly, "", "TeaserViewClicked",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TeaserView*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(TeaserView, GameAssembly, "", "TeaserView", corvane::kClassPublic,
                     CORVANE_FIELD(item, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Clicked, corvane::kFieldPublic),
                     CORVANE_METHOD(Setup), CORVANE_METHOD(SetVisible), CORVANE_METHOD(Spawn))
