#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class Event;
class GUIContent;
class GUIStyle;

// The operations a text field runs on its editing state; the codes without an operation do
// nothing but log.
enum class TextEditOp : int32_t
{
    MoveLeft = 0,
    MoveRight = 1,
    MoveUp = 2,
    MoveDown = 3,
    MoveLineStart = 4,
    MoveLineEnd = 5,
    MoveTextStart = 6,
    MoveTextEnd = 7,
    MovePageUp = 8,
    MovePageDown = 9,
    MoveGraphicalLineStart = 10,
    MoveGraphicalLineEnd = 11,
    MoveWordLeft = 12,
    MoveWordRight = 13,
    MoveParagraphForward = 14,
    MoveParagraphBackward = 15,
    MoveToStartOfNextWord = 16,
    MoveToEndOfPreviousWord = 17,
    SelectLeft = 18,
    SelectRight = 19,
    SelectUp = 20,
    SelectDown = 21,
    SelectTextStart = 22,
    SelectTextEnd = 23,
    SelectPageUp = 24,
    SelectPageDown = 25,
    ExpandSelectGraphicalLineStart = 26,
    ExpandSelectGraphicalLineEnd = 27,
    SelectGraphicalLineStart = 28,
    SelectGraphicalLineEnd = 29,
    SelectWordLeft = 30,
    SelectWordRight = 31,
    SelectToEndOfPreviousWord = 32,
    SelectToStartOfNextWord = 33,
    SelectParagraphBackward = 34,
    SelectParagraphForward = 35,
    Delete = 36,
    Backspace = 37,
    DeleteWordBack = 38,
    DeleteWordForward = 39,
    DeleteLineBack = 40,
    Cut = 41,
    Copy = 42,
    Paste = 43,
    SelectAll = 44,
    SelectNone = 45,
};
CORVANE_DECLARE_ENUM(TextEditOp)

// The editing state of one text field or text area, kept per control ID: the text (in its own
// content), the cursor and the other end of the selection (both always within the text), focus,
// the scroll offset inside the field and the on-screen keyboard of the touch path. It moves the
// cursor by characters, words, lines and pixels, edits the text, maps keys to operations and
// draws the text with its selection, cursor and input-method composition.
class TextEditState : public corvane::Object
{
    CORVANE_CLASS(TextEditState, corvane::Object)

    static TextEditState* New();
    // The script constructor: the empty style and an empty content.
    void Construct();

    corvane::String* get_text();
    // Both indices are kept within the new text (without revealing the cursor); null is the empty
    // text.
    void set_text(corvane::String* value);
    Rect get_position() { return m_Position; }
    // A new rectangle recomputes the scroll offset.
    void set_position(Rect value);
    int32_t get_cursorIndex() { return m_CursorIndex; }
    void set_cursorIndex(int32_t value);
    int32_t get_selectIndex() { return m_SelectIndex; }
    void set_selectIndex(int32_t value);
    bool get_hasSelection() { return m_CursorIndex != m_SelectIndex; }
    corvane::String* get_SelectedText();

    void OnFocus();
    void OnLostFocus();
    // Follows the engine's keyboard control.
    void DetectFocusChange();
    void UpdateCursorPixelPositions();
    void SetDragSelectsWholeWords(bool on);
    void SetDragSnap(uint8_t snap) { dragSnap = snap; }

    // Movement and selection.
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void MoveLineStart();
    void MoveLineEnd();
    void MoveTextStart();
    void MoveTextEnd();
    void MoveGraphicalLineStart();
    void MoveGraphicalLineEnd();
    void MoveWordLeft();
    void MoveWordRight();
    void MoveParagraphForward();
    void MoveParagraphBackward();
    void MoveToStartOfNextWord();
    void MoveToEndOfPreviousWord();
    void SelectLeft();
    void SelectRight();
    void SelectUp();
    void SelectDown();
    void SelectTextStart();
    void SelectTextEnd();
    void ExpandSelectGraphicalLineStart();
    void ExpandSelectGraphicalLineEnd();
    void SelectGraphicalLineStart();
    void SelectGraphicalLineEnd();
    void SelectWordLeft();
    void SelectWordRight();
    void SelectToEndOfPreviousWord();
    void SelectToStartOfNextWord();
    void SelectParagraphBackward();
    void SelectParagraphForward();
    void SelectAll();
    void SelectNone();

    // Mouse operations: the point is in the field's coordinates.
    void MoveCursorToPosition(Vector2 point);
    void SelectToPosition(Vector2 point);
    void SelectCurrentWord();
    void SelectCurrentParagraph();

    // Word scanning.
    int32_t FindNextSeparator(int32_t position);
    int32_t FindPrevSeparator(int32_t position);
    int32_t FindStartOfNextWord(int32_t position);
    int32_t FindEndOfPreviousWord(int32_t position);
    int32_t FindEndOfClassification(int32_t position, int32_t direction);
    int32_t IndexOfEndOfLine(int32_t start);
    int32_t GetGraphicalLineStart(int32_t index);
    int32_t GetGraphicalLineEnd(int32_t index);

    // Editing: each is true when the text changed.
    bool DeleteSelection();
    void ReplaceSelection(corvane::String* replacement);
    void Insert(char16_t character);
    bool Delete();
    bool Backspace();
    bool DeleteWordBack();
    bool DeleteWordForward();
    bool DeleteLineBack();
    bool Cut();
    void Copy();
    bool Paste();

    // True only when the operation changed the text.
    bool PerformOperation(TextEditOp operation);
    // True when the key is bound (the operation ran); caps lock never changes a binding.
    bool HandleKeyEvent(Event* event);
    static void MapKey(corvane::String* key, TextEditOp operation);
    static void InitKeyActions();

    void UpdateScrollOffset();
    // Not on the repaint or layout events.
    void UpdateScrollOffsetIfNeeded();
    // The shown text (the field's, or a mask) with the selection, cursor and composition.
    void DrawCursor(corvane::String* shownText);

    // What a carriage return and line feed pair becomes in a single-line text.
    static constexpr char16_t kLineBreakPairReplacement[] = u" ";
    // The text on one line: each "\r\n" pair becomes the pair replacement, then each remaining line
    // feed or carriage return a blank. A null text raises System.NullReferenceException.
    static corvane::String* ReplaceNewlines(corvane::String* text);
    static corvane::String* ReplaceNewlinesWithSpaces(corvane::String* text) { return ReplaceNewlines(text); }

    corvane::Object* onScreenKeyboard = nullptr;
    int32_t controlId = 0;
    GUIStyle* style = nullptr;
    bool multiline = false;
    bool isPassword = false;
    bool hasFocus = false;
    Vector2 scrollOffset{};
    GUIContent* content = nullptr;
    Rect m_Position{};
    int32_t m_CursorIndex = 0;
    int32_t m_SelectIndex = 0;
    bool revealCursor = false;
    Vector2 cursorPixelPos{};
    Vector2 selectPixelPos{};
    bool dragSelectsWholeWords = false;
    int32_t dragStartIndex = 0;
    uint8_t dragSnap = 0;
    bool justSelectedWord = false;

    // Event to operation, built on the first key event.
    static inline corvane::Object* s_Keyactions = nullptr;

private:
    int32_t Length();
    char16_t CharAt(int32_t index);
    void ClampIndex(int32_t& index);
    int32_t ClassifyChar(int32_t index);
    bool IsLetterLikeAt(int32_t index);
    int32_t StringIndexAt(Vector2 point);
    // The last line feed at or before the index (searching from the last character when the index
    // is past it); -1 when there is none.
    int32_t LastLineFeedAtOrBefore(int32_t index);
    void CollapseToLow();
    void CollapseToHigh();
    void RemoveRange(int32_t start, int32_t end);
};
}
