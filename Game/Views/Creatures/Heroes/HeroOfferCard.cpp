/*
 * Fills an offer card with a hero's name and portrait and with the text and icon of one effect.
 * Show first gathers these into locals that start out empty, then writes them to the widgets that
 * are alive. An unknown hero or absent progress therefore clears the name, portrait and icon of an
 * earlier call instead of leaving them in place.
 */
#include "Game/Views/Creatures/Heroes/HeroOfferCard.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/HeroOfferHolder.h"
#include "Game/Views/Screens/BoostOffer/BoostTimerPanel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

// Follows the effect's index to its table row and looks up that row's icon among the given
// sprites. A missing data object, table or row ends in null, which Show takes as no icon.
KestrumEngine::Sprite* HeroOfferCard::EffectIcon(corvane::Array<KestrumEngine::Sprite*>* icons, int32_t effect)
{
    GameData* data = GameData::get_Instance();
    RandomPickTable* effects = data != nullptr ? data->randomPickTable : nullptr;
    RandomPickRow* row = effects != nullptr ? effects->GetByIndex(effect) : nullptr;
    return row != nullptr ? BoostTimerPanel::FindIcon(icons, row->icon) : nullptr;
}

void HeroOfferCard::Show(corvane::String* heroId, int32_t effect, bool boosted)
{
    corvane::String* name = corvane::String::Empty();
    // Starts as null where the name starts as an empty string: null means the description label
    // keeps the text it has.
    corvane::String* description = nullptr;
    KestrumEngine::Sprite* heroPortrait = nullptr;
    KestrumEngine::Sprite* icon = nullptr;
    PlayerProgress* progress = Game::progress;
    HeroState* hero = progress != nullptr ? corvane::Required(progress->get_Heroes()).GetHero(heroId) : nullptr;
    if (hero != nullptr)
    {
        // A hero without a definition, row or name key still gets its portrait and effect icon;
        // only the name stays empty.
        HeroRow* row = hero->definition != nullptr ? hero->definition->get_TableRow() : nullptr;
        if (row != nullptr && row->nameKey != nullptr)
            name = Localization::Get(row->nameKey);
        // Without a current offer model the description stays null.
        if (HeroOfferModel* model = HeroOfferHolder::get_Instance()->get_Model())
            description = model->GetEffectText(effect, boosted);
        heroPortrait = hero->get_TierImage();
        icon = EffectIcon(icons, effect);
    }
    if (Object::op_Implicit(nameLabel))
        nameLabel->set_text(name);
    if (Object::op_Implicit(descriptionLabel) && description != nullptr)
        descriptionLabel->set_text(description);
    // Cleared on every call, whatever the hero.
    if (Object::op_Implicit(spareImage))
        spareImage->set_sprite(nullptr);
    if (Object::op_Implicit(portrait))
        portrait->set_sprite(heroPortrait);
    if (Object::op_Implicit(effectIcon))
    {
        effectIcon->set_sprite(icon);
        // Without an icon the whole object is hidden, and a later call that finds one shows it
        // again.
        effectIcon->get_gameObject()->SetActive(icon != nullptr);
    }
}

CORVANE_DEFINE_CLASS(HeroOfferCard, GameAssembly, "", "HeroOfferCard", corvane::kClassPublic,
                     CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(spareImage, corvane::kFieldPublic), CORVANE_FIELD(portrait, corvane::kFieldPublic),
                     CORVANE_FIELD(effectIcon, corvane::kFieldPublic), CORVANE_FIELD(icons, corvane::kFieldPublic),
                     CORVANE_METHOD(Show), CORVANE_METHOD(EffectIcon))
