/*
 * Spawns one teaser view under its parent when enabled and destroys it when disabled. Presses
 * arrive through the static TeaserView::Clicked event, which views of other slots raise too; the
 * slot filters out its own and raises its own static event with itself as the sender.
 */
#include "Game/Views/Screens/Teasers/TeaserSlot.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Screens/Teasers/TeaserConfig.h"
#include "Game/Model/Screens/Teasers/TeaserRegistry.h"
#include "Game/Views/Screens/Teasers/TeaserView.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

void TeaserSlotClicked::Invoke(TeaserSlot* slot, int32_t kind)
{
    // An object goes in as its pointer and the integer as the address of the parameter, which is
    // valid only during this call.
    void* arguments[] = {slot, &kind};
    MulticastDelegate::Invoke(arguments);
}

void TeaserSlot::OnEnable()
{
    Refresh();
    // A handler already held means the slot is listening; connecting another would report each
    // press twice.
    if (clickedHandler != nullptr)
        return;
    clickedHandler = EventSubscription::HandlerOf(corvane::ClassOf<TeaserViewClicked>(), this, "OnViewClicked", 2);
    EventSubscription::Connect(TeaserView::Clicked, clickedHandler);
}

void TeaserSlot::OnDisable()
{
    EventSubscription::Disconnect(TeaserView::Clicked, clickedHandler);
    Despawn();
}

bool TeaserSlot::HasTeaser()
{
    return TeaserRegistry::HasAny(config);
}

void TeaserSlot::Refresh()
{
    // A live view is kept, so a new choice needs Despawn first. If nothing could be spawned, the
    // next call tries again.
    if (!KestrumEngine::Object::op_Implicit(spawned))
        spawned = TeaserView::Spawn(config, parent);
}

void TeaserSlot::Despawn()
{
    if (KestrumEngine::Object::op_Implicit(spawned))
        KestrumEngine::Object::Destroy(spawned->get_gameObject());
    // Clearing the field makes a second Despawn do nothing and lets Refresh spawn anew.
    spawned = nullptr;
}

void TeaserSlot::OnViewClicked(TeaserView* view, int32_t kind)
{
    // With two slots enabled, both are called for a press in either, and only the one holding that
    // view goes on.
    if (!KestrumEngine::Object::op_Implicit(spawned) || view != spawned)
        return;
    if (Clicked != nullptr)
        Clicked->Invoke(this, kind);
}

CORVANE_DEFINE_CLASS(TeaserSlotClicked, GameAssembly, "", "TeaserSlotClicked",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TeaserSlot*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(TeaserSlot, GameAssembly, "", "TeaserSlot", corvane::kClassPublic,
                     CORVANE_FIELD(parent, corvane::kFieldPublic), CORVANE_FIELD(config, corvane::kFieldPublic),
                     CORVANE_FIELD(spawned, corvane::kFieldPrivate),
                     CORVANE_FIELD(clickedHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Clicked, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(HasTeaser), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(Despawn), CORVANE_METHOD(OnViewClicked))
