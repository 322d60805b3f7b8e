/*
 * Opens the tier screen for one hero and fills its texts and figure. Open suspends the companion
 * content and hands the arguments to the screen loader. SetArgs finds the hero among the owned
 * ones and either fills the screen or closes it at once. OnDestroy resumes the companion, which is
 * the counterpart of the suspend in Open.
 */
#include "Game/Views/Creatures/HeroViews/HeroTierScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

using KestrumEngine::Object;

// The definition is stored without a test; SetArgs checks that it is alive before using it.
HeroTierScreen::Args* HeroTierScreen::Args::New(HeroDefinition* definition)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->definition = definition;
    return args;
}

void HeroTierScreen::Open(Args* args)
{
    // The resume sits in OnDestroy and not in the close handlers, so neither button needs one of
    // its own.
    ActiveContent::get_Instance()->SuspendCompanion();
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* HeroTierScreen::get_StaticSceneName()
{
    // Made on the first call and kept, so Open and get_SceneName share one string object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

// Holds a single entry, the hero's name under the shared parameter name. The unlock screen fills
// its named text through this method too.
NamedParameterText::Parameters* HeroTierScreen::NameParameters(corvane::String* name)
{
    auto* parameters = NamedParameterText::Parameters::New();
    parameters->Add(corvane::String::New(kNameParameter), name);
    return parameters;
}

void HeroTierScreen::SetArgs(ScreenArgs* args)
{
    // Arguments that are null or of another type leave both fields null, which leads to the
    // closing branch below.
    arguments = dynamic_cast<Args*>(args);
    definition = arguments != nullptr ? arguments->definition : nullptr;
    HeroState* hero = Object::op_Implicit(definition)
                          ? corvane::Required(Game::get_Progress()).get_Heroes()->GetOwnedHero(definition)
                          : nullptr;
    if (hero == nullptr)
    {
        // Blanks whatever the two labels held before the close begins.
        for (::Text* label : {nameText, multiplierText})
        {
            if (Object::op_Implicit(label))
                label->set_text(corvane::String::Empty());
        }
        CloseNow(false);
        // Needed because everything below uses the definition and the hero without testing them
        // again.
        return;
    }
    HeroRow* row = definition->get_TableRow();
    // A definition without a table row gives an empty name, so the upper-casing below still has a
    // string to work on.
    corvane::String* name = row != nullptr ? row->GetLocalizedName() : corvane::String::Empty();
    if (Object::op_Implicit(nameText))
        nameText->set_text(name->ToUpperInvariant());
    if (Object::op_Implicit(multiplierText))
    {
        // The multiplier is shown as a whole number: 2.6 is rounded to 3 before it becomes text
        // and fills the localized format.
        const double multiplier = System::Math::Round(hero->GetTierMultiplier());
        // Inside this block the name means the format's argument array, not the field that holds
        // the screen's Args.
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] =
            corvane::String::Format(corvane::String::New("{0}"), corvane::Box(corvane::ClassOf<double>(), &multiplier));
        multiplierText->set_text(Localization::Format(corvane::String::New(kMultiplierKey), arguments));
    }
    // The tier serves as the stage index; ShowModel brings it into the range the definition has.
    ShowModel(hero->get_Tier(), kOrderRaise);
    if (Object::op_Implicit(namedText))
    {
        ObjectActivation::SetActiveIfChanged(namedText->get_gameObject(), true);
        // Gets the name in its localized casing; only nameText shows it in capitals.
        namedText->SetParameters(NameParameters(name));
    }
    SetGroupsActive(false);
}

void HeroTierScreen::ShowModel(int32_t stage, int32_t raise)
{
    // The tier's stage, or the last one the definition has.
    const int32_t count =
        Object::op_Implicit(definition) && definition->stages != nullptr ? definition->stages->get_Length() : 0;
    // With three stages, tier 5 shows stage 2 and a negative tier shows stage 0. The count test
    // also keeps std::clamp from getting an upper bound of -1 below its lower bound of 0, which it
    // does not allow.
    const int32_t clamped = count > 0 ? std::clamp(stage, 0, count - 1) : 0;
    HeroScreenFigure::Show(get_gameObject(), modelParent, definition, clamped, raise, authoredOrders);
}

void HeroTierScreen::SetGroupsActive(bool flag)
{
    HeroScreenFigure::SetGroupsActive(shownWhileOpen, hiddenWhileOpen, flag);
}

// Runs the screen's own clean-up before the base class does its part.
void HeroTierScreen::OnDestroy()
{
    ActiveContent::get_Instance()->ResumeCompanion();
    SceneScreen::OnDestroy();
}

CORVANE_DEFINE_CLASS(HeroTierScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<HeroTierScreen>(), CORVANE_FIELD(definition, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroTierScreen, GameAssembly, "", "HeroTierScreen", corvane::kClassPublic,
                     CORVANE_FIELD(nameText, corvane::kFieldPublic),
                     CORVANE_FIELD(multiplierText, corvane::kFieldPublic),
                     CORVANE_FIELD(modelParent, corvane::kFieldPublic), CORVANE_FIELD(namedText, corvane::kFieldPublic),
                     CORVANE_FIELD(shownWhileOpen, corvane::kFieldPublic),
                     CORVANE_FIELD(hiddenWhileOpen, corvane::kFieldPublic),
                     CORVANE_FIELD(arguments, corvane::kFieldPrivate),
                     CORVANE_FIELD(definition, corvane::kFieldPrivate),
                     CORVANE_FIELD(authoredOrders, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnShown), CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(OnCloseClicked), CORVANE_METHOD(OnConfirmClicked), CORVANE_METHOD(ShowModel),
                     CORVANE_METHOD(ClearModel), CORVANE_METHOD(SetGroupsActive), CORVANE_METHOD(NameParameters))
