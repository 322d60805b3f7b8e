/*
 * Start writes the progress that the chosen screen needs, records the starting balances and then
 * opens the screen. Update afterwards polls the screen and both balances and logs each difference
 * from what it last saw. The screen field selects the branch in both methods, so it has to keep
 * its value while the probe runs.
 */
#include "Samples/Scripts/EndOfContentProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Screens/RecordRewardScreen.h"
#include "Game/Views/Screens/ResetOfferScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace
{
// Without progress the balance reads as 0, so Update can go on polling when Start has found
// nothing to prepare.
double Coins()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr ? progress->get_Wallet()->get_Coins()->get_Amount() : 0.0;
}

double ResetCurrency()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr ? progress->get_Wallet()->get_CurrencyKind1()->get_Balance() : 0.0;
}

void Note(const std::string& text)
{
    KestrumEngine::Debug::Log(corvane::String::New(("EndOfContentProbe: " + text).c_str()));
}
}

void EndOfContentProbe::Start()
{
    PlayerProgress* progress = Game::get_Progress();
    if (progress == nullptr)
        return;
    StageProgressModel* stages = progress->get_StageProgress();
    // Any value other than kResetOffer takes the record screen's path, here and in the choices
    // below.
    if (screen == kResetOffer)
    {
        stages->currentStage = 33;
        stages->highestStage = 33;
        ZoneBestTimes* times = progress->get_ZoneBestTimes();
        // A record is created only when there is none; an existing one is kept and just its last
        // time is overwritten.
        if (times->get_FullRun() == nullptr)
            times->set_FullRun(FullRunTimeRecord::New());
        // In seconds: 12 * 60 + 34 = 754.
        times->get_FullRun()->lastTime = 754.0f;
    }
    else
    {
        stages->pendingRecordNotice = true;
        stages->runSeed = 5;
    }
    // The baselines are taken before the screen opens, so a payment made during the opening still
    // shows up as a change.
    lastCoins = Coins();
    lastResetCurrency = ResetCurrency();
    if (screen == kResetOffer)
        ResetOfferScreen::Open(ResetOfferArgs::New());
    else
        RecordRewardScreen::Open();
}

void EndOfContentProbe::Update()
{
    corvane::String* scene =
        screen == kResetOffer ? ResetOfferScreen::get_StaticSceneName() : RecordRewardScreen::get_StaticSceneName();
    const bool open = KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(scene));
    if (!seenOpen && open)
    {
        seenOpen = true;
        Note("screen open");
    }
    // The exact comparison lets even a fraction count as a change, while the cast drops it from
    // the log: going from 10 to 10.5 logs "coins 10".
    if (const double coins = Coins(); coins != lastCoins)
    {
        lastCoins = coins;
        Note("coins " + std::to_string(static_cast<long long>(coins)));
    }
    if (const double currency = ResetCurrency(); currency != lastResetCurrency)
    {
        lastResetCurrency = currency;
        Note("reset currency " + std::to_string(static_cast<long long>(currency)));
    }
    // After the payments, which the frame of the close may also have seen.
    if (seenOpen && !open && !seenClosed)
    {
        // Requiring seenOpen keeps the frames before the screen has come up from counting as a
        // close, and seenClosed limits the line to one.
        seenClosed = true;
        Note("screen closed");
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::EndOfContentProbe, SamplesAssembly, "Showcase", "EndOfContentProbe",
                     corvane::kClassPublic, CORVANE_FIELD(screen, corvane::kFieldPublic),
                     CORVANE_FIELD(seenOpen, corvane::kFieldPrivate), CORVANE_FIELD(seenClosed, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastCoins, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastResetCurrency, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update))
