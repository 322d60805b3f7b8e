/*
 * Start changes the running game's coins and tap level; LateUpdate then reads the model and the
 * panel side by side into one line. Level, coins and cost come from the model, while fill and the
 * two texts come from the panel's controls, so the line shows whether the panel follows the model.
 */
#include "Samples/Scripts/TapUpgradeProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/TapUpgradePanel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace tap_upgrade_probe
{
// A missing control and a control without text look the same in the log: both give an empty
// string.
std::string TextOf(::Text* text)
{
    corvane::String* shown = text != nullptr ? text->get_text() : nullptr;
    return shown != nullptr ? shown->ToUtf8() : std::string();
}
}

void TapUpgradeProbe::Start()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    // The coins are added to what the wallet already holds, so the logged balance can be higher
    // than the field.
    corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins()).Add(coins);
    // The level is written straight into the field, so no upgrade is bought and no coins are spent
    // for it here.
    corvane::Required(corvane::Required(progress.get_TapModel()).get_TapUpgrade()).level = tapLevel;
}

void TapUpgradeProbe::LateUpdate()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    TapUpgrade& upgrade = corvane::Required(corvane::Required(progress.get_TapModel()).get_TapUpgrade());
    const double balance = corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins()).get_Amount();
    TapUpgradePanel& shown = corvane::Required(panel);
    char numbers[160];
    // Coins and cost are shown without decimals and the fill with two, so a fill going from 0.251
    // to 0.254 stays "0.25" and does not change the line. Output beyond 159 characters is cut off;
    // the panel's texts are appended afterwards as strings and have no such limit.
    std::snprintf(numbers, sizeof numbers, "level %d, coins %.0f, cost %.0f, fill %.2f", upgrade.get_Level(), balance,
                  upgrade.GetCost(), static_cast<double>(corvane::Required(shown.progressBar).get_value()));
    const std::string line = std::string(numbers) + ", progress " + tap_upgrade_probe::TextOf(shown.progressText) +
                             ", promotion " + tap_upgrade_probe::TextOf(shown.promotionText);
    // lastLine carries the comparison text from one frame to the next.
    probe_log::LogChange("TapUpgradeProbe", line, lastLine);
}
}

CORVANE_DEFINE_CLASS(Showcase::TapUpgradeProbe, SamplesAssembly, "Showcase", "TapUpgradeProbe", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(coins, corvane::kFieldPublic),
                     CORVANE_FIELD(tapLevel, corvane::kFieldPublic), CORVANE_FIELD(lastLine, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(LateUpdate))
