/*
 * Credits the wallet once and logs the HUD's texts beside the model's own numbers, so a label that
 * lags behind or differs from the wallet shows in the log. Update counts the time and makes the
 * credit; LateUpdate builds the line each frame and hands it over with the last one, which keeps
 * unchanged frames out of the log.
 */
#include "Samples/Scripts/BattleHudProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace battle_hud_probe
{
// A missing label and a label without a string both give an empty text, so the line keeps its
// form.
std::string TextOf(::Text* text)
{
    corvane::String* shown = text != nullptr ? text->get_text() : nullptr;
    return shown != nullptr ? shown->ToUtf8() : std::string();
}

// Looked up from the running game on each call, so no wallet is held on to between frames.
Currency& Coins()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins());
}
}

void BattleHudProbe::Update()
{
    elapsed += KestrumEngine::Time::get_deltaTime();
    // With a delay of 0 the credit falls in the first Update, since elapsed is then not below it.
    if (credited || elapsed < creditAfterSeconds)
        return;
    credited = true;
    battle_hud_probe::Coins().Add(coins);
}

// Runs after the frame's Update calls, so a credit made in this frame is already in the wallet
// figure.
void BattleHudProbe::LateUpdate()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    TapUpgrade& upgrade = corvane::Required(corvane::Required(progress.get_TapModel()).get_TapUpgrade());
    char numbers[96];
    // Rounds to a whole number: 1234.6 prints as 1235. The buffer holds 95 characters, 9 of them
    // for ", wallet ", and snprintf cuts off what does not fit.
    std::snprintf(numbers, sizeof numbers, ", wallet %.0f", battle_hud_probe::Coins().get_Amount());
    const std::string line = "coins " + battle_hud_probe::TextOf(coinLabel) + numbers + ", stage " +
                             battle_hud_probe::TextOf(stageText) + " of " + battle_hud_probe::TextOf(targetText) +
                             ", tap level " + std::to_string(upgrade.get_Level());
    probe_log::LogChange("BattleHudProbe", line, lastLine);
}
}

CORVANE_DEFINE_CLASS(Showcase::BattleHudProbe, SamplesAssembly, "Showcase", "BattleHudProbe", corvane::kClassPublic,
                     CORVANE_FIELD(coins, corvane::kFieldPublic),
                     CORVANE_FIELD(creditAfterSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(coinLabel, corvane::kFieldPublic), CORVANE_FIELD(stageText, corvane::kFieldPublic),
                     CORVANE_FIELD(targetText, corvane::kFieldPublic), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(credited, corvane::kFieldPrivate), CORVANE_FIELD(lastLine, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate))
