#pragma once

#include "Game/Base/Generics/Singleton.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CoinTypeLook;
class PanelVisibility;
class StatModifier;
namespace KestrumEngine
{
class GameObject;
class ParticleSystem;
}

// One rule of a conditional activator: it answers true for a value equal to one of its values,
// and names the objects it shows.
class ActivationRule : public corvane::Object
{
    CORVANE_CLASS(ActivationRule, corvane::Object)

public:
    bool Matches(corvane::String* value);

    corvane::Array<corvane::String*>* values = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* objects = nullptr;
};

// Shows or hides groups of objects by rules over a text value (a tab's name, a state's name): a
// live object is shown when any rule listing it answers true, hidden otherwise.
class ConditionalActivator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ConditionalActivator, KestrumEngine::CorvaneBehaviour)

public:
    void Apply(corvane::String* value);
    // Whether any rule that lists the object answers true for the value.
    bool IsShown(KestrumEngine::GameObject* object, corvane::String* value);

    corvane::Array<ActivationRule*>* rules = nullptr;
};

// A design row of a notice: the localization keys of its title, message and button label.
class MessageNoticeRow : public corvane::Object
{
    CORVANE_CLASS(MessageNoticeRow, corvane::Object)

public:
    corvane::String* titleKey = nullptr;
    corvane::String* messageKey = nullptr;
    corvane::String* buttonKey = nullptr;
};

// Opens and closes the game's message screen with the texts of a design row; one instance lives
// across scene loads.
class MessageNotice : public Singleton<MessageNotice>
{
    CORVANE_CLASS(MessageNotice, Singleton<MessageNotice>)

public:
    // Without a row nothing opens and an error is logged.
    static void Show(MessageNoticeRow* row);
    static void Close();

    static constexpr char kNoRowMessage[] = "A message notice was asked to show without its row";
};

// The coins of a screen in the current coin type, with particle effects that can take an effect
// colour.
class CoinEffectCounter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinEffectCounter, KestrumEngine::CorvaneBehaviour)

public:
    void ShowCoinType();
    // Every live particle system's colour over its lifetime becomes the effect colour.
    void ApplyEffectColor();

    corvane::Array<KestrumEngine::ParticleSystem*>* particleSystems = nullptr;
    CoinTypeLook* coinDisplay = nullptr;
    KestrumEngine::Color effectColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// Shows an object while the player's timed boost modifier runs, looked at again whenever the tap
// model's timed state starts.
class ModifierBoostIndicator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ModifierBoostIndicator, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    void OnEnable();
    void OnDisable();
    void Refresh();
    // A copy of the effect prefab under this object, keeping its world placement.
    void SpawnEffect();

    static constexpr int32_t kModifierId = 81;

    KestrumEngine::GameObject* effectPrefab = nullptr;
    KestrumEngine::GameObject* indicator = nullptr;
    StatModifier* modifier = nullptr;
    System::MulticastDelegate* startedHandler = nullptr;
};

// A menu's panel: hides a set of objects, shows or hides its panel and starts the current stage.
class MenuPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MenuPanel, KestrumEngine::CorvaneBehaviour)

public:
    void HideAll();
    void SetPanelShown(bool shown);
    void StartStage();

    PanelVisibility* panel = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* hiddenObjects = nullptr;
};
