#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Text/UILabel.h"

#include <cstdint>

namespace KestrumEngine
{
class Coroutine;
class Font;
class GameObject;
}
class KitAtlas;
class KitPanel;
class KitSprite;
class KitWidget;
class UIFont;

// Where the list opens beside its trigger.
enum class KitPopupPlacement : int32_t
{
    // Above in the lower half of the screen, below in the upper half.
    Automatic = 0,
    Upward = 1,
    Downward = 2,
};

// What opens the list.
enum class KitPopupOpenTrigger : int32_t
{
    Tap = 0,
    // A click of the right mouse button (pointer -2).
    SecondaryClick = 1,
    DoubleTap = 2,
    // Only a call of Open.
    ByCode = 3,
};

// (the selected text): the older change callback.
class KitPopupTextHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(KitPopupTextHandler, System::MulticastDelegate)
    void Invoke(corvane::String* text);
};

// A drop-down list of texts of which one is the value. On its trigger widget it opens a list
// object under the trigger's parent (a frame, a marker on the entry under the pointer and one
// label per entry), picks an entry by touch, mouse or arrow keys, and reports the picked text
// through its change callbacks while current names it. The list closes when an entry is clicked,
// when the event camera's selection moves away, when the component is disabled, and when the
// trigger goes away: an open list never outlives its trigger.
class UIPopupList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIPopupList, KestrumEngine::CorvaneBehaviour)

public:
    using Entries = System::Collections::Generic::List<corvane::String*>;
    using EntryData = System::Collections::Generic::List<corvane::Object*>;
    using Labels = System::Collections::Generic::List<UILabel*>;

    static constexpr float kOpenSeconds = 0.15f;
    static constexpr float kMarkerSeconds = 0.1f;
    static constexpr int32_t kEaseOut = 2;
    static constexpr char kListObjectName[] = "Drop-down List";
    static constexpr char kDefaultLegacyMethod[] = "OnSelectionChange";
    static constexpr int32_t kKeyEscape = 27;
    static constexpr int32_t kKeyUp = 273;
    static constexpr int32_t kKeyDown = 274;
    static constexpr int32_t kRightMousePointer = -2;

    corvane::String* get_value() { return selectedEntry; }
    // Stores the text and, unless it is null, reports it: assigning the same text reports again.
    void set_value(corvane::String* value);
    // The older name of value.
    corvane::String* get_selection() { return selectedEntry; }
    void set_selection(corvane::String* value) { set_value(value); }
    // The data of the selected entry; null when the entry is not listed or has no data slot.
    corvane::Object* get_selectedData();
    // The dynamic font when set, else the bitmap font, else the legacy font.
    KestrumEngine::Object* get_entryFont();
    // An engine font or a kit font replaces both font fields; anything else changes nothing.
    void set_entryFont(KestrumEngine::Object* value);
    KitPopupTextHandler* get_legacyChanged() { return legacyChanged; }
    void set_legacyChanged(KitPopupTextHandler* value) { legacyChanged = value; }
    bool get_IsOpen();
    bool get_HasFont();
    int32_t get_EffectiveFontSize();
    float get_EffectiveFontScale();
    // True without an enabled key navigation on the object; setting it switches that off.
    bool get_handlesKeys();
    void set_handlesKeys(bool value);

    void ClearEntries();
    void AddEntry(corvane::String* text) { AddEntry(text, nullptr); }
    void AddEntry(corvane::String* text, corvane::Object* data);

    void Open();
    void Dismiss();
    // Runs the change callbacks with current naming this list; a list already reporting does not
    // report again from inside its own callbacks.
    void RaiseChange();
    void MoveMarker(UILabel* label, bool instant);
    KestrumEngine::Vector3 MarkerPositionFor();
    void PickLabel(UILabel* label, bool instant);

    // Entry label events.
    void HandleEntryHover(KestrumEngine::GameObject* object, bool isOver);
    void HandleEntryPress(KestrumEngine::GameObject* object, bool isPressed);
    void HandleEntryClick(KestrumEngine::GameObject* object);

    static void FadeIn(KitWidget* widget);
    static void SlideIn(KitWidget* widget, bool above, float bottom);
    static void AnimateIn(KitWidget* widget, bool above, float bottom);
    void GrowIn(KitWidget* widget, bool above);

    // The event camera's events and the language change.
    void OnPointerClick();
    void OnPointerDoubleClick();
    void OnSelectionChange(bool selected);
    void OnKeyPress(int32_t key);
    void OnLanguageChanged();

    void Awake();
    void Start();
    void OnValidate();
    void OnDisable();
    void OnDestroy();

    KitAtlas* spriteAtlas = nullptr;
    UIFont* entryBitmapFont = nullptr;
    KestrumEngine::Font* entryDynamicFont = nullptr;
    int32_t entryFontSize = 16;
    int32_t entryFontStyle = 0;
    corvane::String* frameSpriteName = nullptr;
    corvane::String* markerSpriteName = nullptr;
    KitPopupPlacement placement = KitPopupPlacement::Automatic;
    int32_t entryAlignment = 1;
    Entries* entries = Entries::New();
    EntryData* entryData = EntryData::New();
    KestrumEngine::Vector2 entryPadding{4.0f, 4.0f};
    KestrumEngine::Color entryColor{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color frameColor{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color markerColor{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    bool animateOpening = true;
    bool localizeEntries = false;
    KitPopupOpenTrigger openTrigger = KitPopupOpenTrigger::Tap;
    EventDelegate::List* onChange = EventDelegate::List::New();
    corvane::String* selectedEntry = nullptr;
    KitPanel* hostPanel = nullptr;
    KestrumEngine::GameObject* listObject = nullptr;
    KitSprite* frameSprite = nullptr;
    KitSprite* markerSprite = nullptr;
    UILabel* markedLabel = nullptr;
    Labels* entryLabels = Labels::New();
    float frameBorder = 0.0f;
    KestrumEngine::GameObject* focusObject = nullptr;
    KestrumEngine::GameObject* legacyReceiver = nullptr;
    corvane::String* legacyMethodName = corvane::String::New(kDefaultLegacyMethod);
    float legacyTextScale = 0.0f;
    UIFont* legacyFont = nullptr;
    UILabel* legacyTextLabel = nullptr;
    KitPopupTextHandler* legacyChanged = nullptr;
    bool usesDynamicFont = false;
    bool markerFollowing = false;
    // The running routines, one of each kind.
    KestrumEngine::Coroutine* focusWatch = nullptr;
    KestrumEngine::Coroutine* markerFollow = nullptr;

    // The list whose change callbacks are running; null at every other time.
    static inline UIPopupList* current = nullptr;

private:
    corvane::Enumerator WatchFocus();
    corvane::Enumerator FollowMarker();
    void StopFocusWatch();
    UILabel* EntryLabel(int32_t index);
    UILabel* LabelOf(KestrumEngine::GameObject* object);
    void AddEntryLabels(KestrumEngine::Vector3 min, KestrumEngine::Vector3 max, KestrumEngine::Vector3 reference);
};
CORVANE_DECLARE_ENUM(KitPopupPlacement)
CORVANE_DECLARE_ENUM(KitPopupOpenTrigger)
