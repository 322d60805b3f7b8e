/*
 * Opens the offer screen once and then watches it, all from Update, with three flags as its
 * memory. Frames without player progress are passed over; the first frame that has it prepares the
 * offer and opens the screen, and later frames poll ScreenLoader for it.
 */
#include "Samples/Scripts/BoostOfferProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/BoostOffer/BoostOfferScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void BoostOfferProbe::Update()
{
    PlayerProgress* progress = Game::progress;
    if (progress == nullptr)
        return;
    if (!started)
    {
        started = true;
        progress->get_StageProgress()->highestStage = kHighestStage;
        progress->get_BoostOffer()->FinishCooldown();
        // Passes no time. It runs after the stage and cooldown changes and before Open, so the
        // offer can take both in before its screen is asked for.
        progress->get_BoostOffer()->Tick(0.0f);
        BoostOfferScreen::Open(nullptr);
        return;
    }
    const bool open =
        KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(BoostOfferScreen::get_StaticSceneName()));
    if (open && !seenOpen)
    {
        seenOpen = true;
        KestrumEngine::Debug::Log(corvane::String::New("BoostOfferProbe: screen open"));
    }
    else if (!open && seenOpen && !seenClosed)
    {
        // A missing screen counts as closed only once it was seen open, so the frames before it
        // appears log nothing. Neither flag is reset: missing, open, missing, open gives two
        // lines, not three.
        seenClosed = true;
        KestrumEngine::Debug::Log(corvane::String::New("BoostOfferProbe: screen closed"));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::BoostOfferProbe, SamplesAssembly, "Showcase", "BoostOfferProbe", corvane::kClassPublic,
                     CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenClosed, corvane::kFieldPrivate), CORVANE_METHOD(Update))
