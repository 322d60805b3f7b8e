// The prefab fields of the game's settings and rows, typed by the behaviour base in C++, are
// declared to the runtime as holding their views, so loaded and described data is checked
// against the view's class.

#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Model/Screens/Teasers/TeaserConfig.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Screens/Teasers/TeaserView.h"
#include "Platform/Corvane/Metadata.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(PrefabFieldClassesTest, EachPrefabFieldHoldsItsView)
{
    const struct
    {
        const corvane::Class& holder;
        const char* field;
        const corvane::Class& view;
    } cases[] = {
        {corvane::ClassOf<GainSettings>(), "labelPrefab", corvane::ClassOf<GainLabel>()},
        {corvane::ClassOf<TeaserConfigEntry>(), "prefab", corvane::ClassOf<TeaserView>()},
        {corvane::ClassOf<TeaserConfig>(), "fallbackPrefab", corvane::ClassOf<TeaserView>()},
        {corvane::ClassOf<ItemRow>(), "pickupPrefab", corvane::ClassOf<LootDrop>()},
        {corvane::ClassOf<CurrencyDefinition>(), "PickupPrefab", corvane::ClassOf<LootDrop>()},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(std::string(entry.holder.GetName()) + "." + entry.field);
        const corvane::Field* field = entry.holder.FindField(entry.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(&field->GetType().GetClass(), &entry.view);
    }
}
}
