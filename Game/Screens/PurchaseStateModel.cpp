/*
 * Keeps the set of active product ids and announces each real change to it through a static event.
 * Stored end times reach the set through LoadProduct, which compares them with the server clock
 * and hands the result to SetProductActive, so loading can raise the event too.
 */
#include "Game/Screens/PurchaseStateModel.h"

#include "Game/Backend/ServerClock.h"
#include "Game/GameAssembly.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <string>

bool PurchaseStateModel::IsProductActive(int32_t product)
{
    return activeProducts != nullptr && activeProducts->Contains(product);
}

void PurchaseStateModel::SetProductActive(int32_t product, bool active)
{
    // The set is made on the first write; until then IsProductActive answers false without it.
    if (activeProducts == nullptr)
        activeProducts = ProductSet::New();
    // Add and Remove report whether the set really changed, so activating product 3 twice raises
    // the event once.
    const bool changed = active ? activeProducts->Add(product) : activeProducts->Remove(product);
    if (changed && PurchasesChanged != nullptr)
        PurchasesChanged->Invoke();
}

corvane::String* PurchaseStateModel::KeyOf(int32_t product)
{
    return corvane::String::New((std::string(kProductKey) + std::to_string(product)).c_str());
}

void PurchaseStateModel::LoadProduct(int32_t product)
{
    const System::DateTime until =
        RequireStore()->Get<System::DateTime>(KeyOf(product), System::DateTime::get_MinValue());
    // The comparison is strict: an end time equal to now already counts as inactive.
    SetProductActive(product, until > ServerClock::get_Now());
}

CORVANE_DEFINE_CLASS(PurchaseStateModel, GameAssembly, "", "PurchaseStateModel", corvane::kClassPublic,
                     CORVANE_FIELD(activeProducts, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(PurchasesChanged, corvane::kFieldPublic), CORVANE_METHOD(IsProductActive),
                     CORVANE_METHOD(LoadProduct), CORVANE_METHOD(SetProductActive))
