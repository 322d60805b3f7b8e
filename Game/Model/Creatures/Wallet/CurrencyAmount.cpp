/*
 * Builds currency amounts and turns them into text, and registers the amount type and the currency
 * kinds with the runtime.
 */
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <string>

// Neither value is checked here: a negative amount or a kind without a holder is stored as given,
// and the wallet's methods test the kind when they use it.
CurrencyAmount* CurrencyAmount::New(int32_t kind, double amount)
{
    auto* made = static_cast<CurrencyAmount*>(corvane::NewObject(corvane::ClassOf<CurrencyAmount>()));
    made->kind = kind;
    made->amount = amount;
    return made;
}

// Kind 5 with the amount 250 gives "Coins: 250". The "R" format keeps enough digits to read the
// same double back.
corvane::String* CurrencyAmount::ToString()
{
    const std::string text = System::EnumServices::Format(corvane::ClassOf<CurrencyKind>(), kind) + ": " +
                             corvane::FormatNumber(corvane::NumberValue::Of(amount), "R");
    return corvane::String::New(text.c_str());
}

// These names appear in ToString and in the wallet's log, reason and context texts.
CORVANE_DEFINE_ENUM(CurrencyKind, GameAssembly, "", "CurrencyKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(EffectBurn), CORVANE_ENUM_VALUE(EffectFreeze), CORVANE_ENUM_VALUE(EffectSpark),
                    CORVANE_ENUM_VALUE(EffectGlow), CORVANE_ENUM_VALUE(EffectMist), CORVANE_ENUM_VALUE(Coins),
                    CORVANE_ENUM_VALUE(EffectShock))
CORVANE_DEFINE_CLASS(CurrencyAmount, GameAssembly, "", "CurrencyAmount", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(amount, corvane::kFieldPublic),
                     CORVANE_METHOD(ToString))
