/*
 * Plays the reset sequence on the map and shows its texts. The reset animator starts a clip whose
 * events come back to it: at the confirm moment it shows the confirm panel and stops its own
 * animator, and the panel's confirm calls Resume to let the clip run on to its refresh and
 * finished moments. The result panel works apart from these two, showing the run's outcome and
 * calling back when its own clip ends. Callbacks for those moments are joined when added and
 * cleared when run, so each added one fires once.
 */
#include "Game/Views/Scenes/WorldMap/ResetViews.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Screens/AnalyticsParameters.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Game/Views/TapLoop/SoundTrigger.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <initializer_list>

using KestrumEngine::Object;

namespace
{
// Turns the C string constants of the classes into the string objects that the animator and
// localization calls take.
corvane::String* ResetText(const char* text)
{
    return corvane::String::New(text);
}

// The callbacks of the event, which is cleared first so that each fires at most once.
void RunOnce(System::Action*& callbacks)
{
    // The field is emptied before the call, not after, so a callback that starts the next round
    // can add new callbacks without having them wiped on return.
    System::Action* pending = callbacks;
    callbacks = nullptr;
    if (pending != nullptr)
        pending->Invoke();
}

// Localization takes objects, so each number is boxed; the order of the list is the order of the
// text's arguments.
corvane::String* WithNumbers(const char* key, std::initializer_list<int32_t> numbers)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(static_cast<int64_t>(numbers.size()));
    size_t i = 0;
    for (int32_t number : numbers)
        arguments->UncheckedAt(i++) = corvane::Box(corvane::ClassOf<int32_t>(), &number);
    return Localization::GetWithArgs(corvane::String::New(key), arguments);
}

// Joins instead of replacing, so a second caller does not push out the first. The joined callback
// is a return value, and the caller has to store it back.
System::Action* Added(System::Action* callbacks, System::Action* added)
{
    return static_cast<System::Action*>(System::MulticastDelegate::Combine(callbacks, added));
}
}

void ResetConfirmPanel::OnEnable()
{
    RefreshTexts();
    if (Object::op_Implicit(analyticsHolder))
        analyticsHolder->set_Parameters(AnalyticsParameters::Parameters::New());
}

// Without running progress all texts stay as they are. The other sources are tested one by one, so
// a missing roster or label costs just its own line.
void ResetConfirmPanel::RefreshTexts()
{
    PlayerProgress* progress = Game::progress;
    if (progress == nullptr)
        return;
    ProgressResetModel* resets = progress->get_ProgressReset();
    // A missing reset model counts as no resets, which shows run 1; with 2 resets done the line
    // shows 3.
    const int32_t resetCount = resets != nullptr ? resets->get_ResetCount() : 0;
    if (Object::op_Implicit(resetNumberText))
        resetNumberText->set_text(WithNumbers(kRunKey, {resetCount + 1}));
    // The stage as stored. The text below clamps it, while the badge compares it unclamped.
    const int32_t s = progress->get_StageProgress()->GetCurrent()->get_Number();
    GameData* data = GameData::get_Instance();
    const int32_t total = data != nullptr && data->stageTable != nullptr ? data->stageTable->get_Count() : 0;
    // With 50 stages, stage 0 is shown as 1 of 50 and stage 60 as 50 of 50. The inner max keeps
    // the upper bound at 1 or more when the table is missing, since std::clamp requires a lower
    // bound not above the upper one.
    if (Object::op_Implicit(stageText))
        stageText->set_text(WithNumbers(kStageKey, {std::clamp(s, 1, std::max(total, 1)), total}));
    if (Object::op_Implicit(maxStageBadge))
        maxStageBadge->get_gameObject()->SetActive(s >= total);
    if (Object::op_Implicit(heroesText) && progress->get_Heroes() != nullptr)
        heroesText->set_text(WithNumbers(kHeroesKey, {progress->get_Heroes()->get_OwnedCount()}));
    if (Object::op_Implicit(rewardText) && resets != nullptr)
        rewardText->set_text(
            NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), resets->GetReward()));
}

// Undoes what the last Confirm left behind, the disabled button and the locked input; without this
// the player could not answer the panel.
void ResetConfirmPanel::Show(System::Action* confirm)
{
    onConfirm = confirm;
    if (Object::op_Implicit(confirmButton))
        confirmButton->set_interactable(true);
    InputFocus::set_Locked(false);
    if (Object::op_Implicit(animator))
    {
        // A trigger stays set until a transition uses it, so a leftover hide request is dropped
        // here before it can close the panel just shown.
        animator->SetTrigger(ResetText(kShowTrigger));
        animator->ResetTrigger(ResetText(kHideTrigger));
    }
}

// The callback stays stored after the call. The disabled button is what keeps a second press from
// running it again until the next Show.
void ResetConfirmPanel::Confirm()
{
    if (onConfirm != nullptr)
        onConfirm->Invoke();
    if (Object::op_Implicit(confirmButton))
        confirmButton->set_interactable(false);
    InputFocus::set_Locked(true);
    if (Object::op_Implicit(animator))
        animator->SetTrigger(ResetText(kConfirmedTrigger));
}

// Starts the hide transition and nothing else: the button, the input lock and the stored callback
// stay as they are.
void ResetConfirmPanel::Hide()
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(ResetText(kHideTrigger));
}

void ResetConfirmPanel::OnStageHighlight()
{
    // The badge's active state, set by RefreshTexts, serves as the flag for the last stage, so no
    // progress is read here.
    if (!Object::op_Implicit(maxStageBadge) || !maxStageBadge->get_gameObject()->get_activeSelf())
        return;
    if (Object::op_Implicit(stageText))
        stageText->set_color(maxStageBadge->get_color());
    if (Object::op_Implicit(sounds))
        sounds->PlayAt(1);
}

void ResetAnimator::Awake()
{
    if (!Object::op_Implicit(animator))
        animator = GetComponent<KestrumEngine::Animator>();
}

// The callbacks are stored before the trigger, so they are in place when the clip's events arrive.
// The refresh callback is optional. A second Play before the clip ends adds to the waiting
// callbacks, and both sets run together.
void ResetAnimator::Play(System::Action* finished, System::Action* refresh)
{
    onFinished = Added(onFinished, finished);
    if (refresh != nullptr)
        onRefresh = Added(onRefresh, refresh);
    if (Object::op_Implicit(animator))
        animator->SetTrigger(ResetText(kPlayTrigger));
}

void ResetAnimator::OnShowConfirm()
{
    if (Object::op_Implicit(confirmPanel))
    {
        // Resume is found by its name and its zero parameters, and the result is used unchecked,
        // so renaming the method means changing this string too.
        auto* resume = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<ResetAnimator>().FindMethod("Resume", 0)));
        confirmPanel->Show(resume);
    }
    // Speed zero holds the clip at this moment; Resume sets it back to 1.
    if (Object::op_Implicit(animator))
        animator->set_speed(0.0f);
}

void ResetAnimator::Resume()
{
    if (Object::op_Implicit(animator))
        animator->set_speed(1.0f);
}

// Runs before OnFinished only if the clip places its events in that order; the two callback lists
// are independent.
void ResetAnimator::OnRefreshPoint()
{
    RunOnce(onRefresh);
}

void ResetAnimator::OnFinished()
{
    RunOnce(onFinished);
}

// Reads the stage and the heroes as they are at the call, so it describes the finished run only
// while progress still holds that run; the new run's number comes from the caller. At stage 8 it
// sets coins and portrait, gives the label 7 passed stages and fires the moved trigger. At stage 1
// those three parts are left alone and the other trigger fires.
void ResetResultPanel::Show(int32_t resetNumber, System::Action* done)
{
    // Lowers the shown parameter left from an earlier display before a new trigger is set.
    SetShown(false);
    onDone = Added(onDone, done);
    if (Object::op_Implicit(titleLabel))
        titleLabel->set_text(FormatRunNumber(resetNumber));
    const int32_t stage = Game::get_Progress()->get_StageProgress()->GetCurrent()->get_Number();
    const bool moved = stage > 1;
    if (moved && Object::op_Implicit(coinView))
        coinView->SetAmount(false, GetCurrentStageCoinValue());
    HeroRoster* roster = Game::get_Progress()->get_Heroes();
    // Stays null for a run that never left the first stage, so the portrait is then not replaced.
    HeroState* strongest = moved && roster != nullptr ? roster->GetStrongestHero() : nullptr;
    if (strongest != nullptr && Object::op_Implicit(heroImage))
        heroImage->set_sprite(strongest->get_TierImage());
    if (moved && Object::op_Implicit(rewardLabel))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        const int32_t passed = stage - 1;
        arguments->UncheckedAt(0) = corvane::Box(corvane::ClassOf<int32_t>(), &passed);
        rewardLabel->set_text(Localization::GetWithArgs(ResetText(kRewardKey), arguments));
    }
    if (Object::op_Implicit(animator))
        animator->SetTrigger(ResetText(moved ? kMovedTrigger : kStayedTrigger));
}

// Stages below 2 are worth nothing, the same border that Show uses for a run that moved. Missing
// progress counts as stage 0 and gives 0 as well.
double ResetResultPanel::GetCurrentStageCoinValue()
{
    PlayerProgress* progress = Game::get_Progress();
    const int32_t stage = progress != nullptr ? progress->get_StageProgress()->GetCurrent()->get_Number() : 0;
    return stage < 2 ? 0.0 : Progression::GetCoinRewardAtStage(stage, false, OptionalDouble{0.0, false});
}

void ResetResultPanel::SetShown(bool value)
{
    if (Object::op_Implicit(animator))
        animator->SetBool(ResetText(kShownParameter), value);
}

// Shows the current run: 3 finished resets give run 4. Label and animator are touched only when
// that number differs from the last one shown, so frequent calls cost little.
void ResetResultPanel::RefreshRunLabel()
{
    const int32_t resets = Game::get_Progress()->get_StageProgress()->GetResetCount();
    const int32_t n = resets + 1;
    if (n == shownRunNumber)
        return;
    shownRunNumber = n;
    if (Object::op_Implicit(runLabel))
        runLabel->set_text(FormatRunNumber(n));
    // True from the second run on; with no resets yet the parameter is false.
    if (Object::op_Implicit(animator))
        animator->SetBool(ResetText(kResetsParameter), resets > 0);
}

void ResetResultPanel::Done()
{
    RunOnce(onDone);
}

// Used for both the title and the run label, so the two word the number alike.
corvane::String* ResetResultPanel::FormatRunNumber(int32_t n)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    arguments->UncheckedAt(0) = corvane::Box(corvane::ClassOf<int32_t>(), &n);
    return Localization::GetWithArgs(ResetText(kRunNumberKey), arguments);
}

void ResetResultPanel::Reset()
{
    // Run numbers start at 1, so -1 matches none and the next RefreshRunLabel is sure to write the
    // label and the animator parameter again.
    shownRunNumber = -1;
    SetShown(false);
}

// The macro lists name each class's fields and methods; a member that is renamed or removed has to
// be changed here too.
CORVANE_DEFINE_CLASS(ResetConfirmPanel, GameAssembly, "", "ResetConfirmPanel", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(resetNumberText, corvane::kFieldPublic),
                     CORVANE_FIELD(stageText, corvane::kFieldPublic),
                     CORVANE_FIELD(maxStageBadge, corvane::kFieldPublic),
                     CORVANE_FIELD(heroesText, corvane::kFieldPublic), CORVANE_FIELD(rewardText, corvane::kFieldPublic),
                     CORVANE_FIELD(confirmButton, corvane::kFieldPublic),
                     CORVANE_FIELD(analyticsHolder, corvane::kFieldPublic),
                     CORVANE_FIELD(sounds, corvane::kFieldPublic), CORVANE_FIELD(onConfirm, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(RefreshTexts), CORVANE_METHOD(Show),
                     CORVANE_METHOD(Confirm), CORVANE_METHOD(Hide), CORVANE_METHOD(OnStageHighlight))
CORVANE_DEFINE_CLASS(ResetAnimator, GameAssembly, "", "ResetAnimator", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(confirmPanel, corvane::kFieldPublic),
                     CORVANE_FIELD(onFinished, corvane::kFieldPrivate),
                     CORVANE_FIELD(onRefresh, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Play),
                     CORVANE_METHOD(OnShowConfirm), CORVANE_METHOD(Resume), CORVANE_METHOD(OnRefreshPoint),
                     CORVANE_METHOD(OnFinished))
CORVANE_DEFINE_CLASS(ResetResultPanel, GameAssembly, "", "ResetResultPanel", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(titleLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(coinView, corvane::kFieldPublic), CORVANE_FIELD(heroImage, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardLabel, corvane::kFieldPublic), CORVANE_FIELD(runLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(onDone, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownRunNumber, corvane::kFieldPrivate), CORVANE_METHOD(Show),
                     CORVANE_METHOD(GetCurrentStageCoinValue), CORVANE_METHOD(SetShown),
                     CORVANE_METHOD(RefreshRunLabel), CORVANE_METHOD(Done), CORVANE_METHOD(FormatRunNumber),
                     CORVANE_METHOD(Reset))
