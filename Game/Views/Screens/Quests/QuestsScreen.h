#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

#include <cstdint>

class AttachToAnchor;
class ChallengeCard;
class QuestRowView;
namespace System
{
class MulticastDelegate;
}

// What the quests screen is opened with; its presence is what the screen checks.
class QuestsScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(QuestsScreenArgs, ScreenArgs)

public:
    static QuestsScreenArgs* New();
};

// The screen listing the quests of the quest log, one row per slot, with the card of the current
// stage challenge; opened from the main screen's quest panel. A claimed reward flies from its row.
class QuestsScreen : public SceneScreen
{
    CORVANE_CLASS(QuestsScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of this screen's class are kept and shown; others, or none, are forgotten.
    void SetArgs(ScreenArgs* received) override;
    // Listens for claimed rewards and shows the log; closing this screen starts no unload of
    // unused assets. Rows beyond the log's slots are an error of the scene, logged here once and
    // hidden.
    void OnEnable();
    void OnDisable();
    // Every row from its slot, then the card from the current challenge.
    void Refresh();
    // The reward fly from the row's second reward text, carrying the count.
    void OnRewardClaimed(QuestRowView* row, int32_t count);
    // Whether the quests screen is loaded and registered with the screen loader now.
    static bool IsLoaded();

    static constexpr char kSceneName[] = "QuestsScreen";
    static constexpr char kSurplusRowsMessage[] = "The quests screen has more rows than the quest log has slots: ";

    corvane::Array<QuestRowView*>* rows = nullptr;
    ChallengeCard* challengeCard = nullptr;
    AttachToAnchor* rewardFlyPrefab = nullptr;
    QuestsScreenArgs* args = nullptr;

private:
    // The rows the log has slots for.
    int32_t ShownRowCount();
    System::MulticastDelegate* claimedHandler = nullptr;
};
