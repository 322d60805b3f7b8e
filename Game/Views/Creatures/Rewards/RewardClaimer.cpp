/*
 * Turns a reward into a wallet change and then into a gain label on screen. Each claim path ends
 * in ClaimAt, which picks the payment by the kind of the reward's definition and pays before it
 * shows anything. The completion travels along to ShowLabel, which hands it to the label, or runs
 * it at once when no label can be shown. The static instance lets callers without a claimer of
 * their own use the live one's anchor.
 */
#include "Game/Views/Creatures/Rewards/RewardClaimer.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture.h"

#include <cmath>
#include <string>

using KestrumEngine::Object;

namespace
{
// The completion is optional throughout, so a null one is simply skipped.
void RunCompletion(System::Action* onDone)
{
    if (onDone != nullptr)
        onDone->Invoke();
}

void RaiseClaimEvent(System::Action* event)
{
    if (event != nullptr)
        event->Invoke();
}

// The reward is paid already: without a label prefab the gain is only not shown.
void ShowLabel(KestrumEngine::Transform* anchor, KestrumEngine::Sprite* icon, KestrumEngine::Texture* texture,
               corvane::String* text, System::Action* onDone)
{
    GainSettings* settings = GainSettings::get_Current();
    // Missing settings are treated like a missing prefab.
    auto* prefab = settings != nullptr ? static_cast<GainLabel*>(settings->labelPrefab) : nullptr;
    if (!Object::op_Implicit(prefab))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(RewardClaimer::kNoLabelMessage));
        // The caller may be waiting for this completion to go on, so it runs even though no label
        // appears.
        RunCompletion(onDone);
        return;
    }
    // Raised only once a prefab is certain, and before the label exists, so listeners hear of it
    // ahead of the label's own completion.
    RaiseClaimEvent(RewardClaimer::GainShown);
    GainLabel::Show(anchor, prefab, icon, texture, text, onDone, true);
}
}

void RewardClaimer::OnDestroy()
{
    // A newer claimer may have taken over in Awake already; the old one must not wipe that
    // registration when it goes.
    if (instance == this)
        instance = nullptr;
}

bool RewardClaimer::Claim(RewardItem* reward, System::Action* onDone, corvane::Object* source)
{
    return ClaimAt(reward, flyAnchor, onDone, source);
}

bool RewardClaimer::ClaimAt(RewardItem* reward, KestrumEngine::Transform* anchor, System::Action* onDone,
                            corvane::Object* source)
{
    // Both the reward and its definition are preconditions; neither is optional here.
    DropEntry* definition = corvane::Required(reward).definition;
    const int32_t kind = corvane::Required(definition).kind;
    if (kind == DropEntry::kCurrency)
    {
        CurrencyDefinition* item = definition->GetItemDefinition();
        // Amounts are whole items; the reward's own rounding already made them so.
        const int32_t amount = static_cast<int32_t>(std::lround(reward->GetAmount()));
        // An item that cannot be resolved adds nothing to the wallet, and ShowItemGain then only
        // runs the completion.
        if (item != nullptr)
            Game::get_Progress()->get_Wallet()->AddByDefinition(item, source, amount);
        ShowItemGain(item, amount, anchor, onDone);
        return true;
    }
    if (kind == DropEntry::kStageCoins)
    {
        // Coins stay a double and are not rounded, unlike the item amounts above.
        const double coins = reward->GetAmount();
        Game::get_Progress()->get_Wallet()->get_Coins()->Add(coins);
        ShowCoinGain(anchor, onDone, coins);
        return true;
    }
    // For a kind of 7 the log reads "A reward of kind 7 cannot be claimed; nothing was paid".
    const std::string text = std::string(kUnsupportedKindBefore) + std::to_string(kind) + kUnsupportedKindAfter;
    KestrumEngine::Debug::LogWarning(corvane::String::New(text.c_str()));
    RunCompletion(onDone);
    return false;
}

bool RewardClaimer::ClaimWithInstance(RewardItem* reward, System::Action* onDone, corvane::Object* source)
{
    // Checked before flyAnchor is read below, since a static call can come when no claimer is in
    // the scene.
    if (!Object::op_Implicit(instance))
    {
        RunCompletion(onDone);
        return false;
    }
    return ClaimAt(reward, instance->flyAnchor, onDone, source);
}

void RewardClaimer::ShowCoinGain(KestrumEngine::Transform* anchor, System::Action* onDone, double coins)
{
    CoinType& type = corvane::Required(CoinTypes::GetCurrent(CoinTypes::get_Table()));
    // The icon becomes null if it is not a Sprite; the type's texture is passed beside it in
    // either case.
    ShowLabel(anchor, dynamic_cast<KestrumEngine::Sprite*>(type.icon), type.texture, type.Format(true, coins), onDone);
}

void RewardClaimer::ShowItemGain(CurrencyDefinition* item, int32_t amount, KestrumEngine::Transform* anchor,
                                 System::Action* onDone)
{
    CurrencyRow* row = item != nullptr ? item->get_CurrencyRow() : nullptr;
    // The order matters: the row is tested before its texture is read. An amount of 0.4 has been
    // rounded to 0 by ClaimAt and so ends here without a label.
    if (amount <= 0 || row == nullptr || !Object::op_Implicit(row->texture))
    {
        RunCompletion(onDone);
        return;
    }
    // The label shows the plain whole number, so 12 items read "12", without the formatting that
    // coins get from their type.
    ShowLabel(anchor, dynamic_cast<KestrumEngine::Sprite*>(item->Icon),
              dynamic_cast<KestrumEngine::Texture*>(row->texture), corvane::String::New(std::to_string(amount).c_str()),
              onDone);
}

CORVANE_DEFINE_CLASS(RewardClaimer, GameAssembly, "", "RewardClaimer", corvane::kClassPublic,
                     CORVANE_FIELD(flyAnchor, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(GainShown, corvane::kFieldPublic), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(set_Instance), CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(Claim), CORVANE_METHOD(ClaimAt), CORVANE_METHOD(ClaimWithInstance),
                     CORVANE_METHOD(ShowCoinGain), CORVANE_METHOD(ShowItemGain))
