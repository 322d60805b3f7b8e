#include "Game/Views/TapLoop/CoinCounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

void CoinCounter::OnEnable()
{
    RefreshIcon();
    if (iconHandler == nullptr)
        iconHandler = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<CoinCounter>().FindMethod("RefreshIcon", 0)));
    Currency::Refreshed =
        static_cast<System::Action*>(System::MulticastDelegate::Combine(Currency::Refreshed, iconHandler));
    PlayerProgress::ResetDone =
        static_cast<System::Action*>(System::MulticastDelegate::Combine(PlayerProgress::ResetDone, iconHandler));
}

void CoinCounter::OnDisable()
{
    Currency::Refreshed =
        static_cast<System::Action*>(System::MulticastDelegate::Remove(Currency::Refreshed, iconHandler));
    PlayerProgress::ResetDone =
        static_cast<System::Action*>(System::MulticastDelegate::Remove(PlayerProgress::ResetDone, iconHandler));
    ValueLabel::OnDisable();
}

void CoinCounter::RefreshIcon()
{
    // A counter enabled before the game runs (in the scene that starts it) has no coins to show
    // yet: it takes its coin type on its first frame with a running game.
    if (Game::progress == nullptr)
        return;
    coinType = CoinTypes::GetCurrent(CoinTypes::get_Table());
    if (KestrumEngine::Object::op_Implicit(icon) && coinType != nullptr)
        icon->set_sprite(dynamic_cast<KestrumEngine::Sprite*>(coinType->icon));
    Refresh();
}

void CoinCounter::Tick()
{
    if (coinType == nullptr)
    {
        if (Game::progress == nullptr)
            return;
        RefreshIcon();
    }
    NumberCounter::Tick();
}

corvane::String* CoinCounter::GetText()
{
    // Until the counter has its coin type (no game runs yet) the label keeps what it shows.
    if (coinType == nullptr && KestrumEngine::Object::op_Implicit(label))
        return label->get_text();
    return NumberCounter::GetText();
}

corvane::String* CoinCounter::FormatValue(double value)
{
    // Without a coin type (no table in the configuration) the plain short format still shows it.
    return coinType != nullptr ? coinType->Format(true, value) : NumberCounter::FormatValue(value);
}

CORVANE_DEFINE_CLASS(CoinCounter, GameAssembly, "", "CoinCounter", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(coinType, corvane::kFieldPrivate),
                     CORVANE_FIELD(iconHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(RefreshIcon))
