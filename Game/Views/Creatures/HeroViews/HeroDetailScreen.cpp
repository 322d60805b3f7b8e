/*
 * Fills a hero's detail screen from the arguments it is opened with and keeps it current through
 * three static events. SetArgs stores the arguments, then Refresh writes the texts, price and
 * share values while ShowModel builds the figure. The event handlers call only Refresh, so the
 * figure is rebuilt only when arguments arrive. Refresh also copies the hero out of the arguments
 * into the field that the level-up button reads. Until arguments with a hero are present, both
 * Refresh and ShowModel return without touching anything.
 */
#include "Game/Views/Creatures/HeroViews/HeroDetailScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/HeroViews/HeroFigure.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Game/Views/Creatures/HeroViews/HeroModelHolder.h"
#include "Game/Views/Creatures/HeroViews/HeroProgressPanel.h"
#include "Game/Views/Screens/Sharing/ShareButton.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/Canvas.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Object;

namespace detail_parts
{
// Skips a label that is unset or no longer alive, so a scene may leave out any of these texts.
void SetText(::Text* label, corvane::String* value)
{
    if (Object::op_Implicit(label))
        label->set_text(value);
}

// Damage, gain and price share this one format, which keeps their digits consistent across the
// screen.
corvane::String* Short(double amount)
{
    return NumberFormat::FormatShort(corvane::String::New(HeroDetailScreen::kPriceFormat), amount);
}
}

// Goes through the runtime's NewObject rather than plain new, so the arguments are an object of
// the registered class and SetArgs can recognise them by type.
HeroDetailScreen::Args* HeroDetailScreen::Args::New(HeroState* hero)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->hero = hero;
    return args;
}

void HeroDetailScreen::Open(Args* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

// The string is created on the first call and the same object is returned from then on.
corvane::String* HeroDetailScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

// Subscribes for the whole life of the screen, not just while it is enabled; OnDestroy is the
// counterpart.
void HeroDetailScreen::Awake()
{
    const corvane::Class& self = corvane::ClassOf<HeroDetailScreen>();
    // Binds a method of this object to a delegate type. The method is found by name and parameter
    // count, so renaming a handler or changing its parameters means updating the strings below as
    // well.
    auto handler = [&](const corvane::Class& type, const char* method, int count) {
        return System::MulticastDelegate::New(type, this, *self.FindMethod(method, count));
    };
    unlockedHandler = handler(corvane::ClassOf<HeroUnlockedEvent>(), "OnHeroUnlocked", 1);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, unlockedHandler);
    levelledHandler = handler(corvane::ClassOf<HeroLevelledUp>(), "OnHeroLevelled", 2);
    EventSubscription::Connect(HeroState::LevelledUp, levelledHandler);
    statsHandler = handler(corvane::ClassOf<HeroStateEvent>(), "OnStatsChanged", 1);
    EventSubscription::Connect(HeroState::StatsChanged, statsHandler);
    // Does nothing if SetArgs has not run yet; SetArgs refreshes again itself, so either order
    // ends with a filled screen.
    Refresh();
}

// The events are static and outlive the screen, so each handler stored by Awake is removed here;
// otherwise a later event would still call into this object.
void HeroDetailScreen::OnDestroy()
{
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, unlockedHandler);
    EventSubscription::Disconnect(HeroState::LevelledUp, levelledHandler);
    EventSubscription::Disconnect(HeroState::StatsChanged, statsHandler);
    // The base class does its own teardown last, after this screen has stopped listening.
    SceneScreen::OnDestroy();
}

void HeroDetailScreen::SetArgs(ScreenArgs* args)
{
    // Arguments of another class become null here, and the two calls at the end then return early.
    arguments = dynamic_cast<Args*>(args);
    // Passing the field to its own setter brings the two mode objects into line with it, whatever
    // state the scene saved them in.
    SetMode(mode);
    Refresh();
    ShowModel();
}

// Rewrites everything but the figure, and may be called at any time and any number of times.
void HeroDetailScreen::Refresh()
{
    if (arguments == nullptr || arguments->hero == nullptr)
        return;
    // OnLevelUpClicked works on this copy, so the button acts on the hero whose price was last
    // displayed.
    hero = arguments->hero;
    HeroDefinition* definition = hero->get_Definition();
    // The definition is tested with the engine's liveness check, not just against null, before its
    // row is read. Without a row, the name and description labels are left as they are.
    HeroRow* row = Object::op_Implicit(definition) ? definition->get_TableRow() : nullptr;
    if (row != nullptr)
        detail_parts::SetText(nameText, row->GetLocalizedName());
    // Passed by reference: GetBaseDamage returns the damage and puts the gain here, so it has to
    // run before either text is written.
    double gain = 0.0;
    const double damage = hero->GetBaseDamage(gain);
    detail_parts::SetText(damageText, detail_parts::Short(damage));
    detail_parts::SetText(damageGainText, detail_parts::Short(gain));
    // The panel is looked up on this same object and is optional. It gets its definition before
    // its refresh, so it draws the hero on display.
    if (HeroProgressPanel* panel = GetComponent<HeroProgressPanel>(); Object::op_Implicit(panel))
    {
        panel->set_Definition(definition);
        panel->Refresh();
    }
    HeroStats* stats = hero->GetBonusedStats();
    // No stats object gives a price of 0.
    const double cost = stats != nullptr ? stats->get_NextCost() : 0.0;
    if (Object::op_Implicit(levelUpPrice))
    {
        levelUpPrice->set_text(detail_parts::Short(cost));
        Currency* coins = corvane::Required(Game::get_Progress()).get_Wallet()->get_Coins();
        // Having exactly the price is enough: at a cost of 150, 150 coins enable the button and
        // 149 disable it. A missing coin currency disables it too.
        if (auto* button = levelUpPrice->GetComponent<Selectable>(); Object::op_Implicit(button))
            button->set_interactable(coins != nullptr && cost <= coins->get_Amount());
        // Affordability only greys the button out; a hero that cannot level up loses the whole
        // price object, button included.
        ObjectActivation::SetActiveIfChanged(levelUpPrice->get_gameObject(), hero->CanLevelUp());
    }
    if (row != nullptr)
        detail_parts::SetText(descriptionText, row->GetLocalizedDescription());
    if (Object::op_Implicit(shareButton))
        shareButton->SetFormatArgs(ShareArgs(hero));
}

// The hero must not be null; Refresh has checked it before calling. The keys come from
// ShareArgKeys, and the level is passed as plain digits.
Localization::Texts* HeroDetailScreen::ShareArgs(HeroState* hero)
{
    HeroDefinition* definition = hero->get_Definition();
    HeroRow* row = Object::op_Implicit(definition) ? definition->get_TableRow() : nullptr;
    auto* values = Localization::Texts::New();
    corvane::String* name = row != nullptr ? row->GetLocalizedName() : nullptr;
    // A hero without a table row still gets an entry under the name key, holding an empty string
    // instead of null.
    values->set_Item(corvane::String::New(ShareArgKeys::kHero), name != nullptr ? name : corvane::String::Empty());
    values->set_Item(corvane::String::New(ShareArgKeys::kLevel),
                     corvane::String::New(std::to_string(hero->get_Level()).c_str()));
    return values;
}

void HeroDetailScreen::ShowModel()
{
    if (arguments == nullptr || arguments->hero == nullptr)
        return;
    // The old figure goes before the new prefab is looked up, so a failed load leaves the place
    // empty rather than showing the previous hero.
    DestroyModel();
    HeroDefinition* definition = arguments->hero->get_Definition();
    // The stage depends on the hero's state as well as its definition. Each step passes null on,
    // so one check on the prefab covers a missing definition, stage or prefab.
    HeroStage* stage = Object::op_Implicit(definition) ? definition->GetStageFor(arguments->hero) : nullptr;
    Object* prefab = stage != nullptr ? stage->LoadPrefab() : nullptr;
    if (!Object::op_Implicit(prefab))
    {
        // The path is added only when there is a stage to take it from.
        GameLog::Error(corvane::String::Concat(corvane::String::New(HeroFigure::kMissingPrefabError),
                                               stage != nullptr ? stage->prefabPath : nullptr));
        return;
    }
    model = HeroModel::Create(prefab, modelParent);
    HeroModelHolder::SetupRenderers(canvas, model, prefab);
}

// Clears every child of the model parent, not just the figure, so nothing else should be placed
// under that transform. It does so only while the figure is alive.
void HeroDetailScreen::DestroyModel()
{
    if (Object::op_Implicit(model) && Object::op_Implicit(modelParent))
    {
        // Counts down so that the indices still to be visited stay valid even if a child leaves
        // the list during the loop.
        for (int32_t i = modelParent->get_childCount() - 1; i >= 0; --i)
            Object::Destroy(modelParent->GetChild(i)->get_gameObject());
    }
    model = nullptr;
}

// Exactly one of the two objects is meant to be active at a time: true selects the first, false
// the second.
void HeroDetailScreen::SetMode(bool value)
{
    mode = value;
    ObjectActivation::SetActiveIfChanged(modeOnObject, value);
    ObjectActivation::SetActiveIfChanged(modeOffObject, !value);
}

void HeroDetailScreen::OnLevelUpClicked()
{
    // Stays null until a Refresh has found a hero, so an early click is ignored.
    if (hero == nullptr)
        return;
    // The roster is asked by definition and does the levelling; this screen changes no hero state
    // itself.
    corvane::Required(Game::get_Progress()).get_Heroes()->LevelUp(hero->get_Definition());
    // Redraws directly, without relying on an event to bring the new level and price to the
    // screen.
    Refresh();
}

// Handlers that Awake finds by name also appear in the method list of the second table, so a
// rename has to reach both places.
CORVANE_DEFINE_CLASS(HeroDetailScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<HeroDetailScreen>(), CORVANE_FIELD(hero, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    HeroDetailScreen, GameAssembly, "", "HeroDetailScreen", corvane::kClassPublic,
    CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(nameText, corvane::kFieldPublic),
    CORVANE_FIELD(levelUpPrice, corvane::kFieldPublic), CORVANE_FIELD(modelParent, corvane::kFieldPublic),
    CORVANE_FIELD(descriptionText, corvane::kFieldPublic), CORVANE_FIELD(damageText, corvane::kFieldPublic),
    CORVANE_FIELD(damageGainText, corvane::kFieldPublic), CORVANE_FIELD(modeOnObject, corvane::kFieldPublic),
    CORVANE_FIELD(modeOffObject, corvane::kFieldPublic), CORVANE_FIELD(shareButton, corvane::kFieldPublic),
    CORVANE_FIELD(arguments, corvane::kFieldPrivate), CORVANE_FIELD(hero, corvane::kFieldPrivate),
    CORVANE_FIELD(model, corvane::kFieldPrivate), CORVANE_FIELD(mode, corvane::kFieldPrivate),
    CORVANE_FIELD(unlockedHandler, corvane::kFieldPrivate), CORVANE_FIELD(levelledHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(statsHandler, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs),
    CORVANE_METHOD(OnBack), CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Refresh),
    CORVANE_METHOD(ShareArgs), CORVANE_METHOD(ShowModel), CORVANE_METHOD(DestroyModel), CORVANE_METHOD(SetMode),
    CORVANE_METHOD(OnLevelUpClicked), CORVANE_METHOD(OnToggleModeClicked), CORVANE_METHOD(OnHeroUnlocked),
    CORVANE_METHOD(OnHeroLevelled), CORVANE_METHOD(OnStatsChanged))
