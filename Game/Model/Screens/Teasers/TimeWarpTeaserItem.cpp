/*
 * Offers the shop's time warps as a teaser. Availability and the shown entry read the catalog
 * afresh on each call and apply the same usability test. Nothing is kept between the two, so a
 * warp that stops being usable in between can leave the pick empty.
 */
#include "Game/Model/Screens/Teasers/TimeWarpTeaserItem.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Screens/TimeWarps/TimeWarpUse.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Services/Random.h"

namespace
{
ShopCatalog::TimeWarpList* TimeWarpsOfTheGame()
{
    // The configuration is required, while a missing catalog just means there are no warps.
    ShopCatalog* catalog = corvane::Required(GameConfig::get_Instance()).get_LookupTable();
    return KestrumEngine::Object::op_Implicit(catalog) ? catalog->GetTimeWarps() : nullptr;
}
}

TimeWarpTeaserItem* TimeWarpTeaserItem::New()
{
    auto* item = static_cast<TimeWarpTeaserItem*>(corvane::NewObject(corvane::ClassOf<TimeWarpTeaserItem>()));
    item->kind = static_cast<int32_t>(TeaserKind::TimeWarp);
    return item;
}

bool TimeWarpTeaserItem::IsAvailable()
{
    ShopCatalog::TimeWarpList* warps = TimeWarpsOfTheGame();
    if (warps == nullptr)
        return false;
    for (TimeWarpDef* warp : *warps)
    {
        if (warp != nullptr && TimeWarpUse::IsUsable(warp))
            return true;
    }
    return false;
}

corvane::Object* TimeWarpTeaserItem::SecondQuery()
{
    // Each call draws anew, so a caller that needs the same warp twice must keep the answer.
    return PickEntry();
}

TimeWarpDef* TimeWarpTeaserItem::PickEntry()
{
    ShopCatalog::TimeWarpList* warps = TimeWarpsOfTheGame();
    if (warps == nullptr)
        return nullptr;
    // Filtering before the draw gives each usable warp the same chance and needs one random
    // number.
    auto* usable = ShopCatalog::TimeWarpList::New();
    for (TimeWarpDef* warp : *warps)
    {
        if (warp != nullptr && TimeWarpUse::IsUsable(warp))
            usable->Add(warp);
    }
    if (usable->get_Count() == 0)
        return nullptr;
    return usable->get_Item(KestrumEngine::Random::Range(0, usable->get_Count()));
}

CORVANE_DEFINE_CLASS(TimeWarpTeaserItem, GameAssembly, "", "TimeWarpTeaserItem", corvane::kClassPublic,
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(PickEntry))
