#pragma once

#include "Game/Views/Screens/SceneScreen.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ProgressBar;
class ScreenArgs;
class Text;
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// One line of the requirements screen: whether a hero (or the tap upgrade) is unlocked and, once
// it is, how far its level has come toward its next milestone. Requirement 0 is the tap upgrade,
// 1 to 5 one of five heroes each, 6 the hero of 1 again; any other value names no hero.
class HeroRequirementView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroRequirementView, KestrumEngine::CorvaneBehaviour)

public:
    bool IsMet();
    void Refresh();
    // The bar's fill (current + 1 at the start of a step - start) / (end - start): at the start of
    // a step it shows one level of progress, not none; a step of no length shows full.
    void SetProgress(int32_t start, int32_t end, int32_t current);
    static float ProgressFill(int32_t start, int32_t end, int32_t current);
    void UppercaseTitle();
    // The hero id a requirement value stands for; the empty text for none.
    static const char* HeroIdOf(int32_t requirement);

    static constexpr const char* kHeroIds[] = {"Aldric", "Brenna", "Corwin", "Dalia", "Edric"};
    static constexpr char kLevelFormat[] = "{0}/{1}";
    static constexpr char kBonusKey[] = "requirements.next_bonus";

    int32_t requirement = 0;
    ::Text* titleLabel = nullptr;
    ::Text* nameLabel = nullptr;
    ::Text* levelLabel = nullptr;
    ProgressBar* progressBar = nullptr;
    KestrumEngine::GameObject* metGroup = nullptr;
    KestrumEngine::GameObject* unmetGroup = nullptr;

private:
    void ShowDetails();
    // The level against the next milestone, the bonus that milestone brings and the step's bar.
    void ShowLine(int32_t level, int32_t next, int32_t previous, float bonus);
};

// Lists the requirement views under its list root: every view up to the first that is not met is
// shown, that one too; later views are shown only when met.
class RequirementsScreen : public SceneScreen
{
    CORVANE_CLASS(RequirementsScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnStart() override { ShowRequirements(); }
    void ShowRequirements();

    static constexpr char kSceneName[] = "RequirementsScreen";

    KestrumEngine::Transform* listRoot = nullptr;
};
