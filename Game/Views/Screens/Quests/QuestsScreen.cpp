/*
 * Binds the quest list to the task board: row i shows slot i, and the card gets the current
 * challenge. Refresh does this work and is reached from SetArgs, for arguments of this screen's
 * own class, and from OnEnable, which first subscribes to the rows' claim event and hides surplus
 * rows. While the subscription lasts, a claim leads to OnRewardClaimed, which spawns the flying
 * reward. OnDisable hands back the same delegate that OnEnable stored.
 */
#include "Game/Views/Screens/Quests/QuestsScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/Quests/ChallengeCard.h"
#include "Game/Views/Screens/Quests/QuestRowView.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

QuestsScreenArgs* QuestsScreenArgs::New()
{
    return static_cast<QuestsScreenArgs*>(corvane::NewObject(corvane::ClassOf<QuestsScreenArgs>()));
}

void QuestsScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* QuestsScreen::get_StaticSceneName()
{
    // Built on the first call and reused, so opening the screen and looking it up in IsLoaded use
    // the same string object.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void QuestsScreen::SetArgs(ScreenArgs* received)
{
    // The cast gives null both for no arguments and for another screen's arguments, and then the
    // rows stay as they are.
    args = dynamic_cast<QuestsScreenArgs*>(received);
    if (args != nullptr)
        Refresh();
}

int32_t QuestsScreen::ShownRowCount()
{
    // The smaller of both counts bounds every row loop: 5 rows with 3 slots give 3, 3 rows with 5
    // slots also give 3, and a missing row array gives 0.
    const int32_t slots =
        corvane::Required(corvane::Required(Game::get_Progress()).get_TaskBoard()->get_Entries()).get_Count();
    return std::min(rows != nullptr ? rows->get_Length() : 0, slots);
}

void QuestsScreen::OnEnable()
{
    // The handler is looked up by name and by its parameter count of 2, so a rename or a new
    // parameter of OnRewardClaimed must be repeated here.
    claimedHandler = System::MulticastDelegate::New(corvane::ClassOf<QuestRowClaimedEvent>(), this,
                                                    *corvane::ClassOf<QuestsScreen>().FindMethod("OnRewardClaimed", 2));
    EventSubscription::Connect(QuestRowView::RewardClaimed, claimedHandler);
    const int32_t total = rows != nullptr ? rows->get_Length() : 0;
    const int32_t shown = ShownRowCount();
    if (shown < total)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(
            (kSurplusRowsMessage + std::to_string(total) + " rows, " + std::to_string(shown) + " slots").c_str()));
        // With 5 rows and 3 slots this hides rows 3 and 4, the ones Refresh never reaches.
        for (int32_t i = shown; i < total; ++i)
            if (QuestRowView* row = (*rows)[i]; KestrumEngine::Object::op_Implicit(row))
                row->get_gameObject()->SetActive(false);
    }
    Refresh();
    unloadUnusedAssets = false;
}

void QuestsScreen::OnDisable()
{
    EventSubscription::Disconnect(QuestRowView::RewardClaimed, claimedHandler);
    Unregister();
}

void QuestsScreen::Refresh()
{
    const int32_t shown = ShownRowCount();
    for (int32_t i = 0; i < shown; ++i)
        if (QuestRowView* row = (*rows)[i]; KestrumEngine::Object::op_Implicit(row))
            row->SetSlot(i);
    if (KestrumEngine::Object::op_Implicit(challengeCard))
        challengeCard->SetChallenge(corvane::Required(Game::get_Progress()).get_Challenge()->get_Current());
}

void QuestsScreen::OnRewardClaimed(QuestRowView* row, int32_t count)
{
    // A claim without a positive count, or with no prefab or start text to fly from, shows no
    // effect.
    if (!KestrumEngine::Object::op_Implicit(row) || count < 1 || !KestrumEngine::Object::op_Implicit(rewardFlyPrefab) ||
        !KestrumEngine::Object::op_Implicit(row->secondRewardText))
        return;
    auto* start = static_cast<KestrumEngine::RectTransform*>(row->secondRewardText->get_transform());
    const KestrumEngine::Vector2 anchored = start->get_anchoredPosition();
    // The point is turned into world space because the new object is placed there when it is
    // instantiated.
    const KestrumEngine::Vector3 from = start->TransformPoint(anchored.x, anchored.y, 0.0f);
    auto* fly = static_cast<AttachToAnchor*>(
        KestrumEngine::Object::Instantiate(rewardFlyPrefab, from, KestrumEngine::Quaternion::get_identity()));
    fly->Refresh(OptionalInt{count, true});
}

bool QuestsScreen::IsLoaded()
{
    return KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(get_StaticSceneName()));
}

CORVANE_DEFINE_CLASS(QuestsScreenArgs, GameAssembly, "", "QuestsScreenArgs", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(QuestsScreen, GameAssembly, "", "QuestsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_FIELD(challengeCard, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardFlyPrefab, corvane::kFieldPublic), CORVANE_FIELD(args, corvane::kFieldPublic),
                     CORVANE_FIELD(claimedHandler, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnRewardClaimed))
