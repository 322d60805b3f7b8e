#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class PurchaseRecord;

// The revenue of one reported purchase, waiting for the rate into the reference currency; it keeps
// the record alive until the rate arrives.
class PurchaseRevenue : public corvane::Object
{
    CORVANE_CLASS(PurchaseRevenue, corvane::Object)

    // Asks for the rate; the revenue goes to the product-analytics client only when one is found.
    static void Report(PurchaseRecord* record);
    void OnRate(bool success, corvane::String* currency, float rate);

    PurchaseRecord* record = nullptr;
};
