/*
 * Offers the known languages in a popup list and hands the player's pick to the localization.
 * Awake finds the list on its own object and fills it; Start then adds the change callback, so the
 * first fill is done before this code listens. The callback is one static delegate shared by the
 * lists, and it learns which list changed from UIPopupList::current.
 */
#include "Game/Views/Screens/LanguageSelection.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Widgets/UIPopupList.h"

void LanguageSelection::Awake()
{
    popup = get_gameObject()->GetComponent<UIPopupList>();
    Refresh();
}

void LanguageSelection::Start()
{
    if (!KestrumEngine::Object::op_Implicit(popup))
        return;
    if (changeCallback == nullptr)
    {
        // The handler is static, so the delegate has no target and one instance serves any number
        // of lists.
        static const corvane::Method* changed = corvane::ClassOf<LanguageSelection>().FindMethod("OnPopupChanged", 0);
        changeCallback = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr, corvane::Required(changed)));
    }
    EventDelegate::Add(popup->onChange, changeCallback);
}

void LanguageSelection::Refresh()
{
    Localization::Names* known = Localization::get_KnownLanguages();
    if (!KestrumEngine::Object::op_Implicit(popup) || known == nullptr)
        return;
    // Clearing first keeps a repeated Refresh from listing a language twice.
    popup->ClearEntries();
    const int32_t count = known->get_Length();
    for (int32_t i = 0; i < count; ++i)
        popup->AddEntry((*known)[static_cast<size_t>(i)]);
    popup->set_value(Localization::get_Language());
}

void LanguageSelection::OnPopupChanged()
{
    // Read from the list that is reporting, since a static handler has no popup of its own.
    if (KestrumEngine::Object::op_Implicit(UIPopupList::current))
        Localization::set_Language(UIPopupList::current->get_value());
}

// OnPopupChanged must stay registered under this name, because Start looks it up by it.
CORVANE_DEFINE_CLASS(LanguageSelection, GameAssembly, "", "LanguageSelection", corvane::kClassPublic,
                     CORVANE_FIELD(popup, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(changeCallback, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnPopupChanged))
