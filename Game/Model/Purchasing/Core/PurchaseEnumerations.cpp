/*
 * Registers the purchasing enums with the script runtime, member by member under their names,
 * which matters because stores report failure kinds by name.
 */
#include "Game/Model/Purchasing/Core/PurchaseEnumerations.h"

#include "Game/Base/GameAssembly.h"

// Each list below holds all members of its enum in the order of their values, here Consumable 0,
// NonConsumable 1 and Subscription 2. A member added in the header needs an entry here too.
CORVANE_DEFINE_ENUM(ProductKind, GameAssembly, "", "ProductKind", corvane::kClassPublic, CORVANE_ENUM_VALUE(Consumable),
                    CORVANE_ENUM_VALUE(NonConsumable), CORVANE_ENUM_VALUE(Subscription))
CORVANE_DEFINE_ENUM(PurchaseFailureKind, GameAssembly, "", "PurchaseFailureKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(PurchasingUnavailable), CORVANE_ENUM_VALUE(ItemUnavailable),
                    CORVANE_ENUM_VALUE(ProductNotAvailable), CORVANE_ENUM_VALUE(UserCancelled),
                    CORVANE_ENUM_VALUE(PaymentDeclined), CORVANE_ENUM_VALUE(Unknown))
CORVANE_DEFINE_ENUM(SetupFailureKind, GameAssembly, "", "SetupFailureKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(PurchasingUnavailable), CORVANE_ENUM_VALUE(NoPurchasableProducts),
                    CORVANE_ENUM_VALUE(AppNotKnown))
CORVANE_DEFINE_ENUM(PurchaseHandling, GameAssembly, "", "PurchaseHandling", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Complete), CORVANE_ENUM_VALUE(Pending))
