#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
class Graphic;
class LocalizedString;
class Selectable;
class SoundDefinition;
class Text;
namespace KestrumEngine
{
class Component;
class GameObject;
class Sprite;
namespace UI
{
class Image;
}
}

// One social action the game rewards once: its kind (a SocialActionKind), how the panel shows it
// and the reward in currency kind 0 (0: none).
class SocialRewardEntry : public corvane::Object
{
    CORVANE_CLASS(SocialRewardEntry, corvane::Object)

public:
    // The player's statistics record the kind as done.
    bool IsDone();
    bool HasReward() { return Amount > 0; }
    void MarkDone();

    int32_t Type = 0;
    KestrumEngine::Sprite* Icon = nullptr;
    KestrumEngine::Color Tint{1.0f, 1.0f, 1.0f, 1.0f};
    LocalizedString* Label = nullptr;
    int32_t Amount = 0;
};

// One follow of the game's account through the social network's bridge: it hears the bridge's
// follow outcome once, lets go of the bridge and of the busy overlay, and tells its caller
// whether the follow succeeded.
class FollowRequest : public corvane::Object
{
    CORVANE_CLASS(FollowRequest, corvane::Object)

public:
    using ResultCallback = System::Action1<bool>;

    static FollowRequest* New(corvane::String* account, ResultCallback* callback);
    void Register();
    void Unregister();
    void OnSuccess();
    void OnFailure(corvane::String* message);
    void OnCancel(corvane::String* message);

    static constexpr char kFollowed[] = "Followed the account ";
    static constexpr char kFailedBefore[] = "Following the account ";
    static constexpr char kFailedAfter[] = " failed: ";
    static constexpr char kCancelled[] = "The follow was cancelled: ";

    System::Action* successHandler = nullptr;
    System::Action1<corvane::String*>* failureHandler = nullptr;
    System::Action1<corvane::String*>* cancelHandler = nullptr;
    corvane::String* account = nullptr;
    System::Action* unregisterAction = nullptr;
    ResultCallback* callback = nullptr;
    bool answered = false;

private:
    void Finish(bool ok);
};

// Offers one social action the player has not been rewarded for (icon, tint, title and reward)
// with a button that performs it: a follow of the game's account, rewarded when it succeeds, or a
// visit of pages of the game's configuration, rewarded at once. Pages open only as web addresses.
class SocialRewardPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialRewardPanel, KestrumEngine::CorvaneBehaviour)

public:
    SocialRewardEntry* GetCurrent() { return current; }
    int32_t GetCurrentType();
    bool HasCurrent() { return current != nullptr; }
    void Start() { ShowNextAvailable(); }
    // One of the not-done entries at random, or the panel hidden when none is left.
    void ShowNextAvailable();
    // The last entry of the kind.
    void ShowEntry(int32_t type);
    void HideCurrent();
    void RefreshDisplay();
    // The button's action.
    void PerformAction();
    void GrantReward();
    void OnFollowResult(bool ok);
    static void FollowAccount(corvane::String* account, FollowRequest::ResultCallback* callback);
    // The configuration's link at the index (0 to 5), or none.
    static corvane::String* GetLink(int32_t index);
    // The kind's name (its number for a kind without one).
    static corvane::String* KindName(int32_t type);

    static constexpr char kBadgePrefix[] = "+";
    static constexpr char kReasonPrefix[] = "social_";
    static constexpr char kNoEntryBefore[] = "The social reward panel ";
    static constexpr char kNoEntryAfter[] = " has no entry of the kind ";
    static constexpr char kFollowStarted[] = "Social reward: following for the kind ";
    static constexpr char kUnknownKind[] = "Social reward: no action for the kind ";

    Selectable* actionButton = nullptr;
    KestrumEngine::GameObject* panelObject = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    Graphic* tint = nullptr;
    ::Text* label = nullptr;
    ::Text* rewardBadge = nullptr;
    AttachToAnchor* rewardEffect = nullptr;
    SoundDefinition* rewardSound = nullptr;
    KestrumEngine::Component* effectOrigin = nullptr;
    bool AdvanceAfterGrant = true;
    bool HideAfterGrant = false;
    corvane::Array<SocialRewardEntry*>* entries = nullptr;
    SocialRewardEntry* current = nullptr;

private:
    void OpenLinks(int32_t first, int32_t count);
};
