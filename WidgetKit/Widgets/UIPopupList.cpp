/*
 * Keeps the entries, selected text and fonts of a drop-down list, and turns pointer, key and
 * lifecycle events into opening, closing or picking. A picked text goes through set_value into
 * selectedEntry and on to RaiseChange, where labels can read it back through the static current
 * while the callbacks run. Awake settles the legacy fields first, so that Start can report the
 * initial value through the final set of callbacks. entries and entryData run parallel by index,
 * and the list counts as open exactly while listObject is alive.
 */
#include "WidgetKit/Widgets/UIPopupList.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Text/Font.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Input/KitKeyNavigation.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitPlaySound.h"

#include <utility>

namespace
{
// A label shows the selection of the list whose change is being reported.
struct CurrentSelectionSource
{
    // Runs when the static object below is initialised, so the hook is installed without an
    // explicit call.
    CurrentSelectionSource()
    {
        // Looks current up at call time, so one hook serves each list in turn. Outside a report
        // current is null: the hook returns false and leaves text untouched.
        UILabel::currentSelection = [](corvane::String*& text) {
            UIPopupList* list = UIPopupList::current;
            if (!KitAlive(list))
                return false;
            corvane::String* value = list->get_value();
            // Translation happens on reading. selectedEntry keeps the raw text, which is what the
            // lookups in entries compare against.
            text = list->localizeEntries ? KitGameHooks::Localize(value) : value;
            return true;
        };
    }
} s_CurrentSelectionSource;
}

void KitPopupTextHandler::Invoke(corvane::String* text)
{
    // The array holds the address of the argument, not the string itself. No result slot is passed
    // because Invoke returns void.
    void* arguments[] = {&text};
    InvokeInto(arguments, nullptr);
}

void UIPopupList::set_value(corvane::String* value)
{
    // Stored before the report, so a callback that reads the value sees the new text. A call from
    // inside this list's own callback still stores its text, though RaiseChange then returns at
    // once.
    selectedEntry = value;
    if (value != nullptr)
        RaiseChange();
}

corvane::Object* UIPopupList::get_selectedData()
{
    // IndexOf finds the first match, so two entries with the same text both give the data of the
    // earlier one.
    const int32_t index = entries->IndexOf(selectedEntry);
    // Both lists are public and can differ in length: with three entries and two data items, the
    // third entry gives null.
    if (index < 0 || index >= entryData->get_Count())
        return nullptr;
    return entryData->get_Item(index);
}

KestrumEngine::Object* UIPopupList::get_entryFont()
{
    if (KitAlive(entryDynamicFont))
        return entryDynamicFont;
    if (KitAlive(entryBitmapFont))
        return entryBitmapFont;
    // Awake empties legacyFont, so this last choice matters to a caller that asks before Awake has
    // run.
    return KitAlive(legacyFont) ? legacyFont : nullptr;
}

void UIPopupList::set_entryFont(KestrumEngine::Object* value)
{
    // A null or destroyed font keeps the present one, so this setter cannot be used to clear the
    // font.
    if (!KitAlive(value))
        return;
    if (value->GetClass().IsSubclassOf(corvane::ClassOf<KestrumEngine::Font>(), false))
    {
        // One font field is filled and the other two emptied, so the order of preference in
        // get_entryFont cannot bring back an older font.
        entryDynamicFont = static_cast<KestrumEngine::Font*>(value);
        entryBitmapFont = nullptr;
        legacyFont = nullptr;
    }
    else if (value->GetClass().IsSubclassOf(corvane::ClassOf<UIFont>(), false))
    {
        entryBitmapFont = static_cast<UIFont*>(value);
        entryDynamicFont = nullptr;
        legacyFont = nullptr;
    }
}

bool UIPopupList::get_IsOpen()
{
    // Dismiss drops listObject at once, so a list that is still fading out already counts as
    // closed.
    return KitAlive(listObject);
}

bool UIPopupList::get_HasFont()
{
    // legacyFont does not count here: Open refuses to work until Awake has moved it into one of
    // these two fields.
    return KitAlive(entryBitmapFont) || KitAlive(entryDynamicFont);
}

int32_t UIPopupList::get_EffectiveFontSize()
{
    // Meant to be multiplied by get_EffectiveFontScale to give the height of an entry. A bitmap
    // font with default size 20 and entryFontSize 30 gives 20 here and a scale of 1.5, so 30 in
    // all. A dynamic font gives 30 and a scale of 1.
    if (KitAlive(entryDynamicFont) || !KitAlive(entryBitmapFont))
        return entryFontSize;
    return entryBitmapFont->get_defaultSize();
}

float UIPopupList::get_EffectiveFontScale()
{
    if (KitAlive(entryDynamicFont) || !KitAlive(entryBitmapFont))
        return 1.0f;
    const int32_t size = entryBitmapFont->get_defaultSize();
    // A font without a size scales nothing rather than dividing by zero.
    return size != 0 ? static_cast<float>(entryFontSize) / static_cast<float>(size) : 1.0f;
}

bool UIPopupList::get_handlesKeys()
{
    auto* navigation = GetComponent<KitKeyNavigation>();
    // The list and an enabled navigation component exclude each other, so one arrow key press is
    // not acted on by both.
    return !KitAlive(navigation) || !navigation->get_enabled();
}

void UIPopupList::set_handlesKeys(bool value)
{
    // Without a navigation component this does nothing, and get_handlesKeys stays true. Open
    // passes true to take the keys over and Dismiss passes false to hand them back.
    if (auto* navigation = GetComponent<KitKeyNavigation>(); KitAlive(navigation))
        navigation->set_enabled(!value);
}

void UIPopupList::ClearEntries()
{
    // Both lists are emptied together to keep their indexes aligned. selectedEntry stays as it is
    // until the next opening finds that it is no longer listed.
    entries->Clear();
    entryData->Clear();
}

void UIPopupList::AddEntry(corvane::String* text, corvane::Object* data)
{
    // A data slot is added even for null data; skipping it would shift the data of later entries
    // to the wrong text.
    entries->Add(text);
    entryData->Add(data);
}

void UIPopupList::RaiseChange()
{
    if (current == this)
        return;
    // Restored however the callbacks end, so a throwing callback leaves no list current.
    struct CurrentScope
    {
        // Holds the list that was reporting before. If a callback of list A changes list B,
        // current is B during B's callbacks and A again afterwards.
        UIPopupList* previous;
        ~CurrentScope() { current = previous; }
    } scope{std::exchange(current, this)};
    // The delegate runs whichever of the two routes below is taken.
    if (legacyChanged != nullptr)
        legacyChanged->Invoke(selectedEntry);
    // The message to legacyReceiver is a fallback for a list with no callable onChange entry, so
    // the two are not both used for one report.
    if (EventDelegate::AnyCallable(onChange))
        EventDelegate::CallAll(onChange);
    else if (KitAlive(legacyReceiver) && !corvane::String::IsNullOrEmpty(legacyMethodName))
        legacyReceiver->SendMessage(legacyMethodName, selectedEntry,
                                    KestrumEngine::SendMessageOptions::DontRequireReceiver);
}

void UIPopupList::OnPointerClick()
{
    switch (openTrigger)
    {
    // The pointer is not checked here, so a click that arrives from another mouse button opens the
    // list too.
    case KitPopupOpenTrigger::Tap: Open(); break;
    case KitPopupOpenTrigger::SecondaryClick:
        if (UICamera::activePointerId == kRightMousePointer)
            Open();
        break;
    // A double tap has its own event handler, and ByCode ignores clicks; both are listed so that
    // each trigger has a case.
    case KitPopupOpenTrigger::DoubleTap:
    case KitPopupOpenTrigger::ByCode: break;
    }
}

void UIPopupList::OnPointerDoubleClick()
{
    if (openTrigger == KitPopupOpenTrigger::DoubleTap)
        Open();
}

void UIPopupList::OnSelectionChange(bool selected)
{
    // Gaining the selection is ignored, since Open may itself select the trigger. Dismiss copes
    // with a closed list, so no check for an open one is needed.
    if (!selected)
        Dismiss();
}

void UIPopupList::OnKeyPress(int32_t key)
{
    if (!get_enabled() || !ZindleTools::GetActive(get_gameObject()) || !get_handlesKeys())
        return;
    // markedLabel can outlast its list, but Dismiss empties entryLabels, so a leftover label gives
    // -1.
    int32_t index = KitAlive(markedLabel) ? entryLabels->IndexOf(markedLabel) : -1;
    const bool found = index >= 0;
    if (!found)
        index = 0;
    if (key == kKeyEscape)
    {
        Dismiss();
    }
    else if (key == kKeyDown)
    {
        // Without a mark the list is treated as standing on entry 0, so Down goes to entry 1 and
        // Up does nothing.
        const int32_t next = found ? index + 1 : 1;
        // Does not wrap: with three entries and the last one marked, next is 3 and nothing
        // happens. On a dismissed list the count is 0, so the arrow keys change nothing.
        if (next < entryLabels->get_Count())
            PickLabel(entryLabels->get_Item(next), false);
    }
    else if (key == kKeyUp)
    {
        if (index > 0)
            PickLabel(entryLabels->get_Item(index - 1), false);
    }
}

void UIPopupList::OnLanguageChanged()
{
    // The selected text is unchanged, but reporting it again makes listening labels fetch its
    // translation anew. Unlike set_value, this also reports a null selection.
    if (localizeEntries)
        RaiseChange();
}

void UIPopupList::Awake()
{
    // Callbacks in onChange take precedence, so the older receiver is dropped for good here.
    if (EventDelegate::AnyCallable(onChange))
    {
        legacyReceiver = nullptr;
        legacyMethodName = nullptr;
    }
    if (KitAlive(legacyFont))
    {
        if (legacyFont->get_isDynamic())
        {
            entryDynamicFont = legacyFont->get_sourceFont();
            entryFontStyle = legacyFont->get_sourceFontStyle();
            usesDynamicFont = true;
        }
        else if (!KitAlive(entryBitmapFont))
        {
            // Reached only without a bitmap font of its own: one that is already set wins over the
            // legacy font.
            entryBitmapFont = legacyFont;
            usesDynamicFont = false;
        }
        // Cleared in each case, so the conversion cannot run a second time and override a font
        // chosen later.
        legacyFont = nullptr;
    }
    if (legacyTextScale != 0.0f)
    {
        // Turns a relative scale into a size: default size 20 with scale 1.5 gives 30. This must
        // follow the legacy font step, which may supply entryBitmapFont, and precede the step
        // below, which may remove it.
        entryFontSize = KitAlive(entryBitmapFont)
                            ? KestrumEngine::Mathf::RoundToInt(static_cast<float>(entryBitmapFont->get_defaultSize()) *
                                                               legacyTextScale)
                            : 16;
        // Zero marks the scale as converted.
        legacyTextScale = 0.0f;
    }
    // A kit font that merely wraps an engine font is replaced by that engine font, after which
    // entryFontSize applies directly with a scale of 1.
    if (!KitAlive(entryDynamicFont) && KitAlive(entryBitmapFont) && entryBitmapFont->get_isDynamic())
    {
        entryDynamicFont = entryBitmapFont->get_sourceFont();
        entryBitmapFont = nullptr;
    }
}

void UIPopupList::Start()
{
    if (KitAlive(legacyTextLabel))
    {
        // Added before the initial report below, so the label shows the first value too. It also
        // makes onChange callable, which turns the legacy receiver's message off.
        EventDelegate::Add(onChange, EventDelegate::New(legacyTextLabel, corvane::String::New("ShowCurrentSelection")));
        legacyTextLabel = nullptr;
    }
    // Outside play mode no entry is chosen and no callback runs.
    if (!KestrumEngine::Application::get_isPlaying())
        return;
    if (corvane::String::IsNullOrEmpty(selectedEntry))
    {
        if (entries->get_Count() > 0)
            set_value(entries->get_Item(0));
    }
    else
    {
        // Assigning the same text looks redundant, but it makes listeners receive a preset
        // selection at start.
        set_value(selectedEntry);
    }
}

void UIPopupList::OnValidate()
{
    // Both fields are emptied and then at most one is written back, so the list never keeps two
    // fonts.
    UIFont* oldBitmap = entryBitmapFont;
    KestrumEngine::Font* oldDynamic = entryDynamicFont;
    entryBitmapFont = nullptr;
    entryDynamicFont = nullptr;
    // With both fonts set, usesDynamicFont tells which was there before, and the newcomer wins: if
    // it is false, the dynamic font was just added and replaces the bitmap font; if it is true,
    // the bitmap font takes over.
    if (KitAlive(oldDynamic) && (!KitAlive(oldBitmap) || !usesDynamicFont))
    {
        entryDynamicFont = oldDynamic;
        usesDynamicFont = true;
    }
    else if (KitAlive(oldBitmap))
    {
        if (oldBitmap->get_isDynamic())
        {
            // A dynamic kit font is unwrapped into its engine font, and brings its style and size
            // along.
            entryDynamicFont = oldBitmap->get_sourceFont();
            entryFontStyle = oldBitmap->get_sourceFontStyle();
            entryFontSize = oldBitmap->get_defaultSize();
            usesDynamicFont = true;
        }
        else
        {
            entryBitmapFont = oldBitmap;
            usesDynamicFont = false;
        }
    }
    else
    {
        // Neither font is alive, so the old reference goes back unchanged and the list defaults to
        // dynamic mode.
        entryDynamicFont = oldDynamic;
        usesDynamicFont = true;
    }
}

void UIPopupList::OnDisable()
{
    // An animated list goes on fading after this, because its tweens sit on the list's own widgets
    // and not on this component.
    Dismiss();
}

void UIPopupList::OnDestroy()
{
    // The list lives under the trigger's parent, not under the trigger: without this a list still
    // fading out (or one whose trigger was destroyed without being disabled first) would outlive it
    // and its colliders would keep taking taps.
    StopFocusWatch();
    // Destroyed at once, without the fade and delay that Dismiss would use.
    if (KitAlive(listObject))
        KestrumEngine::Object::Destroy(listObject);
    listObject = nullptr;
    frameSprite = nullptr;
    markerSprite = nullptr;
}

// These tables register the types by name. BoundToPopup looks the HandleEntry methods up by name
// and argument count, so a renamed handler must be changed there as well. The two AddEntry
// overloads need a cast to tell them apart. The fields kept out of serialization hold running
// state, such as the list object and its routines.
CORVANE_DEFINE_ENUM(KitPopupPlacement, WidgetKitAssembly, "", "KitPopupPlacement", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Automatic), CORVANE_ENUM_VALUE(Upward), CORVANE_ENUM_VALUE(Downward))
CORVANE_DEFINE_ENUM(KitPopupOpenTrigger, WidgetKitAssembly, "", "KitPopupOpenTrigger", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Tap), CORVANE_ENUM_VALUE(SecondaryClick), CORVANE_ENUM_VALUE(DoubleTap),
                    CORVANE_ENUM_VALUE(ByCode))
CORVANE_DEFINE_CLASS(KitPopupTextHandler, WidgetKitAssembly, "", "KitPopupTextHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    UIPopupList, WidgetKitAssembly, "", "UIPopupList", corvane::kClassPublic,
    CORVANE_FIELD(spriteAtlas, corvane::kFieldPublic), CORVANE_FIELD(entryBitmapFont, corvane::kFieldPublic),
    CORVANE_FIELD(entryDynamicFont, corvane::kFieldPublic), CORVANE_FIELD(entryFontSize, corvane::kFieldPublic),
    CORVANE_FIELD(entryFontStyle, corvane::kFieldPublic), CORVANE_FIELD(frameSpriteName, corvane::kFieldPublic),
    CORVANE_FIELD(markerSpriteName, corvane::kFieldPublic), CORVANE_FIELD(placement, corvane::kFieldPublic),
    CORVANE_FIELD(entryAlignment, corvane::kFieldPublic), CORVANE_FIELD(entries, corvane::kFieldPublic),
    CORVANE_FIELD(entryData, corvane::kFieldPublic), CORVANE_FIELD(entryPadding, corvane::kFieldPublic),
    CORVANE_FIELD(entryColor, corvane::kFieldPublic), CORVANE_FIELD(frameColor, corvane::kFieldPublic),
    CORVANE_FIELD(markerColor, corvane::kFieldPublic), CORVANE_FIELD(animateOpening, corvane::kFieldPublic),
    CORVANE_FIELD(localizeEntries, corvane::kFieldPublic), CORVANE_FIELD(openTrigger, corvane::kFieldPublic),
    CORVANE_FIELD(onChange, corvane::kFieldPublic), CORVANE_FIELD(selectedEntry, corvane::kFieldPrivate),
    CORVANE_FIELD(hostPanel, corvane::kFieldPrivate),
    CORVANE_FIELD(listObject, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(frameSprite, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(markerSprite, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(markedLabel, corvane::kFieldPrivate), CORVANE_FIELD(entryLabels, corvane::kFieldPrivate),
    CORVANE_FIELD(frameBorder, corvane::kFieldPrivate),
    CORVANE_FIELD(focusObject, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(legacyReceiver, corvane::kFieldPrivate), CORVANE_FIELD(legacyMethodName, corvane::kFieldPrivate),
    CORVANE_FIELD(legacyTextScale, corvane::kFieldPrivate), CORVANE_FIELD(legacyFont, corvane::kFieldPrivate),
    CORVANE_FIELD(legacyTextLabel, corvane::kFieldPrivate),
    CORVANE_FIELD(legacyChanged, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(usesDynamicFont, corvane::kFieldPrivate),
    CORVANE_FIELD(markerFollowing, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(focusWatch, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(markerFollow, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value),
    CORVANE_METHOD(get_selection), CORVANE_METHOD(set_selection), CORVANE_METHOD(get_selectedData),
    CORVANE_METHOD(get_entryFont), CORVANE_METHOD(set_entryFont), CORVANE_METHOD(get_IsOpen),
    CORVANE_METHOD(get_handlesKeys), CORVANE_METHOD(set_handlesKeys), CORVANE_METHOD(ClearEntries),
    CORVANE_METHOD_NAMED("AddEntry", static_cast<void (UIPopupList::*)(corvane::String*)>(&UIPopupList::AddEntry)),
    CORVANE_METHOD_NAMED(
        "AddEntry", static_cast<void (UIPopupList::*)(corvane::String*, corvane::Object*)>(&UIPopupList::AddEntry)),
    CORVANE_METHOD(Open), CORVANE_METHOD(Dismiss), CORVANE_METHOD(RaiseChange),
    CORVANE_METHOD(HandleEntryHover, corvane::kMethodPrivate),
    CORVANE_METHOD(HandleEntryPress, corvane::kMethodPrivate),
    CORVANE_METHOD(HandleEntryClick, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerDoubleClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnKeyPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnLanguageChanged), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnValidate, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate),
    CORVANE_METHOD(AnimateIn), CORVANE_METHOD(FadeIn), CORVANE_METHOD(GrowIn), CORVANE_METHOD(MarkerPositionFor),
    CORVANE_METHOD(MoveMarker), CORVANE_METHOD(PickLabel), CORVANE_METHOD(SlideIn),
    CORVANE_METHOD(get_EffectiveFontScale), CORVANE_METHOD(get_EffectiveFontSize), CORVANE_METHOD(get_HasFont))
