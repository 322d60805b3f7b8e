// The text editing state: cursor and selection moves, word and line scanning, edits and their
// results, the copy buffer, and the key bindings of both platform groups.

#include "Platform/Corvane/String.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/EngineUtilities.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/IMGUI/TextEditState.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>

using KestrumEngine::TextEditOp;
using KestrumEngine::TextEditState;

namespace
{
class TextEditStateTest : public kestrum::test::EngineScriptApiTest
{
protected:
    void TearDown() override
    {
        TextEditState::s_Keyactions = nullptr;
        kestrum::test::ReleaseGUIScriptObjects();
        DestroyDisplayStates();
        EngineScriptApiTest::TearDown();
    }
    static TextEditState* Editing(const char* text, int32_t cursor, int32_t select)
    {
        TextEditState* editor = TextEditState::New();
        editor->set_text(corvane::String::New(text));
        editor->set_cursorIndex(cursor);
        editor->set_selectIndex(select);
        return editor;
    }
    static std::string TextOf(TextEditState* editor) { return editor->get_text()->ToUtf8(); }
};

TEST_F(TextEditStateTest, LineBreaksBecomeBlanksAndPairsTheirReplacement)
{
    struct Case
    {
        const char* text;
        const char* oneLine;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\r\nb", "a b"},
        {"a\nb\rc", "a b c"},
        // A pair read in order: "\n\r" is two single breaks, "\r\r\n" a single one and a pair.
        {"a\n\rb", "a  b"},
        {"a\r\r\nb", "a  b"},
        {"\r\n\r\n", "  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextEditState::ReplaceNewlines(corvane::String::New(c.text))->ToUtf8(), c.oneLine) << c.text;
}

TEST_F(TextEditStateTest, OperationsOverFixedTextsGiveTheirTextIndicesAndChange)
{
    struct Case
    {
        const char* text;
        int32_t cursor;
        int32_t select;
        TextEditOp operation;
        const char* result;
        int32_t cursorAfter;
        int32_t selectAfter;
        bool changed;
    };
    const Case cases[] = {
        {"abcdef", 2, 5, TextEditOp::MoveLeft, "abcdef", 2, 2, false},
        {"abcdef", 5, 2, TextEditOp::MoveLeft, "abcdef", 2, 2, false},
        {"abcdef", 2, 5, TextEditOp::MoveRight, "abcdef", 5, 5, false},
        {"abcdef", 0, 0, TextEditOp::MoveLeft, "abcdef", 0, 0, false},
        {"hello world", 8, 8, TextEditOp::MoveWordLeft, "hello world", 6, 6, false},
        {"hello world", 8, 8, TextEditOp::MoveWordRight, "hello world", 11, 11, false},
        {"hello world", 8, 8, TextEditOp::MoveToEndOfPreviousWord, "hello world", 6, 6, false},
        {"hello world", 8, 8, TextEditOp::MoveToStartOfNextWord, "hello world", 11, 11, false},
        {"a, b", 1, 1, TextEditOp::MoveToStartOfNextWord, "a, b", 3, 3, false},
        {"hello world", 8, 8, TextEditOp::DeleteWordBack, "hello rld", 6, 6, true},
        {"hello world", 6, 6, TextEditOp::DeleteWordForward, "hello ", 6, 6, true},
        {"hello world", 11, 11, TextEditOp::DeleteWordForward, "hello world", 11, 11, false},
        {"hello world", 11, 11, TextEditOp::SelectWordLeft, "hello world", 6, 11, false},
        // The cursor does not cross the anchor.
        {"hello world", 0, 6, TextEditOp::SelectWordRight, "hello world", 5, 6, false},
        {"ab\ncd", 1, 3, TextEditOp::SelectParagraphBackward, "ab\ncd", 0, 0, false},
        {"ab\ncd\nef", 7, 7, TextEditOp::MoveParagraphBackward, "ab\ncd\nef", 6, 6, false},
        {"ab\ncd", 0, 0, TextEditOp::MoveParagraphForward, "ab\ncd", 2, 2, false},
        {"ab\ncd", 5, 5, TextEditOp::MoveLineStart, "ab\ncd", 3, 3, false},
        {"ab\ncd", 1, 1, TextEditOp::MoveLineEnd, "ab\ncd", 2, 2, false},
        {"ab\ncd", 4, 4, TextEditOp::SelectParagraphForward, "ab\ncd", 5, 4, false},
        {"abc", 1, 3, TextEditOp::SelectNone, "abc", 1, 1, false},
        {"abc", 1, 1, TextEditOp::SelectAll, "abc", 0, 3, false},
        {"abc", 0, 0, TextEditOp::Backspace, "abc", 0, 0, false},
        {"abc", 3, 3, TextEditOp::Delete, "abc", 3, 3, false},
        {"abc", 1, 1, TextEditOp::Backspace, "bc", 0, 0, true},
        {"abc", 1, 1, TextEditOp::Delete, "ac", 1, 1, true},
        {"abc", 0, 3, TextEditOp::Delete, "", 0, 0, true},
        {"abc", 3, 1, TextEditOp::Backspace, "a", 1, 1, true},
        {"line one\nline two", 12, 12, TextEditOp::DeleteLineBack, "line one\ne two", 9, 9, true},
        {"line one\nline two", 9, 9, TextEditOp::DeleteLineBack, "line one\nline two", 9, 9, false},
        // Codes without an operation change nothing.
        {"abc", 1, 1, TextEditOp::MovePageUp, "abc", 1, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.cursor << "-" << c.select << " op "
                                        << static_cast<int32_t>(c.operation));
        TextEditState* editor = Editing(c.text, c.cursor, c.select);
        EXPECT_EQ(editor->PerformOperation(c.operation), c.changed);
        EXPECT_EQ(TextOf(editor), c.result);
        EXPECT_EQ(editor->get_cursorIndex(), c.cursorAfter);
        EXPECT_EQ(editor->get_selectIndex(), c.selectAfter);
    }
}

TEST_F(TextEditStateTest, AnOperationWithoutAnActionIsLoggedByName)
{
    kestrum::test::LogEntryRecorder entries;
    EXPECT_FALSE(Editing("abc", 1, 1)->PerformOperation(TextEditOp::SelectPageDown));
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_NE(entries.Entries()[0].message.find("SelectPageDown"), std::string::npos) << entries.Entries()[0].message;
}

TEST_F(TextEditStateTest, IndicesStayWithinTheTextAndAShorterTextDoesNotRevealTheCursor)
{
    TextEditState* editor = Editing("abcdef", 6, 4);
    editor->revealCursor = false;
    editor->set_text(corvane::String::New("ab"));
    EXPECT_EQ(editor->get_cursorIndex(), 2);
    EXPECT_EQ(editor->get_selectIndex(), 2);
    EXPECT_FALSE(editor->revealCursor);
    editor->set_cursorIndex(-4);
    EXPECT_EQ(editor->get_cursorIndex(), 0);
    EXPECT_TRUE(editor->revealCursor);
}

TEST_F(TextEditStateTest, AWordSelectionSwapsItsEndsOnlyForTheMoveTowardsTheAnchor)
{
    TextEditState* left = Editing("abcd", 2, 2);
    left->SelectCurrentWord();
    EXPECT_EQ(left->get_cursorIndex(), 4);
    EXPECT_EQ(left->get_selectIndex(), 0);
    left->SelectLeft();
    EXPECT_EQ(left->get_cursorIndex(), 0);
    EXPECT_EQ(left->get_selectIndex(), 4);

    TextEditState* right = Editing("abcd", 2, 2);
    right->SelectCurrentWord();
    right->SelectRight();
    EXPECT_EQ(right->get_cursorIndex(), 4);
    EXPECT_EQ(right->get_selectIndex(), 0);
}

TEST_F(TextEditStateTest, ALineDragStartedAtTheTextEndSnapsBackwardWithoutRaising)
{
    KestrumEngine::Event::Internal_MakeMasterEventCurrent(0);
    TextEditState* editor = Editing("ab\ncd", 5, 5);
    editor->SetDragSelectsWholeWords(true);
    editor->SetDragSnap(1);
    EXPECT_EQ(editor->dragStartIndex, 5);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { editor->SelectToPosition({-100.0f, -100.0f}); }), "");
    EXPECT_EQ(editor->get_cursorIndex(), 0);
    EXPECT_EQ(editor->get_selectIndex(), 2);
}

TEST_F(TextEditStateTest, CopyCutAndPasteGoThroughTheCopyBuffer)
{
    TextEditState* editor = Editing("hello world", 0, 5);
    editor->Copy();
    EXPECT_EQ(KestrumEngine::GUIUtility::get_systemCopyBuffer()->ToUtf8(), "hello");

    // A password state never gives its text away.
    TextEditState* secret = Editing("secret", 0, 6);
    secret->isPassword = true;
    secret->Copy();
    EXPECT_FALSE(secret->Cut());
    EXPECT_EQ(KestrumEngine::GUIUtility::get_systemCopyBuffer()->ToUtf8(), "hello");
    EXPECT_EQ(TextOf(secret), "secret");

    // Two lines pasted into one line become one, over the selection.
    KestrumEngine::GUIUtility::set_systemCopyBuffer(corvane::String::New("two\nlines"));
    TextEditState* single = Editing("[xx]", 1, 3);
    EXPECT_TRUE(single->Paste());
    EXPECT_EQ(TextOf(single), "[two lines]");
    EXPECT_EQ(single->get_cursorIndex(), 10);
    TextEditState* multi = Editing("", 0, 0);
    multi->multiline = true;
    EXPECT_TRUE(multi->Paste());
    EXPECT_EQ(TextOf(multi), "two\nlines");

    EXPECT_TRUE(editor->Cut());
    EXPECT_EQ(TextOf(editor), " world");
    KestrumEngine::GUIUtility::set_systemCopyBuffer(corvane::String::Empty());
    EXPECT_FALSE(editor->Paste());
    EXPECT_EQ(TextOf(editor), " world");
}

TEST_F(TextEditStateTest, KeysMapByThePlatformGroupAndCapsLockNeverBreaksABinding)
{
    struct Case
    {
        const char* what;
        int32_t platform;
        // "^a" in "ab\ncd" from 4: select all, or the line start with the command-key bindings.
        int32_t cursor;
        int32_t select;
    };
    const Case cases[] = {
        {"the phone", 8, 0, 5},
        {"a desktop with command keys", 0, 3, 3},
        {"another desktop with command keys", 4, 3, 3},
        {"another platform", 7, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextEditState::s_Keyactions = nullptr;
        RuntimePlatformOverride platform(c.platform);
        TextEditState* editor = Editing("ab\ncd", 4, 4);
        KestrumEngine::Event* key = KestrumEngine::Event::KeyboardEvent(corvane::String::New("^a"));
        key->set_modifiers(key->get_modifiers() | KestrumEngine::Event::kCapsLock);
        EXPECT_TRUE(editor->HandleKeyEvent(key));
        EXPECT_EQ(editor->get_cursorIndex(), c.cursor);
        EXPECT_EQ(editor->get_selectIndex(), c.select);
        EXPECT_NE(key->get_modifiers() & KestrumEngine::Event::kCapsLock, 0) << "the event's modifiers come back";
        key->Finalize();
    }
    TextEditState::s_Keyactions = nullptr;
    TextEditState* editor = Editing("hello world", 8, 8);
    KestrumEngine::Event* word = KestrumEngine::Event::KeyboardEvent(corvane::String::New("^backspace"));
    EXPECT_TRUE(editor->HandleKeyEvent(word));
    EXPECT_EQ(TextOf(editor), "hello rld");
    KestrumEngine::Event* typed = KestrumEngine::Event::KeyboardEvent(corvane::String::New("x"));
    EXPECT_FALSE(editor->HandleKeyEvent(typed));
    word->Finalize();
    typed->Finalize();
}
}
