#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Button;
class ContextVisibility;
class HeroDefinition;
class HeroModelHolder;
class HeroPrize;
class HeroRoster;
class HeroState;
class HeroUnlockedArgs;
class Text;
namespace KestrumEngine
{
class GameObject;
class Transform;
namespace UI
{
class Image;
}
}

// One hero of the heroes panel's column: its figure and portrait (animated while it is its kind's
// active hero, a black still silhouette while locked), name, level, damage and next-level damage
// gain, the unlock requirement of a locked hero, and the button that fits with its price: hire for
// a hero not owned, level up or tier up for an owned one. Every button is drawn disabled while the
// coins do not cover its price. It keeps itself current from the roster's and the heroes' events
// while enabled.
class HeroListItem : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroListItem, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kUnlockTextKey[] = "HeroList.UnlockAtStage";
    static constexpr char kPriceFormat[] = "0.##";
    // One argument: the level.
    static constexpr char kLevelTextKey[] = "HeroList.Level";
    // Two arguments: the damage now and what the next level adds, in the short number form.
    static constexpr char kDamageTextKey[] = "HeroList.Damage";

    // A new item for the definition under the parent, refreshed; the prefab must be a game object
    // or an item's component on one (otherwise the invalid-cast error).
    static HeroListItem* Create(KestrumEngine::Object* prefab, HeroDefinition* definition,
                                KestrumEngine::Transform* parent);

    void OnEnable();
    void OnDisable();

    void SetHero(HeroDefinition* value);
    void Refresh();
    // Each button is interactable exactly while the coins pay the cost; only changes are written.
    void UpdateButtons();
    // Pays and levels up, or hires (pays and unlocks) a hero not owned.
    void OnLevelUpClicked();
    // Announces the roster's hero of the definition as selected.
    void OnFigureClicked();
    // Opens the detail screen of an owned hero; a hero not owned has none.
    void OnDetailsClicked();
    // A hero prize was chosen: the item of its hero marks itself, and opens the tier screen when asked.
    void OnHeroChosen(HeroPrize* choice, bool open);
    void RefreshOwnedMarker();

    // Event handlers.
    void OnHeroUnlocked(HeroUnlockedArgs* args);
    void OnHeroEvent(HeroState* hero);
    void OnHeroLevelled(HeroState* hero, int32_t levels);
    void OnTierCompleted(HeroState* hero, bool highestLevelRose);

    ::Text* nameText = nullptr;
    Button* levelUpButton = nullptr;
    Button* tierUpButton = nullptr;
    // The prices, as short coin numbers.
    ::Text* levelUpPrice = nullptr;
    ::Text* tierUpPrice = nullptr;
    ::Text* damageGainText = nullptr;
    KestrumEngine::GameObject* lockedOverlay = nullptr;
    KestrumEngine::GameObject* inactiveMarker = nullptr;
    KestrumEngine::GameObject* activeMarker = nullptr;
    KestrumEngine::GameObject* ownedMarker = nullptr;
    ContextVisibility* auxiliary = nullptr;
    HeroModelHolder* modelHolder = nullptr;
    KestrumEngine::GameObject* selectionMarkerPrefab = nullptr;
    KestrumEngine::Transform* selectionMarkerParent = nullptr;
    KestrumEngine::GameObject* levelUpArea = nullptr;
    KestrumEngine::GameObject* maxLevelBadge = nullptr;
    ::Text* unlockText = nullptr;
    // The hero's portrait of its tier, tinted as the figure is.
    KestrumEngine::UI::Image* portrait = nullptr;
    ::Text* levelText = nullptr;
    ::Text* damageText = nullptr;
    // Shown for a hero not owned, with the price of its first level.
    Button* hireButton = nullptr;
    ::Text* hirePrice = nullptr;
    // The price of the shown button: the first level's for a hero not owned, else the next level's.
    double cost = 0.0;
    HeroDefinition* definition = nullptr;

    System::MulticastDelegate* unlockedHandler = nullptr;
    System::MulticastDelegate* selectedHandler = nullptr;
    System::MulticastDelegate* levelledHandler = nullptr;
    System::MulticastDelegate* tierHandler = nullptr;
    System::MulticastDelegate* statsHandler = nullptr;

private:
    static HeroRoster* Roster();
    void ShowOwnedTexts(HeroState* hero);
    void ShowHire(bool owned);
};
