/*
 * Does its whole job in one pass of Update, on the first frame that has both a running game and a
 * high enough frame number. That pass raises the stage, makes the offer ready through the offer
 * model and logs the outcome, then chooses a boost unless it was asked to stop there. Nothing is
 * retried: when neither choice can be taken, the pass ends in an error line.
 */
#include "Samples/Scripts/ActiveBoostProbe.h"

#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace Showcase
{
void ActiveBoostProbe::Update()
{
    PlayerProgress* progress = Game::progress;
    if (started || progress == nullptr || KestrumEngine::Time::get_frameCount() < pickOnFrame)
        return;
    // Set before the work, so the early returns below also leave the probe finished.
    started = true;
    progress->get_StageProgress()->highestStage = kHighestStage;
    BoostOfferModel* offer = progress->get_BoostOffer();
    offer->FinishCooldown();
    offer->Tick(0.0f);
    KestrumEngine::Debug::Log(corvane::String::New(offer->get_IsReady() ? "ActiveBoostProbe: offer ready"
                                                                        : "ActiveBoostProbe: offer not ready"));
    if (onlyReady)
        return;
    for (int32_t id : {offer->get_ChoiceA(), offer->get_ChoiceB()})
    {
        RandomPickRow* row = BoostOfferModel::FindRow(id);
        // The order matters: Choose is reached only for a row that exists and has a positive
        // duration, so an instant reward is passed over without being taken. The negated
        // comparison also turns down a NaN duration.
        if (row == nullptr || !(row->get_DurationSeconds() > 0.0) || !offer->Choose(id))
            continue;
        const std::string line = "ActiveBoostProbe: boost " + std::to_string(id) + " active";
        KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
        return;
    }
    KestrumEngine::Debug::LogError(corvane::String::New("ActiveBoostProbe: no timed boost on offer"));
}
}

CORVANE_DEFINE_CLASS(Showcase::ActiveBoostProbe, SamplesAssembly, "Showcase", "ActiveBoostProbe", corvane::kClassPublic,
                     CORVANE_FIELD(pickOnFrame, corvane::kFieldPublic), CORVANE_FIELD(onlyReady, corvane::kFieldPublic),
                     CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_METHOD(Update))
