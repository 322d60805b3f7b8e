#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class CurrencyAmount;

// The sale running now, if any: its kind and its price factor. Held for the running session.
class SaleState : public corvane::Object
{
    CORVANE_CLASS(SaleState, corvane::Object)

    static SaleState* New();
    // The running sale when it is of the kind; null otherwise.
    CurrencyAmount* GetActiveSale(int32_t kind);
    // A sale of the kind at the factor; null ends the running one.
    void SetActiveSale(CurrencyAmount* sale) { activeSale = sale; }

    CurrencyAmount* activeSale = nullptr;
};
