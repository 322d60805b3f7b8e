/*
 * Presents a granted hero and holds gameplay back while no other content is active. Open suspends
 * the companion if there is no content and loads the screen; SetArgs fills it, then either marks
 * the reward as shown or takes the gameplay lock. The holdsLock flag ties SetArgs to the end of
 * the screen. OnCloseClicked releases the lock and clears the flag, and OnDestroy does the same
 * clean-up only if the flag is still set, so a screen destroyed without a close does not leave
 * gameplay locked.
 */
#include "Game/Views/Creatures/HeroViews/HeroUnlockScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroReward.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/HeroViews/HeroTierScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace unlock_parts
{
corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// The value becomes the only argument of the localized format found under the key.
corvane::String* Formatted(const char* key, corvane::String* value)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = value;
    return Localization::Format(Str(key), arguments);
}

// A definition without an id matches nothing. The definition itself is not tested here, so callers
// must have one; SetArgs calls this only after its alive test.
bool IsId(HeroDefinition* definition, const char* id)
{
    return definition->id != nullptr && definition->id->ToUtf8() == id;
}
}

// The source may be null, since MarkSourceShown tests it. The two flags are independent: one picks
// the title and takes part in showing the named text, the other picks the intro animation.
HeroUnlockScreen::Args* HeroUnlockScreen::Args::New(HeroReward* source, HeroDefinition* definition, bool alternateTitle,
                                                    bool alternateIntro)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->source = source;
    args->definition = definition;
    args->alternateTitle = alternateTitle;
    args->alternateIntro = alternateIntro;
    return args;
}

// The answer is read afresh on each call, so holdsLock keeps the outcome SetArgs acted on for use
// in OnDestroy.
bool HeroUnlockScreen::HasContent()
{
    return ActiveContent::get_Instance()->Query() != nullptr;
}

void HeroUnlockScreen::Open(Args* args)
{
    // With content active the companion is left as it is, and SetArgs takes no lock either.
    if (!HasContent())
        ActiveContent::get_Instance()->SuspendCompanion();
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* HeroUnlockScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void HeroUnlockScreen::SetArgs(ScreenArgs* args)
{
    arguments = dynamic_cast<Args*>(args);
    definition = arguments != nullptr ? arguments->definition : nullptr;
    // A living definition can only have come from the arguments, so they are used without a null
    // test inside this branch.
    if (Object::op_Implicit(definition))
    {
        HeroRow* row = definition->get_TableRow();
        corvane::String* name = row != nullptr ? row->GetLocalizedName() : corvane::String::Empty();
        if (Object::op_Implicit(titleText))
            titleText->set_text(
                Localization::Get(unlock_parts::Str(arguments->alternateTitle ? kNewHeroTitleKey : kTitleKey)));
        // Capitalizes the finished text, so the words of the localized format change along with
        // the name.
        if (Object::op_Implicit(nameText))
            nameText->set_text(unlock_parts::Formatted(kNameKey, name)->ToUpperInvariant());
        HeroStats* first = definition->GetFirstLevelStats();
        // A hero without stats for its first level is shown with a damage of 0.
        corvane::String* damage = NumberFormat::FormatShort(unlock_parts::Str(NumberFormat::kDecimalsFormat),
                                                            first != nullptr ? first->get_Damage() : 0.0);
        // Used twice: it picks the wording of the damage text and keeps the named text hidden.
        const bool special = unlock_parts::IsId(definition, HeroReward::kSpecialHeroId);
        if (Object::op_Implicit(damageText))
            damageText->set_text(
                unlock_parts::Formatted(special ? kSpecialDamageKey : kDamageKey, damage)->ToUpperInvariant());
        ShowModel(0, kOrderRaise);
        // An ordinary hero with alternateTitle set gets the named text. The special hero, the
        // starter hero and any opening with the flag unset do not.
        const bool withNamedText =
            arguments->alternateTitle && !special && !unlock_parts::IsId(definition, HeroRoster::kStarterHeroId);
        if (Object::op_Implicit(namedText))
        {
            // Set in both directions, so an object that was active beforehand is hidden when the
            // text does not apply. The parameters are filled only when it is shown.
            ObjectActivation::SetActiveIfChanged(namedText->get_gameObject(), withNamedText);
            if (withNamedText)
                namedText->SetParameters(HeroTierScreen::NameParameters(name));
        }
        SetGroupsActive(false);
    }
    else
    {
        // Without a living definition the screen still opens, unlike the tier screen: name and
        // damage are blanked, the title, figure and groups stay untouched, and the lock and
        // animator steps below run as usual.
        for (::Text* label : {nameText, damageText})
        {
            if (Object::op_Implicit(label))
                label->set_text(corvane::String::Empty());
        }
    }
    get_gameObject()->SetActive(true);
    const bool content = HasContent();
    if (content)
    {
        // With content the reward counts as shown from the opening. In the locked case it is
        // marked only on close or in OnDestroy.
        MarkSourceShown();
        holdsLock = false;
    }
    else
    {
        corvane::Required(Game::get_Progress()).get_GameplayLocks()->Acquire(unlock_parts::Str(kLockKey));
        holdsLock = true;
    }
    if (Object::op_Implicit(animator))
    {
        // Tests the arguments again because this part also runs when SetArgs received none.
        const bool alternate = arguments != nullptr && arguments->alternateIntro;
        animator->SetBool(unlock_parts::Str(alternate ? kAlternateIntroParameter : kIntroParameter), true);
        animator->SetBool(unlock_parts::Str(kWithContentParameter), content);
        // A step of zero time makes the animator take in the new parameters now instead of at its
        // next regular update.
        animator->Update(0.0f);
    }
}

// Passes the stage on without clamping it to the definition's stages as the tier screen does;
// SetArgs asks for stage 0.
void HeroUnlockScreen::ShowModel(int32_t stage, int32_t raise)
{
    HeroScreenFigure::Show(get_gameObject(), modelParent, definition, stage, raise, authoredOrders);
}

void HeroUnlockScreen::SetGroupsActive(bool flag)
{
    HeroScreenFigure::SetGroupsActive(shownWhileOpen, hiddenWhileOpen, flag);
}

// After an opening with content this runs a second time on close, so MarkShown has to bear
// repeated calls.
void HeroUnlockScreen::MarkSourceShown()
{
    if (arguments != nullptr && arguments->source != nullptr)
        arguments->source->MarkShown();
}

// Clears both intro parameters, so it need not know which one SetArgs chose. The content parameter
// keeps its value.
void HeroUnlockScreen::ResetIntro()
{
    if (!Object::op_Implicit(animator))
        return;
    animator->SetBool(unlock_parts::Str(kIntroParameter), false);
    animator->SetBool(unlock_parts::Str(kAlternateIntroParameter), false);
}

void HeroUnlockScreen::OnCloseClicked()
{
    ResetIntro();
    // The lock set ignores a key it does not hold, so a close after a content-backed opening is safe.
    corvane::Required(Game::get_Progress()).get_GameplayLocks()->Release(unlock_parts::Str(kLockKey));
    // Cleared before CloseNow, so that OnDestroy does not release, resume and mark a second time.
    holdsLock = false;
    ActiveContent::get_Instance()->ResumeCompanion();
    MarkSourceShown();
    CloseNow(true);
}

void HeroUnlockScreen::OnIntroFinished()
{
    GameLog::Info(unlock_parts::Str(kResetLine));
    // An event that arrives once the object is switched off leaves the animator alone.
    if (get_gameObject()->get_activeSelf())
        ResetIntro();
}

void HeroUnlockScreen::OnOutroFinished()
{
    if (get_gameObject()->get_activeSelf())
        ResetIntro();
}

void HeroUnlockScreen::OnDestroy()
{
    // Reached with the flag set only when the screen goes away without OnCloseClicked, for
    // instance when its scene is unloaded.
    if (holdsLock)
    {
        // Progress may be gone by the time the screen is destroyed, so it is tested here, while
        // the close handler requires it.
        if (PlayerProgress* progress = Game::get_Progress(); progress != nullptr)
            progress->get_GameplayLocks()->Release(unlock_parts::Str(kLockKey));
        holdsLock = false;
        ActiveContent::get_Instance()->ResumeCompanion();
        MarkSourceShown();
    }
    SceneScreen::OnDestroy();
}

// The animation event handlers are registered too, the empty ones included, so that they can be
// found by name.
CORVANE_DEFINE_CLASS(HeroUnlockScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<HeroUnlockScreen>(), CORVANE_FIELD(source, corvane::kFieldPublic),
                     CORVANE_FIELD(definition, corvane::kFieldPublic),
                     CORVANE_FIELD(alternateTitle, corvane::kFieldPublic),
                     CORVANE_FIELD(alternateIntro, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroUnlockScreen, GameAssembly, "", "HeroUnlockScreen", corvane::kClassPublic,
                     CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(nameText, corvane::kFieldPublic),
                     CORVANE_FIELD(damageText, corvane::kFieldPublic),
                     CORVANE_FIELD(modelParent, corvane::kFieldPublic), CORVANE_FIELD(namedText, corvane::kFieldPublic),
                     CORVANE_FIELD(shownWhileOpen, corvane::kFieldPublic),
                     CORVANE_FIELD(hiddenWhileOpen, corvane::kFieldPublic),
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(arguments, corvane::kFieldPrivate),
                     CORVANE_FIELD(definition, corvane::kFieldPrivate),
                     CORVANE_FIELD(holdsLock, corvane::kFieldPrivate),
                     CORVANE_FIELD(authoredOrders, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(OnCloseClicked), CORVANE_METHOD(ShowModel), CORVANE_METHOD(ClearModel),
                     CORVANE_METHOD(SetGroupsActive), CORVANE_METHOD(OnIntroFinished), CORVANE_METHOD(OnOutroFinished),
                     CORVANE_METHOD(OnFigureShown), CORVANE_METHOD(OnTitleShown), CORVANE_METHOD(OnDamageShown))
