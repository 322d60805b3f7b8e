/*
 * Credits the ticket account once after a delay and watches the summon through a status line.
 * Update does the crediting; LateUpdate gathers balance, uses, ally and enemy health into one text
 * and hands it to the change log. Both reach the account through the same helper, so the line
 * shows the balance that the credit went to.
 */
#include "Samples/Scripts/SummonProbe.h"

#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Views/TapLoop/AllySummoner.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>
#include <string>

namespace Showcase
{
namespace summon_probe
{
// Fetched afresh on each call, so no reference to an account outlives a change of progress. A
// progress with a wallet must exist by the first LateUpdate.
CurrencyAccount& Tickets()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_Wallet()).get_CurrencyKind6());
}

std::string HealthOf(Encounter* encounter)
{
    // Written as a negated comparison so that a NaN total gives "-" as well as zero or a negative
    // one; the division below needs a positive total.
    if (encounter == nullptr || !(encounter->get_TotalHealth() > 0.0))
        return "-";
    // Rounded to whole percent: 45 left of 120 is 37.5, logged as "38%".
    return std::to_string(std::lround(100.0 * encounter->get_RemainingHealth() / encounter->get_TotalHealth())) + "%";
}
}

void SummonProbe::Update()
{
    elapsed += KestrumEngine::Time::get_deltaTime();
    if (credited || elapsed < creditAfterSeconds)
        return;
    credited = true;
    summon_probe::Tickets().Add(nullptr, tickets);
}

void SummonProbe::LateUpdate()
{
    AllySummoner& watched = corvane::Required(summoner);
    // The balance is rounded too, so a move from 2.4 to 2.3 keeps the text "tickets 2" and by
    // itself causes no new line.
    const std::string line = "tickets " + std::to_string(std::lround(summon_probe::Tickets().get_Balance())) +
                             ", uses " + std::to_string(watched.get_Uses()) + ", ally " +
                             (watched.spawned != nullptr ? "on the stage" : "none") + ", enemy health " +
                             summon_probe::HealthOf(ActiveContent::get_Instance()->Query());
    probe_log::LogChange("SummonProbe", line, lastLine);
}
}

CORVANE_DEFINE_CLASS(Showcase::SummonProbe, SamplesAssembly, "Showcase", "SummonProbe", corvane::kClassPublic,
                     CORVANE_FIELD(tickets, corvane::kFieldPublic),
                     CORVANE_FIELD(creditAfterSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(summoner, corvane::kFieldPublic), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(credited, corvane::kFieldPrivate), CORVANE_FIELD(lastLine, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate))
