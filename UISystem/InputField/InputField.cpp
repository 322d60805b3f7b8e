/*
 * Holds an input field's settings and the path by which code sets its text. set_text runs a value
 * through the validator or the character limit, hands the result to the system keyboard if there
 * is one, then tells the listeners and refreshes the label. The content type is a preset over line
 * type, input kind, keyboard and validation: setting it fills them in from a table, while changing
 * one of them by its own setter can turn the type into Custom. The definitions at the end register
 * the types with the runtime.
 */
#include "UISystem/InputField/InputField.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Text/Font.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/SetIfChanged.h"
#include "UISystem/InputField/InputCharacterRules.h"
#include "UISystem/Text/Text.h"
#include "UISystem/UISystemAssembly.h"

#include <string>

using ui_graphics::Exists;

namespace
{
// The view borrows the string's characters and owns nothing, so it must not outlive the string.
// Null gives an empty view, which callers can't tell from an empty string.
std::u16string_view ViewOf(corvane::String* text)
{
    return text == nullptr ? std::u16string_view() : std::u16string_view(text->GetChars(), text->GetLength());
}

corvane::String* StringOf(std::u16string_view text)
{
    return corvane::String::NewUtf16(text.data(), text.size());
}

// The platform codes whose system keyboard can hide its own text box.
bool KeyboardCanHideItsTextBox(int32_t platform)
{
    return platform == 8 || platform == 11 || platform == 22 || platform == 23 || platform == 31;
}

// One row of the settings a content type stands for; ApplyContentType copies it into the field.
struct ContentPreset
{
    // False keeps the field's present line type, so a Standard field may be single-line or
    // multi-line.
    bool setsLineType;
    InputKind input;
    int32_t keyboard;
    InputCharacterValidation validation;
};

// By content type 0 to 8; every preset but the first two makes the field single-line.
constexpr ContentPreset kContentPresets[] = {
    {false, InputKind::Standard, 0, InputCharacterValidation::None},
    {false, InputKind::AutoCorrect, 0, InputCharacterValidation::None},
    {true, InputKind::Standard, 4, InputCharacterValidation::Integer},
    {true, InputKind::Standard, 2, InputCharacterValidation::Decimal},
    {true, InputKind::Standard, 1, InputCharacterValidation::Alphanumeric},
    {true, InputKind::Standard, 0, InputCharacterValidation::Name},
    {true, InputKind::Standard, 7, InputCharacterValidation::EmailAddress},
    {true, InputKind::Password, 0, InputCharacterValidation::None},
    {true, InputKind::Password, 4, InputCharacterValidation::Integer},
};
}

InputTextEvent* InputTextEvent::New()
{
    // Allocation and construction are separate steps here; the object is not ready for use until
    // Construct has run.
    auto* made = static_cast<InputTextEvent*>(corvane::NewObject(corvane::ClassOf<InputTextEvent>()));
    made->Construct();
    return made;
}

char16_t ValidateInputCharacter::Invoke(corvane::String* text, int32_t charIndex, char16_t addedChar)
{
    // The runtime call takes an array of pointers: the string goes in as itself, the two plain
    // values by the address of the local copies, which live until the call returns.
    void* arguments[] = {text, &charIndex, &addedChar};
    return System::detail::InvokeForResult<char16_t>(*this, arguments);
}

InputField::InputField()
{
    // The text starts as an empty string, not null, because set_text reads its length and hands it
    // to listeners. Both events exist from the start, so listeners can be added at once; the
    // validator stays unset until someone supplies one.
    m_Text = corvane::String::Empty();
    m_OnEndEdit = InputTextEvent::New();
    m_OnValueChanged = InputTextEvent::New();
}

void InputField::set_text(corvane::String* value)
{
    if (value == nullptr)
        corvane::Raise(nullptr);
    // The raw value is compared, before any validation. With "12" in an Integer field, setting
    // "12" ends here, but setting "1a2" goes on and raises the event although it filters down to
    // "12" again. The early return also stops a listener that sets the same text from recursing.
    if (corvane::String::op_Equality(value, m_Text))
        return;
    const std::u16string_view source = ViewOf(value);
    // A custom validator or a built-in rule leads to the slow path below; without either the value
    // is only cut to the limit.
    if (m_OnValidateInput != nullptr || m_CharacterValidation != InputCharacterValidation::None)
    {
        // One character at a time, so the validator sees the text built so far and inserts at its end.
        m_CaretPosition = m_CaretSelectPosition = value->GetLength();
        // The limit counts source characters, refused ones included: in an enabled Integer field
        // with limit 3, "1a23" is read as "1a2" and becomes "12". A limit of 0 means no limit.
        size_t count = source.size();
        if (m_CharacterLimit > 0)
            count = std::min(count, static_cast<size_t>(m_CharacterLimit));
        std::u16string built;
        for (size_t i = 0; i < count; ++i)
        {
            // The insertion index is the length built so far, not i, since refused characters
            // leave the two apart. A custom validator replaces the built-in rules; they do not run
            // after it.
            const auto end = static_cast<int32_t>(built.size());
            const char16_t ch = m_OnValidateInput != nullptr
                                    ? m_OnValidateInput->Invoke(StringOf(built), end, source[i])
                                    : ValidateWithField(built, end, source[i]);
            // A refused character is dropped and the loop goes on with the next. The validator may
            // also return a different character, as Name does when it turns "ann" into "Ann".
            if (ch != 0)
                built.push_back(ch);
        }
        m_Text = StringOf(built);
    }
    else
    {
        // A value within the limit is stored as the same string object; a new one is made only
        // when it must be cut.
        const bool cut = m_CharacterLimit > 0 && source.size() > static_cast<size_t>(m_CharacterLimit);
        m_Text = cut ? StringOf(source.substr(0, static_cast<size_t>(m_CharacterLimit))) : value;
    }
    // The keyboard gets the filtered and cut text, not the raw value, so both hold the same
    // characters.
    if (m_Keyboard != nullptr)
        m_Keyboard->set_text(m_Text);
    // Validation put both carets at the raw length, which may now lie past the end: "1a23"
    // filtered to "12" leaves them at 4, and they move to 2. Without validation a caret still
    // inside the text keeps its place.
    if (m_CaretPosition > m_Text->GetLength())
        m_CaretPosition = m_CaretSelectPosition = m_Text->GetLength();
    SendValueChangedAndUpdateLabel();
}

void InputField::set_caretBlinkRate(float value)
{
    // The store is the left side of the condition, so the rate is kept even without focus; only a
    // focused field has a blink to restart with the new rate.
    if (SetIfChanged::SetStruct(m_CaretBlinkRate, value) && get_isFocused())
        StartCaretBlink();
}

void InputField::set_caretWidth(int32_t value)
{
    if (SetIfChanged::SetStruct(m_CaretWidth, value))
        MarkCaretGeometryDirty();
}

void InputField::set_textComponent(Text* value)
{
    SetIfChanged::SetClass(m_TextComponent, value);
}

void InputField::set_placeholder(Graphic* value)
{
    SetIfChanged::SetClass(m_Placeholder, value);
}

KestrumEngine::Color InputField::get_caretColor()
{
    // Without a custom colour the caret takes the text's colour each time it is asked for, so it
    // follows later changes of that colour. The stored colour also serves as the fallback when
    // there is no text component.
    if (m_CustomCaretColor || !Exists(m_TextComponent))
        return m_CaretColor;
    return m_TextComponent->get_color();
}

void InputField::set_caretColor(KestrumEngine::Color value)
{
    // The colour is stored even while the custom flag is off; get_caretColor then goes on giving
    // the text's colour until the flag is set.
    if (SetIfChanged::SetColor(m_CaretColor, value))
        MarkCaretGeometryDirty();
}

void InputField::set_customCaretColor(bool value)
{
    if (m_CustomCaretColor == value)
        return;
    m_CustomCaretColor = value;
    // The flag switches which colour get_caretColor returns, so the caret must be drawn again even
    // though neither colour changed.
    MarkCaretGeometryDirty();
}

void InputField::set_selectionColor(KestrumEngine::Color value)
{
    if (SetIfChanged::SetColor(m_SelectionColor, value))
        MarkCaretGeometryDirty();
}

void InputField::set_onEndEdit(InputTextEvent* value)
{
    SetIfChanged::SetClass(m_OnEndEdit, value);
}

void InputField::set_onValueChanged(InputTextEvent* value)
{
    SetIfChanged::SetClass(m_OnValueChanged, value);
}

void InputField::set_onValidateInput(ValidateInputCharacter* value)
{
    // A new validator applies to characters checked from now on; the present text is not run
    // through it.
    SetIfChanged::SetClass(m_OnValidateInput, value);
}

void InputField::set_contentType(InputContentType value)
{
    // Once a setter below has switched the type to Custom, setting the former type counts as a
    // change and brings its whole preset back.
    if (SetIfChanged::SetStruct(m_ContentType, value))
        ApplyContentType();
}

// Copies the preset straight into the fields. Going through the setters would call SwitchToCustom
// and lose the very type being applied. Pin, at index 8, gives a single line, Password input,
// keyboard 4 and Integer validation.
void InputField::ApplyContentType()
{
    const auto index = static_cast<int32_t>(m_ContentType);
    // A type without a row leaves all four settings as they are.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kContentPresets)))
        return;
    const ContentPreset& preset = kContentPresets[index];
    if (preset.setsLineType)
        m_LineType = InputLineType::SingleLine;
    m_InputType = preset.input;
    m_KeyboardType = preset.keyboard;
    m_CharacterValidation = preset.validation;
}

// Drops only the preset's name; the settings it filled in stay. An IntegerNumber field given
// another keyboard becomes Custom and still validates as Integer.
void InputField::SwitchToCustom()
{
    m_ContentType = InputContentType::Custom;
}

void InputField::set_lineType(InputLineType value)
{
    // Setting the line type the field already has must not cost it its content type, so an equal
    // value ends here.
    if (!SetIfChanged::SetStruct(m_LineType, value))
        return;
    // Only the two presets that keep their own line type survive a change of it.
    if (m_ContentType != InputContentType::Standard && m_ContentType != InputContentType::Autocorrected)
        SwitchToCustom();
}

void InputField::set_inputType(InputKind value)
{
    // Unlike the line type, this setting belongs to every preset, Standard and Autocorrected
    // included, so a change always ends in Custom.
    if (SetIfChanged::SetStruct(m_InputType, value))
        SwitchToCustom();
}

void InputField::set_keyboardType(int32_t value)
{
    if (SetIfChanged::SetStruct(m_KeyboardType, value))
        SwitchToCustom();
}

void InputField::set_characterValidation(InputCharacterValidation value)
{
    if (SetIfChanged::SetStruct(m_CharacterValidation, value))
        SwitchToCustom();
}

void InputField::set_characterLimit(int32_t value)
{
    // A negative limit becomes 0, which means unlimited. Setting -5 on a field without a limit is
    // therefore no change. The setter does not cut the stored text itself; set_text applies the
    // limit to the next value.
    if (SetIfChanged::SetStruct(m_CharacterLimit, std::max(value, 0)))
        UpdateLabel();
}

void InputField::set_asteriskChar(char16_t value)
{
    if (SetIfChanged::SetStruct(m_AsteriskChar, value))
        UpdateLabel();
}

bool InputField::get_shouldHideMobileInput()
{
    // On other platforms the answer is true whatever was stored, so a false set there does not
    // read back.
    return KeyboardCanHideItsTextBox(KestrumEngine::Application::get_platform()) ? m_HideMobileInput : true;
}

void InputField::set_shouldHideMobileInput(bool value)
{
    SetIfChanged::SetStruct(m_HideMobileInput, value);
}

char16_t InputField::Validate(corvane::String* text, int32_t pos, char16_t ch)
{
    // Gives callers with a string object the same check that set_text uses on its partly built
    // text; null text counts as empty.
    return ValidateWithField(ViewOf(text), pos, ch);
}

char16_t InputField::ValidateWithField(std::u16string_view text, int32_t pos, char16_t ch)
{
    // Without a rule, or while the component is disabled, each character passes unchanged.
    if (m_CharacterValidation == InputCharacterValidation::None || !get_enabled())
        return ch;
    // Either end of the selection at 0 is enough. set_text moves both carets to the value's length
    // first, so that a caret left at 0 does not let a minus sign into the middle of the new text.
    const bool caretAtStart = CaretPosition() == 0 || CaretSelectPosition() == 0;
    return input_rules::ValidateCharacter(m_CharacterValidation, text, pos, ch, caretAtStart);
}

bool InputField::IsValidChar(char16_t ch)
{
    // 127 is the delete control code, which some platforms send as a character; it must not end up
    // in the text.
    if (ch == 127)
        return false;
    // Tab and newline are accepted before the font is asked, since a font need not have a glyph
    // for them, and so they pass even without a text component.
    if (ch == u'\t' || ch == u'\n')
        return true;
    if (!Exists(m_TextComponent))
        return false;
    KestrumEngine::Font* font = m_TextComponent->get_font();
    // Any other character needs a glyph in the text component's font; without a component or font
    // it is refused.
    return font != nullptr && font->HasCharacter(ch);
}

void InputField::SendValueChanged()
{
    // The event can be replaced from outside, even by null, so it is tested before each call.
    if (m_OnValueChanged != nullptr)
        m_OnValueChanged->Invoke(m_Text);
}

void InputField::SendOnSubmit()
{
    // Raises the end-edit event; there is no separate submit event behind this method.
    if (m_OnEndEdit != nullptr)
        m_OnEndEdit->Invoke(m_Text);
}

void InputField::SendValueChangedAndUpdateLabel()
{
    // Listeners run before the label is refreshed, so when one of them changes the text, the
    // refresh here already works from the changed text.
    SendValueChanged();
    UpdateLabel();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
using AppendText = void (InputField::*)(corvane::String*);
using AppendCharacter = void (InputField::*)(char16_t);
// Shared by the getter and the setter of the old property name, which stay registered as obsolete.
constexpr const char* kRenamedEvent = "onValueChange has been renamed to onValueChanged";
constexpr const char* kScreenToLocalSuperseded = "This function is no longer used. Please use "
                                                 "RectTransformUtility.ScreenPointToLocalPointInRectangle() instead.";
}

// The nine names before Custom stand in the order of the rows of kContentPresets, which is indexed
// by the enum's value, so a new content type needs its row at the matching place. In the
// InputField table the former serialized names let older saved data still fill the fields;
// m_OnEndEdit answers to three of them. m_OnValidateInput has no SerializeField mark, unlike the
// settings around it. Append is registered twice, and the casts pick its string and character
// overloads.
CORVANE_DEFINE_ENUM(InputContentType, UISystemAssembly, "KestrumEngine.UI", "InputContentType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Standard), CORVANE_ENUM_VALUE(Autocorrected), CORVANE_ENUM_VALUE(IntegerNumber),
                    CORVANE_ENUM_VALUE(DecimalNumber), CORVANE_ENUM_VALUE(Alphanumeric), CORVANE_ENUM_VALUE(Name),
                    CORVANE_ENUM_VALUE(EmailAddress), CORVANE_ENUM_VALUE(Password), CORVANE_ENUM_VALUE(Pin),
                    CORVANE_ENUM_VALUE(Custom))
CORVANE_DEFINE_ENUM(InputKind, UISystemAssembly, "KestrumEngine.UI", "InputKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Standard), CORVANE_ENUM_VALUE(AutoCorrect), CORVANE_ENUM_VALUE(Password))
CORVANE_DEFINE_ENUM(InputLineType, UISystemAssembly, "KestrumEngine.UI", "InputLineType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(SingleLine), CORVANE_ENUM_VALUE(MultiLineSubmit),
                    CORVANE_ENUM_VALUE(MultiLineNewline))
CORVANE_DEFINE_ENUM(InputCharacterValidation, UISystemAssembly, "KestrumEngine.UI", "InputCharacterValidation",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(Integer),
                    CORVANE_ENUM_VALUE(Decimal), CORVANE_ENUM_VALUE(Alphanumeric), CORVANE_ENUM_VALUE(Name),
                    CORVANE_ENUM_VALUE(EmailAddress))
CORVANE_DEFINE_ENUM(InputEditResult, UISystemAssembly, "KestrumEngine.UI", "InputEditResult", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Continue), CORVANE_ENUM_VALUE(Finish))
CORVANE_DEFINE_CLASS(InputTextEvent, UISystemAssembly, "KestrumEngine.UI", "InputTextEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &InputTextEvent::Construct))
CORVANE_DEFINE_CLASS(ValidateInputCharacter, UISystemAssembly, "KestrumEngine.UI", "ValidateInputCharacter",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<char16_t(corvane::String*, int32_t, char16_t)>("Invoke"))
CORVANE_DEFINE_CLASS(
    InputField, UISystemAssembly, "KestrumEngine.UI", "InputField", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Input Field", 31)),
    corvane::Implements<ISelectedUpdateReceiver, IPointerClickReceiver, ISubmitReceiver, IDragBeginReceiver,
                        IDragReceiver, IDragEndReceiver>(),
    CORVANE_FIELD(m_TextComponent, corvane::kFieldFamily)
        .With(Attribute<FormerlySerializedAsAttribute>("text"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_Placeholder, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ContentType, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_InputType, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("inputType"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_AsteriskChar, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("asteriskChar"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_KeyboardType, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("keyboardType"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_LineType, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_HideMobileInput, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("hideMobileInput"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_CharacterValidation, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("validation"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_CharacterLimit, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("characterLimit"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_OnEndEdit, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("m_OnSubmit"),
              Attribute<FormerlySerializedAsAttribute>("onSubmit"),
              Attribute<FormerlySerializedAsAttribute>("m_EndEdit"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_OnValueChanged, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("onValueChange"),
              Attribute<FormerlySerializedAsAttribute>("m_OnValueChange"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_OnValidateInput, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("onValidateInput")),
    CORVANE_FIELD(m_CaretColor, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_CustomCaretColor, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_SelectionColor, corvane::kFieldFamily)
        .With(Attribute<FormerlySerializedAsAttribute>("selectionColor"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_Text, corvane::kFieldFamily)
        .With(Attribute<FormerlySerializedAsAttribute>("mValue"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_CaretBlinkRate, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_CaretWidth, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ReadOnly, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Keyboard, corvane::kFieldFamily), CORVANE_FIELD(m_TextBeforeEdit, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ProcessingEvent, corvane::kFieldPrivate), CORVANE_FIELD(m_CaretRectTrans, corvane::kFieldFamily),
    CORVANE_FIELD(m_CachedInputRenderer, corvane::kFieldPrivate), CORVANE_FIELD(m_Mesh, corvane::kFieldPrivate),
    CORVANE_FIELD(m_BlinkCoroutine, corvane::kFieldPrivate), CORVANE_FIELD(m_DragCoroutine, corvane::kFieldPrivate),
    CORVANE_METHOD(get_text), CORVANE_METHOD(set_text), CORVANE_METHOD(get_isFocused),
    CORVANE_METHOD(get_caretBlinkRate), CORVANE_METHOD(set_caretBlinkRate), CORVANE_METHOD(get_caretWidth),
    CORVANE_METHOD(set_caretWidth), CORVANE_METHOD(get_textComponent), CORVANE_METHOD(set_textComponent),
    CORVANE_METHOD(get_placeholder), CORVANE_METHOD(set_placeholder), CORVANE_METHOD(get_caretColor),
    CORVANE_METHOD(set_caretColor), CORVANE_METHOD(get_customCaretColor), CORVANE_METHOD(set_customCaretColor),
    CORVANE_METHOD(get_selectionColor), CORVANE_METHOD(set_selectionColor), CORVANE_METHOD(get_onEndEdit),
    CORVANE_METHOD(set_onEndEdit), CORVANE_METHOD(get_onValueChanged), CORVANE_METHOD(set_onValueChanged),
    CORVANE_METHOD(get_onValueChange).With(Attribute<System::ObsoleteAttribute>(kRenamedEvent)),
    CORVANE_METHOD(set_onValueChange).With(Attribute<System::ObsoleteAttribute>(kRenamedEvent)),
    CORVANE_METHOD(get_onValidateInput), CORVANE_METHOD(set_onValidateInput), CORVANE_METHOD(get_contentType),
    CORVANE_METHOD(set_contentType), CORVANE_METHOD(get_lineType), CORVANE_METHOD(set_lineType),
    CORVANE_METHOD(get_inputType), CORVANE_METHOD(set_inputType), CORVANE_METHOD(get_keyboardType),
    CORVANE_METHOD(set_keyboardType), CORVANE_METHOD(get_characterValidation), CORVANE_METHOD(set_characterValidation),
    CORVANE_METHOD(get_characterLimit), CORVANE_METHOD(set_characterLimit), CORVANE_METHOD(get_asteriskChar),
    CORVANE_METHOD(set_asteriskChar), CORVANE_METHOD(get_readOnly), CORVANE_METHOD(set_readOnly),
    CORVANE_METHOD(get_multiLine), CORVANE_METHOD(get_wasCanceled), CORVANE_METHOD(get_shouldHideMobileInput),
    CORVANE_METHOD(set_shouldHideMobileInput), CORVANE_METHOD(Validate), CORVANE_METHOD(IsValidChar),
    CORVANE_METHOD(get_caretPosition), CORVANE_METHOD(set_caretPosition), CORVANE_METHOD(get_selectionAnchorPosition),
    CORVANE_METHOD(set_selectionAnchorPosition), CORVANE_METHOD(get_selectionFocusPosition),
    CORVANE_METHOD(set_selectionFocusPosition), CORVANE_METHOD(MoveTextStart), CORVANE_METHOD(MoveTextEnd),
    CORVANE_METHOD(SelectAll), CORVANE_METHOD(OnFocus), CORVANE_METHOD(ForceLabelUpdate),
    CORVANE_METHOD_NAMED("Append", static_cast<AppendText>(&InputField::Append)),
    CORVANE_METHOD_NAMED("Append", static_cast<AppendCharacter>(&InputField::Append)),
    CORVANE_METHOD(GetSelectedString), CORVANE_METHOD(KeyPressed), CORVANE_METHOD(ProcessEvent),
    CORVANE_METHOD(get_clipboard), CORVANE_METHOD(set_clipboard), CORVANE_METHOD(ReceiveSelectedUpdate),
    CORVANE_METHOD(ActivateInputField), CORVANE_METHOD(DeactivateInputField), CORVANE_METHOD(LateUpdate),
    CORVANE_METHOD(ReceivePointerClick), CORVANE_METHOD(ReceiveSubmit), CORVANE_METHOD(ReceiveDragBegin),
    CORVANE_METHOD(ReceiveDrag), CORVANE_METHOD(ReceiveDragEnd),
    CORVANE_METHOD(ScreenToLocal).With(Attribute<System::ObsoleteAttribute>(kScreenToLocalSuperseded)),
    CORVANE_METHOD(MarkCaretGeometryDirty), CORVANE_METHOD(UpdateLabel), CORVANE_METHOD(get_mesh),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(get_hasSelection),
    CORVANE_METHOD(get_cachedInputTextGenerator), CORVANE_METHOD(RunStage), CORVANE_METHOD(LayoutFinished),
    CORVANE_METHOD(GraphicsFinished), CORVANE_METHOD(IsGone))
