#pragma once

#include "Game/Model/Screens/Teasers/TeaserItem.h"

// The teasers of the running game's features besides the time warps. Each is available while its
// feature has something for the player to do now, and its second query answers the line its view
// shows under the title, in the selected language.

// Items: some owned item's next level is within the player's coins.
class ItemsTeaserItem : public TeaserItem
{
    CORVANE_CLASS(ItemsTeaserItem, TeaserItem)

public:
    static ItemsTeaserItem* New();
    bool IsAvailable() override;
    corvane::Object* SecondQuery() override;

    static constexpr char kDetailKey[] = "teaser.items.detail";
};

// The hero offer: the running game's offer holds a pair of heroes and no offer effect runs.
class HeroOfferTeaserItem : public TeaserItem
{
    CORVANE_CLASS(HeroOfferTeaserItem, TeaserItem)

public:
    static HeroOfferTeaserItem* New();
    bool IsAvailable() override;
    corvane::Object* SecondQuery() override;

    static constexpr char kDetailKey[] = "teaser.offer.detail";
};

// Quests: a quest is done and its reward waits to be claimed.
class QuestTeaserItem : public TeaserItem
{
    CORVANE_CLASS(QuestTeaserItem, TeaserItem)

public:
    static QuestTeaserItem* New();
    bool IsAvailable() override;
    // The number of quests to claim, in the detail line.
    corvane::Object* SecondQuery() override;

    static constexpr char kDetailKey[] = "teaser.quests.detail";
};

// The boost offer: its choices are ready to be taken.
class BoostTeaserItem : public TeaserItem
{
    CORVANE_CLASS(BoostTeaserItem, TeaserItem)

public:
    static BoostTeaserItem* New();
    bool IsAvailable() override;
    corvane::Object* SecondQuery() override;

    static constexpr char kDetailKey[] = "teaser.boost.detail";
};
