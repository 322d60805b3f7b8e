/*
 * Fills one list entry for a time warp and opens that warp's screen when pressed. Setup stores the
 * warp and Refresh draws everything from it, so a refresh can be repeated at any time. While
 * connected to the claim counters' shared change event, the slot redraws on a change. The count
 * text is also used by the time warp screen, which keeps both displays alike.
 */
#include "Game/Views/Screens/TimeWarps/TimeWarpSlot.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Screens/TimeWarps/TimeWarpUse.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

// The delegate takes its arguments as an array of pointers: objects go in as they are, the bool by
// its address. Their order must match the signature registered for Invoke below.
void TimeWarpSlotSelected::Invoke(corvane::Object* selected, bool isSelected, corvane::Object* owner)
{
    void* arguments[] = {selected, &isSelected, owner};
    MulticastDelegate::Invoke(arguments);
}

// The warp is stored first because Refresh reads it from the field. Null is accepted and leaves
// the slot with a disabled button.
void TimeWarpSlot::Setup(TimeWarpDef* warp)
{
    entry = warp;
    Refresh();
}

void TimeWarpSlot::OnEnable()
{
    if (changedHandler != nullptr)
        return;
    changedHandler = EventSubscription::HandlerOf(corvane::ClassOf<ClaimCounterChanged>(), this, "OnUsesChanged", 1);
    EventSubscription::Connect(ClaimCounter::Changed, changedHandler);
}

void TimeWarpSlot::OnDisable()
{
    EventSubscription::Disconnect(ClaimCounter::Changed, changedHandler);
}

// The changed counter is ignored, because the event is not tied to this slot's warp. Redrawing
// from the stored entry gives the right result whichever counter changed.
void TimeWarpSlot::OnUsesChanged(ClaimCounter*)
{
    Refresh();
}

// The warp must not be null. A free warp gives 0 even if its Price holds a number: a Price of 5
// gives 5 normally, but 0 when the warp is free.
int32_t TimeWarpSlot::CountOf(TimeWarpDef* warp)
{
    return warp->get_IsFree() ? 0 : warp->Price;
}

corvane::String* TimeWarpSlot::CountText(TimeWarpDef* warp)
{
    const int32_t count = CountOf(warp);
    // Zero and negative counts both fall through to the localized text, so a price of 3 shows as 3
    // and a price of 0 never shows as a digit.
    if (count > 0)
        return corvane::String::New(std::to_string(count).c_str());
    return Localization::Get(corvane::String::New(kEmptyCountKey));
}

void TimeWarpSlot::Refresh()
{
    // Without a warp only the button is switched off; the picture, labels and marker keep what
    // they showed before.
    if (entry == nullptr)
    {
        if (KestrumEngine::Object::op_Implicit(button))
            button->set_interactable(false);
        return;
    }
    if (KestrumEngine::Object::op_Implicit(image))
    {
        image->set_sprite(entry->get_Icon());
        // The native size comes from the sprite, so this has to follow set_sprite.
        image->SetNativeSize();
    }
    if (KestrumEngine::Object::op_Implicit(countLabel))
        countLabel->set_text(CountText(entry));
    if (KestrumEngine::Object::op_Implicit(nameLabel))
        nameLabel->set_text(entry->GetTitle());
    // Asked once and used for both marker and button, so the two cannot contradict each other
    // within a refresh.
    const bool usable = TimeWarpUse::IsUsable(entry);
    if (KestrumEngine::Object::op_Implicit(usedUpMarker))
        usedUpMarker->SetActive(!usable);
    if (KestrumEngine::Object::op_Implicit(button))
        button->set_interactable(usable);
}

// Usability is not tested here; the button's interactable state from Refresh is what holds back a
// press on a used-up warp.
void TimeWarpSlot::OnClick()
{
    if (entry == nullptr)
        return;
    TimeWarpScreenController::Open(TimeWarpScreenController::New(entry));
}

void TimeWarpSlot::RaiseSelected(corvane::Object* selected, bool isSelected, corvane::Object* owner)
{
    // Selected stays null until something subscribes, so raising it without listeners does
    // nothing.
    if (Selected != nullptr)
        Selected->Invoke(selected, isSelected, owner);
}

CORVANE_DEFINE_CLASS(TimeWarpSlotSelected, GameAssembly, "", "TimeWarpSlotSelected",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Object*, bool, corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(TimeWarpSlot, GameAssembly, "", "TimeWarpSlot", corvane::kClassPublic,
                     CORVANE_FIELD(image, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(countLabel, corvane::kFieldPublic), CORVANE_FIELD(button, corvane::kFieldPublic),
                     CORVANE_FIELD(usedUpMarker, corvane::kFieldPublic), CORVANE_FIELD(entry, corvane::kFieldPublic),
                     CORVANE_FIELD(changedHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Selected, corvane::kFieldPublic), CORVANE_METHOD(Setup),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnUsesChanged),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(OnClick))
