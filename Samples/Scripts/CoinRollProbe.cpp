/*
 * Logs the wallet's coins beside the text of the coin label, with the time, whenever either
 * differs from the last logged pair. A label that counts up to a new amount thus shows as a run of
 * lines with the same wallet value.
 */
#include "Samples/Scripts/CoinRollProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

#include <cstdio>
#include <string>

namespace Showcase
{
void CoinRollProbe::LateUpdate()
{
    // The battle scene loads after the game started; before it, nothing to witness.
    if (Game::progress == nullptr || !KestrumEngine::Object::op_Implicit(coinLabel))
        return;
    Wallet* wallet = Game::progress->get_Wallet();
    if (wallet == nullptr || wallet->get_Coins() == nullptr)
        return;
    const double coins = wallet->get_Coins()->get_Amount();
    corvane::String* text = coinLabel->get_text();
    // Gives Equals and ToUtf8 below an object to work with, and keeps lastText from going back to
    // null.
    if (text == nullptr)
        text = corvane::String::Empty();
    // lastText is null until the first line, so the first call to get this far logs whatever the
    // amounts are. With the wallet at 100 and the label going 90, 95, 95, 100, three lines follow.
    if (coins == lastWallet && lastText != nullptr && lastText->Equals(text))
        return;
    lastWallet = coins;
    lastText = text;
    char head[96];
    // Only the numbers go into the fixed buffer; the label's text, whose length is not known, is
    // appended as a string and so is not cut.
    std::snprintf(head, sizeof head, "CoinRollProbe: at %.3f wallet %.0f label ", KestrumEngine::Time::get_time(),
                  coins);
    KestrumEngine::Debug::Log(corvane::String::New((head + text->ToUtf8()).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::CoinRollProbe, SamplesAssembly, "Showcase", "CoinRollProbe", corvane::kClassPublic,
                     CORVANE_FIELD(coinLabel, corvane::kFieldPublic), CORVANE_FIELD(lastText, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastWallet, corvane::kFieldPrivate), CORVANE_METHOD(LateUpdate))
