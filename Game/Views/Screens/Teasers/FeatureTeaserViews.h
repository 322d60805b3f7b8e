#pragma once

#include "Game/Views/Screens/Teasers/TeaserView.h"

class Text;

// The view of a feature's teaser: its title and icon are the prefab's, its detail line is the
// item's; a press opens the feature's screen and is reported with the item's kind.
class FeatureTeaserView : public TeaserView
{
    CORVANE_CLASS(FeatureTeaserView, TeaserView)

public:
    void Setup(TeaserItem* shown) override;
    void OnClick();

    ::Text* detailLabel = nullptr;

protected:
    virtual void OpenFeature() {}
};

// Opens the item list.
class ItemsTeaserView : public FeatureTeaserView
{
    CORVANE_CLASS(ItemsTeaserView, FeatureTeaserView)

protected:
    void OpenFeature() override;
};

// Opens the hero offer.
class HeroOfferTeaserView : public FeatureTeaserView
{
    CORVANE_CLASS(HeroOfferTeaserView, FeatureTeaserView)

protected:
    void OpenFeature() override;
};

// Opens the quests.
class QuestTeaserView : public FeatureTeaserView
{
    CORVANE_CLASS(QuestTeaserView, FeatureTeaserView)

protected:
    void OpenFeature() override;
};

// Opens the boost offer.
class BoostTeaserView : public FeatureTeaserView
{
    CORVANE_CLASS(BoostTeaserView, FeatureTeaserView)

protected:
    void OpenFeature() override;
};
