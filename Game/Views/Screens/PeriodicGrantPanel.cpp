/*
 * Shows a PeriodicGrant and lets the player collect it. Start, OnEnable, the one-second tick in
 * Update and Collect all end in Refresh, which redraws the controls from the grant's present
 * state. The grant itself is made on first need by Grant and kept, and before the session's
 * progress exists every path does nothing.
 */
#include "Game/Views/Screens/PeriodicGrantPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/DateTimersModel.h"
#include "Game/Model/Screens/PeriodicGrant.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
// GetWithArgs takes its arguments as an object array, so a single value is wrapped in an array of
// one.
corvane::String* WithArgument(const char* key, corvane::Object* argument)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = argument;
    return Localization::GetWithArgs(corvane::String::New(key), arguments);
}
}

PeriodicGrant* PeriodicGrantPanel::Grant()
{
    // A panel enabled with its scene may wake before the game session has started.
    if (grant == nullptr && Game::progress != nullptr)
    {
        grant = PeriodicGrant::New(currencyKey, Game::get_Progress()->get_DateTimers()->get_GrantTimer());
        // The settings are handed over once, when the grant is made; changing the panel's fields
        // afterwards does not reconfigure it.
        grant->Configure(periodMinutes, amountPerPeriod);
        grant->cumulative = cumulative;
    }
    return grant;
}

void PeriodicGrantPanel::Start()
{
    Refresh();
}

void PeriodicGrantPanel::OnEnable()
{
    // At zero the first Update refreshes too, and the one-second rhythm counts from there.
    refreshTimer = 0.0f;
    Refresh();
}

void PeriodicGrantPanel::Update()
{
    // The countdown changes once a second at most.
    refreshTimer -= KestrumEngine::Time::get_deltaTime();
    if (refreshTimer > 0.0f)
        return;
    refreshTimer = 1.0f;
    Refresh();
}

// Without a grant the controls keep what they show, and the next tick tries again. Each control is
// optional and is skipped when unset.
void PeriodicGrantPanel::Refresh()
{
    PeriodicGrant* current = Grant();
    if (current == nullptr)
        return;
    const int32_t available = current->Available();
    if (Object::op_Implicit(amountText))
        amountText->set_text(WithArgument(kAmountKey, corvane::Box(corvane::ClassOf<int32_t>(), &available)));
    if (Object::op_Implicit(timeText))
    {
        // Past the first period the time left is the rest of the period running now.
        const System::TimeSpan next = System::TimeSpan::FromMinutes(periodMinutes) - current->TimeInPeriod();
        timeText->set_text(WithArgument(kNextKey, TimeFormat::FormatClock(next)));
    }
    if (Object::op_Implicit(collectButton))
        collectButton->set_interactable(available > 0);
}

void PeriodicGrantPanel::Collect()
{
    // Availability is asked again here, because the button's state can be up to a second old.
    PeriodicGrant* current = Grant();
    if (current == nullptr || current->Available() <= 0)
        return;
    current->Collect(1.0);
    // Shows the new amount and button state at once instead of at the next tick.
    Refresh();
}

CORVANE_DEFINE_CLASS(PeriodicGrantPanel, GameAssembly, "", "PeriodicGrantPanel", corvane::kClassPublic,
                     CORVANE_FIELD(currencyKey, corvane::kFieldPublic),
                     CORVANE_FIELD(periodMinutes, corvane::kFieldPublic),
                     CORVANE_FIELD(amountPerPeriod, corvane::kFieldPublic),
                     CORVANE_FIELD(cumulative, corvane::kFieldPublic), CORVANE_FIELD(amountText, corvane::kFieldPublic),
                     CORVANE_FIELD(timeText, corvane::kFieldPublic),
                     CORVANE_FIELD(collectButton, corvane::kFieldPublic), CORVANE_FIELD(grant, corvane::kFieldPrivate),
                     CORVANE_FIELD(refreshTimer, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(Update), CORVANE_METHOD(Refresh), CORVANE_METHOD(Collect))
