#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericHashSet.h"

namespace System
{
class Action;
}

// Which store products are active, and until when. Keeps nothing in its store yet: the active
// products are known for the running session only.
class PurchaseStateModel : public FeatureModel
{
    CORVANE_CLASS(PurchaseStateModel, FeatureModel)

    using ProductSet = System::Collections::Generic::HashSet<int32_t>;

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    bool IsProductActive(int32_t product);
    // Raises PurchasesChanged when the product's state changes.
    void SetProductActive(int32_t product, bool active);

    ProductSet* activeProducts = nullptr;
    static inline System::Action* PurchasesChanged = nullptr;
};
