/*
 * Keeps one teaser item per kind in static tables and chooses among them. The tables are filled on
 * first use; a pick then filters the kinds by availability and configuration and draws one at
 * random. The prefab lookups rest on that pick, so repeated calls can give different teasers.
 */
#include "Game/Model/Screens/Teasers/TeaserRegistry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/Teasers/FeatureTeaserItems.h"
#include "Game/Model/Screens/Teasers/TeaserConfig.h"
#include "Game/Model/Screens/Teasers/TeaserItem.h"
#include "Game/Model/Screens/Teasers/TimeWarpTeaserItem.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Services/Random.h"

void TeaserRegistry::EnsureBuilt()
{
    if (items != nullptr)
        return;
    // Set before the first Register call, which would otherwise find no table and enter this
    // method again.
    items = Items::New();
    kinds = corvane::Array<int32_t>::New(5);
    for (int32_t kind = 0; kind < kinds->get_Length(); ++kind)
        (*kinds)[kind] = kind;
    Register(ItemsTeaserItem::New());
    Register(TimeWarpTeaserItem::New());
    Register(HeroOfferTeaserItem::New());
    Register(QuestTeaserItem::New());
    Register(BoostTeaserItem::New());
    // Must come last: Register ignores a kind already present, so a default item added earlier
    // would shut out the real one.
    for (int32_t kind : *kinds)
    {
        if (!items->ContainsKey(kind))
            items->Add(kind, DefaultTeaserItem::New(kind));
    }
}

void TeaserRegistry::Register(TeaserItem* item)
{
    // Building first puts the built-in items in place, so a caller's item cannot replace one of
    // them.
    if (items == nullptr)
        EnsureBuilt();
    if (item == nullptr || items->ContainsKey(item->get_Kind()))
        return;
    items->Add(item->get_Kind(), item);
}

TeaserItem* TeaserRegistry::Get(int32_t kind)
{
    EnsureBuilt();
    TeaserItem* item = nullptr;
    items->TryGetValue(kind, &item);
    return item;
}

TeaserItem* TeaserRegistry::Pick(TeaserConfig* config)
{
    if (!KestrumEngine::Object::op_Implicit(config))
        return nullptr;
    EnsureBuilt();
    auto* kept = System::Collections::Generic::List<int32_t>::New();
    for (int32_t kind : *kinds)
    {
        TeaserItem* item = Get(kind);
        if (item != nullptr && item->IsAvailable() && config->Allows(kind))
            kept->Add(kind);
    }
    if (kept->get_Count() == 0)
        return nullptr;
    return Get(kept->get_Item(KestrumEngine::Random::Range(0, kept->get_Count())));
}

KestrumEngine::CorvaneBehaviour* TeaserRegistry::Find(TeaserConfig* config, TeaserItem*& item)
{
    item = Pick(config);
    // Item and prefab come from the same draw. Pick returns null without a configuration, so a
    // found item means config can be used here.
    return item != nullptr ? config->GetPrefab(item->get_Kind()) : nullptr;
}

KestrumEngine::CorvaneBehaviour* TeaserRegistry::FindPrefab(TeaserConfig* config)
{
    TeaserItem* item = nullptr;
    return Find(config, item);
}

CORVANE_DEFINE_CLASS(TeaserRegistry, GameAssembly, "", "TeaserRegistry", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(kinds, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(items, corvane::kFieldPrivate), CORVANE_METHOD(Register),
                     CORVANE_METHOD(Pick), CORVANE_METHOD(HasAny))
