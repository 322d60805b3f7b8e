#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// What a product is to the store; a subscription carries an expiry time.
enum class ProductKind : int32_t
{
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};
CORVANE_DECLARE_ENUM(ProductKind)

// Why a purchase failed. Stores report these by exact member name.
enum class PurchaseFailureKind : int32_t
{
    PurchasingUnavailable = 0,
    ItemUnavailable = 1,
    // The game asked for a product the store has not returned as purchasable.
    ProductNotAvailable = 2,
    UserCancelled = 3,
    PaymentDeclined = 4,
    Unknown = 5,
};
CORVANE_DECLARE_ENUM(PurchaseFailureKind)

// Why purchasing could not be set up. Stores report these by name, in any case.
enum class SetupFailureKind : int32_t
{
    PurchasingUnavailable = 0,
    // No product of the catalogue was returned as purchasable.
    NoPurchasableProducts = 1,
    AppNotKnown = 2,
};
CORVANE_DECLARE_ENUM(SetupFailureKind)

// The game's answer to a delivered purchase.
enum class PurchaseHandling : int32_t
{
    // Taken: the purchase is recorded and finished with the store at once.
    Complete = 0,
    // The game confirms it later.
    Pending = 1,
};
CORVANE_DECLARE_ENUM(PurchaseHandling)
