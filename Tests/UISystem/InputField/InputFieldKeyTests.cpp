// The input field's keys and focus: on a desktop platform a table of key events with the
// platform's control key, the clipboard (never a password), and a focused field taking the
// queued key events of a frame until Escape ends the edit with the old text back; on the phone
// the on-screen keyboard's text taken in each late update, cut, cancelled, ended or undone.

#include "Classes/UI/Keyboard.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "Tests/UISystem/InputField/InputFieldTestSupport.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

using input_field_test::InputFieldTest;
using KestrumEngine::Event;
using Lines = std::vector<std::string>;

namespace
{
constexpr int32_t kControl = Event::kControl;
constexpr int32_t kCommand = Event::kCommand;
constexpr int32_t kShift = Event::kShift;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Key code and character are set separately, because a key such as backspace carries a code but no
// character. The event goes straight to KeyPressed and never passes through the GUI event queue.
Event* KeyDown(int32_t keyCode, char16_t character, int32_t modifiers)
{
    Event* evt = Event::New();
    evt->set_type(Event::kKeyDown);
    evt->set_keyCode(keyCode);
    evt->set_character(character);
    evt->set_modifiers(modifiers);
    return evt;
}

// One table row: the field's state before the key, the key itself, and the state expected after
// it. Rows are filled by position, so moving a member here shifts the meaning of each row.
struct KeyRow
{
    const char* what;
    // Given to RuntimePlatformOverride. The rows use 2 where control is the shortcut key and 0
    // where command is.
    int32_t platform;
    InputLineType line;
    const char* text;
    // Equal values mean a bare caret. Different values select the characters between them: 1 and 3
    // over "abcd" select "bc", so typing z gives "azd".
    int32_t anchor, focus;
    int32_t keyCode;
    char16_t character;
    int32_t modifiers;
    const char* expected;
    // The order of the two counts as well as the range. Select-all on "abc" is expected as anchor
    // 3 and focus 0, not 0 and 3.
    int32_t expectedAnchor, expectedFocus;
    // When true, exactly one notification carrying the expected text must be heard; when false,
    // none at all. A key that only moves the caret or finishes the edit must stay silent.
    bool changed;
    InputEditResult result;
};

class InputFieldKeyTest : public InputFieldTest
{
protected:
    void TearDown() override
    {
        // A test may end with keys still queued, as the z after Escape does, and they would
        // otherwise be there for the next test to read.
        GetGUIEventManager().Clear();
        EventSystem::set_current(nullptr);
        InputFieldTest::TearDown();
    }
};

// Every row gets its own field and platform, so no text, selection or cancel flag carries over
// from one key to the next.
TEST_F(InputFieldKeyTest, EachKeyEditsMovesOrFinishesWithThePlatformsControlKey)
{
    using enum InputLineType;
    using enum InputEditResult;
    const KeyRow rows[] = {
        {"word right from 0", 2, SingleLine, "hello world", 0, 0, 275, 0, kControl, "hello world", 6, 6, false,
         Continue},
        {"word left from 11", 2, SingleLine, "hello world", 11, 11, 276, 0, kControl, "hello world", 6, 6, false,
         Continue},
        {"shift extends right", 2, SingleLine, "hello", 1, 1, 275, 0, kShift, "hello", 1, 2, false, Continue},
        {"backspace at 0", 2, SingleLine, "abc", 0, 0, 8, 0, 0, "abc", 0, 0, false, Continue},
        {"delete at the end", 2, SingleLine, "abc", 3, 3, 127, 0, 0, "abc", 3, 3, false, Continue},
        {"backspace", 2, SingleLine, "abc", 3, 3, 8, 0, 0, "ab", 2, 2, true, Continue},
        {"end with shift", 2, SingleLine, "abc", 1, 1, 279, 0, kShift, "abc", 1, 3, false, Continue},
        {"control-a selects all here", 2, SingleLine, "abc", 1, 1, 'a', 0, kControl, "abc", 3, 0, false, Continue},
        {"command-a is no shortcut here", 2, SingleLine, "abc", 1, 1, 'a', 0, kCommand, "abc", 1, 1, false, Continue},
        {"command-a selects all on platform 0", 0, SingleLine, "abc", 1, 1, 'a', 0, kCommand, "abc", 3, 0, false,
         Continue},
        {"control-shift-a types nothing", 2, SingleLine, "abc", 1, 1, 'a', 0, kControl | kShift, "abc", 1, 1, false,
         Continue},
        {"a typed character", 2, SingleLine, "ab", 1, 1, 'x', u'x', 0, "axb", 2, 2, true, Continue},
        {"typing over a selection", 2, SingleLine, "abcd", 1, 3, 'z', u'z', 0, "azd", 2, 2, true, Continue},
        {"a tab on one line is dropped", 2, SingleLine, "ab", 2, 2, 9, u'\t', 0, "ab", 2, 2, false, Continue},
        {"return on one line finishes", 2, SingleLine, "ab", 2, 2, 13, u'\r', 0, "ab", 2, 2, false, Finish},
        {"return submitting finishes", 2, MultiLineSubmit, "ab", 2, 2, 13, u'\r', 0, "ab", 2, 2, false, Finish},
        {"return breaks the line", 2, MultiLineNewline, "ab", 2, 2, 13, u'\r', 0, "ab\n", 3, 3, true, Continue},
        {"keypad enter breaks the line", 2, MultiLineNewline, "ab", 0, 0, 271, u'\n', 0, "\nab", 1, 1, true, Continue},
        {"escape finishes", 2, SingleLine, "ab", 1, 1, 27, 0, 0, "ab", 1, 1, false, Finish},
    };
    for (const KeyRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Made before the field and alive for one pass of the loop, so the field is both created
        // and given its key under the row's platform.
        RuntimePlatformOverride platform(row.platform);
        InputField* field = NewField("Field");
        field->set_lineType(row.line);
        field->set_text(Str(row.text));
        field->set_selectionAnchorPosition(row.anchor);
        field->set_selectionFocusPosition(row.focus);
        // Heard returns what was reported since its last call. Calling it here drops anything the
        // setup caused, so the check below sees the key's own notifications only.
        Heard();
        EXPECT_EQ(field->KeyPressed(KeyDown(row.keyCode, row.character, row.modifiers)), row.result);
        EXPECT_EQ(Utf8(field->get_text()), row.expected);
        EXPECT_EQ(field->get_selectionAnchorPosition(), row.expectedAnchor);
        EXPECT_EQ(field->get_selectionFocusPosition(), row.expectedFocus);
        EXPECT_EQ(Heard(), row.changed ? Lines{std::string("changed ") + row.expected} : Lines{});
        // Return and Escape can both give Finish. This flag tells them apart, since only key code
        // 27 may set it.
        EXPECT_EQ(field->get_wasCanceled(), row.keyCode == 27);
        // The checks above are non-fatal, so the field is destroyed even when a row fails.
        KestrumEngine::Object::DestroyImmediate(field->get_gameObject());
    }
}

TEST_F(InputFieldKeyTest, CopyCutAndPasteGoThroughTheClipboardWhichNeverGetsAPassword)
{
    InputField* field = NewField("Field");
    field->set_text(Str("secret"));
    field->set_selectionAnchorPosition(1);
    field->set_selectionFocusPosition(4);
    // No platform override is made here, so the test needs control to be the shortcut key on the
    // platform the fixture runs with.
    field->KeyPressed(KeyDown('c', 0, kControl));
    // Positions lie between characters, so 1 to 4 in "secret" covers the characters at index 1, 2
    // and 3.
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "ecr");
    // Drops the selection and puts the caret at the end. Pasting over the still selected "ecr"
    // would give "secret" again and show nothing.
    field->MoveTextEnd(false);
    field->KeyPressed(KeyDown('v', 0, kControl));
    EXPECT_EQ(Utf8(field->get_text()), "secretecr");

    field->set_contentType(InputContentType::Password);
    field->set_text(Str("hunter"));
    field->set_selectionAnchorPosition(0);
    field->set_selectionFocusPosition(3);
    // A known value goes in first, so that an empty clipboard afterwards can only come from the
    // copy. Copying from a password field is expected to empty the clipboard, not to leave the
    // earlier text there.
    InputField::set_clipboard(Str("kept"));
    field->KeyPressed(KeyDown('c', 0, kControl));
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "");
    InputField::set_clipboard(Str("kept"));
    Heard();
    field->KeyPressed(KeyDown('x', 0, kControl));
    EXPECT_EQ(Utf8(InputField::get_clipboard()), "");
    // Cut still deletes.
    EXPECT_EQ(Utf8(field->get_text()), "ter");
    // Characters 0 to 3, "hun", were still selected after the copy, so the cut leaves "ter" and
    // reports a single change.
    EXPECT_EQ(Heard(), Lines{"changed ter"});
}

TEST_F(InputFieldKeyTest, AFocusedFieldTakesTheFramesKeysAndEscapeRestoresTheTextBeforeTheEdit)
{
    auto* events = KestrumEngine::GameObject::New(Str("Events"))->AddComponent<EventSystem>();
    EventSystem::set_current(events);
    InputField* field = NewField("Field");
    field->set_text(Str("old"));
    Heard();

    // Unfocused, queued keys stay unread.
    const auto queueKey = [](uint16_t keyCode, uint16_t character) {
        InputEvent key;
        key.Init(0);
        key.type = Event::kKeyDown;
        key.keyCode = keyCode;
        key.character = character;
        GetGUIEventManager().QueueEvent(key);
    };
    queueKey('n', u'n');
    // The keys come from the queue and not from the argument, so null is enough here.
    field->ReceiveSelectedUpdate(nullptr);
    EXPECT_EQ(Utf8(field->get_text()), "old");
    GetGUIEventManager().Clear();

    // Focus comes with the next late update, with the whole text selected.
    field->ActivateInputField();
    // Activation is only a request: the field must not report focus until LateUpdate has run.
    EXPECT_FALSE(field->get_isFocused());
    field->LateUpdate();
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(events->get_selectedObject(), field->get_gameObject());
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    EXPECT_EQ(field->get_selectionFocusPosition(), 0);

    // Typing replaces the selection; the keys after Escape stay in the queue.
    for (char16_t ch : u"new")
        if (ch != 0)
            queueKey(ch, ch);
    // The loop above also visits the literal's closing zero, which its condition skips. The queue
    // now holds five keys: n, e, w, Escape and z.
    queueKey(27, 0);
    queueKey('z', u'z');
    field->ReceiveSelectedUpdate(nullptr);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ(Utf8(field->get_text()), "old");
    // The first n replaces the selected "old" and the other letters append. Escape then puts "old"
    // back, which counts as a change of its own and is reported before the end.
    EXPECT_EQ(Heard(), (Lines{"changed n", "changed ne", "changed new", "changed old", "end old"}));
    // Four of the five keys were taken; the z stays because the edit ended at Escape.
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 1u);

    // A Return keeps what was typed and ends the edit with it.
    GetGUIEventManager().Clear();
    // Activating again selects all of "old" once more, which is why the single "!" below replaces
    // it instead of being appended.
    field->ActivateInputField();
    field->LateUpdate();
    queueKey('!', u'!');
    queueKey(13, u'\r');
    field->ReceiveSelectedUpdate(nullptr);
    EXPECT_EQ(Utf8(field->get_text()), "!");
    EXPECT_EQ(Heard(), (Lines{"changed !", "end !"}));
    EXPECT_FALSE(field->get_isFocused());
}
}

namespace
{
// The phone: the on-screen keyboard edits, the field takes its text in each late update.
class InputFieldPhoneTest : public InputFieldKeyTest
{
protected:
    static constexpr int32_t kPhonePlatform = 8;

    void SetUp() override
    {
        InputFieldKeyTest::SetUp();
        // Held by pointer because the override has to outlast SetUp and cover the whole test body.
        // It is in place before any field is made.
        m_Phone = std::make_unique<RuntimePlatformOverride>(kPhonePlatform);
        auto* events = KestrumEngine::GameObject::New(Str("Events"))->AddComponent<EventSystem>();
        EventSystem::set_current(events);
    }
    void TearDown() override
    {
        m_Phone.reset();
        // The delegate is one shared instance, so it is destroyed here to keep its text and open
        // state out of the next test.
        KeyboardDelegate::Destroy();
        InputFieldKeyTest::TearDown();
    }
    // Selected and, a frame later, editing on an open keyboard.
    InputField* Focused(const char* text, int32_t limit = 0, InputLineType line = InputLineType::SingleLine)
    {
        InputField* field = NewField("Field");
        // A limit of 0 means no limit: the tests that use the default take longer text from the
        // keyboard uncut.
        field->set_characterLimit(limit);
        field->set_lineType(line);
        field->set_text(Str(text));
        Heard();
        field->ActivateInputField();
        // Focus is taken here, not in ActivateInputField, so without this call the field would be
        // returned unfocused.
        field->LateUpdate();
        return field;
    }
    // Looked up afresh on each call. One test destroys the delegate halfway through, and a kept
    // reference would then dangle.
    static KeyboardDelegate& Keyboard() { return KeyboardDelegate::Instance(); }

    std::unique_ptr<RuntimePlatformOverride> m_Phone;
};

TEST_F(InputFieldPhoneTest, TheKeyboardOpensWithTheCaretAtTheEndAndItsTextIsCutToTheLimit)
{
    InputField* field = Focused("old", 5);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_TRUE(Keyboard().active());
    EXPECT_EQ(Keyboard().getText(), "old");
    EXPECT_EQ(field->get_caretPosition(), 3);
    // Anchor and caret are both 3, so nothing is selected. On the desktop platform the same
    // activation selects the whole text.
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);

    // Seven characters against a limit of five: the field keeps "abcde" and drops "fg".
    Keyboard().setText("abcdefg");
    field->LateUpdate();
    EXPECT_EQ(Utf8(field->get_text()), "abcde");
    EXPECT_EQ(Keyboard().getText(), "abcde") << "the keyboard gets the cut text back";
    EXPECT_EQ(field->get_caretPosition(), 5);
    EXPECT_EQ(Heard(), Lines{"changed abcde"});

    Keyboard().textInputDone();
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    // The text was already taken in the previous late update, so finishing reports the end and no
    // further change.
    EXPECT_EQ(Heard(), Lines{"end abcde"});
}

TEST_F(InputFieldPhoneTest, ACancelRestoresTheTextBeforeTheEditAndThenEndsWithIt)
{
    InputField* field = Focused("old");
    Keyboard().setText("typed");
    // Takes "typed" into the field first, so that the cancel has a real change to undo.
    field->LateUpdate();
    Keyboard().textInputCancel();
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ(Utf8(field->get_text()), "old");
    EXPECT_EQ(Heard(), (Lines{"changed typed", "changed old", "end old"}));
}

TEST_F(InputFieldPhoneTest, ALineBreakEndsASubmittingEditAndAReadOnlyFieldUndoesTheKeyboard)
{
    InputField* field = Focused("ab", 0, InputLineType::MultiLineSubmit);
    // The line break arrives together with a new c. The edit ends without taking anything from
    // this update, so the field stays at "ab" and no change is reported.
    Keyboard().setText("abc\n");
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(Utf8(field->get_text()), "ab");
    EXPECT_EQ(Heard(), Lines{"end ab"});
    KestrumEngine::Object::DestroyImmediate(field->get_gameObject());
    // The second half needs a newly opened keyboard, without the text and state left from the edit
    // above.
    KeyboardDelegate::Destroy();

    InputField* locked = Focused("fixed");
    // Set only after focusing, so the keyboard is already open when the field becomes read-only.
    locked->set_readOnly(true);
    Keyboard().setText("changed");
    locked->LateUpdate();
    EXPECT_EQ(Utf8(locked->get_text()), "fixed");
    // The field's text is written back over what the keyboard held. The edit goes on and nothing
    // is reported.
    EXPECT_EQ(Keyboard().getText(), "fixed");
    EXPECT_TRUE(locked->get_isFocused());
    EXPECT_TRUE(Heard().empty());
}
}

namespace
{
TEST_F(InputFieldKeyTest, APressOnAFocusedFieldPutsTheCaretAtTheNearerEdgeOfTheCharacterUnderIt)
{
    auto* events = KestrumEngine::GameObject::New(Str("Events"))->AddComponent<EventSystem>();
    EventSystem::set_current(events);
    InputField* field = NewField("Field");
    field->set_text(Str("hello world"));
    Text* label = field->get_textComponent();
    // Lets the label lay out its text; the character positions read below come from that layout.
    RunPass();
    KestrumEngine::TextGenerator* layout = label->get_cachedTextGenerator();
    // Fatal on purpose, since the character at index 4 is read next.
    ASSERT_GT(layout->get_characterCount(), 5);
    const float pixelsPerUnit = label->get_pixelsPerUnit();
    // Index 4 is the o of "hello", so its left edge is caret position 4 and its right edge is 5.
    const KestrumEngine::UICharInfo fifth = layout->get_characters()->get_Item(4);
    // The generator's positions are divided by pixels per unit to get the label's local units,
    // which TransformPoint expects.
    const float left = fifth.cursorPos.x / pixelsPerUnit;
    const float width = fifth.charWidth / pixelsPerUnit;
    // On an overlay canvas a screen point is the world point.
    const auto press = [&](float localX) {
        const KestrumEngine::Vector3 world =
            label->get_transform()->TransformPoint(KestrumEngine::Vector3(localX, 0.0f, 0.0f));
        PointerEventRecord* record = PointerEventRecord::New(events);
        record->set_button(PointerButton::Left);
        record->set_position(KestrumEngine::Vector2(world.x, world.y));
        field->HandlePointerDown(record);
        // Tells whether the field consumed the press.
        return record->get_used();
    };

    // Unfocused, a press selects the field, which takes the focus next late update.
    EXPECT_TRUE(press(left + 0.2f * width));
    EXPECT_EQ(events->get_selectedObject(), field->get_gameObject());
    field->LateUpdate();
    ASSERT_TRUE(field->get_isFocused());
    // The press that gives focus does not place the caret: it landed on index 4, yet the whole
    // text is selected with the focus at 0.
    EXPECT_EQ(field->get_selectionFocusPosition(), 0) << "all selected";

    // At 0.2 of the width the left edge is nearer, giving 4; at 0.8 the right edge is, giving 5.
    // Presses far outside the text clamp to its ends, 0 and 11, the length of "hello world".
    const struct
    {
        float x;
        int32_t caret;
    } rows[] = {{left + 0.2f * width, 4}, {left + 0.8f * width, 5}, {-1000.0f, 0}, {1000.0f, 11}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.caret);
        press(row.x);
        // Anchor and focus must match, as a press on a focused field also drops the selection left
        // by focusing.
        EXPECT_EQ(field->get_selectionAnchorPosition(), row.caret);
        EXPECT_EQ(field->get_selectionFocusPosition(), row.caret);
    }
}
}
