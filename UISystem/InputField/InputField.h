#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Color.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/InputField/InputFieldTypes.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

#include <string_view>
#include <utility>

class BaseEventRecord;
class Graphic;
class PointerEventRecord;
class Text;
namespace KestrumEngine
{
class CanvasRenderer;
class Coroutine;
class Event;
class Mesh;
class RectTransform;
class TextGenerator;
class TouchScreenKeyboard;
}
class VertexHelper;

// A single-line or multi-line text entry control. It owns the text, runs every entered character
// through its validation, keeps the caret and selection as two character indices and feeds the
// shown part of the text (masked for passwords) into its label. Caret and selection are drawn
// by a caret object of its own beside the label, rebuilt late in the canvas rebuild pass.
class InputField : public Selectable, public CanvasRebuildElement
{
    CORVANE_CLASS(InputField, Selectable)

    InputField();

    corvane::String* get_text() { return m_Text; }
    // Validates character by character when a validation is in force, else cuts to the limit;
    // the same text again changes nothing and raises nothing.
    void set_text(corvane::String* value);
    bool get_isFocused() { return m_AllowInput; }
    float get_caretBlinkRate() { return m_CaretBlinkRate; }
    void set_caretBlinkRate(float value);
    int32_t get_caretWidth() { return m_CaretWidth; }
    void set_caretWidth(int32_t value);
    Text* get_textComponent() { return m_TextComponent; }
    void set_textComponent(Text* value);
    Graphic* get_placeholder() { return m_Placeholder; }
    void set_placeholder(Graphic* value);
    // The own caret colour when asked for, else the label's.
    KestrumEngine::Color get_caretColor();
    void set_caretColor(KestrumEngine::Color value);
    bool get_customCaretColor() { return m_CustomCaretColor; }
    void set_customCaretColor(bool value);
    KestrumEngine::Color get_selectionColor() { return m_SelectionColor; }
    void set_selectionColor(KestrumEngine::Color value);
    InputTextEvent* get_onEndEdit() { return m_OnEndEdit; }
    void set_onEndEdit(InputTextEvent* value);
    InputTextEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(InputTextEvent* value);
    // The former name of the value-changed event.
    InputTextEvent* get_onValueChange() { return get_onValueChanged(); }
    void set_onValueChange(InputTextEvent* value) { set_onValueChanged(value); }
    ValidateInputCharacter* get_onValidateInput() { return m_OnValidateInput; }
    void set_onValidateInput(ValidateInputCharacter* value);
    InputContentType get_contentType() { return m_ContentType; }
    // Applies the preset; custom and unknown values leave the settings alone.
    void set_contentType(InputContentType value);
    InputLineType get_lineType() { return m_LineType; }
    void set_lineType(InputLineType value);
    InputKind get_inputType() { return m_InputType; }
    void set_inputType(InputKind value);
    int32_t get_keyboardType() { return m_KeyboardType; }
    void set_keyboardType(int32_t value);
    InputCharacterValidation get_characterValidation() { return m_CharacterValidation; }
    void set_characterValidation(InputCharacterValidation value);
    int32_t get_characterLimit() { return m_CharacterLimit; }
    // Negative limits mean no limit (0).
    void set_characterLimit(int32_t value);
    char16_t get_asteriskChar() { return m_AsteriskChar; }
    void set_asteriskChar(char16_t value);
    bool get_readOnly() { return m_ReadOnly; }
    void set_readOnly(bool value) { m_ReadOnly = value; }
    bool get_multiLine() { return m_LineType != InputLineType::SingleLine; }
    bool get_wasCanceled() { return m_WasCanceled; }
    // Only where the system keyboard can show its own text box does the setting count.
    bool get_shouldHideMobileInput();
    void set_shouldHideMobileInput(bool value);

    // The built-in validation of one character to be inserted at pos; 0 refuses it.
    char16_t Validate(corvane::String* text, int32_t pos, char16_t ch);
    // Whether the label can show a typed character: never delete, always tab and line feed,
    // otherwise when the label's font has it.
    bool IsValidChar(char16_t ch);

    // Caret and selection: the anchor (caret position) and the moving end (select position).
    int32_t get_caretPosition() { return CaretSelectPosition(); }
    void set_caretPosition(int32_t value);
    int32_t get_selectionAnchorPosition() { return CaretPosition(); }
    // Ignored while the input method is composing.
    void set_selectionAnchorPosition(int32_t value);
    int32_t get_selectionFocusPosition() { return CaretSelectPosition(); }
    void set_selectionFocusPosition(int32_t value);
    bool get_hasSelection() { return CaretPosition() != CaretSelectPosition(); }
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    void SelectAll();
    void OnFocus() { SelectAll(); }
    void MoveLeft(bool shift, bool word);
    void MoveRight(bool shift, bool word);
    void MoveUp(bool shift, bool toFirst);
    void MoveDown(bool shift, bool toLast);
    void Backspace();
    void ForwardDelete();
    virtual void Append(corvane::String* input);
    virtual void Append(char16_t input);
    corvane::String* GetSelectedString();
    void ForceLabelUpdate() { UpdateLabel(); }
    // Shows the text, or its mask, with the composition at the caret in the label; the
    // placeholder only while there is no text.
    void UpdateLabel();

    // Keys of one event: edits, moves, the clipboard; Return on a single line and Escape finish.
    InputEditResult KeyPressed(KestrumEngine::Event* evt);
    void ProcessEvent(KestrumEngine::Event* evt) { KeyPressed(evt); }
    // The system copy buffer.
    static corvane::String* get_clipboard();
    static void set_clipboard(corvane::String* value);
    // Every frame while selected: the queued key events and select-all commands, while focused.
    void ReceiveSelectedUpdate(BaseEventRecord* eventData);

    // Focus comes in the next late update, if the field can take it.
    void ActivateInputField();
    // Ends the edit: a cancelled one gets its old text back; end-edit is raised with the text.
    void DeactivateInputField();
    void LateUpdate();
    void HandleSelect(BaseEventRecord* eventData) override;
    void HandleDeselect(BaseEventRecord* eventData) override;
    void ReceivePointerClick(PointerEventRecord* eventData);
    void ReceiveSubmit(BaseEventRecord* eventData);
    // A press on a focused field puts both caret positions at the character under the pointer.
    void HandlePointerDown(PointerEventRecord* eventData) override;
    // The character before which a point of the label's rect lies, by the label's own layout.
    int32_t CharacterIndexAt(KestrumEngine::Vector2 localPoint);
    // A focused field stays highlighted while it keeps the focus.
    void DoStateTransition(SelectionState state, bool instant) override;
    // A drag with the left button moves the selection's moving end to the character under the
    // pointer; outside the label it keeps moving it, a line or a character at a time.
    void ReceiveDragBegin(PointerEventRecord* eventData);
    void ReceiveDrag(PointerEventRecord* eventData);
    void ReceiveDragEnd(PointerEventRecord* eventData);
    // A screen point in the label's plane, in the label's space; superseded by the rect transform
    // utility's conversion.
    KestrumEngine::Vector2 ScreenToLocal(KestrumEngine::Vector2 screen);

    // Queues the caret and selection for the late render stage of the rebuild pass.
    void MarkCaretGeometryDirty();
    // The rebuild element: the caret and selection are drawn in the late render stage.
    void RunStage(CanvasRebuildStage stage) override;
    KestrumEngine::Transform* get_transform() override { return Component::get_transform(); }
    void LayoutFinished() override {}
    void GraphicsFinished() override {}
    bool IsGone() override { return IsDestroyed(); }
    // Both caret positions inside the shown range.
    bool IsSelectionVisible();
    // Whether the caret shows in the current blink phase.
    bool IsCaretVisible() const { return m_CaretVisible; }
    // The caret object's parts, made by the first geometry update.
    KestrumEngine::RectTransform* CaretRect() { return m_CaretRectTrans; }
    KestrumEngine::CanvasRenderer* CaretRenderer() { return m_CachedInputRenderer; }
    // The caret and selection mesh, made on first use and again after it was destroyed.
    KestrumEngine::Mesh* get_mesh();

    // Shows the stored text in the label from its start.
    void OnEnable() override;
    void OnDisable() override;

    // The character range of the display text the label shows.
    int32_t DrawStart() const { return m_DrawStart; }
    int32_t DrawEnd() const { return m_DrawEnd; }
    // The laid-out display text, made on first use.
    KestrumEngine::TextGenerator* get_cachedInputTextGenerator();

    // Serialized fields, in their stored order.
    Text* m_TextComponent = nullptr;
    Graphic* m_Placeholder = nullptr;
    InputContentType m_ContentType = InputContentType::Standard;
    InputKind m_InputType = InputKind::Standard;
    char16_t m_AsteriskChar = u'*';
    int32_t m_KeyboardType = 0;
    InputLineType m_LineType = InputLineType::SingleLine;
    bool m_HideMobileInput = false;
    InputCharacterValidation m_CharacterValidation = InputCharacterValidation::None;
    int32_t m_CharacterLimit = 0;
    InputTextEvent* m_OnEndEdit = nullptr;
    InputTextEvent* m_OnValueChanged = nullptr;
    ValidateInputCharacter* m_OnValidateInput = nullptr;
    KestrumEngine::Color m_CaretColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    bool m_CustomCaretColor = false;
    KestrumEngine::Color m_SelectionColor{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    corvane::String* m_Text = nullptr;
    float m_CaretBlinkRate = 0.85f;
    int32_t m_CaretWidth = 1;
    bool m_ReadOnly = false;
    // The laid-out display text; engine side given back by its owner's disposal.
    KestrumEngine::TextGenerator* m_InputTextCache = nullptr;
    KestrumEngine::RectTransform* m_CaretRectTrans = nullptr;
    KestrumEngine::CanvasRenderer* m_CachedInputRenderer = nullptr;
    KestrumEngine::Mesh* m_Mesh = nullptr;

protected:
    // The positions with the composition text counted in, clamped into the text.
    int32_t CaretPosition();
    void SetCaretPosition(int32_t value);
    int32_t CaretSelectPosition();
    void SetCaretSelectPosition(int32_t value);
    void SetBothCaretPositions(int32_t value);
    void SendValueChanged();
    void SendOnSubmit();
    void SendValueChangedAndUpdateLabel();

    KestrumEngine::TouchScreenKeyboard* m_Keyboard = nullptr;
    bool m_AllowInput = false;
    bool m_WasCanceled = false;
    bool m_ShouldActivateNextUpdate = false;
    bool m_HasDoneFocusTransition = false;
    corvane::String* m_TextBeforeEdit = nullptr;
    // The event the queued input is taken into, made on first use.
    KestrumEngine::Event* m_ProcessingEvent = nullptr;
    bool m_UpdateDrag = false;
    bool m_DragPositionOutOfBounds = false;
    bool m_CaretVisible = false;
    KestrumEngine::Coroutine* m_BlinkCoroutine = nullptr;
    float m_BlinkStartTime = 0.0f;
    KestrumEngine::Coroutine* m_DragCoroutine = nullptr;

private:
    void ApplyContentType();
    void SwitchToCustom();
    char16_t ValidateWithField(std::u16string_view text, int32_t pos, char16_t ch);
    void MoveCaretTo(int32_t target, bool shift);
    bool CollapseSelection(bool shift, bool forward);
    std::pair<int32_t, int32_t> SelectedRange();
    void RemoveCharacterAt(int32_t index);
    void DeleteSelection();
    void Insert(char16_t ch);
    void ReplaceText(std::u16string_view text);
    int32_t NextWordStart();
    int32_t PreviousWordStart();
    // The line of a character and the index a line ends at (its last character, or the visible
    // count on the last line), in a laid-out text.
    static int32_t LineOf(KestrumEngine::TextGenerator* layout, int32_t index);
    int32_t LineStart(int32_t line);
    static int32_t LineEnd(KestrumEngine::TextGenerator* layout, int32_t line);
    int32_t LineUpPosition(int32_t index, bool toFirst);
    int32_t LineDownPosition(int32_t index, bool toLast);
    void AdjustVisibleRange(int32_t caret);
    void ActivateNow();
    // The keyboard's text taken in: validated, cut to the limit; false when a line break ends the edit.
    bool TakeKeyboardText(corvane::String* typed);
    bool ControlHeld(int32_t modifiers);
    // Active, interactable, the left button, a label and no keyboard open.
    bool MayDrag(PointerEventRecord* eventData);
    int32_t LabelLineAt(float y, KestrumEngine::TextGenerator* layout, float pixelsPerUnit);
    // The pointer of the record in the label's rect.
    KestrumEngine::Vector2 PointerInLabel(PointerEventRecord* eventData);
    static corvane::Enumerator ScrollWhileDraggingOutside(InputField* field, PointerEventRecord* eventData);
    // The blink restarts in its visible phase.
    void ShowCaret();
    void StartCaretBlink();
    static corvane::Enumerator CaretBlink(InputField* field);
    // Gives the label (or takes back) the two listeners to its vertices changing.
    void ListenToLabel(bool listen);
    void UpdateCaretGeometry();
    void CreateCaretObject();
    // The caret object's rect transform follows the label's.
    void MatchCaretRectToLabel();
    void FillCaretMesh(KestrumEngine::Mesh* mesh);
    void AddCaretQuad(VertexHelper* vertices, KestrumEngine::Vector2 snap);
    void AddSelectionQuads(VertexHelper* vertices, KestrumEngine::Vector2 snap);

    int32_t m_CaretPosition = 0;
    int32_t m_CaretSelectPosition = 0;
    bool m_PreventFontCallback = false;
    int32_t m_DrawStart = 0;
    int32_t m_DrawEnd = 0;
};
