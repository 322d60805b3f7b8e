#pragma once

#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
class Selectable;
class ShareConfig;
class ShareEntry;
class ScreenCaptureArea;
class SoundDefinition;
class Text;
namespace KestrumEngine
{
class Animator;
class Component;
class GameObject;
class Texture2D;
}

// A share button on a game screen: it names an entry of the share configuration and, pressed,
// captures the screen when the entry wants a screenshot, then posts at once or opens the share
// screen. The rewarded slot (0) pays its reward for the first successful share of this button
// instance; a new instance (a new scene) offers it again. Nothing happens until the screen has
// given the button its format values.
class ShareButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShareButton, KestrumEngine::CorvaneBehaviour)

public:
    using SharedHandler = System::Action2<ShareButton*, bool>;
    using SharedSlots = System::Collections::Generic::Dictionary<int32_t, bool>;

    ShareEntry* GetEntry();
    void SetFormatArgs(Localization::Texts* dictionary) { formatArgs = dictionary; }
    void SetUnavailable(bool flag);
    void OnEnable() { Refresh(); }
    void Refresh();
    void OnClick();
    bool IsSlotShared(int32_t slot);
    void MarkShared(int32_t slot);
    void OnShareResult(bool ok);
    // The capture of a click arrived (none: it failed, and the share fails with it).
    void OnCaptured(KestrumEngine::Texture2D* texture);
    // A share's reward: the amount to the kind-0 account with the entry's reason (the account
    // takes no amount below 1), the effect flown from the origin, the sound.
    static void GrantReward(int32_t amount, ShareEntry* entry, AttachToAnchor* effect, KestrumEngine::Component* origin,
                            SoundDefinition* sound);

    static constexpr char kRewardPrefix[] = "+";
    static constexpr char kReasonPrefix[] = "share_";
    static constexpr char kFailureTrigger[] = "ShareFailed";
    static constexpr char kCaptureRectText[] = "ShareButton: capturing ";
    static constexpr char kCaptureFailed[] = "ShareButton: there is no screenshot to share";
    static constexpr int32_t kRewardedSlot = 0;

    static inline SharedHandler* Shared = nullptr;

    Selectable* button = nullptr;
    corvane::String* entryKey = nullptr;
    ShareConfig* configOverride = nullptr;
    KestrumEngine::GameObject* shareRoot = nullptr;
    bool rewarded = false;
    int32_t slot = 0;
    KestrumEngine::GameObject* rewardBadge = nullptr;
    ::Text* rewardText = nullptr;
    bool hideWhenUnavailable = true;
    KestrumEngine::GameObject* sharedMarker = nullptr;
    bool shareDirectly = true;
    AttachToAnchor* rewardEffect = nullptr;
    SoundDefinition* rewardSound = nullptr;
    KestrumEngine::Component* effectOrigin = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    ScreenCaptureArea* captureArea = nullptr;
    SharedSlots* sharedSlots = nullptr;
    Localization::Texts* formatArgs = nullptr;
    int32_t currentReward = 0;
    ShareEntry* entry = nullptr;

private:
    void ShareWith(KestrumEngine::Texture2D* texture);
};
