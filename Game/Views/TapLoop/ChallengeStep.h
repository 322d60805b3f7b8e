#pragma once

#include "Game/Views/Screens/StepBehaviour.h"

class Challenge;

// The guided step that announces a timed challenge when one starts: it holds gameplay while the
// challenge screen is up.
class ChallengeStep : public StepBehaviour
{
    CORVANE_CLASS(ChallengeStep, StepBehaviour)

public:
    StepKind get_Kind() override { return kKind; }
    // Listens for started challenges until the step is done.
    void OnEnable();
    void OnDestroy();
    void Complete() override;
    void OnChallengeStarted(Challenge*) { TryStart(); }
    // Opens the screen for the current challenge and waits until it has come and gone; a screen
    // that cannot load reports its close at once, so the wait never outlives it.
    corvane::Enumerator Run() override;
    void OnScreenClosed(bool) { screenClosed = true; }

    static constexpr StepKind kKind = StepKind::Challenge;

    bool subscribed = false;
    bool screenClosed = false;

private:
    void Unsubscribe();
    static bool IsScreenLoaded();
    System::MulticastDelegate* handler = nullptr;
};
