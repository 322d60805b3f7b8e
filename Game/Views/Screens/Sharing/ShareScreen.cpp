/*
 * Shows a prepared share and lets its item post it. Open hands the arguments to the screen loader,
 * and SetArgs builds the message, fills the texts and the picture and sets up the ShareItem. A
 * press on the item posts through ShareService; the result comes back to the item, which raises
 * the static ShareItem::Shared. The screen listens to that delegate while it is enabled, pays the
 * reward through ShareButton::GrantReward and marks the slot on the button that opened it. The
 * button thus holds the shared state beyond the life of the screen.
 */
#include "Game/Views/Screens/Sharing/ShareScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Presentation/WholeTextureSprite.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/Sharing/ShareButton.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Object;

// Bundles what the screen needs. The texture is null for a share without a screenshot, and the
// button and the opened handler may be null too, as SetArgs checks both.
ShareScreenArgs* ShareScreenArgs::New(ShareEntry* entry, Localization::Texts* formatArgs,
                                      KestrumEngine::Texture2D* texture, ShareButton* button, OpenedHandler* opened)
{
    auto* made = static_cast<ShareScreenArgs*>(corvane::NewObject(corvane::ClassOf<ShareScreenArgs>()));
    made->Entry = entry;
    made->FormatArgs = formatArgs;
    made->Texture = texture;
    made->Button = button;
    made->Opened = opened;
    return made;
}

// Has to run before SetShared, which reads the reward stored here. Only slot 0 carries one: with
// an entry that pays 50, slot 0 shows "+50", while slot 1 gets a reward of 0 and a hidden badge.
void ShareItem::Setup(ShareMessage* text, KestrumEngine::Texture2D* picture, ShareEntry* shared)
{
    message = text;
    texture = picture;
    entry = shared;
    withScreenshot = shared != nullptr && shared->WithScreenshot;
    reward = slot == ShareButton::kRewardedSlot && shared != nullptr ? shared->Reward : 0;
    // A reward of 0 or less hides the badge, and the text below then keeps its old content unseen.
    if (Object::op_Implicit(rewardBadge))
        ObjectActivation::SetActiveIfChanged(rewardBadge, reward > 0);
    if (reward > 0 && Object::op_Implicit(rewardText))
        rewardText->set_text(corvane::String::New((std::string(kRewardPrefix) + std::to_string(reward)).c_str()));
    // This can only switch the button off; SetShared, which SetArgs calls next, decides its final
    // state.
    if (slot == ShareButton::kRewardedSlot && !ShareService::IsSharingAvailable() && Object::op_Implicit(button))
        button->set_interactable(false);
}

// Sets both directions, so it serves for the first display as well as after a success. A shared
// item has its button off, its badge hidden and its marker and extra object shown; an unshared one
// has the reverse, with the badge only for a reward above 0.
void ShareItem::SetShared(bool shared)
{
    // Slot 0 stays disabled while sharing is unavailable: a press could post nothing.
    if (Object::op_Implicit(button))
        button->set_interactable(!shared && (slot != ShareButton::kRewardedSlot || ShareService::IsSharingAvailable()));
    if (Object::op_Implicit(rewardBadge))
        ObjectActivation::SetActiveIfChanged(rewardBadge, !shared && reward > 0);
    if (Object::op_Implicit(sharedMarker))
        ObjectActivation::SetActiveIfChanged(sharedMarker->get_gameObject(), shared);
    if (Object::op_Implicit(sharedObject))
        ObjectActivation::SetActiveIfChanged(sharedObject, shared);
}

void ShareItem::OnClick()
{
    if (slot == ShareButton::kRewardedSlot)
    {
        auto* callback = static_cast<ShareService::ShareCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ShareService::ShareCallback>(), this,
                                           *corvane::ClassOf<ShareItem>().FindMethod("OnShareResult", 1)));
        // The picture goes along only if there is a texture and the entry wants one; otherwise the
        // message is posted as text.
        if (Object::op_Implicit(texture) && withScreenshot)
            ShareService::ShareTexture(message, texture, callback);
        else
            ShareService::ShareText(message, callback);
    }
    if (Object::op_Implicit(button))
        button->set_interactable(false);
}

void ShareItem::OnShareResult(bool ok)
{
    // SetShared hides the badge but leaves the reward field alone, so the screen can still read
    // the amount when Shared is raised below.
    if (ok)
        SetShared(true);
    if (Shared != nullptr)
        Shared->Invoke(this, ok);
}

// The arguments are not used here; they reach the new screen through SetArgs.
void ShareScreen::Open(ShareScreenArgs* arguments)
{
    ScreenLoader::Open(get_StaticSceneName(), arguments);
}

corvane::String* ShareScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ShareScreen::SetArgs(ScreenArgs* received)
{
    // The cast gives null for missing arguments as well as for those of another screen. Both cases
    // log an error and close the screen, and args stays null so that OnItemShared ignores any
    // result.
    auto* shareArgs = dynamic_cast<ShareScreenArgs*>(received);
    if (shareArgs == nullptr)
    {
        args = nullptr;
        KestrumEngine::Debug::LogError(corvane::String::New(kForeignArgsMessage));
        CloseNow(false);
        return;
    }
    args = shareArgs;
    ShareEntry* entry = args->Entry;
    // Built before the item is set up, because Setup keeps this message for its posts.
    message = NewShareMessage(entry, args->FormatArgs);
    // A missing entry or title sets an empty text, so that no placeholder from the scene stays
    // visible. The message text below follows the same rule.
    if (Object::op_Implicit(titleText))
        titleText->set_text(entry != nullptr && entry->Title != nullptr ? entry->Title->ToString(args->FormatArgs)
                                                                        : corvane::String::Empty());
    if (Object::op_Implicit(messageText))
        messageText->set_text(entry != nullptr && entry->Message != nullptr ? entry->Message->ToString(args->FormatArgs)
                                                                            : corvane::String::Empty());
    if (Object::op_Implicit(image))
        image->set_sprite(WholeTextureSprite(args->Texture));
    if (Object::op_Implicit(shareItem))
    {
        shareItem->Setup(message, args->Texture, entry);
        // The button is tested first, so a screen opened without one treats its item as not
        // shared. With one, a slot that was already shared comes up disabled.
        shareItem->SetShared(Object::op_Implicit(args->Button) && args->Button->IsSlotShared(shareItem->slot));
    }
    // Called last, so the handler receives a screen that is completely filled.
    if (args->Opened != nullptr)
        args->Opened->Invoke(this);
}

void ShareScreen::OnEnable()
{
    ListenToItems(true);
}

void ShareScreen::OnDisable()
{
    ListenToItems(false);
}

// Removes the handler once more before the base class cleans up. After OnDisable it is already
// gone, and removing an absent handler leaves the list as it was.
void ShareScreen::OnDestroy()
{
    ListenToItems(false);
    SceneScreen::OnDestroy();
}

// The delegate list is static and outlives the screen, so a handler left in it would keep a closed
// screen listening.
void ShareScreen::ListenToItems(bool add)
{
    // One delegate is created and kept, so adding and removing work with the same handler.
    if (itemHandler == nullptr)
        itemHandler = static_cast<ShareItem::SharedHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<ShareItem::SharedHandler>(), this,
                                           *corvane::ClassOf<ShareScreen>().FindMethod("OnItemShared", 2)));
    // Removing before combining keeps the handler in the list once at most. If the screen is
    // enabled twice in a row, one success still pays once.
    ShareItem::Shared = static_cast<ShareItem::SharedHandler*>(
        add ? System::MulticastDelegate::Combine(System::MulticastDelegate::Remove(ShareItem::Shared, itemHandler),
                                                 itemHandler)
            : System::MulticastDelegate::Remove(ShareItem::Shared, itemHandler));
}

// Failed results, a null item and a screen without valid arguments are dropped. For an item with a
// reward of 50, the account gets 50 here and the button is then only marked; its own OnShareResult
// isn't involved, so the reward isn't paid a second time.
void ShareScreen::OnItemShared(ShareItem* item, bool ok)
{
    if (!ok || item == nullptr || args == nullptr)
        return;
    // The effect and sound run for a reward of 0 too; the account takes nothing then.
    ShareButton::GrantReward(item->reward, args->Entry, rewardEffect, item->effectOrigin, rewardSound);
    if (Object::op_Implicit(args->Button))
        args->Button->MarkShared(item->slot);
}

// The delegates above look up OnShareResult and OnItemShared by name and parameter count, so their
// entries in these definitions must match those strings.
CORVANE_DEFINE_CLASS(ShareScreenArgs, GameAssembly, "", "ShareScreenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(Entry, corvane::kFieldPublic), CORVANE_FIELD(FormatArgs, corvane::kFieldPublic),
                     CORVANE_FIELD(Texture, corvane::kFieldPublic), CORVANE_FIELD(Button, corvane::kFieldPublic),
                     CORVANE_FIELD(Opened, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    ShareItem, GameAssembly, "", "ShareItem", corvane::kClassPublic, CORVANE_FIELD(slot, corvane::kFieldPublic),
    CORVANE_FIELD(button, corvane::kFieldPublic), CORVANE_FIELD(sharedMarker, corvane::kFieldPublic),
    CORVANE_FIELD(sharedObject, corvane::kFieldPublic), CORVANE_FIELD(rewardBadge, corvane::kFieldPublic),
    CORVANE_FIELD(rewardText, corvane::kFieldPublic), CORVANE_FIELD(effectOrigin, corvane::kFieldPublic),
    CORVANE_FIELD(message, corvane::kFieldPrivate), CORVANE_FIELD(texture, corvane::kFieldPrivate),
    CORVANE_FIELD(withScreenshot, corvane::kFieldPrivate), CORVANE_FIELD(reward, corvane::kFieldPrivate),
    CORVANE_FIELD(entry, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Shared, corvane::kFieldPublic),
    CORVANE_METHOD(Setup), CORVANE_METHOD(SetShared), CORVANE_METHOD(OnClick), CORVANE_METHOD(OnShareResult))
CORVANE_DEFINE_CLASS(ShareScreen, GameAssembly, "", "ShareScreen", corvane::kClassPublic,
                     CORVANE_FIELD(titleText, corvane::kFieldPublic), CORVANE_FIELD(messageText, corvane::kFieldPublic),
                     CORVANE_FIELD(image, corvane::kFieldPublic), CORVANE_FIELD(rewardEffect, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardSound, corvane::kFieldPublic), CORVANE_FIELD(shareItem, corvane::kFieldPublic),
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_FIELD(message, corvane::kFieldPrivate),
                     CORVANE_FIELD(itemHandler, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnItemShared))
