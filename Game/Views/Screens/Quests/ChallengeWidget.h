#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Challenge;
class RewardItem;
class StagePlay;
class Text;
namespace KestrumEngine
{
class Animator;
}
namespace KestrumEngine::UI
{
class Image;
}
namespace System
{
class MulticastDelegate;
}

// The stage challenge beside the quest slots of the main screen: its progress, icon and time left.
// A lapsed challenge is shown as lapsed and let go once no screen is open or loading.
class ChallengeWidget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChallengeWidget, KestrumEngine::CorvaneBehaviour)

public:
    void Show(Challenge* challenge);
    void Refresh();
    void UpdateTimeLeft();
    // Runs every frame.
    void Update();
    void OnEnable();
    void OnDisable();
    void OnReached(Challenge* challenge);
    void OnLapsed(Challenge* challenge);
    // The bound challenge was claimed: it is dismissed and let go.
    void OnChallengeClaimed(Challenge* challenge, corvane::Array<RewardItem*>* rewards);
    void OnStageStarted(StagePlay*) { Refresh(); }
    corvane::Enumerator CloseDelayRoutine();
    Challenge* get_Bound() { return bound; }

    // "reached/target" of a challenge: the stage it is at, capped at the target.
    static corvane::String* ProgressTextOf(Challenge* challenge);
    // A new sprite of the whole texture of the challenge's content, pivoted at its centre, on the
    // icon; the icon keeps its sprite when the content has no live texture.
    static void ShowContentIcon(KestrumEngine::UI::Image* icon, Challenge* challenge);
    // The clock text of the challenge's time left on the label.
    static void ShowTimeLeft(::Text* label, Challenge* challenge);

    static constexpr char kDoneBool[] = "done";
    static constexpr char kLapsedBool[] = "lapsed";
    static constexpr char kDismissTrigger[] = "dismiss";
    static constexpr char kHasChallengeBool[] = "hasChallenge";
    static constexpr char kLapsedLog[] = "The stage challenge lapsed";
    static constexpr float kAfterScreensSeconds = 1.0f;

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* progressText = nullptr;
    ::Text* countdownText = nullptr;
    Challenge* bound = nullptr;

private:
    void SetBool(const char* name, bool value);
    System::MulticastDelegate* reachedHandler = nullptr;
    System::MulticastDelegate* lapsedHandler = nullptr;
    System::MulticastDelegate* stageHandler = nullptr;
    System::MulticastDelegate* claimedHandler = nullptr;
};
