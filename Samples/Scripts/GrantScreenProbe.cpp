/*
 * Opens the grant screen at start, then checks on each Update whether the screen has appeared and
 * whether one wallet balance has changed. Start records the balance before it opens the screen, so
 * only changes from that value are logged.
 */
#include "Samples/Scripts/GrantScreenProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/GrantScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace
{
double StoreCurrencyBalance()
{
    PlayerProgress* progress = Game::get_Progress();
    // Without progress the balance reads as 0, so progress that arrives later with 50 in the
    // wallet is logged as a change.
    return progress != nullptr ? progress->get_Wallet()->get_CurrencyKind0()->get_Balance() : 0.0;
}
}

void GrantScreenProbe::Start()
{
    lastBalance = StoreCurrencyBalance();
    GrantScreen::Open(nullptr);
}

void GrantScreenProbe::Update()
{
    if (!seenOpen && KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(GrantScreen::get_StaticSceneName())))
    {
        seenOpen = true;
        KestrumEngine::Debug::Log(corvane::String::New("GrantScreenProbe: screen open"));
    }
    const double balance = StoreCurrencyBalance();
    if (balance == lastBalance)
        return;
    lastBalance = balance;
    // The cast drops the fraction, so 12.7 is logged as 12, while the comparison above uses the
    // full value.
    const std::string line = "GrantScreenProbe: store currency " + std::to_string(static_cast<long long>(balance));
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::GrantScreenProbe, SamplesAssembly, "Showcase", "GrantScreenProbe", corvane::kClassPublic,
                     CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastBalance, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
