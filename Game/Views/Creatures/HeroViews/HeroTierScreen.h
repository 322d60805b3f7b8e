#pragma once

#include "Game/Model/Creatures/HeroViews/HeroScreenFigure.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/NamedParameterText.h"
#include "Game/Views/Screens/SceneScreen.h"

class HeroDefinition;
class Text;

// Announces a hero that reached a new tier: its name, the tier's damage multiplier and the figure
// of the new stage in front of the screen. The content beside it pauses while it is open.
class HeroTierScreen : public SceneScreen
{
    CORVANE_CLASS(HeroTierScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(HeroDefinition* definition);
        HeroDefinition* definition = nullptr;
    };

    static constexpr char kSceneName[] = "HeroTierScreen";
    static constexpr char kMultiplierKey[] = "HeroTier.Multiplier";
    // The named parameter every hero announcement fills with the hero's name.
    static constexpr char kNameParameter[] = "hero";
    static constexpr int32_t kOrderRaise = 350;

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // A definition that is not alive, or one of a hero the player does not own, closes the screen
    // at once with false.
    void SetArgs(ScreenArgs* args) override;
    void OnShown() override {}

    void Awake() { unloadUnusedAssets = false; }
    void OnDestroy() override;
    void OnCloseClicked() { CloseNow(false); }
    void OnConfirmClicked() { CloseNow(true); }

    void ShowModel(int32_t stage, int32_t raise);
    void ClearModel() { HeroScreenFigure::ClearChildren(modelParent); }
    // false shows the objects meant for the open screen and hides the others; true the reverse.
    void SetGroupsActive(bool flag);

    // The name dictionary of the named-parameter texts.
    static NamedParameterText::Parameters* NameParameters(corvane::String* name);

    ::Text* nameText = nullptr;
    ::Text* multiplierText = nullptr;
    KestrumEngine::Transform* modelParent = nullptr;
    NamedParameterText* namedText = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* shownWhileOpen = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* hiddenWhileOpen = nullptr;
    Args* arguments = nullptr;
    HeroDefinition* definition = nullptr;
    HeroScreenFigure::AuthoredOrders* authoredOrders = nullptr;
};
