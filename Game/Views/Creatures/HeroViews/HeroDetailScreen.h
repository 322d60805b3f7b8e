#pragma once

#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class HeroModel;
class HeroState;
class HeroUnlockedArgs;
class ShareButton;
class Text;
namespace KestrumEngine
{
class Canvas;
class GameObject;
class Transform;
}

// One owned hero in full: name, description, damage and the next level's gain, its level
// progress (the panel on the same object), a level-up button with the coin price, and the hero's
// animated figure in front of the screen's canvas, and a share button whose text names the hero and
// its level.
class HeroDetailScreen : public SceneScreen
{
    CORVANE_CLASS(HeroDetailScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(HeroState* hero);
        HeroState* hero = nullptr;
    };

    static constexpr char kSceneName[] = "HeroDetailScreen";
    static constexpr char kPriceFormat[] = "0.##";

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Keeps arguments of this class only; re-applies the mode, refreshes and shows the figure.
    void SetArgs(ScreenArgs* args) override;
    void OnBack() override {}

    void Awake();
    void OnDestroy() override;

    void Refresh();
    // The values a share of this hero fills in: its name and its level.
    static Localization::Texts* ShareArgs(HeroState* hero);
    void ShowModel();
    void DestroyModel();
    void SetMode(bool value);

    // Button handlers.
    void OnLevelUpClicked();
    void OnToggleModeClicked() { SetMode(!mode); }

    // Event handlers: each refreshes.
    void OnHeroUnlocked(HeroUnlockedArgs*) { Refresh(); }
    void OnHeroLevelled(HeroState*, int32_t) { Refresh(); }
    void OnStatsChanged(HeroState*) { Refresh(); }

    KestrumEngine::Canvas* canvas = nullptr;
    ::Text* nameText = nullptr;
    // The price, as a short coin number; its object carries the level-up button.
    ::Text* levelUpPrice = nullptr;
    KestrumEngine::Transform* modelParent = nullptr;
    ::Text* descriptionText = nullptr;
    ::Text* damageText = nullptr;
    ::Text* damageGainText = nullptr;
    KestrumEngine::GameObject* modeOnObject = nullptr;
    KestrumEngine::GameObject* modeOffObject = nullptr;
    ShareButton* shareButton = nullptr;
    Args* arguments = nullptr;
    HeroState* hero = nullptr;
    HeroModel* model = nullptr;
    bool mode = true;

    System::MulticastDelegate* unlockedHandler = nullptr;
    System::MulticastDelegate* levelledHandler = nullptr;
    System::MulticastDelegate* statsHandler = nullptr;
};
