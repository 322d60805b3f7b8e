#pragma once

#include "UISystem/Graphics/MaskedGraphic.h"

namespace KestrumEngine
{
class TextGenerator;
}

namespace KestrumEngine::UI
{
// The UI text: its string, its font size and whether it shrinks to fit its rect, with the text
// generator that keeps the last layout (the best-fit size among it). This form holds the settings
// and the generator; laying the string out into the graphic's mesh joins it with the text's font.
class Text : public MaskedGraphic
{
    CORVANE_CLASS(Text, MaskedGraphic)

    virtual corvane::String* get_text() { return m_Text; }
    // A changed string marks the layout and the vertices for rebuilding.
    virtual void set_text(corvane::String* value);
    int32_t get_fontSize() { return m_FontSize; }
    void set_fontSize(int32_t value);
    bool get_resizeTextForBestFit() { return m_BestFit; }
    void set_resizeTextForBestFit(bool value);
    // Made on first use, kept for the text's life.
    TextGenerator* get_cachedTextGenerator();
    // The generator's engine side goes with the text, not when the collector finds it.
    void OnDestroy() override;

    static constexpr int32_t kDefaultFontSize = 14;

    corvane::String* m_Text = nullptr;
    int32_t m_FontSize = kDefaultFontSize;
    bool m_BestFit = false;
    TextGenerator* m_TextCache = nullptr;
};
}
