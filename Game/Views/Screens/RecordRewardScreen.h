#pragma once

#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"

class AttachToAnchor;
class RewardItem;
class Selectable;
class ShareButton;
class Text;

// Announces the reward of a record run: the stage progress picks it when the screen is shown; the
// claim button pays it once, plays the reward burst and closes the screen two seconds later. Its
// share button's text names the stage reached.
class RecordRewardScreen : public SceneScreen
{
    CORVANE_CLASS(RecordRewardScreen, SceneScreen)

public:
    static void Open();
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnShown() override { Fill(); }

    // Picks the reward of the run, shows its coin value and hands the share button the stage.
    void Fill();
    // The values a share of this moment fills in: the player's current stage.
    static Localization::Texts* ShareArgs(int32_t stage);
    void Claim();
    // The claim button's press: only while the button is interactable.
    void OnClaimPressed();

    static constexpr char kSceneName[] = "RecordRewardScreen";
    static constexpr char kRewardSource[] = "record run";
    static constexpr float kCloseDelaySeconds = 2.0f;

    ::Text* amountText = nullptr;
    AttachToAnchor* burst = nullptr;
    ::Selectable* claimButton = nullptr;
    ShareButton* shareButton = nullptr;
    RewardItem* reward = nullptr;

private:
    corvane::Enumerator ClaimSequence();
};
