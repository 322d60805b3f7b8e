// The input field's data: the text setter with its limit and validation, the content-type
// presets and what later settings do to them, caret moves, deletion and typing, and the label it
// feeds (masked, with composition, placeholder, visible range).

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/UISystem/InputField/InputFieldTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

using input_field_test::InputFieldTest;
using input_field_test::TextNotes;
using KestrumEngine::Vector2;
using Lines = std::vector<std::string>;

namespace
{
corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

// One text given to a fresh field. The expected string is checked three times: as the stored text,
// in the change event and on the label.
struct SetTextCase
{
    InputCharacterValidation validation;
    int32_t limit;
    const char* value;
    const char* expected;
};

TEST_F(InputFieldTest, SettingTextValidatesOrCutsToTheLimitAndTellsOnce)
{
    // A limit of 0 means no limit. In "-1-2" the leading minus stands, while the second one no
    // longer comes first and is dropped, which leaves "-12".
    const SetTextCase cases[] = {
        // Only the first three characters are looked at; "a" is dropped.
        {InputCharacterValidation::Integer, 3, "12a34", "12"},
        {InputCharacterValidation::Integer, 0, "-1-2", "-12"},
        {InputCharacterValidation::None, 3, "abcdef", "abc"},
        {InputCharacterValidation::None, 0, "abcdef", "abcdef"},
        {InputCharacterValidation::Alphanumeric, 0, "a b_c", "abc"},
    };
    for (const SetTextCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        InputField* field = NewField("Field");
        field->set_characterValidation(c.validation);
        field->set_characterLimit(c.limit);
        field->set_text(S(c.value));
        EXPECT_EQ(Utf8(field->get_text()), c.expected);
        // Comparing the whole list proves there was exactly one event. It also drains the list, so
        // the check after the repeated text sees only what that second call raised.
        EXPECT_EQ(Heard(), Lines{std::string("changed ") + c.expected});
        EXPECT_EQ(Utf8(field->get_textComponent()->get_text()), c.expected);
        // The same text again raises nothing.
        field->set_text(S(c.expected));
        EXPECT_TRUE(Heard().empty());
    }
}

TEST_F(InputFieldTest, AValidatorReplacesTheBuiltInCheckAndANullTextIsRefused)
{
    InputField* field = NewField("Field");
    field->set_characterValidation(InputCharacterValidation::Integer);
    // The delegate needs the three-parameter method, and its target is null because the validator
    // is static.
    field->set_onValidateInput(static_cast<ValidateInputCharacter*>(
        System::MulticastDelegate::New(corvane::ClassOf<ValidateInputCharacter>(), nullptr,
                                       *corvane::ClassOf<TextNotes>().FindMethod("ShoutAndRefuseX", 3))));
    // The validator turns "a" into "A", refuses "x", turns "b" into "B" and keeps "1". The integer
    // check alone would have left only the digit, so "AB1" shows that it was not applied.
    field->set_text(S("axb1"));
    EXPECT_EQ(Utf8(field->get_text()), "AB1");
    // The refusal has to come before anything is stored: the old text must still be there
    // afterwards.
    EXPECT_THROW(field->set_text(nullptr), corvane::ScriptThrow);
    EXPECT_EQ(Utf8(field->get_text()), "AB1");
}

// The settings expected after a content type is applied to a field that started from other values.
struct PresetCase
{
    InputContentType type;
    InputLineType line;
    InputKind input;
    int32_t keyboard;
    InputCharacterValidation validation;
};

TEST_F(InputFieldTest, EachContentTypeAppliesItsPreset)
{
    using C = InputContentType;
    using L = InputLineType;
    using K = InputKind;
    using V = InputCharacterValidation;
    // The Standard and Autocorrected rows expect the multi-line type that the loop sets
    // beforehand, because those two presets leave the line type alone. The other rows force a
    // single line.
    const PresetCase cases[] = {
        {C::Standard, L::MultiLineNewline, K::Standard, 0, V::None},
        {C::Autocorrected, L::MultiLineNewline, K::AutoCorrect, 0, V::None},
        {C::IntegerNumber, L::SingleLine, K::Standard, 4, V::Integer},
        {C::DecimalNumber, L::SingleLine, K::Standard, 2, V::Decimal},
        {C::Alphanumeric, L::SingleLine, K::Standard, 1, V::Alphanumeric},
        {C::Name, L::SingleLine, K::Standard, 0, V::Name},
        {C::EmailAddress, L::SingleLine, K::Standard, 7, V::EmailAddress},
        {C::Password, L::SingleLine, K::Password, 0, V::None},
        {C::Pin, L::SingleLine, K::Password, 4, V::Integer},
    };
    for (const PresetCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        InputField* field = NewField("Field");
        // Start from a custom mix so that every setting the preset owns visibly changes.
        field->set_contentType(C::Custom);
        // The fields are written directly, so no setter logic runs between the custom starting
        // point and the preset under test.
        field->m_LineType = L::MultiLineNewline;
        field->m_InputType = K::AutoCorrect;
        field->m_KeyboardType = 9;
        field->m_CharacterValidation = V::EmailAddress;
        field->set_contentType(c.type);
        EXPECT_EQ(field->get_contentType(), c.type);
        EXPECT_EQ(field->get_lineType(), c.line);
        EXPECT_EQ(field->get_inputType(), c.input);
        EXPECT_EQ(field->get_keyboardType(), c.keyboard);
        EXPECT_EQ(field->get_characterValidation(), c.validation);
    }
}

TEST_F(InputFieldTest, ChangingAPresetSettingSwitchesToCustom)
{
    InputField* pin = NewField("Pin");
    pin->set_contentType(InputContentType::Pin);
    // The Pin preset already uses keyboard 4, so setting it again is no change and the type stays.
    // Setting 0 departs from the preset and switches to Custom, while the preset's other settings
    // remain.
    pin->set_keyboardType(4);
    EXPECT_EQ(pin->get_contentType(), InputContentType::Pin);
    pin->set_keyboardType(0);
    EXPECT_EQ(pin->get_contentType(), InputContentType::Custom);
    EXPECT_EQ(pin->get_inputType(), InputKind::Password);
    EXPECT_EQ(pin->get_characterValidation(), InputCharacterValidation::Integer);

    InputField* corrected = NewField("Corrected");
    corrected->set_contentType(InputContentType::Autocorrected);
    // Autocorrected does not own the line type, so changing it keeps the content type.
    // IntegerNumber below does own it, and the same call turns that field into Custom.
    corrected->set_lineType(InputLineType::MultiLineNewline);
    EXPECT_EQ(corrected->get_contentType(), InputContentType::Autocorrected);
    EXPECT_TRUE(corrected->get_multiLine());

    InputField* number = NewField("Number");
    number->set_contentType(InputContentType::IntegerNumber);
    number->set_lineType(InputLineType::MultiLineNewline);
    EXPECT_EQ(number->get_contentType(), InputContentType::Custom);

    // Values outside the presets change nothing.
    number->set_contentType(static_cast<InputContentType>(12));
    // The number field still has the integer validation from its preset and the line type set by
    // hand; the value 12 has touched neither.
    EXPECT_EQ(number->get_characterValidation(), InputCharacterValidation::Integer);
    EXPECT_EQ(number->get_lineType(), InputLineType::MultiLineNewline);
}

TEST_F(InputFieldTest, DefaultsLimitsAndTheRenamedEvent)
{
    InputField* field = NewField("Field");
    EXPECT_EQ(field->get_asteriskChar(), u'*');
    EXPECT_FLOAT_EQ(field->get_caretBlinkRate(), 0.85f);
    EXPECT_EQ(field->get_caretWidth(), 1);
    EXPECT_FLOAT_EQ(field->get_selectionColor().b, 1.0f);
    EXPECT_FLOAT_EQ(field->get_selectionColor().a, 192.0f / 255.0f);
    // Without its own colour the caret takes the label's.
    field->get_textComponent()->set_color(KestrumEngine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    // Green tells the sources apart: 0.2 comes from the label, and 50/255 is the field's own
    // default once the custom colour is switched on.
    EXPECT_FLOAT_EQ(field->get_caretColor().g, 0.2f);
    field->set_customCaretColor(true);
    EXPECT_FLOAT_EQ(field->get_caretColor().g, 50.0f / 255.0f);
    // A negative limit is raised to 0, which means no limit.
    field->set_characterLimit(-5);
    EXPECT_EQ(field->get_characterLimit(), 0);
    // The old name returns the very same event object, so listeners added through either name
    // share one list.
    EXPECT_EQ(field->get_onValueChange(), field->get_onValueChanged());
    const corvane::Method* renamed = corvane::ClassOf<InputField>().FindMethod("get_onValueChange", 0);
    ASSERT_NE(renamed, nullptr);
    // The rename notice is read from the attributes of the getter found in the class table, and
    // its message has to match word for word.
    auto* mark = static_cast<System::ObsoleteAttribute*>(
        corvane::GetCustomAttribute(renamed->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(Utf8(mark->get_Message()), "onValueChange has been renamed to onValueChanged");
}

TEST_F(InputFieldTest, OnlyKeyboardsThatCanHideTheirTextBoxHonourTheSetting)
{
    InputField* field = NewField("Field");
    for (int32_t platform : {8, 11, 22, 23, 31})
    {
        // The override lasts for one pass of the loop, so the check after the loop reads under the
        // fixture's desktop platform again.
        RuntimePlatformOverride phone(platform);
        EXPECT_FALSE(field->get_shouldHideMobileInput()) << platform;
    }
    // The setting has not been touched yet. The listed platforms report it as false, while the
    // desktop platform answers true regardless of it.
    EXPECT_TRUE(field->get_shouldHideMobileInput());
    // The setting is stored while on the desktop platform and read back under platform 8, which
    // reports the stored value.
    field->set_shouldHideMobileInput(true);
    RuntimePlatformOverride phone(8);
    EXPECT_TRUE(field->get_shouldHideMobileInput());
}

enum class Edit
{
    Backspace,
    Delete,
    Left,
    Right,
    ShiftLeft,
    ShiftRight,
    WordLeft,
    WordRight,
    Home,
    ShiftEnd,
    TypeZ,
    SelectAll,
};

// A starting text and selection, one edit, and the state expected afterwards. The anchor is the
// fixed end of the selection and the focus is the end that moves; they are equal when there is
// only a caret. The last member says whether the edit must raise an event.
struct EditCase
{
    const char* text;
    int32_t anchor;
    int32_t focus;
    int32_t limit;
    Edit edit;
    const char* expected;
    int32_t expectedAnchor;
    int32_t expectedFocus;
    bool tells;
};

// In the left and right moves the first flag extends the selection and the second moves by a word.
// The start and end moves take only the first flag.
void Apply(InputField* field, Edit edit)
{
    switch (edit)
    {
    case Edit::Backspace: return field->Backspace();
    case Edit::Delete: return field->ForwardDelete();
    case Edit::Left: return field->MoveLeft(false, false);
    case Edit::Right: return field->MoveRight(false, false);
    case Edit::ShiftLeft: return field->MoveLeft(true, false);
    case Edit::ShiftRight: return field->MoveRight(true, false);
    case Edit::WordLeft: return field->MoveLeft(false, true);
    case Edit::WordRight: return field->MoveRight(false, true);
    case Edit::Home: return field->MoveTextStart(false);
    case Edit::ShiftEnd: return field->MoveTextEnd(true);
    case Edit::TypeZ: return field->Append(S("z"));
    case Edit::SelectAll: return field->SelectAll();
    }
}

TEST_F(InputFieldTest, EditsMoveTheCaretAndChangeTheText)
{
    // A word move right from 0 in "hello world" lands on 6, past the space, and from 8 it finds no
    // further word and goes to 11. Deleting between 1 and 3 in "abcd" leaves "ad" with the caret
    // at 1, whichever end is the anchor. A plain left or right move over a selection goes to its
    // near or far edge instead of stepping. Selecting all puts the anchor at the end and the focus
    // at 0.
    const EditCase cases[] = {
        {"hello world", 0, 0, 0, Edit::WordRight, "hello world", 6, 6, false},
        {"hello world", 11, 11, 0, Edit::WordLeft, "hello world", 6, 6, false},
        {"hello world", 2, 2, 0, Edit::WordLeft, "hello world", 0, 0, false},
        {"hello world", 8, 8, 0, Edit::WordRight, "hello world", 11, 11, false},
        {"abc", 0, 0, 0, Edit::Backspace, "abc", 0, 0, false},
        {"abc", 3, 3, 0, Edit::Delete, "abc", 3, 3, false},
        {"abc", 2, 2, 0, Edit::Backspace, "ac", 1, 1, true},
        {"abc", 1, 1, 0, Edit::Delete, "ac", 1, 1, true},
        {"abcd", 1, 3, 0, Edit::Backspace, "ad", 1, 1, true},
        {"abcd", 3, 1, 0, Edit::Delete, "ad", 1, 1, true},
        // A full field takes a character typed over a selection, which frees the room first;
        // without a selection it refuses it.
        {"abcde", 1, 3, 5, Edit::TypeZ, "azde", 2, 2, true},
        {"abcde", 2, 2, 5, Edit::TypeZ, "abcde", 2, 2, false},
        {"abc", 1, 1, 0, Edit::TypeZ, "azbc", 2, 2, true},
        {"abc", 1, 3, 0, Edit::Left, "abc", 1, 1, false},
        {"abc", 1, 3, 0, Edit::Right, "abc", 3, 3, false},
        {"abc", 1, 1, 0, Edit::ShiftRight, "abc", 1, 2, false},
        {"abc", 1, 1, 0, Edit::ShiftLeft, "abc", 1, 0, false},
        {"abc", 0, 0, 0, Edit::Left, "abc", 0, 0, false},
        {"abc", 2, 2, 0, Edit::Home, "abc", 0, 0, false},
        {"abc", 1, 1, 0, Edit::ShiftEnd, "abc", 1, 3, false},
        {"abc", 1, 1, 0, Edit::SelectAll, "abc", 3, 0, false},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.anchor << "-" << c.focus << " edit "
                                        << static_cast<int>(c.edit));
        InputField* field = NewField("Field");
        field->set_text(S(c.text));
        field->set_characterLimit(c.limit);
        field->set_selectionAnchorPosition(c.anchor);
        field->set_selectionFocusPosition(c.focus);
        // Setting the text has already raised a change event. It is discarded here so that the
        // last check sees only what the edit raised.
        Heard();
        Apply(field, c.edit);
        EXPECT_EQ(Utf8(field->get_text()), c.expected);
        EXPECT_EQ(field->get_selectionAnchorPosition(), c.expectedAnchor);
        EXPECT_EQ(field->get_selectionFocusPosition(), c.expectedFocus);
        EXPECT_EQ(Heard().empty(), !c.tells);
    }
}

TEST_F(InputFieldTest, ReadOnlyPhoneAndControlCharactersChangeNothing)
{
    InputField* field = NewField("Field");
    field->set_text(S("abc"));
    field->set_caretPosition(3);
    Heard();
    // Read-only blocks both deleting and typing. The flag is lifted again before the phone case,
    // so that only the platform can be what stops the character there.
    field->set_readOnly(true);
    field->Backspace();
    field->Append(S("z"));
    EXPECT_EQ(Utf8(field->get_text()), "abc");
    field->set_readOnly(false);
    {
        // Where the system keyboard types, characters never reach the field one by one.
        RuntimePlatformOverride phone(8);
        field->Append(S("z"));
    }
    EXPECT_EQ(Utf8(field->get_text()), "abc");
    EXPECT_TRUE(Heard().empty());
    // The hex escape ends before "x", which is not a hex digit, so this is four characters: a
    // control character, "x", a tab and "y". The control character is dropped and the tab is kept.
    field->Append(S("\x01x\ty"));
    EXPECT_EQ(Utf8(field->get_text()), "abcx\ty");
    EXPECT_EQ(Utf8(field->GetSelectedString()), "");
    // The caret sits at 6, behind the typed characters, so moving only the anchor to 1 selects
    // everything after the "a".
    field->set_selectionAnchorPosition(1);
    EXPECT_EQ(Utf8(field->GetSelectedString()), "bcx\ty");
}

TEST_F(InputFieldTest, WhileComposingTheAnchorStaysAndTheLabelShowsTheComposition)
{
    InputField* field = NewField("Field");
    field->set_text(S("ab"));
    field->set_caretPosition(1);
    SetComposition("kk");
    // Both ends are stored at 1 and read as 3 while two characters are being composed. The new
    // anchor is ignored during composition; had it been taken, it would read as 2.
    field->set_selectionAnchorPosition(0);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    // The composition text is set in the input manager and not through the field, so the label has
    // to be told to refresh. It then shows the two characters at the caret, between "a" and "b".
    field->ForceLabelUpdate();
    EXPECT_EQ(Utf8(field->get_textComponent()->get_text()), "akkb");
    field->set_inputType(InputKind::Password);
    field->ForceLabelUpdate();
    // The mask covers the composed characters too: two stored and two composed make four
    // asterisks.
    EXPECT_EQ(Utf8(field->get_textComponent()->get_text()), "****");
    // Both ends are still at the same place, so there is nothing selected to return.
    EXPECT_EQ(Utf8(field->GetSelectedString()), "");
}

TEST_F(InputFieldTest, DeletingASelectionWhileComposingMovesTheFarEndOntoTheNearOneAsTheCaretShowsIt)
{
    // Stored ends 1 and 4 with two composed characters read as 3 and 6; "def" goes, and the far end
    // lands on the near end's shown position 3, which the composition then shows two further on.
    struct Case
    {
        const char* name;
        int32_t anchor, focus;
        int32_t anchorAfter, focusAfter;
    };
    // With the anchor first, the near end keeps its stored 1 and reads as 3, while the far end is
    // stored as 3 and reads as 5. Swapping the ends swaps the two results.
    const Case cases[] = {
        {"anchor first", 1, 4, 3, 5},
        {"focus first", 4, 1, 5, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InputField* field = NewField("Field");
        field->set_text(S("abcdefgh"));
        // The ends have to be set before the composition begins, because the anchor cannot be
        // moved while one is active.
        field->set_selectionAnchorPosition(c.anchor);
        field->set_selectionFocusPosition(c.focus);
        SetComposition("kk");
        field->ForwardDelete();
        EXPECT_EQ(Utf8(field->get_text()), "abcgh");
        EXPECT_EQ(field->get_selectionAnchorPosition(), c.anchorAfter);
        EXPECT_EQ(field->get_selectionFocusPosition(), c.focusAfter);
        // The composition is shared through the input manager. Left in place, it would keep the
        // next row from setting its anchor.
        SetComposition("");
    }
}

TEST_F(InputFieldTest, PasswordsAreMaskedAndThePlaceholderShowsOnlyWhenEmpty)
{
    InputField* field = NewField("Field");
    graphic_test::PlainGraphic* placeholder = NewGraphic("Placeholder", field->get_gameObject());
    field->set_placeholder(placeholder);
    field->set_contentType(InputContentType::Password);
    field->set_asteriskChar(u'#');
    field->set_text(S("hunter"));
    // Each of the six letters is replaced by the chosen mask character. The label and the
    // placeholder follow the setter directly, without a layout pass in between.
    EXPECT_EQ(Utf8(field->get_textComponent()->get_text()), "######");
    EXPECT_FALSE(placeholder->get_enabled());
    field->set_text(S(""));
    EXPECT_TRUE(placeholder->get_enabled());
    EXPECT_EQ(Utf8(field->get_textComponent()->get_text()), "");
}

TEST_F(InputFieldTest, EditingAPasswordLogsNoneOfItsText)
{
    // The recorder has to exist before the first edit, or messages from the early steps would be
    // missed.
    kestrum::test::LogEntryRecorder log;
    InputField* field = NewField("Field");
    field->set_contentType(InputContentType::Pin);
    field->set_characterLimit(6);
    // Only the first six characters, "4711x0", are looked at, and the "x" is dropped, so "47110"
    // is stored.
    field->set_text(S("4711x0815"));
    field->set_caretPosition(2);
    // The "9" goes in at 2 and gives "479110", which fills the field, so "z" is refused. The
    // backspace then removes the "9" and brings the caret back to 2.
    field->Append(S("9z"));
    field->Backspace();
    field->set_selectionAnchorPosition(0);
    // The selected text comes back unmasked even though the preset makes this a password field.
    EXPECT_EQ(Utf8(field->GetSelectedString()), "47");
    field->ForwardDelete();
    // Setting the text has to work without a label as well, and this path must not log the text
    // either.
    field->set_textComponent(nullptr);
    field->set_text(S("0000"));
    EXPECT_EQ(Utf8(field->get_text()), "0000");
    // The shorter "471" also catches a message that holds only the beginning of the text.
    for (const auto& entry : log.Entries())
        for (const char* secret : {"4711", "0815", "0000", "471"})
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
}

TEST_F(InputFieldTest, AnUnfocusedSingleLineShowsWhatFitsFromTheStart)
{
    // The label is 60 wide, too narrow for all 26 letters at this font size.
    InputField* field = NewField("Field", Vector2(60, 30));
    field->set_text(S("abcdefghijklmnopqrstuvwxyz"));
    const std::string shown = Utf8(field->get_textComponent()->get_text());
    // How many letters fit depends on the font's metrics, so the test sets bounds and compares
    // with a prefix of the shown length instead of fixing a number.
    EXPECT_GT(shown.size(), 2u);
    EXPECT_LT(shown.size(), 26u);
    EXPECT_EQ(shown, std::string("abcdefghijklmnopqrstuvwxyz").substr(0, shown.size()));
    // The drawn range starts at 0 and its end is exclusive, so the end equals the number of
    // letters shown.
    EXPECT_EQ(field->DrawStart(), 0);
    EXPECT_EQ(field->DrawEnd(), static_cast<int32_t>(shown.size()));
}

TEST_F(InputFieldTest, UpAndDownFollowTheLaidOutLines)
{
    // The label is made taller than the default to give the three lines room.
    InputField* field = NewField("Field", Vector2(200, 100));
    field->set_lineType(InputLineType::MultiLineNewline);
    field->set_text(S("abc\ndef\nghi"));
    // The lines start at 0, 4 and 8, so 5 is the second character position of the middle line. Up
    // leads to 1 in the same column; another up has no line above and goes to the start of the
    // text.
    field->set_caretPosition(5);
    field->MoveUp(false, true);
    EXPECT_EQ(field->get_caretPosition(), 1);
    field->MoveUp(false, true);
    EXPECT_EQ(field->get_caretPosition(), 0);
    field->set_caretPosition(5);
    // With shift the anchor stays at 5 while the caret moves to 9, the same column in the last
    // line.
    field->MoveDown(true, true);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 5);
    EXPECT_EQ(field->get_caretPosition(), 9);
    // Setting the caret moves both ends and so drops that selection. From the last line, down goes
    // to the end of the text at 11.
    field->set_caretPosition(9);
    field->MoveDown(false, true);
    EXPECT_EQ(field->get_caretPosition(), 11);

    InputField* single = NewField("Single");
    single->set_text(S("abc"));
    // With one line there is nothing above or below, so up goes to the start and down to the end.
    single->set_caretPosition(2);
    single->MoveUp(false, true);
    EXPECT_EQ(single->get_caretPosition(), 0);
    single->MoveDown(false, true);
    EXPECT_EQ(single->get_caretPosition(), 3);
}

TEST_F(InputFieldTest, ScriptCallsReachTheSelectionAndCaretMembersThroughTheClassTable)
{
    const corvane::Class& table = corvane::ClassOf<InputField>();
    // The names differ in how many parameters they take, so the lookup passes -1 in place of a
    // count.
    for (const char* name : {"get_hasSelection", "get_cachedInputTextGenerator", "RunStage", "LayoutFinished",
                             "GraphicsFinished", "IsGone", "SelectAll", "GetSelectedString", "MoveTextEnd"})
        EXPECT_NE(table.FindMethodInHierarchy(name, -1), nullptr) << name;

    InputField* field = NewField("Field");
    field->set_text(S("coins"));
    // Calls a method the way scripts do: each argument is passed as a pointer to its value, and
    // the result is written into raw bytes that the caller provides.
    const auto call = [&](const char* name, void** arguments, void* result) {
        corvane::InvokeMethod(*table.FindMethodInHierarchy(name, -1), field, arguments, result);
    };
    // The slot is zeroed, and the boolean result is read from its first byte.
    corvane::ResultSlot selected{};
    call("get_hasSelection", nullptr, selected.bytes);
    EXPECT_FALSE(selected.bytes[0] != 0);
    call("SelectAll", nullptr, nullptr);
    call("get_hasSelection", nullptr, selected.bytes);
    EXPECT_TRUE(selected.bytes[0] != 0);
    bool shift = false;
    void* noShift[] = {&shift};
    // After selecting all, the anchor is at 5 and the focus at 0. Moving to the end without shift
    // brings both to 5, the length of "coins".
    call("MoveTextEnd", noShift, nullptr);
    call("get_hasSelection", nullptr, selected.bytes);
    EXPECT_FALSE(selected.bytes[0] != 0) << "moving to the end without shift drops the selection";
    EXPECT_EQ(field->get_caretPosition(), 5);
}
}
