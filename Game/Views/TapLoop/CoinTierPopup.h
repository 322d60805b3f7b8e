#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"

class Text;
namespace KestrumEngine::UI
{
class Image;
}

// What the coin tier popup is opened with: the tier the coins were at and the one they reached.
class CoinTierRequest : public ScreenArgs
{
    CORVANE_CLASS(CoinTierRequest, ScreenArgs)

public:
    static CoinTierRequest* New(int32_t oldTier, int32_t newTier, ScreenClosedCallback* onClosed = nullptr);

    int32_t oldTier = 0;
    int32_t newTier = 0;
};

// The popup of a rise of the coins' tier: how many coins of the last tier one coin of the new
// tier is worth, and the new coin's name and icon beside the old one's.
class CoinTierPopup : public SceneScreen
{
    CORVANE_CLASS(CoinTierPopup, SceneScreen)

public:
    static void Open(CoinTierRequest* request);
    static corvane::String* get_StaticSceneName();
    // A coroutine: opens the popup for the two tiers and yields one frame at a time until it has
    // closed, whichever way.
    static corvane::Enumerator ShowTierUp(int32_t oldTier, int32_t newTier);

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Only the last step of a rise is shown, however many tiers it passed. Arguments of another
    // class, or a new tier not above the old one, close the popup at once.
    void SetArgs(ScreenArgs* args) override;
    void OnConfirmClicked();

    static constexpr char kSceneName[] = "CoinTierPopup";
    static constexpr char kCaptionKey[] = "coin_tier.caption";

    ::Text* ratioLabel = nullptr;
    ::Text* captionLabel = nullptr;
    ::Text* nameLabel = nullptr;
    KestrumEngine::UI::Image* oldIcon = nullptr;
    KestrumEngine::UI::Image* newIcon = nullptr;
    CoinTierRequest* request = nullptr;
};
