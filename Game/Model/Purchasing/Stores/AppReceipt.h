#pragma once

#include "Platform/Corvane/System/DateTime.h"

namespace corvane
{
class String;
}

// What the game reads of the device store's app receipt (one line per purchase; see the store
// stand-in's receipt header).
struct AppReceipt
{
    // The latest expiry among the subscription lines of the product in the receipt envelope's
    // app receipt, in UTC; the minimum date-time without one, and for a receipt that cannot be
    // read (logged).
    static System::DateTime SubscriptionExpiry(corvane::String* envelope, corvane::String* storeProductId);
    // The same of the app receipt itself (Base64), as the device store hands it out.
    static System::DateTime SubscriptionExpiryIn(corvane::String* appReceipt, corvane::String* storeProductId);
};
