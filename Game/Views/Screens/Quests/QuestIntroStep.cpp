/*
 * Runs the one-time introduction of the quest panel as a coroutine that waits on screens, time and
 * the player's own tap. OnEnable connects to attached stages, OnStageStarted lets those past the
 * quiet ones through to TryStart, and Run does the work. Run holds a gameplay lock under this
 * step's key and an input lock, and each of its two branches has to give both back. QuestButton
 * plays the animation and reports its end to OnIntroDone, which runs independently of the
 * coroutine's own timing.
 */
#include "Game/Views/Screens/Quests/QuestIntroStep.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/Quests/QuestButton.h"
#include "Game/Views/Screens/Quests/QuestsScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Text/Text.h"

void QuestIntroStep::OnEnable()
{
    // A finished step does not listen again, and the flag keeps a second enable from connecting a
    // second handler: disabling does not disconnect in this class, only Unsubscribe does.
    if (IsDone(kKind) || subscribed)
        return;
    handler = System::MulticastDelegate::New(corvane::ClassOf<StagePlayEvent>(), this,
                                             *corvane::ClassOf<QuestIntroStep>().FindMethod("OnStageStarted", 1));
    EventSubscription::Connect(StagePlay::LocationAttached, handler);
    subscribed = true;
}

void QuestIntroStep::Unsubscribe()
{
    // Reached from Run as well as from Complete, which OnDestroy also calls, so repeated calls
    // must do nothing.
    if (!subscribed)
        return;
    EventSubscription::Disconnect(StagePlay::LocationAttached, handler);
    subscribed = false;
}

void QuestIntroStep::Complete()
{
    Unsubscribe();
    StepBehaviour::Complete();
}

void QuestIntroStep::OnStageStarted(StagePlay* play)
{
    // Stage 10 is still ignored, stage 11 is the first to pass.
    if (play == nullptr || play->Stage == nullptr || play->Stage->get_Number() <= kLastQuietStage)
        return;
    TryStart();
}

bool QuestIntroStep::FollowUpLoaded()
{
    // With no follow-up configured this is false without asking the loader, so the waits in Run do
    // not hang on an empty name.
    return !corvane::String::IsNullOrEmpty(followUpScene) &&
           KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(followUpScene));
}

corvane::Enumerator QuestIntroStep::Run()
{
    // Gives way once before the first check, so the screens are not judged in the same call that
    // started the coroutine.
    co_yield nullptr;
    while (ScreenLoader::IsAnyScreenOpen() || FollowUpLoaded())
        co_yield nullptr;

    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    // Recorded at once: a player who leaves during the introduction is not shown it again.
    MarkDone(kKind);
    // The step is recorded as done, so later stages need not reach it any more.
    Unsubscribe();
    corvane::String* lockKey = get_LockKey();
    GameplayLocks& locks = corvane::Required(progress.get_GameplayLocks());
    locks.Acquire(lockKey);
    // Set before the animation starts: QuestButton::OnEnable reads this flag, so a panel enabled
    // from now on comes up as introduced.
    corvane::Required(progress.get_IdFlags()).Add(QuestButton::kIntroducedFlag);
    InputFocus::set_Locked(true);
    QuestButton& button = corvane::Required(questButton);

    // The branch depends on the highest stage in the progress, not on the stage that was started.
    // With 11 the guide follows; with 14 the animation is started without a callback and both
    // locks are released at once, without waiting for its end.
    if (corvane::Required(progress.get_StageProgress()).get_HighestStage() != kGuidedStage)
    {
        button.PlayIntro(nullptr);
        InputFocus::set_Locked(false);
        locks.Release(lockKey);
        co_return;
    }

    auto* introDone = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<QuestIntroStep>().FindMethod("OnIntroDone", 0)));
    button.PlayIntro(introDone);
    if (KestrumEngine::Object::op_Implicit(message))
    {
        // The message takes one argument, the boxed number 10.
        int32_t quietStages = kLastQuietStage;
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &quietStages);
        message->set_text(Localization::GetWithArgs(corvane::String::New(kMessageKey), arguments));
    }
    if (KestrumEngine::Object::op_Implicit(messagePanel))
        messagePanel->ShowActivate(true);
    // The pointer stays on the message target for 5 seconds while input is still locked.
    HintPointer::Show(hintTarget, false, corvane::String::Empty(), kMessagePointerSize);
    co_yield KestrumEngine::WaitForSeconds::New(kMessageSeconds);

    HintPointer::Hide();
    // Input has to be free again before the player can follow the pointer, which now moves to the
    // panel. The gameplay lock stays until the quests screen has loaded.
    InputFocus::set_Locked(false);
    InputFocus::TryAcquire(button.get_gameObject());
    HintPointer::Show(static_cast<KestrumEngine::RectTransform*>(button.get_transform()), true,
                      corvane::String::Empty(), kButtonPointerSize);
    // There is no time limit: the guide goes on only once the quests screen is there, however long
    // the player takes.
    while (!QuestsScreen::IsLoaded())
        co_yield nullptr;
    HintPointer::Hide();
    InputFocus::Release();
    locks.Release(lockKey);

    while (QuestsScreen::IsLoaded())
        co_yield nullptr;
    if (!corvane::String::IsNullOrEmpty(followUpScene))
    {
        ScreenLoader::Open(followUpScene, nullptr);
        // Two waits are needed: first for the screen to appear, then for it to go. With the second
        // alone, a screen still loading would look closed already and the step would end early.
        while (!FollowUpLoaded())
            co_yield nullptr;
        while (FollowUpLoaded())
            co_yield nullptr;
    }
}

void QuestIntroStep::OnIntroDone()
{
    QuestButton& button = corvane::Required(questButton);
    if (KestrumEngine::Object::op_Implicit(effectPrefab) && KestrumEngine::Object::op_Implicit(message))
    {
        // The effect starts where the message stands, so it is created before the message panel is
        // hidden, and is then attached to the quest panel.
        auto* effect = static_cast<AttachToAnchor*>(KestrumEngine::Object::Instantiate(
            effectPrefab, message->get_transform()->get_position(), KestrumEngine::Quaternion::get_identity()));
        effect->get_transform()->SetParent(button.get_transform(), true);
        effect->Refresh(OptionalInt{0, false});
    }
    if (KestrumEngine::Object::op_Implicit(messagePanel))
        messagePanel->SetShown(false);
}

// OnStageStarted and OnIntroDone are looked up by name above, so they must stay in this list.
CORVANE_DEFINE_CLASS(QuestIntroStep, GameAssembly, "", "QuestIntroStep", corvane::kClassPublic,
                     CORVANE_FIELD(questButton, corvane::kFieldPublic), CORVANE_FIELD(message, corvane::kFieldPublic),
                     CORVANE_FIELD(messagePanel, corvane::kFieldPublic),
                     CORVANE_FIELD(effectPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(hintTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(followUpScene, corvane::kFieldPublic),
                     CORVANE_FIELD(subscribed, corvane::kFieldPrivate), CORVANE_FIELD(handler, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnStageStarted),
                     CORVANE_METHOD(OnIntroDone))
