#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class Font;
class GUIContent;
class GUIStyleState;
class RectOffset;
class Texture;

// The script side of an immediate-mode style: the engine's style record behind m_Ptr holds every
// setting; this object forwards reads and writes to it and keeps one wrapper per state and offset
// slot, made on first read.
class GUIStyle : public corvane::Object
{
    CORVANE_CLASS(GUIStyle, corvane::Object)

    static constexpr int32_t kStateSlotCount = 8;
    static constexpr int32_t kImageOnly = 2;

    static GUIStyle* New();
    static GUIStyle* New(GUIStyle* other);
    // A style with the defaults: no backgrounds, black text.
    void Construct();
    // A style with a copy of every setting of the other.
    void ConstructCopy(GUIStyle* other);
    void Finalize() override;
    // Run by the engine for every style it has just read: the wrappers are made again over the
    // freshly read slots.
    void InternalOnAfterDeserialize();

    // The shared empty style.
    static GUIStyle* get_none();
    // The engine's font for styles without one of their own.
    static void SetDefaultFont(Font* font);
    // The current skin's style of that name (its missing-style marker when absent).
    static GUIStyle* FromName(corvane::String* name);

    corvane::String* get_name();
    void set_name(corvane::String* name);
    // The eight looks in slot order: normal, hover, active, focused, then the "on" forms.
    GUIStyleState* GetState(int32_t slot);
    void SetState(int32_t slot, GUIStyleState* state);
    GUIStyleState* get_normal() { return GetState(0); }
    void set_normal(GUIStyleState* state) { SetState(0, state); }
    GUIStyleState* get_hover() { return GetState(1); }
    void set_hover(GUIStyleState* state) { SetState(1, state); }
    GUIStyleState* get_active() { return GetState(2); }
    void set_active(GUIStyleState* state) { SetState(2, state); }
    GUIStyleState* get_focused() { return GetState(3); }
    void set_focused(GUIStyleState* state) { SetState(3, state); }
    GUIStyleState* get_onNormal() { return GetState(4); }
    void set_onNormal(GUIStyleState* state) { SetState(4, state); }
    GUIStyleState* get_onHover() { return GetState(5); }
    void set_onHover(GUIStyleState* state) { SetState(5, state); }
    GUIStyleState* get_onActive() { return GetState(6); }
    void set_onActive(GUIStyleState* state) { SetState(6, state); }
    GUIStyleState* get_onFocused() { return GetState(7); }
    void set_onFocused(GUIStyleState* state) { SetState(7, state); }
    RectOffset* get_border() { return GetOffset(m_BorderCache, kBorderSlot); }
    void set_border(RectOffset* offset) { SetOffset(kBorderSlot, offset); }
    RectOffset* get_margin() { return GetOffset(m_MarginCache, kMarginSlot); }
    void set_margin(RectOffset* offset) { SetOffset(kMarginSlot, offset); }
    RectOffset* get_padding() { return GetOffset(m_PaddingCache, kPaddingSlot); }
    void set_padding(RectOffset* offset) { SetOffset(kPaddingSlot, offset); }
    RectOffset* get_overflow() { return GetOffset(m_OverflowCache, kOverflowSlot); }
    void set_overflow(RectOffset* offset) { SetOffset(kOverflowSlot, offset); }

    int32_t get_imagePosition();
    void set_imagePosition(int32_t value);
    int32_t get_alignment();
    void set_alignment(int32_t value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    int32_t get_clipping();
    void set_clipping(int32_t value);
    Vector2 get_contentOffset();
    void set_contentOffset(Vector2 value);
    // Both names reach the one clip offset of the record.
    Vector2 get_clipOffset();
    void set_clipOffset(Vector2 value);
    // The same native value under its other name.
    Vector2 get_Internal_clipOffset() { return get_clipOffset(); }
    void set_Internal_clipOffset(Vector2 value) { set_clipOffset(value); }
    float get_fixedWidth();
    void set_fixedWidth(float value);
    float get_fixedHeight();
    void set_fixedHeight(float value);
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    Font* get_font();
    void set_font(Font* font);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    int32_t get_fontStyle();
    void set_fontStyle(int32_t value);
    bool get_richText();
    void set_richText(bool value);
    // The engine's line height rounded to a whole pixel, halves to the even neighbour.
    float get_lineHeight();
    // Word-wrapped text without a fixed height, unless only an image is shown.
    bool get_heightDependsOnWidth();

    // Drawing, during the repaint pass: the content in the looks the flags choose, or in the
    // looks the engine derives from the control ID.
    void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, corvane::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on = false);

    // The text cursor at the character index, on the repaint event only, blinking by the current
    // skin's settings.
    void DrawCursor(Rect position, GUIContent* content, int32_t controlID, int32_t characterIndex);
    // The content with its selection (or input-method composition) and cursor.
    void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelected,
                               int32_t lastSelected, bool selectionAsComposition = false);
    // The settings' cursor colour in the visible half of the blink, else transparent black.
    static Color CursorColorNow();

    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex);
    int32_t GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition);
    int32_t GetNumCharactersThatFitWithinWidth(corvane::String* text, float width);
    Vector2 CalcSize(GUIContent* content);
    Vector2 CalcSizeWithConstraints(GUIContent* content, Vector2 constraints);
    // The height of the content wrapped at the width.
    float CalcHeight(GUIContent* content, float width);
    // The narrowest and widest the content can be laid out.
    void CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth);
    // The content size with the padding added, rounded up; fixed sizes win.
    Vector2 CalcPaddedSize(Vector2 contentSize);
    corvane::String* ToString();

    System::IntPtr m_Ptr = nullptr;
    GUIStyleState* m_Normal = nullptr;
    GUIStyleState* m_Hover = nullptr;
    GUIStyleState* m_Active = nullptr;
    GUIStyleState* m_Focused = nullptr;
    GUIStyleState* m_OnNormal = nullptr;
    GUIStyleState* m_OnHover = nullptr;
    GUIStyleState* m_OnActive = nullptr;
    GUIStyleState* m_OnFocused = nullptr;
    RectOffset* m_BorderCache = nullptr;
    RectOffset* m_PaddingCache = nullptr;
    RectOffset* m_MarginCache = nullptr;
    RectOffset* m_OverflowCache = nullptr;
    Font* m_CachedFont = nullptr;

    static inline bool highlightKeyboardFocus = true;
    static inline GUIStyle* none = nullptr;

private:
    // Offset slots of the engine record.
    static constexpr int32_t kBorderSlot = 0;
    static constexpr int32_t kMarginSlot = 1;
    static constexpr int32_t kPaddingSlot = 2;
    static constexpr int32_t kOverflowSlot = 3;

    GUIStyleState*& StateCache(int32_t slot);
    RectOffset* GetOffset(RectOffset*& cache, int32_t slot);
    void SetOffset(int32_t slot, RectOffset* offset);
    void* GetStyleStatePtr(int32_t slot);
};
}
