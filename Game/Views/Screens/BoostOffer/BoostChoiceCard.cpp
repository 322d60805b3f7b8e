/*
 * Fills one choice card from its random pick row and announces clicks on it. Show finds the row by
 * id and derives a style number from its flags, which then indexes the title keys, the background
 * sprites and the highlights alike, so these three must keep the same order. OnClick hands the
 * card itself to the static CardChosen delegate, which all cards share, and a listener reads rowId
 * from the card; Show therefore has to run before a click carries a real choice.
 */
#include "Game/Views/Screens/BoostOffer/BoostChoiceCard.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Views/Screens/BoostOffer/BoostTimerPanel.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

namespace
{
// A missing array or one that is too short gives null: with two sprites, style 2 yields no sprite.
// Only the upper bound is checked, so the index must be 0 or more.
template<class T>
T* At(corvane::Array<T*>* items, int32_t index)
{
    return items != nullptr && index < items->get_Length() ? (*items)[static_cast<size_t>(index)] : nullptr;
}
}

void BoostCardEvent::Invoke(BoostChoiceCard* card)
{
    // The card pointer itself is the array element, not the address of the variable that holds it.
    void* arguments[] = {card};
    MulticastDelegate::Invoke(arguments);
}

int32_t BoostChoiceCard::StyleOf(RandomPickRow* shown)
{
    if (shown == nullptr)
        return 0;
    // Tested first, so a row with both flags gets 2. The 0 for a missing row keeps the result a
    // valid index into kTitleKeys.
    if (shown->get_SecondStyleFlag())
        return 2;
    return shown->get_FirstStyleFlag() ? 1 : 0;
}

corvane::String* BoostChoiceCard::DurationText(RandomPickRow* shown)
{
    // A time is shown just for kind 0 with a positive duration; a missing row, another kind or a
    // duration of 0 gets the localized instant text in the same size.
    if (shown != nullptr && shown->kind == 0 && shown->get_DurationSeconds() > 0.0)
        return shown->GetTimedDurationText(durationSize, false);
    return TimeFormat::Style(Localization::Get(corvane::String::New(kInstantKey)), durationSize, false);
}

void BoostChoiceCard::Show(int32_t id, bool doubled)
{
    rowId = id;
    // The row may be null from here on: the style becomes 0, the duration the instant text and the
    // icon null.
    row = BoostOfferModel::FindRow(id);
    const int32_t style = StyleOf(row);
    corvane::Required(titleText).set_text(Localization::Get(corvane::String::New(kTitleKeys[style])));
    BoostOfferModel* offer = corvane::Required(Game::get_Progress()).get_BoostOffer();
    corvane::Required(descriptionText).set_text(offer->Describe(id, doubled, descriptionSize));
    corvane::Required(durationText).set_text(DurationText(row));
    KestrumEngine::Sprite* icon = BoostTimerPanel::FindIcon(icons, row != nullptr ? row->icon : nullptr);
    if (backgroundImage != nullptr)
        backgroundImage->set_sprite(At(styleSprites, style));
    if (iconImage != nullptr)
        iconImage->set_sprite(icon);
    if (secondIconImage != nullptr)
    {
        secondIconImage->set_sprite(icon);
        // Without a matching sprite this image is switched off as a whole, while iconImage stays
        // active and just gets the null sprite.
        secondIconImage->get_gameObject()->SetActive(icon != nullptr);
    }
    // Visits every style, so a highlight left on by an earlier Show goes off: for style 1, entries
    // 0 and 2 are switched off and 1 on.
    for (int32_t i = 0; i < kStyleCount; ++i)
    {
        if (KestrumEngine::GameObject* highlight = At(styleHighlights, i))
            highlight->SetActive(i == style);
    }
}

void BoostChoiceCard::OnClick()
{
    if (CardChosen != nullptr)
        CardChosen->Invoke(this);
}

CORVANE_DEFINE_CLASS(BoostCardEvent, GameAssembly, "", "BoostCardEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BoostChoiceCard*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    BoostChoiceCard, GameAssembly, "", "BoostChoiceCard", corvane::kClassPublic,
    CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(descriptionText, corvane::kFieldPublic),
    CORVANE_FIELD(durationText, corvane::kFieldPublic), CORVANE_FIELD(descriptionSize, corvane::kFieldPublic),
    CORVANE_FIELD(durationSize, corvane::kFieldPublic), CORVANE_FIELD(backgroundImage, corvane::kFieldPublic),
    CORVANE_FIELD(iconImage, corvane::kFieldPublic), CORVANE_FIELD(secondIconImage, corvane::kFieldPublic),
    CORVANE_FIELD(styleSprites, corvane::kFieldPublic), CORVANE_FIELD(styleHighlights, corvane::kFieldPublic),
    CORVANE_FIELD(icons, corvane::kFieldPublic), CORVANE_FIELD(rowId, corvane::kFieldPrivate),
    CORVANE_FIELD(row, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(CardChosen, corvane::kFieldPublic),
    CORVANE_METHOD(Show), CORVANE_METHOD(OnClick))
