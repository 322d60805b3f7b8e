/*
 * Turns coin credits into floating gain labels. While enabled, the object listens to
 * CoinCredit::Credited; a positive amount is matched with its tier's art, formatted by TextFor and
 * handed to GainLabel::Show. The only state kept between credits is the handler, which OnDisable
 * needs to disconnect.
 */
#include "Game/Views/TapLoop/CoinGainLabels.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"

using KestrumEngine::Object;

void CoinGainLabels::OnEnable()
{
    creditedHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<CoinsCreditedHandler>(), this, "OnCoinsCredited", 1);
    EventSubscription::Connect(CoinCredit::Credited, creditedHandler);
}

void CoinGainLabels::OnDisable()
{
    EventSubscription::Disconnect(CoinCredit::Credited, creditedHandler);
}

corvane::String* CoinGainLabels::TextFor(double amount)
{
    return corvane::String::Concat(
        corvane::String::New("+"),
        NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), amount));
}

void CoinGainLabels::OnCoinsCredited(double amount)
{
    // Written as a negation so that NaN is turned away along with zero and negative amounts.
    if (!(amount > 0.0))
        return;
    GainSettings* settings = GainSettings::get_Current();
    // Missing settings leave prefab null, so the one test below covers both cases and settings can
    // be used after it without a further check.
    auto* prefab = settings != nullptr ? static_cast<GainLabel*>(settings->labelPrefab) : nullptr;
    if (!Object::op_Implicit(prefab))
    {
        GameLog::Error(corvane::String::New(kNoPrefabError));
        return;
    }
    auto* art = dynamic_cast<KestrumEngine::Sprite*>(settings->GetTierArt(amount));
    // An anchor that is unset or destroyed falls back to this object's own transform.
    KestrumEngine::Transform* parent = Object::op_Implicit(anchor) ? anchor : get_transform();
    GainLabel::Show(parent, prefab, art, nullptr, TextFor(amount), nullptr, true);
}

CORVANE_DEFINE_CLASS(CoinGainLabels, GameAssembly, "", "CoinGainLabels", corvane::kClassPublic,
                     CORVANE_FIELD(anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(creditedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnCoinsCredited), CORVANE_METHOD(TextFor))
