/*
 * Fills a feature's teaser from its item and, on a press, opens the feature's screen and reports
 * the press. Setup and OnClick are shared; the subclasses differ only in the OpenFeature they
 * supply, and the base one opens nothing.
 */
#include "Game/Views/Screens/Teasers/FeatureTeaserViews.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/Teasers/TeaserItem.h"
#include "Game/Views/Creatures/Heroes/HeroOfferScreen.h"
#include "Game/Views/Screens/BoostOffer/BoostOfferScreen.h"
#include "Game/Views/Screens/Quests/QuestsScreen.h"
#include "Game/Views/TapLoop/ItemListScreen.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Text/Text.h"

void FeatureTeaserView::Setup(TeaserItem* shown)
{
    // The base stores the item even if it is unavailable; the view is then merely hidden.
    TeaserView::Setup(shown);
    const bool available = shown != nullptr && shown->IsAvailable();
    // A second query that yields something other than a String becomes null in this cast.
    if (available && KestrumEngine::Object::op_Implicit(detailLabel))
        detailLabel->set_text(dynamic_cast<corvane::String*>(shown->SecondQuery()));
    // Comes last, so the detail text is in place before the view appears.
    SetVisible(available);
}

void FeatureTeaserView::OnClick()
{
    if (item == nullptr)
        return;
    // The screen is asked to open before listeners hear of the press, so they run after Open has
    // returned.
    OpenFeature();
    RaiseClicked(this, item->get_Kind());
}

void ItemsTeaserView::OpenFeature()
{
    ItemListScreen::Open();
}

void HeroOfferTeaserView::OpenFeature()
{
    HeroOfferScreen::Open();
}

void QuestTeaserView::OpenFeature()
{
    QuestsScreen::Open(QuestsScreenArgs::New());
}

void BoostTeaserView::OpenFeature()
{
    BoostOfferScreen::Open(ScreenArgs::New());
}

CORVANE_DEFINE_CLASS(FeatureTeaserView, GameAssembly, "", "FeatureTeaserView", corvane::kClassPublic,
                     CORVANE_FIELD(detailLabel, corvane::kFieldPublic), CORVANE_METHOD(Setup), CORVANE_METHOD(OnClick))
CORVANE_DEFINE_CLASS(ItemsTeaserView, GameAssembly, "", "ItemsTeaserView", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(HeroOfferTeaserView, GameAssembly, "", "HeroOfferTeaserView", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(QuestTeaserView, GameAssembly, "", "QuestTeaserView", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(BoostTeaserView, GameAssembly, "", "BoostTeaserView", corvane::kClassPublic)
