/*
 * Runs an editable text field on top of a label. OnSelectionChange starts and ends editing; while
 * the field has focus, Update opens the input in a later frame and then lets TransferText collect
 * typed characters, composition text or the on-screen keyboard's content. Single edits go through
 * InsertText, which rebuilds the value from the text before the selection, the new characters and
 * the text after it, while whole values go through set_value. The focus, the keyboard, the scroll
 * position and the field now calling back are static, so the fields share them and one edits at a
 * time.
 */
#include "WidgetKit/Widgets/UIInput.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/KitKeyNavigation.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitTexture.h"

#include <algorithm>
#include <cstring>
#include <string>

using corvane::String;
using KestrumEngine::Input;
using KestrumEngine::TouchScreenKeyboard;
using KestrumEngine::TouchScreenKeyboardType;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// These are the codes Input takes for keys. InsertText also compares the backspace code with
// characters, where 8 is the backspace control character.
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyKeypadEnter = 271;
constexpr int32_t kKeyRightShift = 303;
constexpr int32_t kKeyLeftShift = 304;
constexpr int32_t kKeyRightControl = 305;
constexpr int32_t kKeyLeftControl = 306;
constexpr float kCaretBlinkSeconds = 0.5f;
constexpr const char* kJustifiedWarning =
    "Input fields with a justified label are not supported: the label now aligns left";

// The platforms whose input comes from an on-screen keyboard.
bool HasTouchKeyboard(int32_t platform)
{
    return platform == 8 || platform == 11 || (platform >= 18 && platform <= 22);
}

// The text put into a keyboard whose own text is hidden. TransferText compares against it: an
// empty text means the character was deleted, and a longer one means something was typed after it.
String* Sentinel()
{
    return String::NewUtf16(UIInput::kKeyboardSentinel, 1);
}

String* OneCharacter(char16_t character)
{
    return String::NewUtf16(&character, 1);
}

bool IsEmpty(String* text)
{
    return String::IsNullOrEmpty(text);
}
}

char16_t InputValidator::Invoke(String* text, int32_t index, char16_t character)
{
    void* arguments[] = {text, &index, &character};
    corvane::ResultSlot slot{};
    InvokeInto(arguments, &slot);
    char16_t result;
    // The result comes back as raw bytes, and copying them avoids reading the slot through a
    // pointer of another type.
    std::memcpy(&result, slot.bytes, sizeof(result));
    return result;
}

bool UIInput::IsLive()
{
    return ZindleTools::GetActive(this);
}

String* UIInput::get_value()
{
    // Setup takes the label's initial text as the placeholder, so it is done before a value is
    // handed out. The value can be null, which is why callers test it with IsEmpty.
    if (needsInit)
        EnsureInit();
    return currentText;
}

void UIInput::set_value(String* text)
{
    EnsureInit();
    scrollStart = 0;
    // The length of the result is read below, so FilterText has to return a string even for null,
    // which Start can pass.
    text = FilterText(text);
    // keyboardEcho remembers what was last exchanged with the keyboard, so TransferText does not
    // take a text set here for new typing.
    if (focused == this && keyboard != nullptr && !String::op_Equality(keyboardEcho, text))
    {
        keyboard->set_text(text);
        keyboardEcho = text;
    }
    // A field that never had a value already holds the empty text.
    if (String::op_Equality(text, currentText) || (text->get_Length() == 0 && currentText == nullptr))
    {
        // Stores the empty text in place of null, but neither saves nor notifies, as nothing
        // visible has changed.
        currentText = text;
        return;
    }
    currentText = text;
    // A value set from code before Start runs must not be replaced by the saved one.
    loadSaved = false;
    // While the field has focus the value is not saved here but on submit, and the caret collapses
    // to the end. Without focus there will be no submit, so the value is saved at once.
    if (focused == this)
        selStart = selEnd = text->get_Length();
    else
        StoreValue(text);
    RefreshDisplay();
    NotifyChange();
}

// Focus is changed through the UI camera's selection, not by touching the static directly.
// Deselecting does nothing unless this field has the focus, so it cannot take the focus from
// another one.
void UIInput::set_isSelected(bool value)
{
    if (value)
        UICamera::SetSelectionTarget(get_gameObject());
    else if (focused == this)
        UICamera::SetSelectionTarget(nullptr);
}

String* UIInput::get_placeholderText()
{
    EnsureInit();
    return placeholderText;
}

void UIInput::set_placeholderText(String* text)
{
    EnsureInit();
    placeholderText = text != nullptr ? text : String::Empty();
    RefreshDisplay();
}

// Hiding applies to single-line, non-secret fields. When true, this field draws the caret and
// selection itself and the keyboard passes on keystrokes; otherwise the keyboard edits the whole
// text.
bool UIInput::get_keyboardTextHidden()
{
    return hideKeyboardText && KitAlive(targetLabel) && targetLabel->get_lineLimit() == 1 && !IsSecret();
}

int32_t UIInput::get_caretIndex()
{
    // When the keyboard shows its own text, the caret position there is not known to the field, so
    // the end of the text is reported.
    if (focused == this && (keyboard == nullptr || get_keyboardTextHidden()))
        return selEnd;
    return IsEmpty(get_value()) ? 0 : get_value()->get_Length();
}

void UIInput::set_caretIndex(int32_t index)
{
    if (focused != this || (keyboard != nullptr && !get_keyboardTextHidden()))
        return;
    // Stored as given; the methods that split the text limit it to the text's length when they
    // read it.
    selEnd = index;
    RefreshDisplay();
}

int32_t UIInput::get_selectionFrom()
{
    // A keyboard with visible text reports 0 here and the text's length from get_caretIndex.
    if (keyboard != nullptr && !get_keyboardTextHidden())
        return 0;
    if (focused == this)
        return selStart;
    return IsEmpty(get_value()) ? 0 : get_value()->get_Length();
}

void UIInput::set_selectionFrom(int32_t index)
{
    if (focused != this || (keyboard != nullptr && !get_keyboardTextHidden()))
        return;
    selStart = index;
    RefreshDisplay();
}

void UIInput::OnSelectionChange(bool selected)
{
    if (selected)
        BeginEditing();
    else
        EndEditing();
}

void UIInput::OnPointerPress(bool pressed)
{
    if (!pressed || focused != this || !KitAlive(targetLabel))
        return;
    if (UICamera::activeScheme != InputScheme::MouseScheme && UICamera::activeScheme != InputScheme::TouchScheme)
        return;
    // The selection's end moves first, then its start follows unless shift is held. With the caret
    // at 2, a press at 6 puts the caret there, while a shift press selects from 2 to 6.
    set_selectionTo(CharacterUnderPointer());
    if (!Input::GetKeyInt(kKeyLeftShift) && !Input::GetKeyInt(kKeyRightShift))
        set_selectionFrom(selEnd);
}

void UIInput::OnDragMove(Vector2)
{
    if (!KitAlive(targetLabel))
        return;
    if (UICamera::activeScheme != InputScheme::MouseScheme && UICamera::activeScheme != InputScheme::TouchScheme)
        return;
    // Dragging moves the end alone, so the start set by the press stays as the anchor.
    set_selectionTo(CharacterUnderPointer());
}

void UIInput::BeginEditing()
{
    focused = this;
    EnsureInit();
    // Input is not opened here. Update compares this frame number with the current one and opens
    // it once they differ.
    if (KitAlive(targetLabel) && IsLive())
        selectFrame = KestrumEngine::Time::get_frameCount();
}

// Puts the label back to its resting state: the full value, or the placeholder in its own colour.
// The keyboard, if still open, is closed first.
void UIInput::EndEditing()
{
    EnsureInit();
    if (KitAlive(targetLabel) && IsLive())
    {
        if (keyboard != nullptr)
        {
            awaitingKeyboard = false;
            keyboard->set_active(false);
            keyboard = nullptr;
        }
        if (IsEmpty(currentText))
        {
            targetLabel->set_text(placeholderText);
            targetLabel->set_color(placeholderColour);
        }
        else
            targetLabel->set_text(currentText);
        Input::set_imeCompositionMode(KestrumEngine::IMECompositionMode::Auto);
        ResetLabelPivot();
    }
    // Another field may have taken the focus already, and its claim must not be cleared.
    if (focused == this)
        focused = nullptr;
    RefreshDisplay();
}

// Takes over the label's designed text and colour as the placeholder, so it must run before a
// value is written to the label. Without a live label the setup stays pending and is tried again
// on the next call.
void UIInput::EnsureInit()
{
    if (!needsInit || !KitAlive(targetLabel))
        return;
    // Cleared before the work starts, so that methods called from here which ask for setup again
    // return at once instead of recursing.
    needsInit = false;
    placeholderText = targetLabel->get_text();
    placeholderColour = targetLabel->get_color();
    // Typed text is shown as typed: markup characters are not read as markup.
    targetLabel->parseMarkup = false;
    targetLabel->FlagChanged(false);
    targetLabel->set_needsLayout(true);
    if (targetLabel->get_textAlignment() == 4)
    {
        targetLabel->set_textAlignment(1);
        KestrumEngine::Debug::LogWarning(String::New(kJustifiedWarning), this);
    }
    // Kept before the first refresh, while the label still has its designed pivot and position.
    labelPivot = targetLabel->get_pivot();
    labelStartX = targetLabel->get_transform()->get_localPosition().x;
    RefreshDisplay();
}

void UIInput::Update()
{
    if (focused != this)
        return;
    if (needsInit)
        EnsureInit();
    // A keyboard that has just been opened may not be active yet. TransferText would take that for
    // a closed keyboard and end the editing, so the frames until it is active are skipped.
    if (awaitingKeyboard)
    {
        if (keyboard != nullptr && !keyboard->get_active())
            return;
        awaitingKeyboard = false;
    }
    // Runs once per selection, as OpenInput resets selectFrame to -1. If a key arrived in this
    // same frame the method carries on, so that the first character is not lost.
    if (selectFrame != -1 && selectFrame != KestrumEngine::Time::get_frameCount())
    {
        OpenInput();
        RefreshDisplay();
        String* typed = Input::get_inputString();
        if (IsEmpty(typed))
            return;
    }
    TransferText();
    if (caretWidget != nullptr && KitAlive(caretWidget) && nextBlinkTime < UnscaledClock::get_Time())
    {
        // The next time is counted from now, not from the previous due time, so a long frame
        // causes one toggle and not several.
        nextBlinkTime = UnscaledClock::get_Time() + kCaretBlinkSeconds;
        caretWidget->set_enabled(!caretWidget->get_enabled());
    }
    // The label's alpha can change without an edit, for example in a fade, and the display has to
    // be refreshed to match.
    if (focused == this && KitAlive(targetLabel) && targetLabel->get_color().a != lastLabelAlpha)
        RefreshDisplay();
    // A field the keyboard just closed no longer takes the return key.
    if (focused == this && (Input::GetKeyDownInt(kKeyReturn) || Input::GetKeyDownInt(kKeyKeypadEnter)))
        HandleReturnKey();
}

void UIInput::OpenInput()
{
    selectFrame = -1;
    String* shown = get_value();
    selEnd = IsEmpty(shown) ? 0 : shown->get_Length();
    scrollStart = 0;
    // Either the whole text is selected or the caret stands at its end: "abc" gives 0 to 3 or 3 to
    // 3.
    selStart = selectAllOnFocus ? 0 : selEnd;
    if (KitAlive(targetLabel))
        targetLabel->set_color(typingColour);
    if (HasTouchKeyboard(KestrumEngine::Application::get_platform()))
    {
        String* opening;
        TouchScreenKeyboardType type;
        if (get_keyboardTextHidden())
        {
            TouchScreenKeyboard::set_hideInput(true);
            opening = Sentinel();
            type = static_cast<TouchScreenKeyboardType>(keyboardKind);
        }
        else
        {
            TouchScreenKeyboard::set_hideInput(false);
            opening = IsEmpty(shown) ? String::Empty() : shown;
            // The visible keyboard handles its own selection, so select-all is dropped below.
            // Secret text gets the default keyboard type whatever keyboardKind says.
            type = IsSecret() ? TouchScreenKeyboardType::Default : static_cast<TouchScreenKeyboardType>(keyboardKind);
            selStart = selEnd;
        }
        awaitingKeyboard = true;
        // Secret text is opened with autocorrection and multiple lines switched off.
        if (IsSecret())
            keyboard = TouchScreenKeyboard::Open(opening, type, false, false, true);
        else
        {
            const bool multiLine = KitAlive(targetLabel) && targetLabel->get_multiLine() && !hideKeyboardText;
            const bool autocorrect =
                !get_keyboardTextHidden() && inputKind == static_cast<int32_t>(InputKind::Autocorrected);
            keyboard = TouchScreenKeyboard::Open(opening, type, autocorrect, multiLine, false, false, placeholderText);
        }
        return;
    }
    if (KitAlive(targetLabel))
    {
        Vector3 corner = (*targetLabel->WorldCornerPoints())[0];
        if (UICamera* eventCamera = UICamera::activeEventCamera; KitAlive(eventCamera))
            if (KestrumEngine::Camera* camera = eventCamera->OwnCamera(); KitAlive(camera))
                corner = camera->WorldToScreenPoint(corner);
        // The composition position counts y from the top of the screen while screen points count
        // it from the bottom. On a screen 600 high, a corner at y = 50 becomes 550.
        Input::set_compositionCursorPos(
            Vector2(corner.x, static_cast<float>(KestrumEngine::Screen::get_height()) - corner.y));
    }
    // EndEditing sets this back to automatic.
    Input::set_imeCompositionMode(KestrumEngine::IMECompositionMode::On);
}

// Reads from the on-screen keyboard when there is one, and returns without looking at the typed
// characters or composition of this frame.
void UIInput::TransferText()
{
    if (keyboard != nullptr)
    {
        String* typed = keyboard->get_text();
        if (get_keyboardTextHidden())
        {
            if (!String::op_Equality(typed, Sentinel()))
            {
                // The leading character is the sentinel, so with "ab" typed after it Substring(1)
                // inserts "ab". An empty text means backspace was pressed. The sentinel is then
                // put back for the next keystroke.
                if (IsEmpty(typed))
                    DeleteBack();
                else
                    InsertText(typed->Substring(1));
                keyboard->set_text(Sentinel());
            }
        }
        else if (!String::op_Equality(typed, keyboardEcho))
        {
            // The echo is set before the value, so set_value writes back to the keyboard just when
            // filtering has changed the text.
            keyboardEcho = typed;
            set_value(typed);
        }
        // Closing the keyboard submits the text unless it was cancelled. The shared keyboard is
        // dropped before the field is deselected, so EndEditing finds none left to close.
        if (keyboard->get_done() || !keyboard->get_active())
        {
            if (!keyboard->get_wasCanceled())
                SubmitValue();
            keyboard = nullptr;
            set_isSelected(false);
            keyboardEcho = String::Empty();
        }
        return;
    }
    String* composition = Input::get_compositionString();
    String* typed = Input::get_inputString();
    // While a composition is in progress the raw characters belong to it and are not inserted.
    if (IsEmpty(composition) && !IsEmpty(typed))
        for (int32_t i = 0; i < typed->get_Length(); ++i)
        {
            const char16_t character = typed->get_Chars(i);
            // Control characters are left out, among them the return characters, which
            // HandleReturnKey deals with; otherwise one key press could act twice.
            if (character < 32 || (character >= 0xF700 && character <= 0xF703))
                continue;
            InsertText(OneCharacter(character));
        }
    if (composition == nullptr)
        composition = String::Empty();
    // Nothing composed yet counts as the empty composition.
    String* previous = lastComposition != nullptr ? lastComposition : String::Empty();
    if (!String::op_Equality(composition, previous))
    {
        const int32_t valueLength = IsEmpty(get_value()) ? 0 : get_value()->get_Length();
        // During a composition the end covers the value plus the composed text: 4 characters and 2
        // composed ones give 6. When the composition ends, the selection collapses to its start.
        selEnd = IsEmpty(composition) ? selStart : valueLength + composition->get_Length();
        lastComposition = composition;
        RefreshDisplay();
        NotifyChange();
    }
}

void UIInput::HandleReturnKey()
{
    const auto action = static_cast<ReturnAction>(returnKeyAction);
    const bool multiLineLabel = KitAlive(targetLabel) && targetLabel->get_multiLine();
    // BreakLine always inserts a line break. ByLabel does so for a multi-line label that does not
    // crop and has no character filter, and holding control submits instead.
    const bool breaksLine = action == ReturnAction::BreakLine ||
                            (action == ReturnAction::ByLabel && multiLineLabel && !Input::GetKeyInt(kKeyLeftControl) &&
                             !Input::GetKeyInt(kKeyRightControl) &&
                             targetLabel->overflowMethod != static_cast<int32_t>(LabelOverflow::CropContent) &&
                             charFilter == static_cast<int32_t>(CharFilter::NoFilter));
    if (breaksLine)
    {
        InsertText(String::New("\n"));
        return;
    }
    // Set around the submit so that its callbacks see the return key as the cause. The key is
    // cleared afterwards, while the scheme stays.
    UICamera::activeScheme = InputScheme::ControllerScheme;
    UICamera::activeKey = kKeyReturn;
    SubmitValue();
    UICamera::activeKey = 0;
}

// A validator takes the place of the built-in filter. Both see the text built so far and the
// position where the character would go, and a result of 0 drops the character.
bool UIInput::AppendFiltered(String*& result, char16_t character)
{
    const int32_t index = result->get_Length();
    if (validator != nullptr)
        character = validator->Invoke(result, index, character);
    else if (charFilter != static_cast<int32_t>(CharFilter::NoFilter))
        character = FilterChar(result, index, character);
    if (character == 0)
        return false;
    result = String::Concat(result, OneCharacter(character));
    return true;
}

void UIInput::InsertText(String* text)
{
    // Both halves are taken from the old value before it is replaced, so the selected text between
    // them disappears.
    String* left = TextBeforeSelection();
    String* right = TextAfterSelection();
    String* result = left;
    const int32_t count = text != nullptr ? text->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const char16_t character = text->get_Chars(i);
        if (character == kKeyBackspace)
        {
            DeleteBack();
            continue;
        }
        // The text after the selection counts towards the limit. With a limit of 10, 4 characters
        // before and 5 after, one more fits. A limit of 0 or less means none.
        if (maxChars > 0 && result->get_Length() + right->get_Length() >= maxChars)
            break;
        AppendFiltered(result, character);
    }
    // The caret is set before the tail is added, so it ends up right after the inserted text. The
    // tail is filtered again because a filter may depend on what comes before a character.
    selStart = selEnd = result->get_Length();
    for (int32_t i = 0; i < right->get_Length(); ++i)
        AppendFiltered(result, right->get_Chars(i));
    // Written directly and not through set_value, which would move the caret to the end of the
    // text.
    currentText = result;
    RefreshDisplay();
    NotifyChange();
}

void UIInput::DeleteBack()
{
    if (IsEmpty(get_value()))
        return;
    // With nothing selected, the end steps back by one so that the character before the caret
    // becomes the selection. For "abc" with the caret at 3 the selection is 3 to 2, and inserting
    // nothing leaves "ab".
    if (selStart == selEnd)
    {
        if (selEnd < 1)
            return;
        --selEnd;
    }
    InsertText(String::Empty());
}

void UIInput::SubmitValue()
{
    if (!IsLive())
        return;
    EnsureInit();
    // current names the field whose callbacks are running. A submit made from inside a callback
    // skips the callbacks but still saves.
    if (current == nullptr)
    {
        current = this;
        EventDelegate::CallAll(submitCallbacks);
        current = nullptr;
    }
    // Read after the callbacks, so a value they changed is the one saved.
    StoreValue(get_value());
}

void UIInput::NotifyChange()
{
    // Shares its guard with SubmitValue: a change made inside a callback of either kind raises no
    // further notification, which stops a callback that sets the value from looping.
    if (current != nullptr || !EventDelegate::AnyCallable(changeCallbacks))
        return;
    current = this;
    EventDelegate::CallAll(changeCallbacks);
    current = nullptr;
}

String* UIInput::TextBeforeSelection()
{
    String* text = get_value();
    if (IsEmpty(text))
        return String::Empty();
    // The selection may run backwards, so the smaller end is used, limited to the text. With
    // "hello", start 4 and end 1, the part before is "h", the part after is "o" and the selected
    // part is "ell".
    const int32_t from = std::min(std::min(selStart, selEnd), text->get_Length());
    return text->Substring(0, std::max(from, 0));
}

String* UIInput::TextAfterSelection()
{
    String* text = get_value();
    if (IsEmpty(text))
        return String::Empty();
    const int32_t to = std::max(std::max(selStart, selEnd), 0);
    // A position at or past the end gives the empty text and avoids an invalid Substring call.
    return to >= text->get_Length() ? String::Empty() : text->Substring(to);
}

String* UIInput::SelectedText()
{
    String* text = get_value();
    if (IsEmpty(text) || selStart == selEnd)
        return String::Empty();
    const int32_t length = text->get_Length();
    const int32_t from = std::clamp(std::min(selStart, selEnd), 0, length);
    const int32_t to = std::clamp(std::max(selStart, selEnd), 0, length);
    return text->Substring(from, to - from);
}

int32_t UIInput::CharacterUnderPointer()
{
    if (!KitAlive(targetLabel))
        return 0;
    UICamera* eventCamera = UICamera::activeEventCamera;
    PointerState* pointer = UICamera::activePointer;
    if (!KitAlive(eventCamera) || pointer == nullptr)
        return 0;
    KestrumEngine::Camera* camera = eventCamera->OwnCamera();
    if (!KitAlive(camera))
        return 0;
    // The pointer's ray is cut with the plane through three of the label's corners, which works
    // for a label turned in space as well.
    const KestrumEngine::Ray ray = camera->ScreenPointToRay(Vector3(pointer->position.x, pointer->position.y, 0.0f));
    corvane::Array<Vector3>* corners = targetLabel->WorldCornerPoints();
    const KestrumEngine::Plane plane((*corners)[0], (*corners)[1], (*corners)[2]);
    float distance = 0.0f;
    if (!plane.Raycast(ray, distance))
        return 0;
    // The label shows the text from scrollStart on, so that offset is added: character 2 in a
    // label scrolled by 5 is index 7.
    return scrollStart + targetLabel->GetCharacterAtWorldPosition(ray.PointAt(distance), false);
}

void UIInput::Start()
{
    // Turns the tab target into key navigation on the same object. Navigation that is already
    // there wins, and the field is cleared either way.
    if (tabTarget != nullptr)
    {
        if (!KitAlive(get_gameObject()->GetComponent<KitKeyNavigation>()))
            get_gameObject()->AddComponent<KitKeyNavigation>()->downTarget = tabTarget;
        tabTarget = nullptr;
    }
    // A saved value is loaded unless one was set before Start. Otherwise the serialized text is
    // used, with a typed backslash and n turned into a real line break.
    if (loadSaved && !IsEmpty(prefsKey))
        RestoreValue();
    else
        set_value(IsEmpty(currentText) ? currentText : currentText->Replace(String::New("\\n"), String::New("\n")));
}

namespace
{
constexpr const char* kValueObsolete = "Use UIInput.value instead";
constexpr const char* kIsSelectedObsolete = "Use UIInput.isSelected instead";
}

// inputKind, returnKeyAction and charFilter are compared as plain integers, so renumbering a value
// would change what a saved component means.
CORVANE_DEFINE_ENUM(UIInput::InputKind, WidgetKitAssembly, "", "UIInput.InputKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(PlainText), CORVANE_ENUM_VALUE(Autocorrected), CORVANE_ENUM_VALUE(Secret))
CORVANE_DEFINE_ENUM(UIInput::ReturnAction, WidgetKitAssembly, "", "UIInput.ReturnAction", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(ByLabel), CORVANE_ENUM_VALUE(SubmitText), CORVANE_ENUM_VALUE(BreakLine))
CORVANE_DEFINE_ENUM(UIInput::CharFilter, WidgetKitAssembly, "", "UIInput.CharFilter", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(NoFilter), CORVANE_ENUM_VALUE(Digits), CORVANE_ENUM_VALUE(DecimalNumber),
                    CORVANE_ENUM_VALUE(LettersDigits), CORVANE_ENUM_VALUE(LowerLogin), CORVANE_ENUM_VALUE(PersonName))
CORVANE_DEFINE_CLASS(InputValidator, WidgetKitAssembly, "", "InputValidator",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<char16_t(String*, int32_t, char16_t)>("Invoke"))
CORVANE_DEFINE_CLASS(
    UIInput, WidgetKitAssembly, "", "UIInput", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Input Field")),
    CORVANE_FIELD(targetLabel, corvane::kFieldPublic), CORVANE_FIELD(inputKind, corvane::kFieldPublic),
    CORVANE_FIELD(returnKeyAction, corvane::kFieldPublic), CORVANE_FIELD(keyboardKind, corvane::kFieldPublic),
    CORVANE_FIELD(hideKeyboardText, corvane::kFieldPublic), CORVANE_FIELD(selectAllOnFocus, corvane::kFieldPublic),
    CORVANE_FIELD(charFilter, corvane::kFieldPublic), CORVANE_FIELD(maxChars, corvane::kFieldPublic),
    CORVANE_FIELD(prefsKey, corvane::kFieldPublic), CORVANE_FIELD(tabTarget, corvane::kFieldPublic),
    CORVANE_FIELD(typingColour, corvane::kFieldPublic), CORVANE_FIELD(caretColour, corvane::kFieldPublic),
    CORVANE_FIELD(selectionColour, corvane::kFieldPublic), CORVANE_FIELD(submitCallbacks, corvane::kFieldPublic),
    CORVANE_FIELD(changeCallbacks, corvane::kFieldPublic), CORVANE_FIELD(validator, corvane::kFieldPublic),
    CORVANE_FIELD(currentText, corvane::kFieldPrivate),
    CORVANE_FIELD(placeholderText, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(placeholderColour, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(labelStartX, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(needsInit, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(labelPivot, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(loadSaved, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(selStart, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(selEnd, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(highlightWidget, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(caretWidget, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(whiteTexture, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(nextBlinkTime, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(lastLabelAlpha, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(keyboardEcho, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(selectFrame, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_STATIC_FIELD(focused, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(scrollStart, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(lastComposition, corvane::kFieldPublic), CORVANE_STATIC_FIELD(keyboard, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(awaitingKeyboard, corvane::kFieldPublic),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragMove, corvane::kMethodPrivate), CORVANE_METHOD(InsertText), CORVANE_METHOD(HideOverlay),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value),
    CORVANE_METHOD(get_isSelected), CORVANE_METHOD(set_isSelected),
    CORVANE_METHOD(get_text).With(corvane::Attribute<System::ObsoleteAttribute>(kValueObsolete)),
    CORVANE_METHOD(set_text).With(corvane::Attribute<System::ObsoleteAttribute>(kValueObsolete)),
    CORVANE_METHOD(get_selected).With(corvane::Attribute<System::ObsoleteAttribute>(kIsSelectedObsolete)),
    CORVANE_METHOD(set_selected).With(corvane::Attribute<System::ObsoleteAttribute>(kIsSelectedObsolete)),
    CORVANE_METHOD(CharacterUnderPointer), CORVANE_METHOD(DeleteBack), CORVANE_METHOD(EnsureInit),
    CORVANE_METHOD(FilterChar), CORVANE_METHOD(FilterText), CORVANE_METHOD(NotifyChange), CORVANE_METHOD(PinLabelLeft),
    CORVANE_METHOD(PinLabelRight), CORVANE_METHOD(RefreshDisplay), CORVANE_METHOD(ResetLabelPivot),
    CORVANE_METHOD(RestoreValue), CORVANE_METHOD(SaveNow), CORVANE_METHOD(SelectedText), CORVANE_METHOD(StoreValue),
    CORVANE_METHOD(SubmitValue), CORVANE_METHOD(TextAfterSelection), CORVANE_METHOD(TextBeforeSelection),
    CORVANE_METHOD(Unfocus), CORVANE_METHOD(get_selectionFrom), CORVANE_METHOD(get_selectionTo),
    CORVANE_METHOD(set_selectionFrom), CORVANE_METHOD(set_selectionTo))
