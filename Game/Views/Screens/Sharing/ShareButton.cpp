/*
 * Runs a share from the press of the button to its reward. OnClick goes straight to ShareWith or
 * first asks for a screen capture, which comes back through OnCaptured. ShareWith then posts
 * directly, with OnShareResult as the callback, or opens the share screen, which reports a success
 * through MarkShared. Refresh computes currentReward together with the visible state, and
 * OnShareResult pays that stored amount, so the two depend on each other's order. The shared slots
 * belong to one instance, while the Shared delegate is static and serves all buttons.
 */
#include "Game/Views/Screens/Sharing/ShareButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/SceneComponents.h"
#include "Game/Views/Screens/Sharing/ShareScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

using KestrumEngine::Object;

// Static, so that the share screen can pay through the same path without acting on a button. An
// entry with the key "level" is booked under the reason "share_level".
void ShareButton::GrantReward(int32_t amount, ShareEntry* entry, AttachToAnchor* effect,
                              KestrumEngine::Component* origin, SoundDefinition* sound)
{
    corvane::String* reason = corvane::String::Concat(corvane::String::New(ShareButton::kReasonPrefix),
                                                      entry != nullptr ? entry->Key : nullptr);
    // Without an account nothing is credited, but the effect and the sound still run.
    if (CurrencyAccount* account = Game::get_Progress()->get_Wallet()->get_CurrencyKind0())
        account->Add(reason, amount);
    if (Object::op_Implicit(effect))
    {
        // The effect is moved before it is refreshed with the amount; without an origin it stays
        // where it is.
        if (Object::op_Implicit(origin))
            effect->get_transform()->set_position(origin->get_transform()->get_position());
        effect->Refresh(OptionalInt{amount, true});
    }
    GameAudio::PlaySound(sound);
}

// The entry found first is kept, so later changes to entryKey or configOverride have no effect on
// this instance. A failed lookup leaves the field null and is tried again on the next call.
ShareEntry* ShareButton::GetEntry()
{
    if (entry != nullptr)
        return entry;
    ShareConfig* config = Object::op_Implicit(configOverride) ? configOverride : ShareConfig::GetDefault();
    if (config != nullptr)
        entry = config->FindEntry(entryKey);
    return entry;
}

// When hideWhenUnavailable is off, the call changes nothing.
void ShareButton::SetUnavailable(bool flag)
{
    if (hideWhenUnavailable)
        ObjectActivation::SetActiveIfChanged(shareRoot, !flag);
}

// Take a rewarded button in slot 0 whose entry pays 50. Before the share, with sharing available,
// offered is 50, the badge shows "+50" and the button is enabled. After it, done is true and
// offered is 0, so the badge goes, the marker appears and the button is disabled. An unrewarded
// button or another slot skips the block and stays enabled with no reward.
void ShareButton::Refresh()
{
    int32_t offered = 0;
    bool available = true;
    bool done = false;
    ShareEntry* resolved = GetEntry();
    if (rewarded && resolved != nullptr && slot == kRewardedSlot)
    {
        available = ShareService::IsSharingAvailable();
        done = true;
        if (!IsSlotShared(kRewardedSlot))
        {
            done = false;
            // A negative reward counts as none.
            offered = std::max(resolved->Reward, 0);
        }
    }
    // The amount is stored even while sharing is unavailable; only the badge and the button depend
    // on that.
    currentReward = offered;
    if (Object::op_Implicit(rewardBadge))
        ObjectActivation::SetActiveIfChanged(rewardBadge, offered > 0 && available);
    if (offered > 0 && Object::op_Implicit(rewardText))
        rewardText->set_text(corvane::String::New((std::string(kRewardPrefix) + std::to_string(offered)).c_str()));
    if (Object::op_Implicit(button))
        button->set_interactable(available && (!done || !rewarded));
    if (Object::op_Implicit(sharedMarker))
        ObjectActivation::SetActiveIfChanged(sharedMarker, done);
}

void ShareButton::OnClick()
{
    // ShareWith reads the entry field without a null check, so it relies on this call having
    // resolved it.
    ShareEntry* resolved = GetEntry();
    if (resolved == nullptr || formatArgs == nullptr)
        return;
    if (!resolved->WithScreenshot)
    {
        ShareWith(nullptr);
        return;
    }
    // Without a capture area the whole screen is captured.
    const KestrumEngine::Rect rect =
        Object::op_Implicit(captureArea) ? captureArea->GetScreenRect() : ScreenCaptureArea::FullScreenRect();
    GameLog::Info(corvane::String::Concat(corvane::String::New(kCaptureRectText), rect.ToString()));
    // The callback is found by its name and its one parameter, so a renamed OnCaptured has to be
    // changed here and in the class definition below.
    ShareService::Capture(static_cast<ShareService::TextureCallback*>(System::MulticastDelegate::New(
                              corvane::ClassOf<ShareService::TextureCallback>(), this,
                              *corvane::ClassOf<ShareButton>().FindMethod("OnCaptured", 1))),
                          rect);
}

void ShareButton::OnCaptured(KestrumEngine::Texture2D* texture)
{
    if (texture == nullptr)
    {
        // A failed capture takes the same path as a failed post, so the button is refreshed, the
        // failure animation is triggered and listeners are told.
        GameLog::Error(corvane::String::New(kCaptureFailed));
        OnShareResult(false);
        return;
    }
    ShareWith(texture);
}

void ShareButton::ShareWith(KestrumEngine::Texture2D* texture)
{
    // Posting at once needs both flags. An unrewarded button therefore opens the share screen even
    // though shareDirectly is on by default.
    if (rewarded && shareDirectly)
    {
        if (slot == kRewardedSlot)
        {
            ShareMessage* message = NewShareMessage(entry, formatArgs);
            auto* callback = static_cast<ShareService::ShareCallback*>(
                System::MulticastDelegate::New(corvane::ClassOf<ShareService::ShareCallback>(), this,
                                               *corvane::ClassOf<ShareButton>().FindMethod("OnShareResult", 1)));
            if (Object::op_Implicit(texture) && entry->WithScreenshot)
                ShareService::ShareTexture(message, texture, callback);
            else
                ShareService::ShareText(message, callback);
        }
        // Within this class only Refresh switches the button on again.
        if (Object::op_Implicit(button))
            button->set_interactable(false);
        return;
    }
    // The screen gets this button so that it can ask whether the slot was shared and mark it after
    // a success.
    ShareScreen::Open(ShareScreenArgs::New(entry, formatArgs, texture, this, nullptr));
}

// No dictionary, no entry for the slot and a stored false all read as not shared.
bool ShareButton::IsSlotShared(int32_t which)
{
    bool shared = false;
    return sharedSlots != nullptr && sharedSlots->TryGetValue(which, &shared) && shared;
}

void ShareButton::MarkShared(int32_t which)
{
    if (sharedSlots == nullptr)
        sharedSlots = SharedSlots::New();
    // Setting the item overwrites an existing one, so marking a slot twice is allowed.
    sharedSlots->set_Item(which, true);
    if (rewarded)
        Refresh();
}

void ShareButton::OnShareResult(bool ok)
{
    if (ok)
    {
        // The reward is paid before the slot is marked, because MarkShared runs Refresh, which
        // sets currentReward to 0 for a shared slot. In the other order a reward of 50 would be
        // lost. The reset also means that a second success pays nothing.
        if (currentReward > 0)
            GrantReward(currentReward, entry, rewardEffect, effectOrigin, rewardSound);
        MarkShared(slot);
    }
    else
    {
        Refresh();
        if (Object::op_Implicit(animator))
            animator->SetTrigger(corvane::String::New(kFailureTrigger));
    }
    // Raised last, so listeners find the slot and the button already updated.
    if (Shared != nullptr)
        Shared->Invoke(this, ok);
}

CORVANE_DEFINE_CLASS(
    ShareButton, GameAssembly, "", "ShareButton", corvane::kClassPublic, CORVANE_FIELD(button, corvane::kFieldPublic),
    CORVANE_FIELD(entryKey, corvane::kFieldPublic), CORVANE_FIELD(configOverride, corvane::kFieldPublic),
    CORVANE_FIELD(shareRoot, corvane::kFieldPublic), CORVANE_FIELD(rewarded, corvane::kFieldPublic),
    CORVANE_FIELD(slot, corvane::kFieldPublic), CORVANE_FIELD(rewardBadge, corvane::kFieldPublic),
    CORVANE_FIELD(rewardText, corvane::kFieldPublic), CORVANE_FIELD(hideWhenUnavailable, corvane::kFieldPublic),
    CORVANE_FIELD(sharedMarker, corvane::kFieldPublic), CORVANE_FIELD(shareDirectly, corvane::kFieldPublic),
    CORVANE_FIELD(rewardEffect, corvane::kFieldPublic), CORVANE_FIELD(rewardSound, corvane::kFieldPublic),
    CORVANE_FIELD(effectOrigin, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
    CORVANE_FIELD(captureArea, corvane::kFieldPublic), CORVANE_FIELD(sharedSlots, corvane::kFieldPrivate),
    CORVANE_FIELD(formatArgs, corvane::kFieldPrivate), CORVANE_FIELD(currentReward, corvane::kFieldPrivate),
    CORVANE_FIELD(entry, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Shared, corvane::kFieldPublic),
    CORVANE_METHOD(GetEntry), CORVANE_METHOD(SetFormatArgs), CORVANE_METHOD(SetUnavailable), CORVANE_METHOD(OnEnable),
    CORVANE_METHOD(Refresh), CORVANE_METHOD(OnClick), CORVANE_METHOD(IsSlotShared), CORVANE_METHOD(MarkShared),
    CORVANE_METHOD(OnShareResult), CORVANE_METHOD(OnCaptured))
