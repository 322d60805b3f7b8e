/*
 * Presents one grant at a time on the popup that was enabled last, held in a static field. Show
 * fills that popup and stores the grant with its callback; Close pays the grant, hides the panel
 * and runs the callback. The stored grant doubles as the open flag, so a second Close does
 * nothing.
 */
#include "Game/Views/Scenes/Views/RewardPopup.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Scenes/Rewards/RewardGrant.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

namespace reward_popup
{
// Only coins and currencies have an amount to show.
bool HasAmount(RewardGrant& grant)
{
    // A grant without a reward or a definition counts as having no amount.
    DropEntry* row = grant.reward != nullptr ? grant.reward->definition : nullptr;
    return row != nullptr && (row->kind == DropEntry::kStageCoins || row->kind == DropEntry::kCurrency ||
                              row->kind == DropEntry::kHeroCoins);
}
}

RewardPopup* RewardPopup::get_Presenter()
{
    // Turns a destroyed presenter into a plain null, so callers need only compare pointers.
    return KestrumEngine::Object::op_Implicit(presenter) ? presenter : nullptr;
}

bool RewardPopup::Show(RewardGrant* grant, System::Action* closed, corvane::String* title)
{
    RewardPopup* popup = get_Presenter();
    if (popup == nullptr)
    {
        if (closed != nullptr)
            closed->Invoke();
        return false;
    }
    // Must come before the fields are overwritten, or the earlier grant would go unpaid and its
    // callback unheard.
    popup->Close();
    popup->shown = grant;
    popup->closedCallback = closed;
    if (KestrumEngine::Object::op_Implicit(popup->titleText))
        popup->titleText->set_text(title);
    // Other kinds get an empty text, which wipes the amount of an earlier grant.
    if (KestrumEngine::Object::op_Implicit(popup->amountText))
        popup->amountText->set_text(
            grant != nullptr && reward_popup::HasAmount(*grant)
                ? NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), grant->GetAmount())
                : corvane::String::New(""));
    if (KestrumEngine::Object::op_Implicit(popup->panel))
        popup->panel->SetActive(true);
    return true;
}

void RewardPopup::Close()
{
    if (shown == nullptr)
        return;
    RewardGrant* paid = shown;
    System::Action* callback = closedCallback;
    // Both fields are emptied before any outside code runs, so a Close called from within Grant or
    // the callback cannot pay twice.
    shown = nullptr;
    closedCallback = nullptr;
    paid->Grant(nullptr);
    // Hidden before the callback, which may call Show again; hiding afterwards would switch off
    // the new popup's panel.
    if (KestrumEngine::Object::op_Implicit(panel))
        panel->SetActive(false);
    if (callback != nullptr)
        callback->Invoke();
}

void RewardPopup::OnEnable()
{
    presenter = this;
}

// A presenter going away closes what it shows: its caller must not wait for ever.
void RewardPopup::OnDisable()
{
    Close();
    // Another popup may have been enabled since and taken the place; it must keep it.
    if (presenter == this)
        presenter = nullptr;
}

CORVANE_DEFINE_CLASS(RewardPopup, GameAssembly, "", "RewardPopup", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(titleText, corvane::kFieldPublic),
                     CORVANE_FIELD(amountText, corvane::kFieldPublic), CORVANE_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_FIELD(closedCallback, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(presenter, corvane::kFieldPrivate), CORVANE_METHOD(Close),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable))
