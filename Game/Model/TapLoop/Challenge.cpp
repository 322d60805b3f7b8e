/*
 * Runs a race against time to a target stage and pays a reward whose grade is fixed at the start.
 * Start sets the target, the timer and the grade; from then on two static events drive the
 * outcome, a stage change leading to Complete and a timer's end to Fail, and ClaimReward later
 * pays for a completion. The flags, timer, target and grade are persisted but the two event
 * handlers are not, so a restored challenge hears events only once Subscribe has run.
 */
#include "Game/Model/TapLoop/Challenge.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <string>

namespace
{
// The tap damage of a challenge: the tap upgrade's level damage times these stats' base values.
constexpr int32_t kTapDamageStatA = 3;
constexpr int32_t kTapDamageStatB = 2;

void Log(const char* text, corvane::String* detail)
{
    GameLog::Info(detail == nullptr ? corvane::String::New(text)
                                    : corvane::String::Concat(corvane::String::New(text), detail));
}
}

void ChallengeEvent::Invoke(Challenge* challenge)
{
    void* arguments[] = {challenge};
    MulticastDelegate::Invoke(arguments);
}

void ChallengeRewardedEvent::Invoke(Challenge* challenge, corvane::Array<RewardItem*>* rewards)
{
    void* arguments[] = {challenge, rewards};
    MulticastDelegate::Invoke(arguments);
}

Challenge* Challenge::New(corvane::String* id)
{
    auto* challenge = static_cast<Challenge*>(corvane::NewObject(corvane::ClassOf<Challenge>()));
    challenge->contentId = id;
    challenge->Subscribe();
    return challenge;
}

void Challenge::Raise(ChallengeEvent* event, Challenge* challenge)
{
    if (event != nullptr)
        event->Invoke(challenge);
}

int32_t Challenge::CurrentStage()
{
    // Read from the player's progress on each call, so StagesLeft, Progress01 and IsDone follow
    // the game without a copy kept here.
    return Game::get_Progress()->get_StageProgress()->GetCurrent()->get_Number();
}

void Challenge::Subscribe()
{
    const corvane::Class& self = corvane::ClassOf<Challenge>();
    // A handler field also marks the subscription: it is null only while not connected, so a
    // second Subscribe does not register the challenge twice.
    if (expiredHandler == nullptr)
    {
        // The method is found by its name and argument count, so renaming OnTimerExpired means
        // changing this string and the class definition's method list too. The same holds for
        // OnStageChanged.
        expiredHandler = System::MulticastDelegate::New(corvane::ClassOf<CountdownExpired>(), this,
                                                        *self.FindMethod("OnTimerExpired", 1));
        EventSubscription::Connect(Countdown::Expired, expiredHandler);
    }
    if (stageHandler == nullptr)
    {
        stageHandler = System::MulticastDelegate::New(corvane::ClassOf<StagePlayEvent>(), this,
                                                      *self.FindMethod("OnStageChanged", 1));
        EventSubscription::Connect(StagePlay::LocationAttached, stageHandler);
    }
    Log(kSubscribedLog, contentId);
    // Before Start there is no timer, and IsExpired dereferences it, so the null check must come
    // first.
    if (timer != nullptr && IsExpired())
        Fail();
}

void Challenge::Unsubscribe()
{
    // The stored delegates are the ones that were connected, so they are handed back before the
    // fields are cleared.
    EventSubscription::Disconnect(Countdown::Expired, expiredHandler);
    EventSubscription::Disconnect(StagePlay::LocationAttached, stageHandler);
    // A later Subscribe listens again.
    expiredHandler = nullptr;
    stageHandler = nullptr;
}

void Challenge::Start()
{
    ChallengeContent* content = GetContent();
    // Has to be set before ComputeReward, which reads it. Started is raised last, so its handlers
    // find target, timer and reward filled in.
    targetStage = content->get_TargetStage();
    timer = Countdown::New(0, kMinutes, 0, 0);
    timer->Start();
    ComputeReward();
    Log(kStartedLog, content->get_DisplayName());
    Raise(Started, this);
}

ChallengeContent* Challenge::GetContent()
{
    return ContentCatalog::get_Instance()->FindById(contentId);
}

bool Challenge::HasContentId()
{
    return !corvane::String::IsNullOrEmpty(contentId);
}

int32_t Challenge::StagesLeft()
{
    // With target 40, stage 37 leaves 3 and stage 42 leaves 0, not -2.
    return std::max(0, targetStage - CurrentStage());
}

bool Challenge::IsExpired()
{
    // Needs a timer, so it may be called only once Start or a restore has set one.
    return !timer->IsRunning();
}

float Challenge::Progress01()
{
    // A target of 0, as before Start, counts as full progress and is kept away from the division.
    if (targetStage <= 0)
        return 1.0f;
    return std::clamp(static_cast<float>(CurrentStage()) / static_cast<float>(targetStage), 0.0f, 1.0f);
}

bool Challenge::IsDone()
{
    // The flag keeps the answer true even if the current stage later lies below the target.
    return completed || CurrentStage() >= targetStage;
}

int32_t Challenge::DifficultyBucket(double f)
{
    // A bound belongs to the bucket above it: 0.5 gives 1 and 2.0 gives 4. Infinity and NaN fail
    // each comparison and end in 4 as well.
    if (f < 0.5)
        return 0;
    if (f < 1.0)
        return 1;
    if (f < 1.5)
        return 2;
    if (f < 2.0)
        return 3;
    return 4;
}

void Challenge::ComputeReward()
{
    PlayerProgress* progress = Game::get_Progress();
    const double heroes = progress->get_Heroes()->GetTotalBaseDamage();
    PlayerStats* stats = progress->get_Stats();
    const double tap = progress->get_TapModel()->get_TapUpgrade()->get_LevelDamage() *
                       static_cast<double>(stats->GetBaseValue(kTapDamageStatA)) *
                       static_cast<double>(stats->GetBaseValue(kTapDamageStatB));
    // A higher f means a harder target. With a boss value of 6000, hero damage 100 and tap damage
    // 5, f is 6000 / ((100 + 100) * 20) = 1.5, bucket 3. The division is in floating point, so a
    // player without damage gets the hardest bucket, not a crash.
    const double f = Progression::GetBossValue(targetStage) / ((heroes + 20.0 * tap) * 20.0);
    // A target outside the offered window (a restored or hand-made one) takes the nearest column.
    const int32_t ahead = std::clamp(targetStage - CurrentStage(), kNearestTarget, kFarthestTarget);
    // The clamp keeps the column within 0 to 5. Bucket 3 with a target 7 stages ahead reads row 3,
    // column 2: grade 40.
    reward = kRewardTable[DifficultyBucket(f)][ahead - kNearestTarget];
    Log(kRewardLog, corvane::String::New(std::to_string(reward).c_str()));
}

void Challenge::OnStageChanged(StagePlay*)
{
    // Later stages beyond the target raise this event too; the flag keeps them from completing the
    // challenge again.
    if (!completed && CurrentStage() >= targetStage)
        Complete();
}

void Challenge::Complete()
{
    Log(kCompletedLog, nullptr);
    // Both flags are set before Completed is raised, so a handler can call ClaimReward right away.
    completed = true;
    rewardPending = true;
    Raise(Completed, this);
}

void Challenge::OnTimerExpired(Countdown* countdown)
{
    Log(kExpiredLog, nullptr);
    // Expired is shared by all countdowns, so another one's end is logged above but must not fail
    // this challenge. The own timer running out after completion is ignored here.
    if (countdown == timer && !completed)
        Fail();
}

int32_t Challenge::LootIndexOf(int32_t grade)
{
    constexpr int32_t kGradeStep = 10;
    constexpr int32_t kFirstGradeDrop = 3;
    // Grade 40 gives 40 / 10 - 1 + 3 = 6, while 0, 45 and 80 are unknown and give 0.
    const bool known = grade >= kGradeStep && grade <= 7 * kGradeStep && grade % kGradeStep == 0;
    return known ? grade / kGradeStep - 1 + kFirstGradeDrop : 0;
}

void Challenge::ClaimReward()
{
    if (!completed || !rewardPending)
        return;
    PlayerProgress* progress = Game::get_Progress();
    corvane::Array<RewardItem*>* items = Rewards::CreateAvailableItems(LootIndexOf(reward), progress);
    // The target stage has to be on the items before Grant receives them.
    for (RewardItem* item : *items)
        item->SetStage(StageRef::New(0, targetStage));
    Rewards::Grant(items, corvane::String::New(kRewardReason), true, progress);
    // Cleared before Rewarded is raised, so a handler that claims again is turned away by the
    // check at the top.
    rewardPending = false;
    if (Rewarded != nullptr)
        Rewarded->Invoke(this, items);
}

void Challenge::Fail()
{
    // Both the timer's event and Subscribe can lead here, and only the first call raises Failed.
    // The flag is persisted, so a restored failure stays silent.
    if (failed)
        return;
    failed = true;
    Log(kFailedLog, nullptr);
    Raise(Failed, this);
}

CORVANE_DEFINE_CLASS(ChallengeEvent, GameAssembly, "", "ChallengeEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(Challenge*)>("Invoke"))
CORVANE_DEFINE_CLASS(ChallengeRewardedEvent, GameAssembly, "", "ChallengeRewardedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(Challenge*, corvane::Array<RewardItem*>*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    Challenge, GameAssembly, "", "Challenge", corvane::kClassPublic, CORVANE_FIELD(contentId, corvane::kFieldPrivate),
    CORVANE_FIELD(timer, corvane::kFieldPrivate), CORVANE_FIELD(completed, corvane::kFieldPrivate),
    CORVANE_FIELD(rewardPending, corvane::kFieldPrivate), CORVANE_FIELD(targetStage, corvane::kFieldPrivate),
    CORVANE_FIELD(reward, corvane::kFieldPrivate), CORVANE_FIELD(failed, corvane::kFieldPrivate),
    CORVANE_FIELD(expiredHandler, corvane::kFieldPrivate), CORVANE_FIELD(stageHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Started, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Completed, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Failed, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Rewarded, corvane::kFieldPublic),
    CORVANE_METHOD(ClaimReward), CORVANE_METHOD(Subscribe), CORVANE_METHOD(Unsubscribe), CORVANE_METHOD(Start),
    CORVANE_METHOD(OnStageChanged), CORVANE_METHOD(OnTimerExpired), CORVANE_METHOD(Complete), CORVANE_METHOD(Fail))
