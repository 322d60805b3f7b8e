#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace KestrumEngine
{
class Font;
}

// The font settings of a UI text, stored with it: font, size, style, best fit and its size range,
// alignment (a text anchor, 0 upper left to 8 lower right), rich text, overflow modes and line
// spacing. Plain values: the text that owns them decides what a change means; only a load mends
// sizes that do not fit together.
class FontSettingsRecord : public corvane::Object
{
    CORVANE_CLASS(FontSettingsRecord, corvane::Object)

    // A new record with the defaults below.
    static FontSettingsRecord* get_defaultFontData();

    KestrumEngine::Font* get_font() { return m_Font; }
    void set_font(KestrumEngine::Font* value) { m_Font = value; }
    int32_t get_fontSize() { return m_FontSize; }
    void set_fontSize(int32_t value) { m_FontSize = value; }
    int32_t get_fontStyle() { return m_FontStyle; }
    void set_fontStyle(int32_t value) { m_FontStyle = value; }
    bool get_bestFit() { return m_BestFit; }
    void set_bestFit(bool value) { m_BestFit = value; }
    int32_t get_minSize() { return m_MinSize; }
    void set_minSize(int32_t value) { m_MinSize = value; }
    int32_t get_maxSize() { return m_MaxSize; }
    void set_maxSize(int32_t value) { m_MaxSize = value; }
    int32_t get_alignment() { return m_Alignment; }
    void set_alignment(int32_t value) { m_Alignment = value; }
    bool get_alignByGeometry() { return m_AlignByGeometry; }
    void set_alignByGeometry(bool value) { m_AlignByGeometry = value; }
    bool get_richText() { return m_RichText; }
    void set_richText(bool value) { m_RichText = value; }
    int32_t get_horizontalOverflow() { return m_HorizontalOverflow; }
    void set_horizontalOverflow(int32_t value) { m_HorizontalOverflow = value; }
    int32_t get_verticalOverflow() { return m_VerticalOverflow; }
    void set_verticalOverflow(int32_t value) { m_VerticalOverflow = value; }
    float get_lineSpacing() { return m_LineSpacing; }
    void set_lineSpacing(float value) { m_LineSpacing = value; }

    void OnBeforeSerialize() {}
    // Stored sizes brought into one consistent range: the size within 0 to 300, the best-fit
    // minimum not above it, the maximum not below it.
    void OnAfterDeserialize();

    KestrumEngine::Font* m_Font = nullptr;
    int32_t m_FontSize = 14;
    int32_t m_FontStyle = 0;
    bool m_BestFit = false;
    int32_t m_MinSize = 10;
    int32_t m_MaxSize = 40;
    int32_t m_Alignment = 0;
    bool m_AlignByGeometry = false;
    bool m_RichText = true;
    // 0 wraps and truncates; 1 lets the text pass its rect.
    int32_t m_HorizontalOverflow = 0;
    int32_t m_VerticalOverflow = 0;
    float m_LineSpacing = 1.0f;
};
