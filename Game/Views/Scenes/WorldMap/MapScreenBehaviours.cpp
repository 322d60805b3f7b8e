/*
 * Small behaviours for the map's screens, each working by itself on objects assigned to its
 * fields. The most involved is ConditionalActivator, whose Apply asks IsShown about each listed
 * object, which in turn asks the rules whether they match. ModifierBoostIndicator is the one that
 * listens to an event; the others act when their methods are called. Unassigned arrays and
 * destroyed objects are passed over, so a partly filled set of fields still works.
 */
#include "Game/Views/Scenes/WorldMap/MapScreenBehaviours.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/ZoneDetails/StageGate.h"
#include "Game/Views/TapLoop/CoinTypeLook.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

using KestrumEngine::Object;

bool ActivationRule::Matches(corvane::String* value)
{
    // A rule with no value list matches nothing, so it never shows its objects by itself.
    if (values == nullptr)
        return false;
    // Compares the text, not the pointers, so a string built at run time matches a stored one with
    // the same characters.
    for (corvane::String* candidate : *values)
        if (corvane::String::op_Equality(candidate, value))
            return true;
    return false;
}

bool ConditionalActivator::IsShown(KestrumEngine::GameObject* object, corvane::String* value)
{
    if (rules == nullptr)
        return false;
    for (ActivationRule* rule : *rules)
    {
        // Checks the rule and its objects before calling Matches, which needs a non-null rule; one
        // that fails here says nothing about the object, and a later rule can still show it.
        if (rule == nullptr || rule->objects == nullptr || !rule->Matches(value))
            continue;
        for (KestrumEngine::GameObject* listed : *rule->objects)
            if (listed == object)
                return true;
    }
    return false;
}

void ConditionalActivator::Apply(corvane::String* value)
{
    // Without rules nothing is touched, so objects keep the state they had rather than being
    // hidden.
    if (rules == nullptr)
        return;
    // Every object is judged against all rules before its flag is set, so an object listed by a
    // true rule and a false one is shown whatever their order.
    for (ActivationRule* rule : *rules)
    {
        if (rule == nullptr || rule->objects == nullptr)
            continue;
        // For example, one rule lists a button for "map" and another lists the same button for
        // "shop". With "map" the second rule does not match, yet its turn sets the button active
        // again, because IsShown finds the first rule. An object in several rules is set several
        // times to the same answer, and an object in no rule is left alone.
        for (KestrumEngine::GameObject* object : *rule->objects)
            if (Object::op_Implicit(object))
                object->SetActive(IsShown(object, value));
    }
}

void MessageNotice::Show(MessageNoticeRow* row)
{
    // Returns before the row's keys are read below, so a missing row ends in a log entry and not
    // in a null access.
    if (row == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoRowMessage));
        return;
    }
    MessageScreen::Args* args =
        MessageScreen::Args::New(Localization::Get(row->titleKey), Localization::Get(row->messageKey));
    // The title and message go in when the arguments are made, the button label separately; it has
    // to be set before Open receives them.
    args->confirmLabel = Localization::Get(row->buttonKey);
    MessageScreen::Open(args);
}

void MessageNotice::Close()
{
    // Nothing ties this call to the row given to Show, and it can be made when no message screen
    // is open.
    MessageScreen::CloseIfOpen();
}

void CoinEffectCounter::ShowCoinType()
{
    // The current coin type is read at the moment of the call and not watched, so a later change
    // needs another call.
    if (Object::op_Implicit(coinDisplay))
        coinDisplay->Apply(CoinTypes::GetCurrent(CoinTypes::get_Table()));
}

void CoinEffectCounter::ApplyEffectColor()
{
    if (particleSystems == nullptr)
        return;
    for (KestrumEngine::ParticleSystem* system : *particleSystems)
        if (Object::op_Implicit(system))
            system->get_lifetimeColourModule().set_color(
                KestrumEngine::ParticleSystem::MinMaxGradient::FromColor(effectColor));
}

void ModifierBoostIndicator::Start()
{
    PlayerProgress* progress = Game::get_Progress();
    PlayerStats* stats = progress != nullptr ? progress->get_Stats() : nullptr;
    // Looked up once and kept, so Refresh needs no search. If progress, stats or the modifier is
    // missing it stays null, which Refresh treats as inactive.
    modifier = stats != nullptr ? stats->GetModifier(kModifierId) : nullptr;
    // The event may have come before this object existed, so the state is read once directly
    // instead of waiting for the next one.
    Refresh();
}

void ModifierBoostIndicator::OnEnable()
{
    // Bound to Refresh by name with no parameters, so the string has to follow a rename. OnDisable
    // needs this same handler to disconnect.
    startedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Refresh", 0);
    EventSubscription::Connect(TapModel::BurstStarted, startedHandler);
}

void ModifierBoostIndicator::OnDisable()
{
    EventSubscription::Disconnect(TapModel::BurstStarted, startedHandler);
}

void ModifierBoostIndicator::Refresh()
{
    // A null modifier hides the indicator, which also covers a refresh that comes before Start has
    // looked the modifier up.
    if (Object::op_Implicit(indicator))
        indicator->SetActive(modifier != nullptr && modifier->get_IsActive());
}

void ModifierBoostIndicator::SpawnEffect()
{
    if (!Object::op_Implicit(effectPrefab))
        return;
    // Instantiate returns the general object type, so the cast is needed to reach the transform;
    // if it fails, the copy is left without a parent. Every call makes another copy, and no
    // pointer to it is kept here.
    auto* copy = dynamic_cast<KestrumEngine::GameObject*>(Object::Instantiate(effectPrefab));
    // The true keeps the copy's world position; with false its local values would be read relative
    // to the new parent and the copy would move.
    if (copy != nullptr)
        copy->get_transform()->SetParent(get_transform(), true);
}

void MenuPanel::HideAll()
{
    if (hiddenObjects == nullptr)
        return;
    // One way only: nothing in this class activates these objects again, so whoever calls this has
    // to bring them back.
    for (KestrumEngine::GameObject* object : *hiddenObjects)
        if (Object::op_Implicit(object))
            object->SetActive(false);
}

void MenuPanel::SetPanelShown(bool shown)
{
    if (Object::op_Implicit(panel))
        panel->ShowActivate(shown);
}

void MenuPanel::StartStage()
{
    // Uses no state of this menu and leaves the panel as it is; hiding it is a separate call to
    // SetPanelShown.
    StageGate::StartCurrentStage();
}

CORVANE_DEFINE_CLASS(ActivationRule, GameAssembly, "", "ActivationRule",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(values, corvane::kFieldPublic),
                     CORVANE_FIELD(objects, corvane::kFieldPublic), CORVANE_METHOD(Matches))
CORVANE_DEFINE_CLASS(ConditionalActivator, GameAssembly, "", "ConditionalActivator", corvane::kClassPublic,
                     CORVANE_FIELD(rules, corvane::kFieldPublic), CORVANE_METHOD(Apply), CORVANE_METHOD(IsShown))
CORVANE_DEFINE_CLASS(MessageNoticeRow, GameAssembly, "", "MessageNoticeRow",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(titleKey, corvane::kFieldPublic), CORVANE_FIELD(messageKey, corvane::kFieldPublic),
                     CORVANE_FIELD(buttonKey, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MessageNotice, GameAssembly, "", "MessageNotice", corvane::kClassPublic, CORVANE_METHOD(Show),
                     CORVANE_METHOD(Close))
CORVANE_DEFINE_CLASS(CoinEffectCounter, GameAssembly, "", "CoinEffectCounter", corvane::kClassPublic,
                     CORVANE_FIELD(particleSystems, corvane::kFieldPublic),
                     CORVANE_FIELD(coinDisplay, corvane::kFieldPublic),
                     CORVANE_FIELD(effectColor, corvane::kFieldPublic), CORVANE_METHOD(ShowCoinType),
                     CORVANE_METHOD(ApplyEffectColor))
CORVANE_DEFINE_CLASS(ModifierBoostIndicator, GameAssembly, "", "ModifierBoostIndicator", corvane::kClassPublic,
                     CORVANE_FIELD(effectPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(indicator, corvane::kFieldPublic), CORVANE_FIELD(modifier, corvane::kFieldPrivate),
                     CORVANE_FIELD(startedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(SpawnEffect))
CORVANE_DEFINE_CLASS(MenuPanel, GameAssembly, "", "MenuPanel", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(hiddenObjects, corvane::kFieldPublic),
                     CORVANE_METHOD(HideAll), CORVANE_METHOD(SetPanelShown), CORVANE_METHOD(StartStage))
