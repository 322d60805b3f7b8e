/*
 * Shows a time warp as a teaser and opens its screen on a press. Setup takes the warp from the
 * item's second query and hides the view if there is none. A press is reported only when the
 * screen closes, with 1 or 0 for its result in place of the item's kind; a true result also hides
 * the view and switches its press behaviour off.
 */
#include "Game/Views/Screens/Teasers/TimeWarpTeaser.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpScreen.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpSlot.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

void TimeWarpTeaserView::Setup(TeaserItem* shown)
{
    TeaserView::Setup(shown);
    // A second query of another type gives null here and is treated like a missing warp.
    entry = shown != nullptr ? dynamic_cast<TimeWarpDef*>(shown->SecondQuery()) : nullptr;
    if (entry == nullptr)
    {
        SetVisible(false);
        return;
    }
    // A warp without an icon of its own keeps the view's.
    KestrumEngine::Sprite* warpIcon = entry->get_Icon();
    if (KestrumEngine::Object::op_Implicit(icon) && KestrumEngine::Object::op_Implicit(warpIcon))
        icon->set_sprite(warpIcon);
    if (KestrumEngine::Object::op_Implicit(nameLabel))
        nameLabel->set_text(entry->GetTitle());
    if (KestrumEngine::Object::op_Implicit(countLabel))
        countLabel->set_text(TimeWarpSlot::CountText(entry));
    // Undoes the switching off in OnScreenClosed, so a view set up again can be pressed.
    SetPressable(true);
    SetVisible(true);
}

void TimeWarpTeaserView::OnClick()
{
    if (entry == nullptr)
        return;
    TimeWarpScreenController* controller = TimeWarpScreenController::New(entry);
    // Set before Open, so the controller already has its callback when the screen opens. The
    // method is found by name and argument count, which must match OnScreenClosed.
    controller->onClosed = static_cast<ScreenClosedCallback*>(
        EventSubscription::HandlerOf(corvane::ClassOf<ScreenClosedCallback>(), this, "OnScreenClosed", 1));
    TimeWarpScreenController::Open(controller);
}

void TimeWarpTeaserView::OnScreenClosed(bool result)
{
    // After a false result the view stays visible and can be pressed again.
    if (result)
    {
        SetPressable(false);
        SetVisible(false);
    }
    // Raised last, so listeners find the view already in its final state.
    RaiseClicked(this, result ? 1 : 0);
}

void TimeWarpTeaserView::SetPressable(bool pressable)
{
    if (KestrumEngine::Object::op_Implicit(pressBehaviour))
        pressBehaviour->set_enabled(pressable);
}

CORVANE_DEFINE_CLASS(TimeWarpTeaserView, GameAssembly, "", "TimeWarpTeaserView", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(countLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(pressBehaviour, corvane::kFieldPublic), CORVANE_FIELD(entry, corvane::kFieldPrivate),
                     CORVANE_METHOD(Setup), CORVANE_METHOD(OnClick), CORVANE_METHOD(OnScreenClosed))
