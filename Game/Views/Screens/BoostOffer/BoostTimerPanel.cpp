/*
 * Polls the boost offer every frame and shows the active boost's icon and remaining time in a
 * panel. Update compares before it writes: the panel, the icon and the text are touched only when
 * they differ from what is displayed. FindIcon keeps no state and also serves the choice cards.
 */
#include "Game/Views/Screens/BoostOffer/BoostTimerPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

KestrumEngine::Sprite* BoostTimerPanel::FindIcon(corvane::Array<KestrumEngine::Sprite*>* sprites, corvane::String* name)
{
    if (sprites == nullptr || name == nullptr)
        return nullptr;
    for (KestrumEngine::Sprite* sprite : *sprites)
    {
        // Names are compared by content and empty slots are skipped; with two sprites of the same
        // name, the first wins.
        if (sprite != nullptr && corvane::Required(sprite->get_name()).Equals(name))
            return sprite;
    }
    return nullptr;
}

void BoostTimerPanel::Update()
{
    PlayerProgress* progress = Game::progress;
    BoostOfferModel* offer = progress != nullptr ? progress->get_BoostOffer() : nullptr;
    PanelVisibility& shownPanel = corvane::Required(panel);
    // Missing progress is handled like an inactive boost, so the panel hides in both cases.
    if (offer == nullptr || !offer->get_IsActive())
    {
        if (shownPanel.get_IsShown())
            shownPanel.ShowActivate(false);
        return;
    }
    if (!shownPanel.get_IsShown())
        shownPanel.ShowActivate(true);
    RandomPickRow* row = offer->GetActiveRow();
    // Without a row the panel stays up with its former icon and text.
    if (row == nullptr)
        return;
    KestrumEngine::Sprite* icon = FindIcon(icons, row->icon);
    if (iconImage != nullptr && iconImage->get_sprite() != icon)
        iconImage->set_sprite(icon);
    // Rounds down, so 59.9 seconds left shows as 59 and the last part of a second as 0. The
    // initial -1 differs from any remaining time of 0 or more, so the first one is always written.
    const auto seconds = static_cast<int32_t>(System::Math::Floor(offer->get_ActiveRemaining()));
    if (seconds == lastShownSeconds)
        return;
    corvane::Required(timeText).set_text(TimeFormat::FormatClock(System::TimeSpan::FromSeconds(seconds)));
    lastShownSeconds = seconds;
}

CORVANE_DEFINE_CLASS(BoostTimerPanel, GameAssembly, "", "BoostTimerPanel", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(timeText, corvane::kFieldPublic),
                     CORVANE_FIELD(iconImage, corvane::kFieldPublic), CORVANE_FIELD(icons, corvane::kFieldPublic),
                     CORVANE_FIELD(lastShownSeconds, corvane::kFieldPrivate), CORVANE_METHOD(Update),
                     CORVANE_METHOD(FindIcon))
