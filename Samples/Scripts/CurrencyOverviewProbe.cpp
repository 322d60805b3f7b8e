/*
 * The first update with progress prepares icons, balances and the panel; that update and the later
 * ones then log the rows and the separate counter. The panel pointer doubles as the mark that
 * setup is done. Each logger keeps its own last text, so a change in one line does not affect the
 * other.
 */
#include "Samples/Scripts/CurrencyOverviewProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Views/Scenes/Currencies/CurrencyCounter.h"
#include "Game/Views/Scenes/Currencies/CurrencyOverviewPanel.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace
{
constexpr char kOverviewProbe[] = "CurrencyOverviewProbe";
}

namespace Showcase
{
void CurrencyOverviewProbe::Update()
{
    if (Game::progress == nullptr)
        return;
    // Nothing here clears panel, so once one has been made this plain pointer test keeps Prepare
    // from running again and adding the balances twice.
    if (panel == nullptr)
        Prepare();
    LogRows();
    LogCounter();
}

void CurrencyOverviewProbe::Prepare()
{
    CurrencyDefinition::DefinitionList* definitions = CurrencyDefinition::GetAll();
    CurrencyDefinition* frost = CurrencyDefinition::GetById(CurrencyId::EffectFreeze);
    // The icon is chosen by comparing pointers, which relies on GetById returning the very object
    // held in the list.
    for (CurrencyDefinition* definition : *definitions)
        definition->Icon = definition == frost ? coinIcon : gemIcon;
    CurrencyBalances* balances = Game::progress->get_CurrencyBalances();
    CurrencyDefinition* ember = CurrencyDefinition::GetById(CurrencyId::EffectBurn);
    balances->Add(ember, 40.0);
    // When the spend goes through, Ember ends 25 above its earlier balance (40 - 15).
    balances->TrySpend(ember, 15.0);
    balances->Add(frost, 9999.0);
    // Created after the icons and balances are set, so the panel finds them in place when it is
    // built and shown.
    panel = CurrencyOverviewPanel::Create(panelPrefab);
    if (panel != nullptr)
        panel->Show();
}

void CurrencyOverviewProbe::LogRows()
{
    if (!KestrumEngine::Object::op_Implicit(panel) || panel->rows == nullptr)
        return;
    std::string line;
    for (CurrencyOverviewRow* row : *panel->rows)
    {
        if (!KestrumEngine::Object::op_Implicit(row) || row->get_Definition() == nullptr)
            continue;
        // The label is read without a test, so each row that has a definition must also have its
        // amount label.
        const bool amountShown = row->amountLabel->get_gameObject()->get_activeSelf();
        line += (line.empty() ? "" : ", ") + probe_log::TextOf(row->get_Definition()->Key) + " " +
                (amountShown ? probe_log::TextOf(row->amountLabel->get_text()) : "-");
    }
    probe_log::LogChange(kOverviewProbe, "rows " + line, shownRows);
}

void CurrencyOverviewProbe::LogCounter()
{
    // While current differs from to the counter is still rolling, and skipping those frames keeps
    // the values in between out of the log. An empty label is skipped too, since equal numbers
    // alone do not show that a text has been set.
    if (!KestrumEngine::Object::op_Implicit(counter) || counter->current != counter->to ||
        !KestrumEngine::Object::op_Implicit(counter->label) ||
        corvane::String::IsNullOrEmpty(counter->label->get_text()))
        return;
    probe_log::LogChange(kOverviewProbe, "counter " + probe_log::TextOf(counter->label->get_text()), shownCounter);
}
}

CORVANE_DEFINE_CLASS(Showcase::CurrencyOverviewProbe, SamplesAssembly, "Showcase", "CurrencyOverviewProbe",
                     corvane::kClassPublic, CORVANE_FIELD(panelPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(counter, corvane::kFieldPublic), CORVANE_FIELD(gemIcon, corvane::kFieldPublic),
                     CORVANE_FIELD(coinIcon, corvane::kFieldPublic),
                     CORVANE_FIELD(panel, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(shownRows, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(shownCounter, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Update))
