/*
 * Start enters a stat bonus and sets the meter; LateUpdate then puts what the view shows and what
 * the model holds into one line and logs it on change. Both go through the stats of the current
 * player progress, so that and the view must exist when they run.
 */
#include "Samples/Scripts/ChargeMeterProbe.h"

#include "Game/Model/Creatures/Common/ChargeMeter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Views/Creatures/Common/ChargeMeterView.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "UISystem/Controls/Slider.h"

#include <cstdio>
#include <string>

namespace Showcase
{
void ChargeMeterProbe::Start()
{
    PlayerStats& stats = corvane::Required(corvane::Required(Game::get_Progress()).get_Stats());
    stats.SetEntry(StatEntry::New(43, bonus, 0.0f, true));
    // Set after the bonus is entered and before Recompute, so the view finds both in place when it
    // hears of the change.
    ChargeMeter::set_Value(startValue);
    // The view learns of the bonus from the stats' change.
    stats.Recompute();
}

void ChargeMeterProbe::LateUpdate()
{
    ChargeMeterView& shown = corvane::Required(view);
    PlayerStats& stats = corvane::Required(corvane::Required(Game::get_Progress()).get_Stats());
    char numbers[120];
    // The fill is read from the view's control, the other two from the model, so a line shows
    // whether they agree. The rounded text is what gets compared: a fill going from 7.52 to 7.54
    // logs nothing, while a change in full or stat 8 alone does give a new line.
    std::snprintf(numbers, sizeof numbers, "fill %.1f, full %s, stat 8 %.1f",
                  static_cast<double>(corvane::Required(shown.fillControl).get_value()),
                  ChargeMeter::get_IsFull() ? "yes" : "no", static_cast<double>(stats.GetStat(8)));
    probe_log::LogChange("ChargeMeterProbe", numbers, lastLine);
}
}

CORVANE_DEFINE_CLASS(Showcase::ChargeMeterProbe, SamplesAssembly, "Showcase", "ChargeMeterProbe", corvane::kClassPublic,
                     CORVANE_FIELD(view, corvane::kFieldPublic), CORVANE_FIELD(startValue, corvane::kFieldPublic),
                     CORVANE_FIELD(bonus, corvane::kFieldPublic), CORVANE_FIELD(lastLine, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(LateUpdate))
