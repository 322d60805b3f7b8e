/*
 * Ties a panel's visibility to the highlight cycler: its action toggles the panel, and the cycler
 * is paused exactly while the panel is shown. Both the panel and the cycler are required, and each
 * enable starts with the panel hidden.
 */
#include "Game/Views/TapLoop/PanelToggle.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Views/Screens/HighlightCycler.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"

void PanelToggle::OnEnable()
{
    HighlightCycler& highlights = corvane::Required(cycler);
    highlights.Prepare();
    SetShown(false);
    // The old handler is removed before a new one is made, so enabling twice does not make one
    // action toggle the panel twice.
    EventSubscription::Disconnect(highlights.ActionRequested, actionHandler);
    actionHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnCyclerAction", 0);
    EventSubscription::Connect(highlights.ActionRequested, actionHandler);
}

void PanelToggle::OnDisable()
{
    // Checked rather than required, since the cycler may already be gone when this is disabled.
    if (KestrumEngine::Object::op_Implicit(cycler))
        EventSubscription::Disconnect(cycler->ActionRequested, actionHandler);
}

void PanelToggle::SetShown(bool show)
{
    corvane::Required(panel).SetActive(show);
    const bool wasShown = shown;
    shown = show;
    HighlightCycler& highlights = corvane::Required(cycler);
    // Restarts only on the step from hidden to shown; showing a panel already shown leaves the
    // cycler's position alone.
    if (!wasShown && show)
    {
        highlights.Prepare();
        highlights.Restart();
    }
    highlights.set_Paused(shown);
}

CORVANE_DEFINE_CLASS(PanelToggle, GameAssembly, "", "PanelToggle", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(cycler, corvane::kFieldPublic),
                     CORVANE_FIELD(shown, corvane::kFieldPrivate), CORVANE_FIELD(actionHandler, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(SetShown),
                     CORVANE_METHOD(OnCyclerAction), CORVANE_METHOD(Toggle))
