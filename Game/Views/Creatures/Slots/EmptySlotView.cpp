/*
 * Wraps one button whose click handler is supplied by the code that creates the view and whose
 * interactable state follows the model's available entries.
 */
#include "Game/Views/Creatures/Slots/EmptySlotView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Views/Creatures/Slots/SlotEntryView.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "UISystem/Controls/Button.h"

void EmptySlotView::AddClickListener(KestrumEngine::ScriptEventCallback<>* callback)
{
    if (KestrumEngine::Object::op_Implicit(button))
        button->get_onClick()->AddListener(callback);
}

void EmptySlotView::Refresh()
{
    // The count is read only at this moment, so a later change in the model shows after another
    // Refresh or on a newly built view.
    if (KestrumEngine::Object::op_Implicit(button))
        button->set_interactable(SlotEntryView::Model()->AvailableEntries()->get_Count() != 0);
}

CORVANE_DEFINE_CLASS(EmptySlotView, GameAssembly, "", "EmptySlotView", corvane::kClassPublic,
                     CORVANE_FIELD(button, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(AddClickListener), CORVANE_METHOD(Refresh))
