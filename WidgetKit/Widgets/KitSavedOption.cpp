/*
 * Links controls to stored settings: one component saves and restores a popup list, toggle, bar or
 * group of child toggles, the other ties a bar to the master volume. On enabling, the first
 * control found in that order gets a callback and then its stored state. When a control changes,
 * the callback reads the reporting control from its class's static and writes the value. A group
 * has no callback; its choice is written on disabling.
 */
#include "WidgetKit/Widgets/KitSavedOption.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitProgressBar.h"
#include "WidgetKit/Widgets/KitToggle.h"
#include "WidgetKit/Widgets/UIPopupList.h"

using KestrumEngine::PlayerPrefs;

// An object named Music without a key of its own uses KitOption.Music. Renaming such an object
// therefore loses touch with its saved value, and two objects with the same name share one entry.
corvane::String* KitSavedOption::get_StorageKey()
{
    if (prefKey != nullptr && prefKey->get_Length() > 0)
        return prefKey;
    return corvane::String::Concat(corvane::String::New(kKeyPrefix), get_gameObject()->get_name());
}

// The callback is described by this object and a method name, so adding and erasing must pass the
// same string, and renaming a store method means changing both places.
EventDelegate* KitSavedOption::StoreCallback(const char* methodName)
{
    return EventDelegate::New(this, corvane::String::New(methodName));
}

// Meant to run as a callback, while the reporting list is in current; with none there, nothing is
// written.
void KitSavedOption::StorePopupChoice()
{
    if (UIPopupList* list = UIPopupList::current; list != nullptr)
        PlayerPrefs::SetString(get_StorageKey(), list->get_value());
}

// Stored as 1 or 0, which OnEnable turns back into a state by testing for non-zero.
void KitSavedOption::StoreToggleState()
{
    if (KitToggle* notifying = KitToggle::notifying; notifying != nullptr)
        PlayerPrefs::SetInt(get_StorageKey(), notifying->get_state() ? 1 : 0);
}

// Saves the stepped value, not the raw one: a bar with 5 steps holding 0.3 stores 0.25.
void KitSavedOption::StoreBarValue()
{
    if (KitProgressBar* changed = KitProgressBar::current; changed != nullptr)
        PlayerPrefs::SetFloat(get_StorageKey(), changed->get_value());
}

// Must run before OnEnable, which chooses its branch by these three pointers.
void KitSavedOption::Awake()
{
    popup = GetComponent<UIPopupList>();
    toggle = GetComponent<KitToggle>();
    bar = GetComponent<KitProgressBar>();
}

void KitSavedOption::OnEnable()
{
    if (KitAlive(popup))
    {
        // The callback goes in before the value is restored, so a change caused by the restoring
        // may be stored again under the same key; that writes back what was just read.
        EventDelegate::Add(popup->onChange, StoreCallback("StorePopupChoice"));
        corvane::String* stored = PlayerPrefs::GetString(get_StorageKey());
        // With nothing stored, the list keeps the choice it already has.
        if (stored != nullptr && stored->get_Length() > 0)
            popup->set_value(stored);
        return;
    }
    if (KitAlive(toggle))
    {
        EventDelegate::Add(toggle->onStateChanged, StoreCallback("StoreToggleState"));
        // Without an entry the toggle takes its configured initial state.
        toggle->set_state(PlayerPrefs::GetInt(get_StorageKey(), toggle->initialState ? 1 : 0) != 0);
        return;
    }
    if (KitAlive(bar))
    {
        EventDelegate::Add(bar->onChange, StoreCallback("StoreBarValue"));
        // The present value is the default, so a bar without an entry stays as it is, and
        // set_value then returns early.
        bar->set_value(PlayerPrefs::GetFloat(get_StorageKey(), bar->get_value()));
        return;
    }
    corvane::String* stored = PlayerPrefs::GetString(get_StorageKey());
    corvane::Array<KitToggle*>* children = GetComponentsInChildren<KitToggle>(true);
    for (int32_t i = 0; i < static_cast<int32_t>(children->GetLength()); ++i)
    {
        KitToggle* child = (*children)[i];
        // Children are told apart by object name, so names within a group should be unique: two
        // equal names would both be switched on. If no name matches the stored one, each child is
        // switched off.
        child->set_state(corvane::String::op_Equality(child->get_gameObject()->get_name(), stored));
    }
}

void KitSavedOption::OnDisable()
{
    // The callback goes from the control it was added to on enabling, in the same order, so an
    // object with both a popup list and a toggle leaves no callback behind.
    if (KitAlive(popup))
    {
        EventDelegate::Erase(popup->onChange, StoreCallback("StorePopupChoice"));
        return;
    }
    if (KitAlive(toggle))
    {
        EventDelegate::Erase(toggle->onStateChanged, StoreCallback("StoreToggleState"));
        return;
    }
    if (KitAlive(bar))
    {
        EventDelegate::Erase(bar->onChange, StoreCallback("StoreBarValue"));
        return;
    }
    corvane::Array<KitToggle*>* children = GetComponentsInChildren<KitToggle>(true);
    for (int32_t i = 0; i < static_cast<int32_t>(children->GetLength()); ++i)
    {
        KitToggle* child = (*children)[i];
        // The first child that is on is saved and the search ends. If none is on, nothing is
        // written and the earlier entry stays.
        if (child->get_state())
        {
            PlayerPrefs::SetString(get_StorageKey(), child->get_gameObject()->get_name());
            return;
        }
    }
}

void KitSoundVolume::Awake()
{
    bar = GetComponent<KitProgressBar>();
    if (!KitAlive(bar))
        return;
    // Set before the callback is added, so loading the volume does not write it back at this
    // point. Later reports, including the one the bar sends from Start in play mode, do reach
    // OnBarChanged.
    bar->set_value(ZindleTools::get_masterVolume());
    EventDelegate::Add(bar->onChange, EventDelegate::New(this, corvane::String::New("OnBarChanged")));
}

void KitSoundVolume::OnBarChanged()
{
    if (KitProgressBar* changed = KitProgressBar::current; changed != nullptr)
        ZindleTools::set_masterVolume(changed->get_value());
}

// The three store methods are listed under the same names that OnEnable and OnDisable pass as
// strings.
CORVANE_DEFINE_CLASS(KitSavedOption, WidgetKitAssembly, "", "KitSavedOption", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Saved Option")),
                     CORVANE_FIELD(prefKey, corvane::kFieldPublic), CORVANE_FIELD(popup, corvane::kFieldPrivate),
                     CORVANE_FIELD(toggle, corvane::kFieldPrivate), CORVANE_FIELD(bar, corvane::kFieldPrivate),
                     CORVANE_METHOD(StorePopupChoice), CORVANE_METHOD(StoreToggleState), CORVANE_METHOD(StoreBarValue),
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(get_StorageKey))
CORVANE_DEFINE_CLASS(KitSoundVolume, WidgetKitAssembly, "", "KitSoundVolume", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Sound Volume")),
                     CORVANE_FIELD(bar, corvane::kFieldPublic), CORVANE_METHOD(OnBarChanged),
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate))
