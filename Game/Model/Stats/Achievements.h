#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

class AchievementDefinition;
class PlayerProgress;

// The player's way towards the game's achievements: every definition of the game configuration is
// measured on the progress and reported to Game Center, as complete once its target is reached and
// as a percentage before. What a definition measures is named by its id: the highest stage reached
// or the taps made.
class Achievements : public corvane::Object
{
    CORVANE_CLASS(Achievements, corvane::Object)

public:
    static void ReportAll(PlayerProgress* progress);
    // The value the definition measures on the progress; false (and a logged warning) for an id
    // that names no measure of the game.
    static bool TryMeasure(PlayerProgress* progress, AchievementDefinition* definition, int64_t& value);

    static constexpr char kStagePrefix[] = "achievement.stage";
    static constexpr char kTapsPrefix[] = "achievement.taps";
    static constexpr double kComplete = 100.0;
    static constexpr char kNoMeasureMessage[] =
        "The achievement measures nothing the game counts and is not reported: ";
};
