#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"

class Challenge;
class RewardItem;
class StagePlay;

// The timed stage challenge of the player's progress: from stage 52 on, at most once in 24 hours,
// a challenge to reach a stage 5 to 10 ahead within 30 minutes. It keeps the running (or finished
// but unclaimed) challenge, drops it when it fails, and remembers when the last one ended.
class ChallengeModel : public FeatureModel
{
    CORVANE_CLASS(ChallengeModel, FeatureModel)

public:
    // Stores the whole model: when the last challenge ended, the current one and the armed flag.
    void Write() override;
    // A saved challenge comes back listening; one whose timer ran out meanwhile fails at once.
    void Load() override;
    void Delete() override;
    // Listens to the end of challenges and to the stage runs.
    void Initialise() override;
    void Release() override;

    // No challenge, and the last one ended at the earliest date.
    void Clear();
    void CopyFrom(ChallengeModel* saved);
    Challenge* get_Current() { return current; }
    void set_Current(Challenge* value) { current = value; }
    bool HasCurrent() { return current != nullptr; }
    bool IsCurrentDone();
    bool get_Armed() { return armed; }
    // Challenges may start from now on.
    void Arm() { armed = true; }
    // A stage run that completed its stage arms the model.
    void OnRunState(StagePlay* run, int32_t state);
    // A stage run began: a challenge starts when one is due.
    void OnStageEntered(StagePlay*) { TryStartNew(); }
    // A random challenge 5 to 10 stages ahead of the current stage; null when there is none.
    static corvane::String* PickContentId();
    // Starts a challenge when one is due: a day after the last, none running, the model armed, the
    // stage 52 or beyond, and the content on screen an ordinary stage run.
    bool TryStartNew();
    void OnChallengeEnded(Challenge* challenge);
    // A claimed reward ends the challenge as a failure does.
    void OnChallengeRewarded(Challenge* challenge, corvane::Array<RewardItem*>*) { OnChallengeEnded(challenge); }

    static auto PersistedFields()
    {
        return std::tuple{Persist("lastEnded", &ChallengeModel::lastEnded),
                          Persist("current", &ChallengeModel::current), Persist("armed", &ChallengeModel::armed)};
    }

    static constexpr char kStoreKey[] = "challenge";
    static constexpr int32_t kFirstStage = 52;
    static constexpr int32_t kHoursBetween = 24;
    // Challenges start only while the content on screen is an ordinary stage run (or none).
    static constexpr int32_t kOrdinaryRunMode = 1;
    static constexpr char kEndedLog[] = "Challenge over";

    System::DateTime lastEnded{};
    Challenge* current = nullptr;
    bool armed = false;
    System::MulticastDelegate* failedHandler = nullptr;
    System::MulticastDelegate* rewardedHandler = nullptr;
    System::MulticastDelegate* enteredHandler = nullptr;
    System::MulticastDelegate* runStateHandler = nullptr;
};
