#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AnalyticsParameters;
class CoinAmountView;
class Graphic;
class Selectable;
class SoundTrigger;
class Text;
namespace KestrumEngine
{
class Animator;
namespace UI
{
class Image;
}
}
namespace System
{
class Action;
}

// The confirm panel the reset animation pauses on. The player's confirm hands the stored callback
// on and locks input until the map's sequence goes on.
class ResetConfirmPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ResetConfirmPanel, KestrumEngine::CorvaneBehaviour)

    // Refreshes the texts and gives the analytics holder a fresh, empty set of parameters.
    void OnEnable();
    // The run about to start, the stage reached out of the content's stages (stage 0 counts as 1),
    // the heroes owned and the reset reward.
    void RefreshTexts();
    // Stores the callback, makes the button usable, releases the input lock and shows the panel.
    void Show(System::Action* confirm);
    // The button: the callback when one is stored; the button is disabled and input locked in any case.
    void Confirm();
    void Hide();
    // The clip's highlight of the stage line: at the content's last stage the line takes the
    // badge's colour and the second sound plays.
    void OnStageHighlight();

    static constexpr char kShowTrigger[] = "Show";
    static constexpr char kHideTrigger[] = "Hide";
    static constexpr char kConfirmedTrigger[] = "Confirmed";

    static constexpr char kRunKey[] = "reset.confirm.run";
    static constexpr char kStageKey[] = "reset.confirm.stage";
    static constexpr char kHeroesKey[] = "reset.confirm.heroes";

    KestrumEngine::Animator* animator = nullptr;
    Text* resetNumberText = nullptr;
    Text* stageText = nullptr;
    Graphic* maxStageBadge = nullptr;
    Text* heroesText = nullptr;
    Text* rewardText = nullptr;
    Selectable* confirmButton = nullptr;
    AnalyticsParameters* analyticsHolder = nullptr;
    SoundTrigger* sounds = nullptr;
    System::Action* onConfirm = nullptr;
};

// Drives the reset animation: started by a trigger, paused at the clip's confirm moment until the
// player confirms, and reporting the clip's refresh and finished moments, each once per Play.
class ResetAnimator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ResetAnimator, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void Play(System::Action* finished, System::Action* refresh);
    // Animation events of the clip.
    void OnShowConfirm();
    void Resume();
    void OnRefreshPoint();
    void OnFinished();

    static constexpr char kPlayTrigger[] = "PlayReset";

    KestrumEngine::Animator* animator = nullptr;
    ResetConfirmPanel* confirmPanel = nullptr;
    System::Action* onFinished = nullptr;
    System::Action* onRefresh = nullptr;
};

// Shows the result of a progress reset on the map: the new run's number, the coins and the strongest
// hero's portrait of the finished run, and tells its caller once its animation is done.
class ResetResultPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ResetResultPanel, KestrumEngine::CorvaneBehaviour)

    void Show(int32_t resetNumber, System::Action* done);
    void SetShown(bool value);
    void RefreshRunLabel();
    // The animation event at the end of the panel's clip: the callback once.
    void Done();
    static corvane::String* FormatRunNumber(int32_t n);
    void Reset();

    static constexpr char kRunNumberKey[] = "reset.run_number";
    static constexpr char kRewardKey[] = "reset.reward";
    static constexpr char kShownParameter[] = "Shown";
    static constexpr char kResetsParameter[] = "HasResets";
    static constexpr char kMovedTrigger[] = "ShowRun";
    static constexpr char kStayedTrigger[] = "ShowFirst";

    // The coins a stage of the finished run was worth: what an enemy of the current stage gives.
    static double GetCurrentStageCoinValue();

    KestrumEngine::Animator* animator = nullptr;
    Text* titleLabel = nullptr;
    CoinAmountView* coinView = nullptr;
    KestrumEngine::UI::Image* heroImage = nullptr;
    Text* rewardLabel = nullptr;
    Text* runLabel = nullptr;
    System::Action* onDone = nullptr;
    int32_t shownRunNumber = -1;
};
