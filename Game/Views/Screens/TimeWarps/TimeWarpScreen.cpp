/*
 * Shows one time warp and lets the player use it for its coins. The warp travels in a controller
 * that Open passes to the screen loader; SetArgs receives it and fills the labels. The coin value
 * computed there is kept and is the same number later handed to the purchase, so the player gets
 * what was shown. The purchase answers through a callback, which refreshes the uses left. Closing
 * depends on whether the warp can still be used: if not, the screen stays open and plays its
 * exhausted animation.
 */
#include "Game/Views/Screens/TimeWarps/TimeWarpScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeWarps/TimeWarpUse.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpSlot.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

TimeWarpScreenController* TimeWarpScreenController::New(TimeWarpDef* warp)
{
    // The cast needs no check because the object is created from the very class it is cast to.
    auto* controller =
        static_cast<TimeWarpScreenController*>(corvane::NewObject(corvane::ClassOf<TimeWarpScreenController>()));
    controller->entry = warp;
    return controller;
}

void TimeWarpScreenController::Open(TimeWarpScreenController* controller)
{
    ScreenLoader::Open(TimeWarpScreen::get_StaticSceneName(), controller);
}

corvane::String* TimeWarpScreen::get_StaticSceneName()
{
    // The name is built on the first call and the same string object is returned from then on.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

// A controller of another class turns into null in the cast, which Fill treats like a missing one.
// The value goes back to 0 before Fill, so if Fill gives up early, OnUseClicked finds nothing to
// pay out.
void TimeWarpScreen::SetArgs(ScreenArgs* args)
{
    controller = dynamic_cast<TimeWarpScreenController*>(args);
    value = 0.0;
    Fill();
}

// Needs the controller set by SetArgs. Each widget is optional and skipped when not assigned, but
// a missing warp ends the fill and closes the screen with false.
void TimeWarpScreen::Fill()
{
    TimeWarpDef* entry = controller != nullptr ? controller->entry : nullptr;
    if (entry == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoWarpMessage));
        CloseNow(false);
        return;
    }
    if (KestrumEngine::Object::op_Implicit(image))
        image->set_sprite(entry->get_Icon());
    // The value is stored whether or not a coin type is found. Without one the icon and value
    // label keep their content, yet the use button still works with this amount.
    value = entry->GetCoinValue();
    CoinType* coin = CoinTypes::GetCurrent(CoinTypes::get_Table());
    if (coin != nullptr)
    {
        if (KestrumEngine::Object::op_Implicit(coinIcon))
            coinIcon->set_sprite(dynamic_cast<KestrumEngine::Sprite*>(coin->icon));
        if (KestrumEngine::Object::op_Implicit(valueLabel))
            valueLabel->set_text(coin->Format(false, value));
    }
    if (KestrumEngine::Object::op_Implicit(nameLabel))
        nameLabel->set_text(entry->GetTitle());
    if (KestrumEngine::Object::op_Implicit(countLabel))
        countLabel->set_text(TimeWarpSlot::CountText(entry));
    exhausted = false;
    RefreshUses();
}

// Does nothing without a warp or a label. Otherwise it reads the remaining uses from the claim
// counter stored under the warp's id, so it has to run again after each successful use.
void TimeWarpScreen::RefreshUses()
{
    if (controller == nullptr || controller->entry == nullptr || !KestrumEngine::Object::op_Implicit(usesLabel))
        return;
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    int32_t left = corvane::Required(progress.get_ClaimCounters()).Get(controller->entry->Id)->get_Remaining();
    // The format call takes an array of objects, so the integer is boxed first. With 2 uses left,
    // the text under kUsesKey gets 2 as its single argument.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &left);
    usesLabel->set_text(Localization::Format(corvane::String::New(kUsesKey), arguments));
}

void TimeWarpScreen::OnUseClicked()
{
    if (value <= 0.0 || controller == nullptr || controller->entry == nullptr)
        return;
    // OnUsed is found by its name as text and its one parameter, so renaming the method means
    // changing this string and the registration below too.
    auto* done =
        static_cast<WalletDone*>(EventSubscription::HandlerOf(corvane::ClassOf<WalletDone>(), this, "OnUsed", 1));
    controller->entry->Buy(done, value);
}

// A failed purchase leaves the screen as it was, so the player can press again.
void TimeWarpScreen::OnUsed(bool success)
{
    if (!success)
        return;
    FireTrigger(kUsedTrigger);
    RefreshUses();
}

void TimeWarpScreen::CloseOrExhaust()
{
    if (controller == nullptr || controller->entry == nullptr)
        return;
    // Usability is asked again here rather than remembered from Fill, since uses may have been
    // spent while the screen was open.
    if (TimeWarpUse::IsUsable(controller->entry))
    {
        CloseAnimated(true);
        return;
    }
    // The flag is set before the trigger fires, so an animation that leads to ApplyExhaustedMarker
    // finds it already true.
    exhausted = true;
    FireTrigger(kExhaustedTrigger);
}

void TimeWarpScreen::CloseNowAnimated()
{
    CloseAnimated(true);
}

void TimeWarpScreen::RefreshAnchor()
{
    if (KestrumEngine::Object::op_Implicit(anchor))
        anchor->Refresh(OptionalInt{0, false});
}

// Copies the flag to the marker object. CloseOrExhaust sets only the flag, so the marker does not
// change until this runs.
void TimeWarpScreen::ApplyExhaustedMarker()
{
    if (KestrumEngine::Object::op_Implicit(exhaustedMarker))
        exhaustedMarker->SetActive(exhausted);
}

void TimeWarpScreen::FireTrigger(const char* name)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(name));
}

CORVANE_DEFINE_CLASS(TimeWarpScreenController, GameAssembly, "", "TimeWarpScreenController", corvane::kClassPublic,
                     CORVANE_FIELD(entry, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TimeWarpScreen, GameAssembly, "", "TimeWarpScreen", corvane::kClassPublic,
                     CORVANE_FIELD(coinIcon, corvane::kFieldPublic), CORVANE_FIELD(anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(image, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(countLabel, corvane::kFieldPublic), CORVANE_FIELD(valueLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(exhaustedMarker, corvane::kFieldPublic),
                     CORVANE_FIELD(usesLabel, corvane::kFieldPublic), CORVANE_FIELD(controller, corvane::kFieldPrivate),
                     CORVANE_FIELD(value, corvane::kFieldPrivate), CORVANE_FIELD(exhausted, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnUseClicked),
                     CORVANE_METHOD(OnUsed), CORVANE_METHOD(CloseOrExhaust), CORVANE_METHOD(CloseNowAnimated),
                     CORVANE_METHOD(RefreshAnchor), CORVANE_METHOD(ApplyExhaustedMarker))
