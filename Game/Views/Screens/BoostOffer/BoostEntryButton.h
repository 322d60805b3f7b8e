#pragma once

#include "Game/Views/Screens/AnimatedNotice.h"
#include "Platform/Corvane/IteratorBlock.h"

class BoostChosenArgs;
class StagePlay;
namespace System
{
class MulticastDelegate;
}

// The main screen's button that opens the boost offer; its animator shows whether the offer is
// ready. It never shows ready while the welcome-back screen is open: it waits (once per enable)
// for that screen to close and then refreshes.
class BoostEntryButton : public AnimatedNotice
{
    CORVANE_CLASS(BoostEntryButton, AnimatedNotice)

public:
    void OnEnable();
    void OnDisable();
    void Refresh();
    corvane::Enumerator WaitForOfflineScreen();
    void Attention();
    bool TryAttention();
    void RefreshAndTrigger();
    void OpenOffer();
    // The offer screen's close result.
    void OnOfferClosed(bool result) { (void)result, Refresh(); }

    void OnStageSet(StagePlay* play) { (void)play, Refresh(); }
    void OnChosen(BoostChosenArgs* args) { (void)args, Refresh(); }

    static constexpr char kReadyParameter[] = "Ready";
    static constexpr char kAttentionTrigger[] = "Attention";
    static constexpr char kRefreshTrigger[] = "Refreshed";

    System::MulticastDelegate* stageHandler = nullptr;
    System::MulticastDelegate* readyHandler = nullptr;
    System::MulticastDelegate* chosenHandler = nullptr;
    System::MulticastDelegate* restartedHandler = nullptr;
};
