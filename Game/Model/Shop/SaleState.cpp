/*
 * Keeps one slot for the running sale and hands it out just to callers asking for its kind; with a
 * sale of kind 2, kind 1 gets null.
 */
#include "Game/Model/Shop/SaleState.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"

SaleState* SaleState::New()
{
    return static_cast<SaleState*>(corvane::NewObject(corvane::ClassOf<SaleState>()));
}

CurrencyAmount* SaleState::GetActiveSale(int32_t kind)
{
    return activeSale != nullptr && activeSale->kind == kind ? activeSale : nullptr;
}

CORVANE_DEFINE_CLASS(SaleState, GameAssembly, "", "SaleState", corvane::kClassPublic,
                     CORVANE_FIELD(activeSale, corvane::kFieldPrivate), CORVANE_METHOD(GetActiveSale))
