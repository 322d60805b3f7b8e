#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericHashSet.h"

namespace System
{
class Action;
}

// Which store products are active, and until when. Keeps nothing in its store yet: the active
// products are known for the running session only, or read one product at a time from another
// player's saved data (the time a product runs until, under the product key and the id).
class PurchaseStateModel : public FeatureModel
{
    CORVANE_CLASS(PurchaseStateModel, FeatureModel)

    using ProductSet = System::Collections::Generic::HashSet<int32_t>;

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    bool IsProductActive(int32_t product);
    bool IsActive(int32_t id) { return IsProductActive(id); }
    // Raises PurchasesChanged when the product's state changes.
    void SetProductActive(int32_t product, bool active);

    // The product is active while the time stored for it lies ahead of the server's time; nothing
    // stored, or a stored value that is no time, reads as inactive.
    void LoadProduct(int32_t product);
    static corvane::String* KeyOf(int32_t product);

    static constexpr char kProductKey[] = "purchaseUntil.";

    ProductSet* activeProducts = nullptr;
    static inline System::Action* PurchasesChanged = nullptr;
};
