#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Graphic;
class ItemDefinition;
class Selectable;
class Text;
class UpgradeItem;
namespace KestrumEngine
{
class CanvasGroup;
class GameObject;
class Sprite;
class Transform;
namespace UI
{
class Image;
}
}
namespace System
{
class MulticastDelegate;
}

// The card of one upgradable item in the item list: its name, icon, category, level and the price a
// purchase charges, with the
// one control that fits (buy a first level, or upgrade while below the maximum), drawn at half
// opacity until the item is owned and tinted in its category's colour.
class ItemCard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ItemCard, KestrumEngine::CorvaneBehaviour)

public:
    static ItemCard* Create(KestrumEngine::GameObject* prefab, int32_t category, UpgradeItem* item,
                            KestrumEngine::Transform* parent);
    void Setup(int32_t category, UpgradeItem* item);
    void OnEnable();
    void OnDisable();
    void Refresh();
    void OnCoinsChanged(double) { Refresh(); }
    void OnBuy();
    void OnUpgrade();
    void OnInfo();
    // The icon of categories 0 to 4; null for any other.
    KestrumEngine::Sprite* CategoryIcon(int32_t value);

    static constexpr char kRefreshLog[] = "Item card refresh: item ";
    static constexpr char kNotOwnedKey[] = "item_not_owned";
    static constexpr char kPriceFormat[] = "0.##";
    static constexpr char kLevelSeparator[] = " / ";
    static constexpr float kNotOwnedAlpha = 0.5f;

    ::Selectable* buyButton = nullptr;
    ::Selectable* upgradeButton = nullptr;
    KestrumEngine::Component* lockedMarker = nullptr;
    ::Text* valueLabel = nullptr;
    ::Text* levelLabel = nullptr;
    ::Text* priceLabel = nullptr;
    ::Text* priceValueLabel = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    KestrumEngine::UI::Image* categoryIcon = nullptr;
    KestrumEngine::CanvasGroup* cardGroup = nullptr;
    ::Graphic* tint = nullptr;
    KestrumEngine::GameObject* ownedMarker = nullptr;
    // The item's localized name.
    ::Text* nameLabel = nullptr;
    KestrumEngine::Sprite* categoryIcon0 = nullptr;
    KestrumEngine::Sprite* categoryIcon1 = nullptr;
    KestrumEngine::Sprite* categoryIcon2 = nullptr;
    KestrumEngine::Sprite* categoryIcon3 = nullptr;
    KestrumEngine::Sprite* categoryIcon4 = nullptr;
    UpgradeItem* item = nullptr;
    int32_t category = 0;

private:
    // The value and level texts of the item's stat row, for the player's modifier of that stat.
    void ShowStatTexts(ItemDefinition* definition, int32_t level);

    System::MulticastDelegate* coinsHandler = nullptr;
};
