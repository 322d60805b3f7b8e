/*
 * Keeps a run's count of enemies left and lowers it for time spent away. Touch stamps a moment,
 * and ApplyTimeAway later turns the span since that stamp into beaten enemies, using GetAwayRate
 * and SetRemaining and logging the figures.
 */
#include "Game/Model/Screens/RunProgress.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
void Note(const std::string& text)
{
    GameLog::Info(corvane::String::New(text.c_str()));
}
}

void RunProgress::SetRemaining(int32_t n)
{
    Remaining = std::max(n, 0);
}

void RunProgress::Touch()
{
    // UTC, like the reading in ApplyTimeAway, so a change of time zone or daylight saving does not
    // alter the span.
    LastActive = System::DateTime::get_UtcNow();
}

void RunProgress::ApplyTimeAway()
{
    Note(kApplyingMessage);
    if (!IsActive)
        return;
    // A device clock set back would give a negative span and add enemies to the run.
    const double seconds = std::max((System::DateTime::get_UtcNow() - LastActive).get_TotalSeconds(), 0.0);
    Note(kSecondsMessage + std::to_string(seconds));
    // At 1.8 a second, 11 seconds make 19.8, so 19 enemies are beaten and a run with 30 left drops
    // to 11. The cap is the largest int32_t: the product of a very long span would otherwise not
    // fit the cast.
    const auto beaten = static_cast<int32_t>(std::min(std::floor(GetAwayRate(Kind) * seconds), 2147483647.0));
    Note(kBeatenMessage + std::to_string(beaten));
    SetRemaining(Remaining - beaten);
    Note(kRemainingMessage + std::to_string(Remaining));
}

double RunProgress::GetAwayRate(int32_t kind)
{
    return kind == static_cast<int32_t>(RunKind::Standard) ? static_cast<double>(kStandardAwayRate) : 0.0;
}

CORVANE_DEFINE_ENUM(RunKind, GameAssembly, "", "RunKind", corvane::kClassPublic, CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(Standard), CORVANE_ENUM_VALUE(Second))
CORVANE_DEFINE_CLASS(RunProgress, GameAssembly, "", "RunProgress", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(Kind, corvane::kFieldPublic), CORVANE_FIELD(Stage, corvane::kFieldPublic),
                     CORVANE_FIELD(Total, corvane::kFieldPublic), CORVANE_FIELD(Remaining, corvane::kFieldPublic),
                     CORVANE_FIELD(LastActive, corvane::kFieldPublic), CORVANE_FIELD(IsActive, corvane::kFieldPublic))
