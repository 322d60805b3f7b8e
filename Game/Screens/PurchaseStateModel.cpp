#include "Game/Screens/PurchaseStateModel.h"

#include "Game/GameAssembly.h"

bool PurchaseStateModel::IsProductActive(int32_t product)
{
    return activeProducts != nullptr && activeProducts->Contains(product);
}

void PurchaseStateModel::SetProductActive(int32_t product, bool active)
{
    if (activeProducts == nullptr)
        activeProducts = ProductSet::New();
    if (active)
        activeProducts->Add(product);
    else
        activeProducts->Remove(product);
}

CORVANE_DEFINE_CLASS(PurchaseStateModel, GameAssembly, "", "PurchaseStateModel", corvane::kClassPublic,
                     CORVANE_FIELD(activeProducts, corvane::kFieldPrivate), CORVANE_METHOD(IsProductActive),
                     CORVANE_METHOD(SetProductActive))
