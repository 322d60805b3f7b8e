#include "Game/Model/Screens/DefaultBoostEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"

DefaultBoostEffect* DefaultBoostEffect::New()
{
    return static_cast<DefaultBoostEffect*>(corvane::NewObject(corvane::ClassOf<DefaultBoostEffect>()));
}

int32_t DefaultBoostEffect::get_ProductId()
{
    return CoinPackDef::kPackBoostId;
}

BoostProductDef* DefaultBoostEffect::OfferedRow()
{
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    return catalog != nullptr ? catalog->FindOfferedBoost(CoinPackDef::kPackBoostId) : nullptr;
}

bool DefaultBoostEffect::IsUsable(PlayerProgress* progress)
{
    if (progress == nullptr || OfferedRow() == nullptr)
        return false;
    corvane::Array<CoinPackDef*>* packs = ShopCatalog::get_Instance()->CoinPacks;
    for (int32_t i = 0; packs != nullptr && i < packs->get_Length(); ++i)
    {
        CoinPackDef* pack = (*packs)[static_cast<size_t>(i)];
        if (pack != nullptr && pack->Kind == 0 && pack->IsAvailableTo(progress))
            return true;
    }
    return false;
}

corvane::Object* DefaultBoostEffect::GetValue()
{
    BoostProductDef* row = OfferedRow();
    if (row == nullptr)
        return nullptr;
    double value = row->Value;
    return corvane::Box(corvane::ClassOf<double>(), &value);
}

CORVANE_DEFINE_CLASS(DefaultBoostEffect, GameAssembly, "", "DefaultBoostEffect", corvane::kClassPublic)
