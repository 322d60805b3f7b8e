// The input field's caret and selection: the caret object beside the label, the caret quad at the
// caret's character, one highlight quad per selected line, the blink on the virtual clock, what
// the phone draws, and selecting by dragging inside the label and outside it.

#include "Classes/UI/Keyboard.h"
#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/InputField/InputFieldTestSupport.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Layout/LayoutElement.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <cmath>

using input_field_test::InputFieldTest;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
corvane::String* CaretText(const char* text)
{
    return corvane::String::New(text);
}

// One quad of the caret mesh, in the label's space.
struct CaretQuad
{
    float left, bottom, right, top;
    KestrumEngine::Color32 color;
};

// Gives the tests a current event system and reads the caret back from the field's own mesh. The
// usual path is FocusedField, then Select, then Quads, and the expected edges come from the
// label's text layout through CursorX, RightEdge and Line.
class InputFieldCaretTest : public InputFieldTest
{
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        // PointerAt builds its pointer records on this event system.
        m_Events = KestrumEngine::GameObject::New(CaretText("Events"))->AddComponent<EventSystem>();
        EventSystem::set_current(m_Events);
    }
    void TearDown() override
    {
        // Drawing the caret never asks the rebuild registry for what it refuses.
        EXPECT_EQ(ErrorsContaining(""), 0);
        // The keyboard and the current event system are global, so they are cleared here and do
        // not reach the next test.
        KeyboardDelegate::Destroy();
        EventSystem::set_current(nullptr);
        InputFieldTest::TearDown();
    }

    // A field with the text, focused (all selected) and drawn once.
    InputField* FocusedField(const char* text, Vector2 size = Vector2(200, 30),
                             InputLineType line = InputLineType::SingleLine)
    {
        InputField* field = NewField("Field", size);
        field->set_lineType(line);
        field->set_text(CaretText(text));
        field->ActivateInputField();
        // Called by hand, so that the activation takes effect without running a frame and moving
        // the clock.
        field->LateUpdate();
        EXPECT_TRUE(field->get_isFocused());
        RunPass();
        return field;
    }
    // Puts the selection's two ends and draws the field.
    static void Select(InputField* field, int32_t anchor, int32_t focus)
    {
        // Equal ends give a caret, different ends a highlight. The anchor is the fixed end and the
        // focus the moving one. The label update and the pass come last, so that Quads and the
        // label's layout show the new positions.
        field->set_selectionAnchorPosition(anchor);
        field->set_selectionFocusPosition(focus);
        field->ForceLabelUpdate();
        RunPass();
    }
    // The quads the caret object draws.
    static std::vector<CaretQuad> Quads(InputField* field)
    {
        std::vector<CaretQuad> quads;
        // Loads the mesh back into a builder, so the test reads what was really written and not
        // the field's intentions. It needs a pass beforehand, or it shows the previous state.
        VertexHelper* read = VertexHelper::New(field->get_mesh());
        EXPECT_EQ(read->IndexCount(), read->VertexCount() / 4 * 6);
        // The bound keeps an incomplete quad from being read past the end.
        for (int32_t first = 0; first + 3 < read->VertexCount(); first += 4)
        {
            KestrumEngine::UIVertex lowerLeft;
            KestrumEngine::UIVertex upperRight;
            // Corner 0 is the lower left and corner 2, diagonally opposite, the upper right. These
            // two are enough for an upright rectangle.
            read->ReadVertex(lowerLeft, first);
            read->ReadVertex(upperRight, first + 2);
            quads.push_back({lowerLeft.position.x, lowerLeft.position.y, upperRight.position.x, upperRight.position.y,
                             lowerLeft.color});
        }
        // The values were copied into quads, so the builder can be given up here.
        read->Dispose();
        return quads;
    }
    // The layout belongs to the text the label shows, which is a part of the field's text once a
    // long line has scrolled.
    static KestrumEngine::TextGenerator* LabelLayout(InputField* field)
    {
        return field->get_textComponent()->get_cachedTextGenerator();
    }
    // The x of the left edge of a character, divided by the pixels per unit to get from layout
    // pixels to the label's space. The index counts in the shown text, so it equals a field
    // position only while DrawStart is 0.
    static float CursorX(InputField* field, int32_t index)
    {
        return LabelLayout(field)->get_characters()->get_Item(index).cursorPos.x /
               field->get_textComponent()->get_pixelsPerUnit();
    }
    // The left edge plus the character's width, converted in the same way as in CursorX.
    static float RightEdge(InputField* field, int32_t index)
    {
        const KestrumEngine::UICharInfo character = LabelLayout(field)->get_characters()->get_Item(index);
        return (character.cursorPos.x + character.charWidth) / field->get_textComponent()->get_pixelsPerUnit();
    }
    // topY and height are still in layout pixels; callers divide by the pixels per unit.
    static KestrumEngine::UILineInfo Line(InputField* field, int32_t line)
    {
        return LabelLayout(field)->get_lines()->get_Item(line);
    }
    // A left-button record at a point of the label's space (on an overlay canvas the screen point
    // is the world point).
    PointerEventRecord* PointerAt(InputField* field, Vector2 local)
    {
        // Goes from the label's space to the world, so the tests can aim at a character wherever
        // the label lies.
        const Vector3 world = field->get_textComponent()->get_transform()->TransformPoint(Vector3(local.x, local.y, 0));
        PointerEventRecord* record = PointerEventRecord::New(m_Events);
        record->set_button(PointerButton::Left);
        record->set_position(Vector2(world.x, world.y));
        return record;
    }

    EventSystem* m_Events = nullptr;
};

TEST_F(InputFieldCaretTest, TheCaretObjectSitsBesideTheLabelUnsavedAndOutOfLayout)
{
    InputField* field = NewField("Field");
    // Set before the caret object exists: the object must take over the field's layer when it is
    // made.
    field->get_gameObject()->set_layer(5);
    field->set_text(CaretText("hello"));
    RunPass();
    // The first geometry update makes it, focused or not; unfocused, it draws nothing.
    KestrumEngine::RectTransform* caret = field->CaretRect();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(caret));
    EXPECT_EQ(field->CaretRenderer()->get_gameObject(), caret->get_gameObject());
    EXPECT_TRUE(Quads(field).empty());
    KestrumEngine::GameObject* object = caret->get_gameObject();
    KestrumEngine::Transform* label = field->get_textComponent()->get_transform();
    EXPECT_EQ(object->get_name()->ToUtf8(), "Field Input Caret");
    EXPECT_EQ(static_cast<int32_t>(object->get_hideFlags()), 52);
    EXPECT_EQ(object->get_layer(), 5);
    EXPECT_EQ(caret->get_parent(), label->get_parent());
    // The caret is child 0, ahead of the label. The label was there first, so the caret object has
    // been moved to the front.
    EXPECT_EQ(label->get_parent()->GetChild(0), static_cast<KestrumEngine::Transform*>(caret));
    // The caret shares a parent with the label, so without this a layout group on the parent would
    // give it a place of its own.
    EXPECT_TRUE(object->GetComponent<LayoutElement>()->get_ignoreLayout());
    EXPECT_EQ(caret->get_sizeDelta(), field->get_textComponent()->get_rectTransform()->get_sizeDelta());
    // One caret object for the field's life.
    field->ActivateInputField();
    field->LateUpdate();
    RunPass();
    // Focusing selects the whole text, so this quad is the highlight of the one line and not a
    // caret.
    EXPECT_EQ(Quads(field).size(), 1u) << "all selected";
    EXPECT_EQ(field->CaretRect(), caret);
    // The label and one caret: focusing has not made a second object.
    EXPECT_EQ(label->get_parent()->get_childCount(), 2);
}

TEST_F(InputFieldCaretTest, TheCaretIsAQuadOfItsWidthAtTheLeftEdgeOfTheCaretsCharacter)
{
    InputField* field = FocusedField("hello world");
    // A width other than the usual one, so the right edge proves that the property is used.
    field->set_caretWidth(3);
    const float lineTop = Line(field, 0).topY / field->get_textComponent()->get_pixelsPerUnit();
    const float lineHeight =
        static_cast<float>(Line(field, 0).height) / field->get_textComponent()->get_pixelsPerUnit();
    // Before the first letter, after it, before the space and after the last letter. Position 11
    // equals the length of the text; the layout has an entry for the end, so CursorX can read it.
    for (int32_t position : {0, 1, 5, 11})
    {
        SCOPED_TRACE(position);
        Select(field, position, position);
        const std::vector<CaretQuad> quads = Quads(field);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].left, CursorX(field, position));
        EXPECT_FLOAT_EQ(quads[0].right, CursorX(field, position) + 3.0f);
        EXPECT_FLOAT_EQ(quads[0].top, lineTop);
        // y grows upwards, so the bottom is the top less the height.
        EXPECT_FLOAT_EQ(quads[0].bottom, lineTop - lineHeight);
        // Without a colour of its own the caret takes the label's.
        EXPECT_EQ(quads[0].color.r, KestrumEngine::Color32(field->get_textComponent()->get_color()).r);
    }
    // Guards the loop above: if the layout gave the same x for all characters, its comparisons
    // would hold without proving anything.
    EXPECT_GT(CursorX(field, 5), CursorX(field, 1));
    EXPECT_GT(CursorX(field, 11), CursorX(field, 5));
    // An empty field shows its caret at the start.
    field->set_text(CaretText(""));
    RunPass();
    ASSERT_EQ(Quads(field).size(), 1u);
    EXPECT_FLOAT_EQ(Quads(field)[0].right - Quads(field)[0].left, 3.0f);

    // Unfocused, nothing is drawn.
    field->DeactivateInputField();
    RunPass();
    EXPECT_TRUE(Quads(field).empty());
}

TEST_F(InputFieldCaretTest, ASelectionDrawsOneQuadPerLineInTheSelectionColour)
{
    // A line is three letters, followed by a line break on the first two. Line n therefore starts
    // at character 4 * n, and the characters 3 and 7 are the breaks.
    InputField* field = FocusedField("abc\ndef\nghi", Vector2(200, 100), InputLineType::MultiLineNewline);
    const float pixelsPerUnit = field->get_textComponent()->get_pixelsPerUnit();
    const KestrumEngine::Rect rect = field->get_textComponent()->get_rectTransform()->get_rect();
    struct
    {
        int32_t anchor, focus;
        // The number of lines touched. 1 to 10 reaches all three, in both directions. 5 to 7 is
        // "ef" within the second line. 0 to 5 takes the first line and "d", and 4 to 11 the second
        // and third lines.
        size_t quads;
    } const rows[] = {{1, 10, 3}, {10, 1, 3}, {5, 7, 1}, {0, 5, 2}, {4, 11, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.anchor << "-" << row.focus);
        Select(field, row.anchor, row.focus);
        const std::vector<CaretQuad> quads = Quads(field);
        ASSERT_EQ(quads.size(), row.quads);
        const int32_t first = std::min(row.anchor, row.focus);
        // The end position is exclusive: for 5 and 7 the selected characters are 5 and 6, so last
        // is 6.
        const int32_t last = std::max(row.anchor, row.focus) - 1;
        EXPECT_FLOAT_EQ(quads.front().left, CursorX(field, first));
        // Lines are stacked from the first selected one down, each as high as its line.
        const int32_t firstLine = first / 4;
        for (size_t i = 0; i < quads.size(); ++i)
        {
            const KestrumEngine::UILineInfo line = Line(field, firstLine + static_cast<int32_t>(i));
            EXPECT_FLOAT_EQ(quads[i].top, line.topY / pixelsPerUnit) << i;
            EXPECT_FLOAT_EQ(quads[i].bottom, (line.topY - static_cast<float>(line.height)) / pixelsPerUnit) << i;
            EXPECT_EQ(quads[i].color.b, 255) << i;
            EXPECT_EQ(quads[i].color.a, 192) << i;
            // The highlight of a line that runs on into the next may go beyond its last letter,
            // but not beyond the label.
            EXPECT_LE(quads[i].right, rect.get_xMax()) << i;
        }
        // A line the selection leaves at its end is highlighted from its start.
        for (size_t i = 1; i < quads.size(); ++i)
            EXPECT_FLOAT_EQ(quads[i].left, CursorX(field, (firstLine + static_cast<int32_t>(i)) * 4)) << i;
        // A selection ending inside a line ends at its last character's right edge.
        if (last % 4 != 3)
        {
            EXPECT_FLOAT_EQ(quads.back().right, RightEdge(field, last));
        }
    }
}

TEST_F(InputFieldCaretTest, ASingleLineOverflowScrollsToTheCaretAndTheCaretStaysInTheLabel)
{
    // The label is 60 units wide, too narrow for 26 letters, so the field shows a window of the
    // text from DrawStart to DrawEnd.
    InputField* field = FocusedField("abcdefghijklmnopqrstuvwxyz", Vector2(60, 30));
    Select(field, 26, 26);
    EXPECT_EQ(field->DrawEnd(), 26);
    EXPECT_GT(field->DrawStart(), 0);
    const std::string shown = Utf8(field->get_textComponent()->get_text());
    // DrawEnd is the end of the text here, so the shown part is everything from DrawStart on.
    EXPECT_EQ(shown, std::string("abcdefghijklmnopqrstuvwxyz").substr(static_cast<size_t>(field->DrawStart())));
    const std::vector<CaretQuad> atEnd = Quads(field);
    ASSERT_EQ(atEnd.size(), 1u);
    // At the end of a full line the caret would fall outside the label, so its left edge must be
    // held at or before the right border.
    EXPECT_LE(atEnd[0].left, field->get_textComponent()->get_rectTransform()->get_rect().get_xMax());
    EXPECT_TRUE(field->IsSelectionVisible());
    // The anchor scrolled out of the label.
    field->set_selectionAnchorPosition(0);
    // The window still shows the end of the text and position 0 lies before DrawStart, so one end
    // is out of sight although the focus is not.
    EXPECT_FALSE(field->IsSelectionVisible());
    // Puts the two ends together again, so the move below starts from a caret and not from a
    // selection.
    field->set_selectionAnchorPosition(26);

    field->MoveTextStart(false);
    RunPass();
    EXPECT_EQ(field->DrawStart(), 0);
    const std::vector<CaretQuad> atStart = Quads(field);
    ASSERT_EQ(atStart.size(), 1u);
    // The window starts at 0 again, so index 0 of the shown text is also position 0 of the field.
    EXPECT_FLOAT_EQ(atStart[0].left, CursorX(field, 0));
}

TEST_F(InputFieldCaretTest, TheCaretBlinksEveryHalfPeriodOfRealTimeAndRate0KeepsItOn)
{
    // Replaces the loop with one of short frames, since the time of a change can be measured no
    // more finely than one frame.
    m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.05f, 0.05f);
    InputField* field = FocusedField("hello");
    // Focusing selected the whole text; the blink needs a caret, so both ends go to 5.
    Select(field, 5, 5);
    // Frames of 0.05 s: the phase changes are seen on the first frame past each half period.
    std::vector<float> changes;
    bool visible = field->IsCaretVisible();
    // The blink must start in the visible phase, otherwise the numbering of the changes would be
    // off by one.
    ASSERT_TRUE(visible);
    const float start = KestrumEngine::Time::get_unscaledTime();
    for (int frame = 0; frame < 60; ++frame)
    {
        m_Loop->RunFrame();
        if (field->IsCaretVisible() != visible)
        {
            visible = field->IsCaretVisible();
            // Times are kept relative to the start, so the expected value of change i is simply i
            // + 1 half periods.
            changes.push_back(KestrumEngine::Time::get_unscaledTime() - start);
            // Each change redraws the caret: hidden, the mesh is empty.
            RunPass();
            EXPECT_EQ(Quads(field).size(), visible ? 1u : 0u);
        }
    }
    // At 0.85 blinks per second a half period is 0.5 / 0.85, about 0.588 s. The 60 frames make 3
    // s, room for five changes, of which four are required. A change at 0.588 s is seen on the
    // frame at 0.6 s, so the tolerance of 0.06 covers one frame of delay.
    const float half = 0.5f / 0.85f;
    ASSERT_GE(changes.size(), 4u);
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_NEAR(changes[i], half * static_cast<float>(i + 1), 0.06f) << i;

    // A moved caret starts its blink again in the visible phase.
    field->MoveTextStart(false);
    EXPECT_TRUE(field->IsCaretVisible());

    // The 30 frames make 1.5 s, more than two half periods at the old rate, so a caret that still
    // blinked would be caught hidden.
    field->set_caretBlinkRate(0.0f);
    for (int frame = 0; frame < 30; ++frame)
    {
        m_Loop->RunFrame();
        EXPECT_TRUE(field->IsCaretVisible()) << frame;
    }
}

TEST_F(InputFieldCaretTest, OnThePhoneTheCaretShowsOnlyWhereTheKeyboardHidesItsOwnTextBox)
{
    RuntimePlatformOverride phone(8);
    InputField* shown = NewField("Shown");
    shown->set_text(CaretText("abc"));
    shown->ActivateInputField();
    shown->LateUpdate();
    RunPass();
    EXPECT_TRUE(shown->get_isFocused());
    // Not even the caret object is made here, while elsewhere the first geometry update makes it
    // for an unfocused field too.
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(shown->CaretRect())) << "the keyboard shows the text";
    shown->DeactivateInputField();
    // Ends the first field's keyboard before the second field is focused.
    KeyboardDelegate::Destroy();

    InputField* hidden = NewField("Hidden");
    hidden->set_shouldHideMobileInput(true);
    hidden->set_text(CaretText("abc"));
    hidden->ActivateInputField();
    hidden->LateUpdate();
    RunPass();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(hidden->CaretRect()));
    ASSERT_EQ(Quads(hidden).size(), 1u);
    // The left edge tells a caret from a selection: a highlight of "abc" would start at character
    // 0, a caret behind the text stands at 3.
    EXPECT_FLOAT_EQ(Quads(hidden)[0].left, CursorX(hidden, 3)) << "the caret at the end";

    // While the keyboard edits, the caret object follows the label's rect in the next late update.
    KestrumEngine::RectTransform* label = hidden->get_textComponent()->get_rectTransform();
    label->set_anchoredPosition(Vector2(7, -4));
    label->set_sizeDelta(Vector2(150, 40));
    // The caret still has its old place, which shows that the late update moves it and not the
    // change to the label itself.
    EXPECT_NE(hidden->CaretRect()->get_anchoredPosition(), Vector2(7, -4));
    hidden->LateUpdate();
    EXPECT_EQ(hidden->CaretRect()->get_anchoredPosition(), Vector2(7, -4));
    EXPECT_EQ(hidden->CaretRect()->get_sizeDelta(), Vector2(150, 40));
}

TEST_F(InputFieldCaretTest, DisablingClearsTheCaretAndDestroysItsMesh)
{
    InputField* field = FocusedField("hello");
    // Kept from before the disabling, because asking the field later would give it a new mesh.
    KestrumEngine::Mesh* mesh = field->get_mesh();
    field->set_caretWidth(2);
    field->set_enabled(false);
    EXPECT_FALSE(field->get_isFocused());
    // The pointer itself is unchanged and not null; the engine's conversion to bool is what tells
    // that the object was destroyed.
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(mesh));
    // A disabled field must not wait for a redraw, even though its caret width was changed just
    // before.
    EXPECT_FALSE(CanvasRebuildRegistry::get_instance()->m_GraphicQueue->Contains(field));
    // The label's changes no longer reach the field.
    field->get_textComponent()->set_color(KestrumEngine::Color(1, 0, 0, 1));
    EXPECT_FALSE(CanvasRebuildRegistry::get_instance()->m_GraphicQueue->Contains(field));
    field->set_enabled(true);
    EXPECT_NE(field->get_mesh(), mesh) << "a new mesh on first use";
    // Another colour than the one set while disabled, so that the label really changes. The field
    // listens to its label again once enabled.
    field->get_textComponent()->set_color(KestrumEngine::Color(0, 1, 0, 1));
    EXPECT_TRUE(CanvasRebuildRegistry::get_instance()->m_GraphicQueue->Contains(field));
}

TEST_F(InputFieldCaretTest, ADragMovesTheSelectionsMovingEndToTheCharacterUnderThePointer)
{
    InputField* field = FocusedField("hello world");
    Select(field, 2, 2);
    const float y = (Line(field, 0).topY - 0.5f * static_cast<float>(Line(field, 0).height)) /
                    field->get_textComponent()->get_pixelsPerUnit();
    // The drag begins at the caret, and the anchor must stay at 2 while the focus follows the
    // pointer.
    PointerEventRecord* begin = PointerAt(field, Vector2(CursorX(field, 2), y));
    field->ReceiveDragBegin(begin);
    // A fifth of the way into character 7 is nearer to its left edge than to its right, so the
    // focus becomes 7 and not 8.
    PointerEventRecord* drag =
        PointerAt(field, Vector2(CursorX(field, 7) + 0.2f * (RightEdge(field, 7) - CursorX(field, 7)), y));
    field->ReceiveDrag(drag);
    EXPECT_TRUE(drag->get_used());
    EXPECT_EQ(field->get_selectionAnchorPosition(), 2);
    EXPECT_EQ(field->get_selectionFocusPosition(), 7);
    RunPass();
    const std::vector<CaretQuad> quads = Quads(field);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].left, CursorX(field, 2));
    // Focus 7 is exclusive, so character 6 is the last one highlighted.
    EXPECT_FLOAT_EQ(quads[0].right, RightEdge(field, 6));
    field->ReceiveDragEnd(drag);

    // A right-button drag or one on an unfocusable field does nothing.
    PointerEventRecord* right = PointerAt(field, Vector2(CursorX(field, 9), y));
    // Aimed at character 9, so a drag that was wrongly accepted would move the focus away from 7.
    right->set_button(PointerButton::Right);
    field->ReceiveDrag(right);
    EXPECT_EQ(field->get_selectionFocusPosition(), 7);
    field->set_interactable(false);
    field->ReceiveDrag(PointerAt(field, Vector2(CursorX(field, 9), y)));
    EXPECT_EQ(field->get_selectionFocusPosition(), 7);
}

TEST_F(InputFieldCaretTest, ADragOutsideTheLabelKeepsSelectingAndScrollsUntilItEnds)
{
    InputField* field = FocusedField("abcdefghijklmnopqrstuvwxyz", Vector2(60, 30));
    Select(field, 0, 0);
    const int32_t shownAtFirst = field->DrawEnd();
    // Some text must be hidden on the right, or there would be nothing to scroll to.
    ASSERT_LT(shownAtFirst, 26);
    const KestrumEngine::Rect rect = field->get_textComponent()->get_rectTransform()->get_rect();
    // 20 units to the right of the label, so the drag goes on by itself over the frames, without
    // further pointer events.
    PointerEventRecord* outside = PointerAt(field, Vector2(rect.get_xMax() + 20.0f, 0.0f));
    field->ReceiveDragBegin(outside);
    field->ReceiveDrag(outside);
    // The pointer's character is the last shown one's end; the scrolling's first step follows at once.
    EXPECT_EQ(field->get_selectionFocusPosition(), shownAtFirst + 1);
    // Each frame of 0.25 s passes one wait of 0.05 s: the moving end goes one character right.
    m_Loop->RunFrames(4);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 0);
    // One step came with the drag itself and one with each of the four frames, so 1 + 4 = 5. A
    // frame of 0.25 s is longer than the wait of 0.05 s but still gives a single step.
    EXPECT_EQ(field->get_selectionFocusPosition(), shownAtFirst + 5);
    EXPECT_GT(field->DrawStart(), 0) << "the text scrolled";
    // The window follows the moving end, which is now the last position shown.
    EXPECT_EQ(field->DrawEnd(), field->get_selectionFocusPosition());
    field->ReceiveDragEnd(outside);
    // One frame for the running scroll to notice the end of the drag, before its position is taken
    // as the resting one.
    m_Loop->RunFrame();
    const int32_t stopped = field->get_selectionFocusPosition();
    m_Loop->RunFrames(3);
    EXPECT_EQ(field->get_selectionFocusPosition(), stopped) << "the drag ended";

    // On several lines, above the label the moving end goes up a line at a time, to the start.
    InputField* lines = FocusedField("abc\ndef\nghi", Vector2(200, 100), InputLineType::MultiLineNewline);
    // Position 10 is the third column of the last line, so the way up can be followed column by
    // column.
    Select(lines, 10, 10);
    const KestrumEngine::Rect box = lines->get_textComponent()->get_rectTransform()->get_rect();
    PointerEventRecord* above = PointerAt(lines, Vector2(0.0f, box.get_yMax() + 30.0f));
    lines->ReceiveDragBegin(above);
    lines->ReceiveDrag(above);
    EXPECT_EQ(lines->get_selectionFocusPosition(), 0) << "above the first line is the start";
    // The drag event alone jumped to the start. Setting the focus back leaves the pointer above
    // the label, so the frames below show the scrolling by itself.
    lines->set_selectionFocusPosition(10);
    m_Loop->RunFrame();
    // One line up in the same column is four characters back: 10, then 6, then 2. From the first
    // line there is no line above, so the next step goes to the start.
    EXPECT_EQ(lines->get_selectionFocusPosition(), 6);
    m_Loop->RunFrame();
    EXPECT_EQ(lines->get_selectionFocusPosition(), 2);
    m_Loop->RunFrame();
    EXPECT_EQ(lines->get_selectionFocusPosition(), 0);
    EXPECT_EQ(lines->get_selectionAnchorPosition(), 10);
    lines->ReceiveDragEnd(above);
}

TEST_F(InputFieldCaretTest, ADragOutsideCutShortByDeactivatingTheFieldCanStartAgain)
{
    InputField* field = FocusedField("abcdefghijklmnopqrstuvwxyz", Vector2(60, 30));
    Select(field, 0, 0);
    const KestrumEngine::Rect rect = field->get_textComponent()->get_rectTransform()->get_rect();
    PointerEventRecord* outside = PointerAt(field, Vector2(rect.get_xMax() + 20.0f, 0.0f));
    field->ReceiveDragBegin(outside);
    field->ReceiveDrag(outside);
    // Deactivated mid-drag, its coroutines stop.
    field->get_gameObject()->SetActive(false);
    field->get_gameObject()->SetActive(true);
    // Deactivating the object also took the focus, so the field is focused anew before the second
    // drag.
    field->ActivateInputField();
    field->LateUpdate();
    ASSERT_TRUE(field->get_isFocused());
    // Focusing selected the whole text again; the second drag should start from the same caret as
    // the first.
    Select(field, 0, 0);
    field->ReceiveDragBegin(outside);
    field->ReceiveDrag(outside);
    const int32_t first = field->get_selectionFocusPosition();
    m_Loop->RunFrames(2);
    // One step for each of the two frames. If the field still took the stopped scroll for a
    // running one, no new scroll would start and the focus would stay at first.
    EXPECT_EQ(field->get_selectionFocusPosition(), first + 2) << "the new drag scrolls";
    field->ReceiveDragEnd(outside);
}

TEST_F(InputFieldCaretTest, TheSupersededScreenToLocalMapsAnOverlayPointIntoTheLabel)
{
    InputField* field = NewField("Field");
    // Moved away from the origin, so that a result equal to the input would be wrong. On an
    // overlay canvas the screen point is the world point: 310 - 300 = 10 and 195 - 200 = -5.
    field->get_textComponent()->get_transform()->set_position(Vector3(300, 200, 0));
    EXPECT_EQ(field->ScreenToLocal(Vector2(310, 195)), Vector2(10, -5));
    // The mark is looked up in the type's runtime metadata. The null checks are assertions because
    // the method and the attribute are dereferenced right after them.
    const corvane::Method* method = corvane::ClassOf<InputField>().FindMethod("ScreenToLocal", 1);
    ASSERT_NE(method, nullptr);
    auto* mark = static_cast<System::ObsoleteAttribute*>(
        corvane::GetCustomAttribute(method->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(Utf8(mark->get_Message()), "This function is no longer used. Please use "
                                         "RectTransformUtility.ScreenPointToLocalPointInRectangle() instead.");
}
}
