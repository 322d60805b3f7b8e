/*
 * Edits the text of one text field, keeping the text together with two indices: the cursor, which
 * moves, and the select index, which anchors the other end of a selection. A key event is looked
 * up in a shared binding table and becomes an operation, which PerformOperation passes to the
 * method that moves, selects or edits. The index setters clamp to the text, and a cursor change
 * raises revealCursor, which the next UpdateScrollOffset uses up to bring the cursor into view.
 * Moves by visual line and by pointer ask the style to convert between indices and pixels.
 * DrawCursor swaps the text to show into the shared content while it draws and then puts the
 * stored text back.
 */
#include "ScriptAPI/IMGUI/TextEditState.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/UnicodeCase.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Screen/SystemInfo.h"

#include <algorithm>
#include <string>

namespace KestrumEngine
{
namespace
{
using EditKeyTable = System::Collections::Generic::Dictionary<corvane::Object*, int32_t>;
using EditOp = TextEditOp;

constexpr char16_t kEditLineFeed = u'\n';
// The three character classes are compared for equality alone, to find where a run of like
// characters ends; their numeric order carries no meaning.
constexpr int32_t kEditLetterLike = 0;
constexpr int32_t kEditOtherClass = 1;
constexpr int32_t kEditWhiteSpace = 3;
// Added to a cursor's x so that the hit test lands far to the right of the text and gives the end
// of that visual line.
constexpr float kGraphicalLineEndReach = 5000.0f;
constexpr float kLineDownExtra = 5.0f;

// A fixed list, so the result does not depend on the locale. It includes tabs, line feeds and
// no-break spaces, which is why the word searches test for the plain space separately.
bool IsEditWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Each table entry is the zero of a block of ten consecutive digits, so one range test covers a
// block: 0x0664 matches through 0x0660, being 4 above it.
bool IsEditDecimalDigit(char16_t c)
{
    static constexpr char16_t kZeros[] = {u'0',   0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6,
                                          0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0xFF10};
    return std::any_of(std::begin(kZeros), std::end(kZeros), [c](char16_t zero) { return c >= zero && c <= zero + 9; });
}

// The apostrophe counts as a letter so that "don't" is one word. An underscore does not, so "a_b"
// is three runs.
bool IsEditLetterLike(char16_t c)
{
    return c == u'\'' || IsEditDecimalDigit(c) || corvane::text::IsLetter(c);
}

// Takes a start and an exclusive end, while Substring wants a length: 1 and 3 on "hello" give
// "el". Equal ends give an empty string.
corvane::String* EditSubstring(corvane::String* text, int32_t start, int32_t end)
{
    return text->Substring(start, end - start);
}

// The platforms whose bindings use the command key.
bool UsesCommandKeyEditBindings()
{
    const int32_t platform = Application::get_platform();
    if (platform == 0 || platform == 1 || platform == 3 || platform == 4)
        return true;
    // Platform 17 alone is not enough to decide, so the operating system's name settles it below.
    if (platform != 17)
        return false;
    corvane::String* system = SystemInfo::get_operatingSystem();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test. A null name counts as no match.
    return system != nullptr && system->ToUtf8().rfind(GUIScriptTexts::kCommandKeyDesktopPrefix, 0) == 0;
}

// Dereferences the static table without a null test, so InitKeyActions must have run first; MapKey
// and HandleKeyEvent both call it before coming here.
EditKeyTable& EditKeys()
{
    return *static_cast<EditKeyTable*>(TextEditState::s_Keyactions);
}

// The key strings of the bindings by their number (1 to 60).
corvane::String* EditKeyString(int32_t number)
{
    return corvane::String::New(GUIScriptTexts::kEditKeys[number - 1]);
}

// One row of a default table. The key is a 1-based number into the key strings, not a key code.
struct EditBinding
{
    int32_t key;
    EditOp operation;
};

// Mapped on every platform, before one of the two tables below. Two keys may share an operation,
// as 10 and 11 do with Backspace.
constexpr EditBinding kCommonEditBindings[] = {
    {1, EditOp::MoveLeft},   {2, EditOp::MoveRight},   {3, EditOp::MoveUp},     {4, EditOp::MoveDown},
    {5, EditOp::SelectLeft}, {6, EditOp::SelectRight}, {7, EditOp::SelectUp},   {8, EditOp::SelectDown},
    {9, EditOp::Delete},     {10, EditOp::Backspace},  {11, EditOp::Backspace},
};

constexpr EditBinding kOtherEditBindings[] = {
    {12, EditOp::MoveGraphicalLineStart},
    {13, EditOp::MoveGraphicalLineEnd},
    {14, EditOp::MoveWordLeft},
    {15, EditOp::MoveWordRight},
    {16, EditOp::MoveParagraphBackward},
    {17, EditOp::MoveParagraphForward},
    {18, EditOp::MoveToEndOfPreviousWord},
    {19, EditOp::MoveToStartOfNextWord},
    {20, EditOp::MoveParagraphBackward},
    {21, EditOp::MoveParagraphForward},
    {22, EditOp::SelectToEndOfPreviousWord},
    {23, EditOp::SelectToStartOfNextWord},
    {24, EditOp::SelectParagraphBackward},
    {25, EditOp::SelectParagraphForward},
    {26, EditOp::SelectGraphicalLineStart},
    {27, EditOp::SelectGraphicalLineEnd},
    {28, EditOp::DeleteWordForward},
    {29, EditOp::DeleteWordBack},
    {30, EditOp::DeleteLineBack},
    {31, EditOp::SelectAll},
    {32, EditOp::Cut},
    {33, EditOp::Copy},
    {34, EditOp::Paste},
    {35, EditOp::Cut},
    {36, EditOp::Copy},
    {37, EditOp::Paste},
};

// Takes the place of the table above, and the same key number can mean something else here: 31
// selects all there but moves to the line start here, where 50 selects all.
constexpr EditBinding kCommandKeyEditBindings[] = {
    {18, EditOp::MoveGraphicalLineStart},
    {19, EditOp::MoveGraphicalLineEnd},
    {38, EditOp::MoveWordLeft},
    {39, EditOp::MoveWordRight},
    {40, EditOp::MoveParagraphBackward},
    {41, EditOp::MoveParagraphForward},
    {14, EditOp::MoveGraphicalLineStart},
    {15, EditOp::MoveGraphicalLineEnd},
    {16, EditOp::MoveTextStart},
    {17, EditOp::MoveTextEnd},
    {26, EditOp::SelectTextStart},
    {27, EditOp::SelectTextEnd},
    {22, EditOp::ExpandSelectGraphicalLineStart},
    {23, EditOp::ExpandSelectGraphicalLineEnd},
    {24, EditOp::SelectParagraphBackward},
    {25, EditOp::SelectParagraphForward},
    {42, EditOp::SelectWordLeft},
    {43, EditOp::SelectWordRight},
    {44, EditOp::SelectParagraphBackward},
    {45, EditOp::SelectParagraphForward},
    {46, EditOp::ExpandSelectGraphicalLineStart},
    {47, EditOp::ExpandSelectGraphicalLineEnd},
    {48, EditOp::SelectTextStart},
    {49, EditOp::SelectTextEnd},
    {50, EditOp::SelectAll},
    {51, EditOp::Cut},
    {52, EditOp::Copy},
    {53, EditOp::Paste},
    {54, EditOp::Delete},
    {55, EditOp::Backspace},
    {56, EditOp::MoveLeft},
    {57, EditOp::MoveRight},
    {31, EditOp::MoveLineStart},
    {58, EditOp::MoveLineEnd},
    {59, EditOp::DeleteWordForward},
    {60, EditOp::DeleteWordBack},
    {30, EditOp::DeleteLineBack},
};

// The array length is deduced, so a table can grow without a count to keep in step. MapKey calls
// InitKeyActions again from here, which returns at once because the table pointer is already set.
template<size_t N>
void MapEditBindings(const EditBinding (&bindings)[N])
{
    for (const EditBinding& binding : bindings)
        TextEditState::MapKey(EditKeyString(binding.key), binding.operation);
}
}

TextEditState* TextEditState::New()
{
    auto* state = static_cast<TextEditState*>(corvane::NewObject(CorvaneStaticClass()));
    state->Construct();
    return state;
}

// Measuring and drawing go through both the style and the content, so both are set before the
// state is handed out.
void TextEditState::Construct()
{
    style = GUIStyle::get_none();
    content = GUIContent::New();
}

// A null text counts as length 0, which lets the search loops skip such a text without reading a
// character.
int32_t TextEditState::Length()
{
    corvane::String* text = get_text();
    return text != nullptr ? text->get_Length() : 0;
}

// Checks neither the index nor the text. Callers must keep the index from 0 to Length() - 1, so a
// cursor standing at the end has to be handled before this is called.
char16_t TextEditState::CharAt(int32_t index)
{
    return get_text()->GetChars()[index];
}

// Creates the content on demand, so a method that goes on to use content directly can call this
// first.
corvane::String* TextEditState::get_text()
{
    if (content == nullptr)
        content = GUIContent::New();
    return content->get_text();
}

// Stores null as an empty string. Both indices are clamped because the new text may be shorter: a
// cursor at 8 becomes 5 in a five-character text. The fields are written directly, so this does
// not ask for the cursor to be revealed.
void TextEditState::set_text(corvane::String* value)
{
    if (content == nullptr)
        content = GUIContent::New();
    content->set_text(value != nullptr ? value : corvane::String::Empty());
    ClampIndex(m_CursorIndex);
    ClampIndex(m_SelectIndex);
}

void TextEditState::set_position(Rect value)
{
    // An unchanged rectangle must not reach UpdateScrollOffset, which measures the text again and
    // uses up a pending revealCursor.
    if (value.x == m_Position.x && value.y == m_Position.y && value.width == m_Position.width &&
        value.height == m_Position.height)
        return;
    m_Position = value;
    UpdateScrollOffset();
}

void TextEditState::set_cursorIndex(int32_t value)
{
    const int32_t previous = m_CursorIndex;
    m_CursorIndex = value;
    ClampIndex(m_CursorIndex);
    // Compared after clamping, so a move that goes nowhere asks for no reveal: setting 6 in a
    // five-character text with the cursor at 5 leaves 5.
    if (m_CursorIndex != previous)
        revealCursor = true;
}

void TextEditState::set_selectIndex(int32_t value)
{
    m_SelectIndex = value;
    ClampIndex(m_SelectIndex);
}

// An index marks a gap between characters, so Length() itself is valid and means after the last
// one. Works on the field by reference, going around the setters and their reveal request.
void TextEditState::ClampIndex(int32_t& index)
{
    index = std::clamp(index, 0, Length());
}

// The cursor may lie on either side of the select index, so the two are sorted first; equal
// indices give an empty string.
corvane::String* TextEditState::get_SelectedText()
{
    const int32_t low = std::min(m_CursorIndex, m_SelectIndex);
    const int32_t high = std::max(m_CursorIndex, m_SelectIndex);
    return EditSubstring(get_text(), low, high);
}

// A multiline field starts with the cursor at the beginning and nothing selected, a single-line
// field with its whole text selected. Setting hasFocus stops DetectFocusChange from running this
// again while the focus stays.
void TextEditState::OnFocus()
{
    if (multiline)
    {
        set_selectIndex(0);
        set_cursorIndex(0);
    }
    else
        SelectAll();
    hasFocus = true;
}

// Scrolls back to the start of the text but leaves both indices as they were.
void TextEditState::OnLostFocus()
{
    hasFocus = false;
    scrollOffset = Vector2(0.0f, 0.0f);
}

// Compares the remembered focus with the control that holds the keyboard now. The two tests need
// opposite answers about the control id, so at most one of the handlers runs in a call.
void TextEditState::DetectFocusChange()
{
    const int32_t keyboard = GUIUtility::get_keyboardControl();
    if (hasFocus && controlId != keyboard)
        OnLostFocus();
    if (!hasFocus && controlId == keyboard)
        OnFocus();
}

// The point is in unscrolled coordinates measured from m_Position. Pointer methods add
// scrollOffset before calling, while line moves pass positions that were measured from the same
// rectangle.
int32_t TextEditState::StringIndexAt(Vector2 point)
{
    return corvane::Required(style).GetCursorStringIndex(m_Position, content, point);
}

// Measures from m_Position, whereas UpdateScrollOffset and DrawCursor fill cursorPixelPos from a
// rectangle at the origin. A vertical move must therefore call this just before it uses the
// position.
void TextEditState::UpdateCursorPixelPositions()
{
    GUIStyle& measuring = corvane::Required(style);
    cursorPixelPos = measuring.GetCursorPixelPosition(m_Position, content, m_CursorIndex);
    selectPixelPos = measuring.GetCursorPixelPosition(m_Position, content, m_SelectIndex);
}

// Probes x = 0 at the height of the index, so a wrapped row counts as a line of its own, unlike in
// MoveLineStart, which looks for line feeds.
int32_t TextEditState::GetGraphicalLineStart(int32_t index)
{
    const Vector2 at = corvane::Required(style).GetCursorPixelPosition(m_Position, content, index);
    return StringIndexAt(Vector2(0.0f, at.y));
}

int32_t TextEditState::GetGraphicalLineEnd(int32_t index)
{
    const Vector2 at = corvane::Required(style).GetCursorPixelPosition(m_Position, content, index);
    return StringIndexAt(Vector2(at.x + kGraphicalLineEndReach, at.y));
}

// Gives the index of the line feed itself, or the length when none follows. In "ab\ncd" a start of
// 0 gives 2 and a start of 3 gives 5.
int32_t TextEditState::IndexOfEndOfLine(int32_t start)
{
    const int32_t length = Length();
    for (int32_t i = std::max(start, 0); i < length; ++i)
        if (CharAt(i) == kEditLineFeed)
            return i;
    return length;
}

// Adding 1 to the result gives the start of a line, and the -1 for no line feed then turns into 0,
// the start of the text. In "ab\ncd" index 4 finds 2, so that line starts at 3.
int32_t TextEditState::LastLineFeedAtOrBefore(int32_t index)
{
    // A start at or past the end searches from the last character: the end itself holds none.
    for (int32_t i = std::min(index, Length() - 1); i >= 0; --i)
        if (CharAt(i) == kEditLineFeed)
            return i;
    return -1;
}

// Takes the current cursor as the fixed point of the drag, so the cursor must be in place before
// this is called.
void TextEditState::SetDragSelectsWholeWords(bool on)
{
    dragSelectsWholeWords = on;
    dragStartIndex = m_CursorIndex;
}

// Moves whichever index is higher down to the other: cursor 2 with select 6 leaves both at 2, and
// so does the reverse.
void TextEditState::CollapseToLow()
{
    if (m_CursorIndex > m_SelectIndex)
        set_cursorIndex(m_SelectIndex);
    else
        set_selectIndex(m_CursorIndex);
}

void TextEditState::CollapseToHigh()
{
    if (m_CursorIndex < m_SelectIndex)
        set_cursorIndex(m_SelectIndex);
    else
        set_selectIndex(m_CursorIndex);
}

// The index must name a real character, since CharAt does not check it.
int32_t TextEditState::ClassifyChar(int32_t index)
{
    const char16_t c = CharAt(index);
    if (IsEditWhiteSpace(c))
        return kEditWhiteSpace;
    return IsEditLetterLike(c) ? kEditLetterLike : kEditOtherClass;
}

bool TextEditState::IsLetterLikeAt(int32_t index)
{
    return IsEditLetterLike(CharAt(index));
}

// Skips what is not letter-like, then the word after it, and so stops at the end of a word: in
// "ab, cd" position 2 goes to 6. Gives the length when no further word follows.
int32_t TextEditState::FindNextSeparator(int32_t position)
{
    const int32_t length = Length();
    while (position < length && !IsLetterLikeAt(position))
        ++position;
    while (position < length && IsLetterLikeAt(position))
        ++position;
    return position;
}

// The mirror of FindNextSeparator, looking at the character before the position: in "ab, cd"
// position 4 steps back over the space and comma, then over "ab", and gives 0. Position 0 skips
// both loops and stays 0.
int32_t TextEditState::FindPrevSeparator(int32_t position)
{
    int32_t i = position - 1;
    while (i > 0 && !IsLetterLikeAt(i))
        --i;
    while (i >= 0 && IsLetterLikeAt(i))
        --i;
    return i + 1;
}

// Passes the run of one class under the position and then any white space after it: in "ab  cd"
// position 0 goes to 4. A tab or line feed under the position is a step of its own.
int32_t TextEditState::FindStartOfNextWord(int32_t position)
{
    const int32_t length = Length();
    if (position >= length)
        return position;
    const int32_t kind = ClassifyChar(position);
    int32_t reached = position;
    if (kind != kEditWhiteSpace)
    {
        while (reached < length && ClassifyChar(reached) == kind)
            ++reached;
    }
    else if (CharAt(position) == u'\t' || CharAt(position) == kEditLineFeed)
        return position + 1;
    // The skip over white space begins at a plain space and at nothing else, so a line feed right
    // after a word stops the move: in "ab\ncd" position 0 gives 2.
    if (reached == length || CharAt(reached) != u' ')
        return reached;
    while (reached < length && ClassifyChar(reached) == kEditWhiteSpace)
        ++reached;
    return reached;
}

// Steps back over plain spaces and then to the first character of the run before them, so the
// result is where that run starts: in "ab  cd" position 4 gives 0 and position 6 gives 4.
int32_t TextEditState::FindEndOfPreviousWord(int32_t position)
{
    if (position <= 0)
        return 0;
    int32_t j = std::min(position, Length()) - 1;
    if (j < 0)
        return 0;
    while (j > 0 && CharAt(j) == u' ')
        --j;
    const int32_t kind = ClassifyChar(j);
    // After the spaces are passed, a tab or line feed is a stop of its own: in "ab\ncd" position 3
    // gives 2 rather than the start of "ab".
    if (kind == kEditWhiteSpace)
        return j;
    while (j > 0 && ClassifyChar(j - 1) == kind)
        --j;
    return j;
}

// Direction is 1 or -1. Forward gives the index just past the run and backward its first index, so
// the two together bound it: in "ab cd" position 3 gives 5 and 3. A position outside the text
// comes back unchanged, and the index setters clamp it.
int32_t TextEditState::FindEndOfClassification(int32_t position, int32_t direction)
{
    const int32_t length = Length();
    if (position < 0 || position >= length)
        return position;
    const int32_t kind = ClassifyChar(position);
    for (;;)
    {
        position += direction;
        if (position < 0)
            return 0;
        if (position >= length)
            return length;
        // Going backward, the loop has stepped one character past the run before it notices, so
        // the run starts one higher.
        if (ClassifyChar(position) != kind)
            return direction == 1 ? position : position + 1;
    }
}

// With a selection this only drops it, leaving the cursor at its low end. Without one, the select
// index copies the cursor after clamping, so at 0 both stay at 0.
void TextEditState::MoveLeft()
{
    if (get_hasSelection())
    {
        CollapseToLow();
        return;
    }
    set_cursorIndex(m_CursorIndex - 1);
    set_selectIndex(m_CursorIndex);
}

void TextEditState::MoveRight()
{
    if (get_hasSelection())
    {
        CollapseToHigh();
        return;
    }
    set_cursorIndex(m_CursorIndex + 1);
    DetectFocusChange();
    // Copied after the focus check, which can run OnFocus and move both indices; this way they
    // agree whatever it did.
    set_selectIndex(m_CursorIndex);
}

// A selection is first collapsed to its high end, and the move starts from there. One pixel above
// the cursor's row falls into the row before it.
void TextEditState::MoveUp()
{
    CollapseToHigh();
    UpdateCursorPixelPositions();
    cursorPixelPos.y -= 1.0f;
    set_cursorIndex(StringIndexAt(cursorPixelPos));
    set_selectIndex(m_CursorIndex);
}

void TextEditState::MoveDown()
{
    CollapseToLow();
    UpdateCursorPixelPositions();
    // A full line height reaches the border of the next row; the extra amount carries the point
    // inside it.
    cursorPixelPos.y += style->get_lineHeight() + kLineDownExtra;
    set_cursorIndex(StringIndexAt(cursorPixelPos));
    set_selectIndex(m_CursorIndex);
}

// Starts at low - 1 because a line feed at low ends the cursor's own line: in "ab\ncd" a cursor at
// 2 goes to 0.
void TextEditState::MoveLineStart()
{
    const int32_t low = std::min(m_CursorIndex, m_SelectIndex);
    int32_t start = 0;
    for (int32_t i = low - 1; i >= 0; --i)
        if (CharAt(i) == kEditLineFeed)
        {
            start = i + 1;
            break;
        }
    set_cursorIndex(start);
    set_selectIndex(start);
}

void TextEditState::MoveLineEnd()
{
    const int32_t end = IndexOfEndOfLine(std::max(m_CursorIndex, m_SelectIndex));
    set_cursorIndex(end);
    set_selectIndex(end);
}

void TextEditState::MoveTextStart()
{
    set_cursorIndex(0);
    set_selectIndex(0);
}

void TextEditState::MoveTextEnd()
{
    set_cursorIndex(Length());
    set_selectIndex(Length());
}

void TextEditState::MoveGraphicalLineStart()
{
    const int32_t start = GetGraphicalLineStart(std::min(m_CursorIndex, m_SelectIndex));
    set_cursorIndex(start);
    set_selectIndex(start);
}

void TextEditState::MoveGraphicalLineEnd()
{
    const int32_t end = GetGraphicalLineEnd(std::max(m_CursorIndex, m_SelectIndex));
    set_cursorIndex(end);
    set_selectIndex(end);
}

// The cursor goes to the low end of a selection first, so the word search starts outside the
// selected text.
void TextEditState::MoveWordLeft()
{
    set_cursorIndex(std::min(m_CursorIndex, m_SelectIndex));
    set_cursorIndex(FindPrevSeparator(m_CursorIndex));
    set_selectIndex(m_CursorIndex);
}

void TextEditState::MoveWordRight()
{
    set_cursorIndex(std::max(m_CursorIndex, m_SelectIndex));
    const int32_t next = FindNextSeparator(m_CursorIndex);
    set_selectIndex(next);
    set_cursorIndex(next);
}

void TextEditState::MoveParagraphForward()
{
    set_cursorIndex(std::max(m_CursorIndex, m_SelectIndex));
    if (m_CursorIndex < Length())
    {
        // The 1 added lets a cursor that already stands on a line feed go on to the next one: in
        // "ab\ncd\nef" a cursor at 2 goes to 5.
        const int32_t next = IndexOfEndOfLine(m_CursorIndex + 1);
        set_cursorIndex(next);
        set_selectIndex(next);
    }
}

void TextEditState::MoveParagraphBackward()
{
    set_cursorIndex(std::min(m_CursorIndex, m_SelectIndex));
    // Looking from two before the cursor skips the line feed just behind it. A cursor at the start
    // of a line thus goes to the line before (in "ab\ncd" 3 goes to 0), and one further inside
    // goes to its own line's start (5 goes to 3).
    const int32_t start = m_CursorIndex > 1 ? LastLineFeedAtOrBefore(m_CursorIndex - 2) + 1 : 0;
    set_cursorIndex(start);
    set_selectIndex(start);
}

// With a selection the first press merely collapses it to its high end, as MoveRight does; the
// word move takes the next press.
void TextEditState::MoveToStartOfNextWord()
{
    if (get_hasSelection())
    {
        MoveRight();
        return;
    }
    const int32_t next = FindStartOfNextWord(m_CursorIndex);
    set_cursorIndex(next);
    set_selectIndex(next);
}

void TextEditState::MoveToEndOfPreviousWord()
{
    if (get_hasSelection())
    {
        MoveLeft();
        return;
    }
    const int32_t previous = FindEndOfPreviousWord(m_CursorIndex);
    set_cursorIndex(previous);
    set_selectIndex(previous);
}

// Right after SelectCurrentWord the cursor may be at the word's high end, where a step left would
// shrink the selection. The ends are swapped first: cursor 6 and select 3 become 3 and 6, and the
// step then selects 2 to 6. The flag is cleared so that later presses do not swap again.
void TextEditState::SelectLeft()
{
    if (justSelectedWord && m_SelectIndex < m_CursorIndex)
    {
        const int32_t cursor = m_CursorIndex;
        set_cursorIndex(m_SelectIndex);
        set_selectIndex(cursor);
    }
    justSelectedWord = false;
    set_cursorIndex(m_CursorIndex - 1);
}

// The mirror of SelectLeft: a cursor at the low end of a freshly selected word is swapped to the
// high end, so that the step adds a character.
void TextEditState::SelectRight()
{
    if (justSelectedWord && m_CursorIndex < m_SelectIndex)
    {
        const int32_t cursor = m_CursorIndex;
        set_cursorIndex(m_SelectIndex);
        set_selectIndex(cursor);
    }
    justSelectedWord = false;
    set_cursorIndex(m_CursorIndex + 1);
}

// Moves the cursor as MoveUp does but neither collapses nor touches the select index, which stays
// as the anchor.
void TextEditState::SelectUp()
{
    UpdateCursorPixelPositions();
    cursorPixelPos.y -= 1.0f;
    set_cursorIndex(StringIndexAt(cursorPixelPos));
}

void TextEditState::SelectDown()
{
    UpdateCursorPixelPositions();
    cursorPixelPos.y += style->get_lineHeight() + kLineDownExtra;
    set_cursorIndex(StringIndexAt(cursorPixelPos));
}

void TextEditState::SelectTextStart()
{
    set_cursorIndex(0);
}

void TextEditState::SelectTextEnd()
{
    set_cursorIndex(Length());
}

// Keeps what is selected and adds the rest of the line before it. When the cursor is the high end,
// the ends trade places: cursor 8 and select 5 on a line starting at 0 become cursor 0 and select
// 8.
void TextEditState::ExpandSelectGraphicalLineStart()
{
    if (m_CursorIndex < m_SelectIndex)
    {
        set_cursorIndex(GetGraphicalLineStart(m_CursorIndex));
        return;
    }
    const int32_t previous = m_CursorIndex;
    set_cursorIndex(GetGraphicalLineStart(m_SelectIndex));
    set_selectIndex(previous);
}

// The mirror case: cursor 2 and select 5 on a line ending at 9 become cursor 9 and select 2.
void TextEditState::ExpandSelectGraphicalLineEnd()
{
    if (m_CursorIndex > m_SelectIndex)
    {
        set_cursorIndex(GetGraphicalLineEnd(m_CursorIndex));
        return;
    }
    const int32_t previous = m_CursorIndex;
    set_cursorIndex(GetGraphicalLineEnd(m_SelectIndex));
    set_selectIndex(previous);
}

// Unlike the Expand version the anchor stays put, so the selection can flip over it: cursor 8 with
// select 5 on a line starting at 0 ends as 0 to 5.
void TextEditState::SelectGraphicalLineStart()
{
    set_cursorIndex(GetGraphicalLineStart(m_CursorIndex));
}

void TextEditState::SelectGraphicalLineEnd()
{
    set_cursorIndex(GetGraphicalLineEnd(m_CursorIndex));
}

void TextEditState::SelectWordLeft()
{
    const int32_t anchor = m_SelectIndex;
    const int32_t cursor = m_CursorIndex;
    // MoveWordLeft starts from the lower of the two indices, so the selection is collapsed onto
    // the cursor first; otherwise the move could start from the anchor. The anchor is put back
    // afterwards.
    set_selectIndex(m_CursorIndex);
    MoveWordLeft();
    set_selectIndex(anchor);
    // A cursor coming from the right stops at the anchor instead of crossing it: in "ab, cd" with
    // anchor 5 and cursor 6 the word move reaches 4, and the cursor ends at 5.
    if (anchor < cursor)
        set_cursorIndex(std::max(m_CursorIndex, anchor));
}

void TextEditState::SelectWordRight()
{
    const int32_t anchor = m_SelectIndex;
    const int32_t cursor = m_CursorIndex;
    set_selectIndex(m_CursorIndex);
    MoveWordRight();
    set_selectIndex(anchor);
    // The same stop from the other side: a cursor that started left of the anchor goes no further
    // than the anchor.
    if (cursor < anchor)
        set_cursorIndex(std::min(m_CursorIndex, anchor));
}

void TextEditState::SelectToEndOfPreviousWord()
{
    set_cursorIndex(FindEndOfPreviousWord(m_CursorIndex));
}

void TextEditState::SelectToStartOfNextWord()
{
    set_cursorIndex(FindStartOfNextWord(m_CursorIndex));
}

void TextEditState::SelectParagraphBackward()
{
    if (m_CursorIndex < 2)
    {
        set_cursorIndex(0);
        set_selectIndex(0);
        return;
    }
    const int32_t old = m_CursorIndex;
    set_cursorIndex(LastLineFeedAtOrBefore(m_CursorIndex - 2) + 1);
    // A cursor that would jump back over the anchor stops on it: in "ab\ncd\nef" with cursor 6 and
    // select 4 the line start is 3, so the cursor ends at 4.
    if (m_SelectIndex < old && m_CursorIndex < m_SelectIndex)
        set_cursorIndex(m_SelectIndex);
}

void TextEditState::SelectParagraphForward()
{
    if (m_CursorIndex >= Length())
        return;
    const int32_t old = m_CursorIndex;
    set_cursorIndex(IndexOfEndOfLine(m_CursorIndex + 1));
    // The same stop going forward: in "ab\ncd\nef" with cursor 2 and select 4 the next line end is
    // 5, so the cursor ends at 4.
    if (old < m_SelectIndex && m_SelectIndex < m_CursorIndex)
        set_cursorIndex(m_SelectIndex);
}

// The cursor takes the start and the anchor the end, so revealing the cursor shows the beginning
// of the text.
void TextEditState::SelectAll()
{
    set_cursorIndex(0);
    set_selectIndex(Length());
}

void TextEditState::SelectNone()
{
    set_selectIndex(m_CursorIndex);
}

// The select index goes to the point, and the cursor follows unless Shift is held, in which case
// the cursor is the end that stays. With no current event Shift counts as not held.
void TextEditState::MoveCursorToPosition(Vector2 point)
{
    set_selectIndex(StringIndexAt(Vector2(point.x + scrollOffset.x, point.y + scrollOffset.y)));
    Event* current = Event::get_current();
    if (current == nullptr || !current->get_shift())
        set_cursorIndex(m_SelectIndex);
    DetectFocusChange();
}

// A plain drag moves the cursor and leaves the anchor alone. With whole words on, both ends are
// worked out anew on each call from the pointer and dragStartIndex, snapping to character runs
// when dragSnap is 0 and to lines otherwise.
void TextEditState::SelectToPosition(Vector2 point)
{
    int32_t index = StringIndexAt(Vector2(point.x + scrollOffset.x, point.y + scrollOffset.y));
    if (!dragSelectsWholeWords)
    {
        set_cursorIndex(index);
        return;
    }
    const int32_t length = Length();
    const int32_t start = dragStartIndex;
    const bool forward = index >= start;
    if (dragSnap == 0)
    {
        if (forward)
        {
            // The end of the text holds no character to classify, so the last one stands in. An
            // empty text gives -1, which FindEndOfClassification returns unchanged and the setter
            // clamps to 0.
            if (index >= length)
                index = length - 1;
            set_cursorIndex(FindEndOfClassification(index, 1));
            // SelectCurrentWord leaves the cursor just past the word, so when the drag starts
            // there, start - 1 is the word's last character: in "ab cd ef" a start of 5 gives 3,
            // and dragging to 6 selects 3 to 8.
            set_selectIndex(FindEndOfClassification(start - 1, -1));
        }
        else
        {
            set_cursorIndex(FindEndOfClassification(index, -1));
            set_selectIndex(FindEndOfClassification(start, 1));
        }
        return;
    }
    if (forward)
    {
        set_cursorIndex(index < length ? IndexOfEndOfLine(index) : length);
        // Two before the start skips the line feed that ends a selected line: in "ab\ncd" a start
        // of 3 finds no line feed from 1 down, so the first line is kept from 0.
        set_selectIndex(LastLineFeedAtOrBefore(std::max(0, start - 2)) + 1);
    }
    else
    {
        set_cursorIndex(index > 0 ? LastLineFeedAtOrBefore(std::max(0, index - 2)) + 1 : 0);
        set_selectIndex(LastLineFeedAtOrBefore(start));
    }
}

// Brings both indices onto the same character and then spreads them to the ends of its run: in "ab
// cd" a cursor at 4 ends as cursor 5 and select 3. The run can also be white space or punctuation.
// An empty text returns early with nothing selected.
void TextEditState::SelectCurrentWord()
{
    set_selectIndex(m_CursorIndex);
    const int32_t length = Length();
    if (length == 0)
        return;
    if (m_CursorIndex >= length)
        set_cursorIndex(length - 1);
    if (m_SelectIndex >= length)
        set_selectIndex(m_SelectIndex - 1);
    if (m_CursorIndex < m_SelectIndex)
    {
        set_cursorIndex(FindEndOfClassification(m_CursorIndex, -1));
        set_selectIndex(FindEndOfClassification(m_SelectIndex, 1));
    }
    else
    {
        set_cursorIndex(FindEndOfClassification(m_CursorIndex, 1));
        set_selectIndex(FindEndOfClassification(m_SelectIndex, -1));
    }
    // Lets the next SelectLeft or SelectRight choose which end of the word to move.
    justSelectedWord = true;
}

// Takes in the line feed that ends the line: in "ab\ncd\nef" with both indices at 4 the cursor
// goes to 6 and the select index to 3. On the last line the extra 1 goes past the end and is
// clamped.
void TextEditState::SelectCurrentParagraph()
{
    if (m_CursorIndex < Length())
        set_cursorIndex(IndexOfEndOfLine(m_CursorIndex) + 1);
    if (m_SelectIndex != 0)
        set_selectIndex(LastLineFeedAtOrBefore(m_SelectIndex - 1) + 1);
}

// Needs 0 <= start <= end <= the text's length. Afterwards the indices are clamped but not
// otherwise moved, so a caller that deletes text before the cursor must set both itself.
void TextEditState::RemoveRange(int32_t start, int32_t end)
{
    corvane::String* text = get_text();
    content->set_text(
        corvane::String::Concat(EditSubstring(text, 0, start), EditSubstring(text, end, text->get_Length())));
    ClampIndex(m_CursorIndex);
    ClampIndex(m_SelectIndex);
}

// The lower index stays valid because the text before it does not change, so the higher one is
// brought down to it. The result tells whether anything was removed.
bool TextEditState::DeleteSelection()
{
    if (!get_hasSelection())
        return false;
    if (m_CursorIndex < m_SelectIndex)
    {
        RemoveRange(m_CursorIndex, m_SelectIndex);
        set_selectIndex(m_CursorIndex);
    }
    else
    {
        RemoveRange(m_SelectIndex, m_CursorIndex);
        set_cursorIndex(m_SelectIndex);
    }
    return true;
}

// Once the selection is gone both indices are at the insertion point. They move after the new text
// is stored, since the setters clamp to the current length: replacing 1 to 3 of "abcd" with "XYZ"
// gives "aXYZd" and both at 4. A null replacement just deletes.
void TextEditState::ReplaceSelection(corvane::String* replacement)
{
    DeleteSelection();
    corvane::String* inserted = replacement != nullptr ? replacement : corvane::String::Empty();
    content->set_text(get_text()->Insert(m_CursorIndex, inserted));
    const int32_t after = m_CursorIndex + inserted->get_Length();
    set_cursorIndex(after);
    set_selectIndex(after);
}

void TextEditState::Insert(char16_t character)
{
    ReplaceSelection(corvane::String::NewUtf16(&character, 1));
}

bool TextEditState::Delete()
{
    if (get_hasSelection())
        return DeleteSelection();
    if (m_CursorIndex >= Length())
        return false;
    // The character removed lies after the cursor, so neither index has to move.
    RemoveRange(m_CursorIndex, m_CursorIndex + 1);
    return true;
}

bool TextEditState::Backspace()
{
    if (get_hasSelection())
        return DeleteSelection();
    if (m_CursorIndex <= 0)
        return false;
    // Worked out before the removal, which may clamp the cursor: deleting the last of five
    // characters already turns 5 into 4, and subtracting afterwards would give 3.
    const int32_t at = m_CursorIndex - 1;
    RemoveRange(at, m_CursorIndex);
    set_cursorIndex(at);
    set_selectIndex(at);
    return true;
}

// Deletes as far as MoveToEndOfPreviousWord would go, spaces included: in "ab  cd" with the cursor
// at 4 "cd" is left.
bool TextEditState::DeleteWordBack()
{
    if (get_hasSelection())
        return DeleteSelection();
    const int32_t start = FindEndOfPreviousWord(m_CursorIndex);
    if (start == m_CursorIndex)
        return false;
    RemoveRange(start, m_CursorIndex);
    set_cursorIndex(start);
    set_selectIndex(start);
    return true;
}

// Also takes the spaces after the word: in "ab  cd" with the cursor at 0 "cd" is left.
bool TextEditState::DeleteWordForward()
{
    if (get_hasSelection())
        return DeleteSelection();
    const int32_t end = FindStartOfNextWord(m_CursorIndex);
    if (m_CursorIndex >= Length())
        return false;
    RemoveRange(m_CursorIndex, end);
    return true;
}

// Deletes back to the line feed, not to the start of a wrapped row. At the start of a line there
// is nothing to delete, so the line feed before it stays.
bool TextEditState::DeleteLineBack()
{
    if (get_hasSelection())
        return DeleteSelection();
    int32_t start = 0;
    for (int32_t i = m_CursorIndex - 1; i >= 0; --i)
        if (CharAt(i) == kEditLineFeed)
        {
            start = i + 1;
            break;
        }
    if (start == m_CursorIndex)
        return false;
    RemoveRange(start, m_CursorIndex);
    set_cursorIndex(start);
    set_selectIndex(start);
    return true;
}

void TextEditState::Copy()
{
    // With nothing selected the copy buffer keeps its earlier content, and text from a password
    // field is not put there.
    if (!get_hasSelection() || isPassword)
        return;
    GUIUtility::set_systemCopyBuffer(get_SelectedText());
}

bool TextEditState::Cut()
{
    // Must come before the deletion: Copy does nothing for a password, so the selected text would
    // be deleted without having been copied.
    if (isPassword)
        return false;
    Copy();
    return DeleteSelection();
}

bool TextEditState::Paste()
{
    corvane::String* pasted = GUIUtility::get_systemCopyBuffer();
    // An empty buffer has to return here, because ReplaceSelection would delete the selected text
    // even with nothing to insert.
    if (pasted == nullptr || pasted->get_Length() == 0)
        return false;
    if (!multiline)
        pasted = ReplaceNewlinesWithSpaces(pasted);
    ReplaceSelection(pasted);
    return true;
}

// The result tells whether the text was edited: the deleting operations, Cut and Paste return
// their own answer, while moves, selections and Copy end at the final false. The reveal is
// requested up front, so even a key that leaves the cursor in place scrolls it back into view.
bool TextEditState::PerformOperation(TextEditOp operation)
{
    revealCursor = true;
    switch (operation)
    {
    case EditOp::MoveLeft: MoveLeft(); break;
    case EditOp::MoveRight: MoveRight(); break;
    case EditOp::MoveUp: MoveUp(); break;
    case EditOp::MoveDown: MoveDown(); break;
    case EditOp::MoveLineStart: MoveLineStart(); break;
    case EditOp::MoveLineEnd: MoveLineEnd(); break;
    case EditOp::MoveTextStart: MoveTextStart(); break;
    case EditOp::MoveTextEnd: MoveTextEnd(); break;
    case EditOp::MoveGraphicalLineStart: MoveGraphicalLineStart(); break;
    case EditOp::MoveGraphicalLineEnd: MoveGraphicalLineEnd(); break;
    case EditOp::MoveWordLeft: MoveWordLeft(); break;
    case EditOp::MoveWordRight: MoveWordRight(); break;
    case EditOp::MoveParagraphForward: MoveParagraphForward(); break;
    case EditOp::MoveParagraphBackward: MoveParagraphBackward(); break;
    case EditOp::MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
    case EditOp::MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
    case EditOp::SelectLeft: SelectLeft(); break;
    case EditOp::SelectRight: SelectRight(); break;
    case EditOp::SelectUp: SelectUp(); break;
    case EditOp::SelectDown: SelectDown(); break;
    case EditOp::SelectTextStart: SelectTextStart(); break;
    case EditOp::SelectTextEnd: SelectTextEnd(); break;
    case EditOp::ExpandSelectGraphicalLineStart: ExpandSelectGraphicalLineStart(); break;
    case EditOp::ExpandSelectGraphicalLineEnd: ExpandSelectGraphicalLineEnd(); break;
    case EditOp::SelectGraphicalLineStart: SelectGraphicalLineStart(); break;
    case EditOp::SelectGraphicalLineEnd: SelectGraphicalLineEnd(); break;
    case EditOp::SelectWordLeft: SelectWordLeft(); break;
    case EditOp::SelectWordRight: SelectWordRight(); break;
    case EditOp::SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
    case EditOp::SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
    case EditOp::SelectParagraphBackward: SelectParagraphBackward(); break;
    case EditOp::SelectParagraphForward: SelectParagraphForward(); break;
    case EditOp::Delete: return Delete();
    case EditOp::Backspace: return Backspace();
    case EditOp::DeleteWordBack: return DeleteWordBack();
    case EditOp::DeleteWordForward: return DeleteWordForward();
    case EditOp::DeleteLineBack: return DeleteLineBack();
    case EditOp::Cut: return Cut();
    case EditOp::Copy: Copy(); break;
    case EditOp::Paste: return Paste();
    case EditOp::SelectAll: SelectAll(); break;
    case EditOp::SelectNone: SelectNone(); break;
    // An operation without a case above, such as MovePageUp, is logged by name and changes neither
    // text nor indices.
    default:
    {
        corvane::String* name = System::EnumServices::ToString(operation);
        Debug::Log(corvane::String::Concat(corvane::String::New(GUIScriptTexts::kUnsupportedEditOperationText), name));
        return false;
    }
    }
    return false;
}

// The defaults are loaded first so that they cannot later overwrite this binding. Mapping a key
// that is already bound replaces its operation.
void TextEditState::MapKey(corvane::String* key, TextEditOp operation)
{
    InitKeyActions();
    EditKeys().set_Item(Event::KeyboardEvent(key), static_cast<int32_t>(operation));
}

void TextEditState::InitKeyActions()
{
    if (s_Keyactions != nullptr)
        return;
    // Set before the bindings are added, because each of them goes through MapKey, which calls
    // this method again; the null test above then ends the recursion.
    s_Keyactions = EditKeyTable::New();
    MapEditBindings(kCommonEditBindings);
    if (UsesCommandKeyEditBindings())
        MapEditBindings(kCommandKeyEditBindings);
    else
        MapEditBindings(kOtherEditBindings);
}

// The result says whether the key is bound, not whether the text changed, so a bound key that does
// nothing, such as Backspace at the start, still gives true.
bool TextEditState::HandleKeyEvent(Event* event)
{
    InitKeyActions();
    Event& key = corvane::Required(event);
    const int32_t modifiers = key.get_modifiers();
    // The event itself is the lookup key, so Caps Lock is masked out to let bound keys match while
    // it is on. The caller's modifiers are put back once the operation has run.
    key.set_modifiers(modifiers & ~Event::kCapsLock);
    int32_t operation = 0;
    const bool bound = EditKeys().TryGetValue(event, &operation);
    if (bound)
        PerformOperation(static_cast<TextEditOp>(operation));
    key.set_modifiers(modifiers);
    return bound;
}

void TextEditState::UpdateScrollOffset()
{
    GUIStyle& measuring = corvane::Required(style);
    // A rectangle at the origin makes the cursor position relative to the field, the same terms
    // scrollOffset is in.
    const Rect local(0.0f, 0.0f, m_Position.width, m_Position.height);
    cursorPixelPos = measuring.GetCursorPixelPosition(local, content, m_CursorIndex);
    RectOffset* padding = measuring.get_padding();
    const float padLeft = static_cast<float>(padding->get_left());
    const float padTop = static_cast<float>(padding->get_top());
    const float padBottom = static_cast<float>(padding->get_bottom());
    const Rect inner = padding->Remove(m_Position);
    const float textWidth = measuring.CalcSize(content).x;
    const float textHeight = measuring.CalcHeight(content, m_Position.width);
    // Text narrower than the field needs no sideways scroll. For wider text the offset changes
    // only when a reveal is pending.
    if (textWidth < m_Position.width)
        scrollOffset.x = 0.0f;
    else if (revealCursor)
    {
        // Scrolls right just far enough: with an inner width of 100, no scroll and the cursor at
        // 130, the offset becomes 30.
        if (cursorPixelPos.x + 1.0f > scrollOffset.x + inner.width)
            scrollOffset.x = cursorPixelPos.x - inner.width;
        // Scrolls left when the cursor is hidden on that side: with offset 30, left padding 3 and
        // the cursor at 10, the offset becomes 7.
        if (cursorPixelPos.x < scrollOffset.x + padLeft)
            scrollOffset.x = cursorPixelPos.x - padLeft;
    }
    const float lineHeight = measuring.get_lineHeight();
    if (textHeight < inner.height)
        scrollOffset.y = 0.0f;
    else if (revealCursor)
    {
        // The whole line must fit, so the line height is counted in: with inner height 40, top
        // padding 2, line height 15, no scroll and the cursor at 62, the bottom edge 77 is past
        // 42, and the offset becomes 35.
        if (cursorPixelPos.y + lineHeight > scrollOffset.y + inner.height + padTop)
            scrollOffset.y = cursorPixelPos.y - inner.height - padTop + lineHeight;
        if (cursorPixelPos.y < scrollOffset.y + padTop)
            scrollOffset.y = cursorPixelPos.y - padTop;
    }
    // Pulls the view back when the text has become too short for the offset: height 100, inner
    // height 40, paddings of 2 and offset 80 leave 20 showing, so the offset becomes 56. The next
    // line keeps it from going below 0.
    if (scrollOffset.y > 0.0f && textHeight - scrollOffset.y < inner.height)
        scrollOffset.y = textHeight - inner.height - padTop - padBottom;
    scrollOffset.y = std::max(0.0f, scrollOffset.y);
    // A reveal works once. Until the cursor moves or an operation runs again, an offset set in
    // another way is not pulled back to the cursor.
    revealCursor = false;
}

// Leaves the offset alone during layout and repaint; having no current event counts as layout.
void TextEditState::UpdateScrollOffsetIfNeeded()
{
    Event* current = Event::get_current();
    const int32_t type = current != nullptr ? current->get_type() : Event::kLayout;
    if (type != Event::kRepaint && type != Event::kLayout)
        UpdateScrollOffset();
}

void TextEditState::DrawCursor(corvane::String* shownText)
{
    GUIStyle& drawing = corvane::Required(style);
    // Kept so that it can be put back at the end, since the content holds the shown text during
    // drawing. The call also creates the content if there is none.
    corvane::String* stored = get_text();
    int32_t cursor = m_CursorIndex;
    corvane::String* composition = Input::get_compositionString();
    corvane::String* shown = shownText != nullptr ? shownText : corvane::String::Empty();
    const int32_t compositionLength = composition != nullptr ? composition->get_Length() : 0;
    if (compositionLength > 0)
    {
        const int32_t before = std::clamp(m_CursorIndex, 0, shown->get_Length());
        const int32_t after = std::clamp(m_SelectIndex, 0, shown->get_Length());
        // Shows the unfinished input method text in place without entering it into the field's
        // text: "XY" typed at 1 in "abcd" is shown as "aXYbcd", and the local cursor used for
        // measuring becomes 3 while m_CursorIndex stays 1.
        content->set_text(corvane::String::Concat(EditSubstring(shown, 0, before), composition,
                                                  EditSubstring(shown, after, shown->get_Length())));
        cursor += compositionLength;
    }
    else
        content->set_text(shown);
    const Rect local(0.0f, 0.0f, m_Position.width, m_Position.height);
    cursorPixelPos = drawing.GetCursorPixelPosition(local, content, cursor);
    const Vector2 keptOffset = drawing.get_contentOffset();
    // The scroll is applied by shifting the style's own offsets. The style outlives this call, so
    // the content offset is restored and the clip offset is zeroed after drawing.
    drawing.set_contentOffset(Vector2(keptOffset.x - scrollOffset.x, keptOffset.y - scrollOffset.y));
    drawing.set_clipOffset(scrollOffset);
    // Places the input method's window one line height below the top of the cursor's row, with the
    // field's position added and the scroll taken off.
    Input::set_compositionCursorPos(
        Vector2(cursorPixelPos.x + m_Position.x - scrollOffset.x,
                cursorPixelPos.y + m_Position.y + drawing.get_lineHeight() - scrollOffset.y));
    // Passes the range of the composition text in place of the user's selection.
    if (compositionLength > 0)
        drawing.DrawWithTextSelection(m_Position, content, controlId, m_CursorIndex, m_CursorIndex + compositionLength,
                                      true);
    else
        drawing.DrawWithTextSelection(m_Position, content, controlId, m_CursorIndex, m_SelectIndex);
    drawing.set_contentOffset(keptOffset);
    drawing.set_clipOffset(Vector2(0.0f, 0.0f));
    content->set_text(stored);
}

// Turns line breaks into text that fits on one line, building a new string. A null text is raised
// as an error before it is read.
corvane::String* TextEditState::ReplaceNewlines(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(nullptr);
    const std::u16string_view source(text->GetChars(), static_cast<size_t>(text->get_Length()));
    std::u16string result;
    result.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
    {
        // A carriage return and line feed pair is one break, so the extra step of i keeps its line
        // feed from being replaced a second time. The bounds test lets a carriage return at the
        // very end count as a single break.
        if (source[i] == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n')
        {
            result += kLineBreakPairReplacement;
            ++i;
        }
        else
            result += (source[i] == u'\n' || source[i] == u'\r') ? u' ' : source[i];
    }
    return corvane::String::NewUtf16(result.data(), result.size());
}

using corvane::kFieldPrivate;
using corvane::kFieldPublic;

// The enum and the class are registered with the runtime here. Steps such as MoveLeft or Backspace
// are not in the class's method list; PerformOperation, which is, reaches them through the enum.
CORVANE_DEFINE_ENUM(TextEditOp, KestrumEngineAssembly, "KestrumEngine", "TextEditOp", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(MoveLeft), CORVANE_ENUM_VALUE(MoveRight), CORVANE_ENUM_VALUE(MoveUp),
                    CORVANE_ENUM_VALUE(MoveDown), CORVANE_ENUM_VALUE(MoveLineStart), CORVANE_ENUM_VALUE(MoveLineEnd),
                    CORVANE_ENUM_VALUE(MoveTextStart), CORVANE_ENUM_VALUE(MoveTextEnd), CORVANE_ENUM_VALUE(MovePageUp),
                    CORVANE_ENUM_VALUE(MovePageDown), CORVANE_ENUM_VALUE(MoveGraphicalLineStart),
                    CORVANE_ENUM_VALUE(MoveGraphicalLineEnd), CORVANE_ENUM_VALUE(MoveWordLeft),
                    CORVANE_ENUM_VALUE(MoveWordRight), CORVANE_ENUM_VALUE(MoveParagraphForward),
                    CORVANE_ENUM_VALUE(MoveParagraphBackward), CORVANE_ENUM_VALUE(MoveToStartOfNextWord),
                    CORVANE_ENUM_VALUE(MoveToEndOfPreviousWord), CORVANE_ENUM_VALUE(SelectLeft),
                    CORVANE_ENUM_VALUE(SelectRight), CORVANE_ENUM_VALUE(SelectUp), CORVANE_ENUM_VALUE(SelectDown),
                    CORVANE_ENUM_VALUE(SelectTextStart), CORVANE_ENUM_VALUE(SelectTextEnd),
                    CORVANE_ENUM_VALUE(SelectPageUp), CORVANE_ENUM_VALUE(SelectPageDown),
                    CORVANE_ENUM_VALUE(ExpandSelectGraphicalLineStart),
                    CORVANE_ENUM_VALUE(ExpandSelectGraphicalLineEnd), CORVANE_ENUM_VALUE(SelectGraphicalLineStart),
                    CORVANE_ENUM_VALUE(SelectGraphicalLineEnd), CORVANE_ENUM_VALUE(SelectWordLeft),
                    CORVANE_ENUM_VALUE(SelectWordRight), CORVANE_ENUM_VALUE(SelectToEndOfPreviousWord),
                    CORVANE_ENUM_VALUE(SelectToStartOfNextWord), CORVANE_ENUM_VALUE(SelectParagraphBackward),
                    CORVANE_ENUM_VALUE(SelectParagraphForward), CORVANE_ENUM_VALUE(Delete),
                    CORVANE_ENUM_VALUE(Backspace), CORVANE_ENUM_VALUE(DeleteWordBack),
                    CORVANE_ENUM_VALUE(DeleteWordForward), CORVANE_ENUM_VALUE(DeleteLineBack), CORVANE_ENUM_VALUE(Cut),
                    CORVANE_ENUM_VALUE(Copy), CORVANE_ENUM_VALUE(Paste), CORVANE_ENUM_VALUE(SelectAll),
                    CORVANE_ENUM_VALUE(SelectNone))
CORVANE_DEFINE_CLASS(TextEditState, KestrumEngineAssembly, "KestrumEngine", "TextEditState", corvane::kClassPublic,
                     CORVANE_FIELD(onScreenKeyboard, kFieldPublic), CORVANE_FIELD(controlId, kFieldPublic),
                     CORVANE_FIELD(style, kFieldPublic), CORVANE_FIELD(multiline, kFieldPublic),
                     CORVANE_FIELD(isPassword, kFieldPublic), CORVANE_FIELD(hasFocus, kFieldPublic),
                     CORVANE_FIELD(scrollOffset, kFieldPublic), CORVANE_FIELD(content, kFieldPrivate),
                     CORVANE_FIELD(m_Position, kFieldPrivate), CORVANE_FIELD(m_CursorIndex, kFieldPrivate),
                     CORVANE_FIELD(m_SelectIndex, kFieldPrivate), CORVANE_FIELD(revealCursor, kFieldPrivate),
                     CORVANE_FIELD(cursorPixelPos, kFieldPublic), CORVANE_FIELD(selectPixelPos, kFieldPublic),
                     CORVANE_FIELD(dragSelectsWholeWords, kFieldPrivate), CORVANE_FIELD(dragStartIndex, kFieldPrivate),
                     CORVANE_FIELD(dragSnap, kFieldPrivate), CORVANE_FIELD(justSelectedWord, kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Keyactions, kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &TextEditState::Construct), CORVANE_METHOD(get_text),
                     CORVANE_METHOD(set_text), CORVANE_METHOD(get_position), CORVANE_METHOD(set_position),
                     CORVANE_METHOD(get_cursorIndex), CORVANE_METHOD(set_cursorIndex), CORVANE_METHOD(get_selectIndex),
                     CORVANE_METHOD(set_selectIndex), CORVANE_METHOD(get_hasSelection), CORVANE_METHOD(OnFocus),
                     CORVANE_METHOD(OnLostFocus), CORVANE_METHOD(DetectFocusChange), CORVANE_METHOD(PerformOperation),
                     CORVANE_METHOD(HandleKeyEvent), CORVANE_METHOD(Insert), CORVANE_METHOD(Paste),
                     CORVANE_METHOD(Copy), CORVANE_METHOD(Cut), CORVANE_METHOD(ReplaceNewlines),
                     CORVANE_METHOD(ReplaceNewlinesWithSpaces), CORVANE_METHOD(MapKey), CORVANE_METHOD(DrawCursor))
}
