/*
 * Holds the player in the wanted state by applying it on each update instead of once, so a
 * progress that appears late or is replaced is covered as well.
 */
#include "Samples/Scripts/SweepPowerProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Views/TapLoop/PowerGauge.h"
#include "Samples/Scripts/SamplesAssembly.h"

namespace Showcase
{
void SweepPowerProbe::Update()
{
    // The progress exists once the game session has started.
    PlayerProgress* progress = Game::progress;
    if (progress == nullptr)
        return;
    // Tested first so that the flag is not added again on later frames.
    if (!progress->get_IdFlags()->Contains(PowerGauge::kUnlockFlag))
        progress->get_IdFlags()->Add(PowerGauge::kUnlockFlag);
    // Written again each frame, so a ratio set elsewhere lasts until the next update at most.
    progress->get_Stats()->powerRatio = powerRatio;
}
}

CORVANE_DEFINE_CLASS(Showcase::SweepPowerProbe, SamplesAssembly, "Showcase", "SweepPowerProbe", corvane::kClassPublic,
                     CORVANE_FIELD(powerRatio, corvane::kFieldPublic), CORVANE_METHOD(Update))
