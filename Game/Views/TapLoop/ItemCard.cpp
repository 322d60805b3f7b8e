#include "Game/Views/TapLoop/ItemCard.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Object;

namespace
{
void ShowCardPart(KestrumEngine::Component* part, bool shown)
{
    if (Object::op_Implicit(part))
        part->get_gameObject()->SetActive(shown);
}

ItemCollection& OwnedItems()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_OwnedItems());
}

Currency* MainCoins()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_Wallet()).get_Coins();
}
}

ItemCard* ItemCard::Create(GameObject* prefab, int32_t category, UpgradeItem* item, KestrumEngine::Transform* parent)
{
    auto* instance = static_cast<GameObject*>(
        Object::Instantiate(prefab, parent->get_position(), KestrumEngine::Quaternion::get_identity()));
    KestrumEngine::Transform* transform = instance->get_transform();
    transform->SetParent(parent, false);
    transform->set_localPosition(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
    ItemCard* card = instance->GetComponent<ItemCard>();
    if (card != nullptr)
        card->Setup(category, item);
    return card;
}

void ItemCard::Setup(int32_t value, UpgradeItem* shown)
{
    category = value;
    item = shown;
    Refresh();
}

void ItemCard::OnEnable()
{
    if (coinsHandler == nullptr)
        coinsHandler = System::MulticastDelegate::New(corvane::ClassOf<CurrencyAmountHandler>(), this,
                                                      *corvane::ClassOf<ItemCard>().FindMethod("OnCoinsChanged", 1));
    Currency::AmountAdded =
        static_cast<CurrencyAmountHandler*>(System::MulticastDelegate::Combine(Currency::AmountAdded, coinsHandler));
    Currency::AmountSpent =
        static_cast<CurrencyAmountHandler*>(System::MulticastDelegate::Combine(Currency::AmountSpent, coinsHandler));
    Refresh();
}

void ItemCard::OnDisable()
{
    Currency::AmountAdded =
        static_cast<CurrencyAmountHandler*>(System::MulticastDelegate::Remove(Currency::AmountAdded, coinsHandler));
    Currency::AmountSpent =
        static_cast<CurrencyAmountHandler*>(System::MulticastDelegate::Remove(Currency::AmountSpent, coinsHandler));
    Refresh();
}

void ItemCard::Refresh()
{
    if (item == nullptr)
        return;
    const std::string line = kRefreshLog + std::to_string(item->get_Id());
    // Every change of the coins refreshes every card: the line is for a verbose run only.
    GameLog::Verbose(corvane::String::New(line.c_str()));
    const int32_t level = item->get_Level();
    const bool has = level >= 1;
    ItemDefinition* definition = item->get_Definition();
    if (Object::op_Implicit(icon) && definition != nullptr)
        icon->set_sprite(definition->icon);
    if (Object::op_Implicit(nameLabel) && definition != nullptr)
        nameLabel->set_text(definition->GetName());
    if (has)
        ShowStatTexts(definition, level);
    else if (Object::op_Implicit(priceLabel))
        priceLabel->set_text(Localization::Get(corvane::String::New(kNotOwnedKey)));
    ShowCardPart(valueLabel, has);
    ShowCardPart(levelLabel, has);
    ShowCardPart(priceLabel, !has);
    if (Object::op_Implicit(categoryIcon))
        categoryIcon->set_sprite(CategoryIcon(category));
    if (Object::op_Implicit(cardGroup))
        cardGroup->set_alpha(has ? 1.0f : kNotOwnedAlpha);

    Currency* coins = MainCoins();
    const double price = OwnedItems().GetNextLevelPrice(item);
    if (Object::op_Implicit(priceValueLabel))
        priceValueLabel->set_text(NumberFormat::FormatShort(corvane::String::New(kPriceFormat), price));
    UpgradeItem* owned = OwnedItems().FindByItemId(item->get_Id());
    const bool holdsOwned = owned != nullptr && owned->get_Level() > 0;
    const bool belowMaximum = item->get_BelowMaximum();
    ShowCardPart(buyButton, level < 1);
    ShowCardPart(upgradeButton, has && holdsOwned && belowMaximum);
    ShowCardPart(lockedMarker, has && !holdsOwned);
    if (Object::op_Implicit(ownedMarker))
        ownedMarker->SetActive(has && holdsOwned);
    if (Object::op_Implicit(buyButton))
        buyButton->set_interactable(true);
    if (Object::op_Implicit(upgradeButton))
        upgradeButton->set_interactable(coins != nullptr && coins->CanAfford(price));
    if (Object::op_Implicit(tint))
    {
        const int32_t paletteIndex = definition != nullptr ? definition->category : -1;
        HeroCatalog* catalog = HeroCatalog::get_Instance();
        KestrumEngine::Color colour =
            catalog != nullptr ? catalog->GetColor(paletteIndex) : KestrumEngine::Color::get_white();
        colour.a = tint->get_color().a;
        tint->set_color(colour);
    }
}

void ItemCard::ShowStatTexts(ItemDefinition* definition, int32_t level)
{
    GameData* data = GameData::get_Instance();
    StatBonusRow* row = definition != nullptr && data != nullptr && data->rowTable != nullptr
                            ? data->rowTable->GetRow(definition->statId)
                            : nullptr;
    if (row == nullptr)
        return;
    // An item's bonus is its row's value at the item's level (the stats add it so), so without a
    // modifier of the stat the texts show the level's value: what an upgrade raises.
    PlayerStats* stats = corvane::Required(Game::get_Progress()).get_Stats();
    StatModifier* modifier = stats != nullptr ? stats->GetModifier(definition->statId) : nullptr;
    const int32_t total = modifier != nullptr ? modifier->get_Total() : level;
    const std::string suffix = kLevelSeparator + std::to_string(level);
    corvane::String* valueText = nullptr;
    corvane::String* levelText = nullptr;
    row->FormatTexts(total, definition->category, corvane::String::New(suffix.c_str()), &valueText, &levelText);
    if (Object::op_Implicit(valueLabel))
        valueLabel->set_text(valueText);
    if (Object::op_Implicit(levelLabel))
        levelLabel->set_text(levelText);
}

void ItemCard::OnBuy()
{
    OwnedItems().Buy(item);
    Refresh();
}

void ItemCard::OnUpgrade()
{
    OwnedItems().Upgrade(item, true);
    Refresh();
}

void ItemCard::OnInfo()
{
    if (item != nullptr)
        OwnedItems().ShowDetail(item->get_Id());
}

KestrumEngine::Sprite* ItemCard::CategoryIcon(int32_t value)
{
    switch (value)
    {
    case 0: return categoryIcon0;
    case 1: return categoryIcon1;
    case 2: return categoryIcon2;
    case 3: return categoryIcon3;
    case 4: return categoryIcon4;
    default: return nullptr;
    }
}

CORVANE_DEFINE_CLASS(
    ItemCard, GameAssembly, "", "ItemCard", corvane::kClassPublic, CORVANE_FIELD(buyButton, corvane::kFieldPublic),
    CORVANE_FIELD(upgradeButton, corvane::kFieldPublic), CORVANE_FIELD(lockedMarker, corvane::kFieldPublic),
    CORVANE_FIELD(valueLabel, corvane::kFieldPublic), CORVANE_FIELD(levelLabel, corvane::kFieldPublic),
    CORVANE_FIELD(priceLabel, corvane::kFieldPublic), CORVANE_FIELD(priceValueLabel, corvane::kFieldPublic),
    CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(categoryIcon, corvane::kFieldPublic),
    CORVANE_FIELD(cardGroup, corvane::kFieldPublic), CORVANE_FIELD(tint, corvane::kFieldPublic),
    CORVANE_FIELD(ownedMarker, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
    CORVANE_FIELD(categoryIcon0, corvane::kFieldPublic), CORVANE_FIELD(categoryIcon1, corvane::kFieldPublic),
    CORVANE_FIELD(categoryIcon2, corvane::kFieldPublic), CORVANE_FIELD(categoryIcon3, corvane::kFieldPublic),
    CORVANE_FIELD(categoryIcon4, corvane::kFieldPublic), CORVANE_FIELD(item, corvane::kFieldPrivate),
    CORVANE_FIELD(category, corvane::kFieldPrivate), CORVANE_FIELD(coinsHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnCoinsChanged),
    CORVANE_METHOD(OnBuy), CORVANE_METHOD(OnUpgrade), CORVANE_METHOD(OnInfo))
