#include "Game/Screens/PurchaseStateModel.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"

bool PurchaseStateModel::IsProductActive(int32_t product)
{
    return activeProducts != nullptr && activeProducts->Contains(product);
}

void PurchaseStateModel::SetProductActive(int32_t product, bool active)
{
    if (activeProducts == nullptr)
        activeProducts = ProductSet::New();
    const bool changed = active ? activeProducts->Add(product) : activeProducts->Remove(product);
    if (changed && PurchasesChanged != nullptr)
        PurchasesChanged->Invoke();
}

CORVANE_DEFINE_CLASS(PurchaseStateModel, GameAssembly, "", "PurchaseStateModel", corvane::kClassPublic,
                     CORVANE_FIELD(activeProducts, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(PurchasesChanged, corvane::kFieldPublic), CORVANE_METHOD(IsProductActive),
                     CORVANE_METHOD(SetProductActive))
