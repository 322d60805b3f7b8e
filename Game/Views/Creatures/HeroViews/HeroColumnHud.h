#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BattleHeroView;
class HeroDefinition;
class HeroState;
class PriceButton;
class Text;
class UpgradeItem;
namespace KestrumEngine
{
class Animator;
class CanvasGroup;
class GameObject;
class Transform;
namespace UI
{
class Image;
}
}

// The controls under one battle position: the shown hero's level-up or tier-up price button, the
// kind's boost item with its description, a timer while the item cools down, and a charge
// indicator that brightens as the figure is lifted. Its root shows only while there is something
// to show.
class HeroColumnHud : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroColumnHud, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kReadyParameter[] = "ready";
    static constexpr char kCoolingParameter[] = "cooling";
    static constexpr float kRestingAlpha = 0.35f;
    static constexpr float kChargeAlpha = 0.65f;
    static constexpr float kChargeThreshold = 0.01f;

    void Start() { Initialise(); }
    void Initialise();
    void RefreshIcon();
    void RefreshText();
    // Whether the view shows a hero.
    bool RefreshButtons(bool force);
    // Whether the kind's item is owned and the hero too.
    bool RefreshModifier();
    // The anchor's world position less its parent's.
    KestrumEngine::Vector3 GetAnchorOffset();

    void Update();
    void OnEnable();
    void OnDisable();

    void OnStatsChanged(HeroState*) { RefreshText(); }
    void OnItemChanged(UpgradeItem* item);
    void OnLevelUpClicked();
    void ForceRefreshButtons() { RefreshButtons(true); }

    PriceButton* levelUpButton = nullptr;
    PriceButton* tierUpButton = nullptr;
    KestrumEngine::GameObject* root = nullptr;
    BattleHeroView* heroView = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Transform* anchor = nullptr;
    KestrumEngine::GameObject* chargeObject = nullptr;
    KestrumEngine::CanvasGroup* chargeGroup = nullptr;
    KestrumEngine::UI::Image* itemIcon = nullptr;
    ::Text* itemText = nullptr;
    KestrumEngine::GameObject* timerObject = nullptr;
    ::Text* timerText = nullptr;
    int32_t kind = 0;
    HeroDefinition* heroDefinition = nullptr;
    UpgradeItem* upgradeItem = nullptr;
    int32_t modifierId = 0;

    System::MulticastDelegate* statsHandler = nullptr;
    System::MulticastDelegate* itemHandler = nullptr;

private:
    static UpgradeItem* FindItem(int32_t kind);
};
