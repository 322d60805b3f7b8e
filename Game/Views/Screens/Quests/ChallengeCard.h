#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
class Challenge;
class CoinAmountView;
class RewardItem;
class Slider;
class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Transform;
}
namespace KestrumEngine::UI
{
class Image;
}
namespace System
{
class MulticastDelegate;
}

// The stage challenge on the quests screen: title, icon, progress, time left and the claim
// button; a claim shows what it paid, coins on the coin counter and the second currency in the
// result object.
class ChallengeCard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChallengeCard, KestrumEngine::CorvaneBehaviour)

public:
    // Binds the challenge (null: none) and shows it afresh.
    void SetChallenge(Challenge* challenge);
    void Refresh();
    void UpdateTimeLeft();
    // Runs every frame.
    void Update();
    void OnEnable();
    void OnDisable();
    // Claims the bound challenge, when there is one.
    void OnClaimClicked();
    // The bound challenge lapsed: shown as lapsed and let go.
    void OnLapsed(Challenge* challenge);
    void OnRewardsGranted(Challenge* challenge, corvane::Array<RewardItem*>* rewards);
    // The claim effect at the spawn point, and the second-currency effect when that was paid.
    void SpawnEffects();
    Challenge* get_Bound() { return bound; }

    static constexpr char kDefaultTitleKey[] = "challenge.title";
    static constexpr char kTitleFormatKey[] = "challenge.card.title";
    // The counters on the main screen that pulse when a claim pays into them.
    static constexpr char kCoinPulseName[] = "CoinCounter";
    static constexpr char kCurrencyPulseName[] = "SecondCurrencyCounter";
    static constexpr float kPulseSeconds = 5.0f;
    static constexpr int32_t kSecondCurrency = 4;

    KestrumEngine::Animator* animator = nullptr;
    ::Text* titleText = nullptr;
    Slider* progressBar = nullptr;
    ::Text* progressText = nullptr;
    ::Text* countdownText = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    KestrumEngine::GameObject* resultObject = nullptr;
    CoinAmountView* coinCounter = nullptr;
    ::Text* secondCurrencyText = nullptr;
    AttachToAnchor* firstEffectPrefab = nullptr;
    AttachToAnchor* secondEffectPrefab = nullptr;
    KestrumEngine::Transform* effectSpawnPoint = nullptr;
    Challenge* bound = nullptr;

private:
    void SetBool(const char* name, bool value);
    void SpawnEffect(AttachToAnchor* prefab);
    System::MulticastDelegate* lapsedHandler = nullptr;
    System::MulticastDelegate* grantedHandler = nullptr;
};
