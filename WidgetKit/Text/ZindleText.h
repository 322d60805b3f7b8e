#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Text/CharacterInfo.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

namespace KestrumEngine
{
class Font;
}
namespace System::Text
{
class StringBuilder;
}
class KitSymbol;
class UIFont;

enum class TextAlign : int32_t
{
    Auto = 0,
    Left = 1,
    Middle = 2,
    Right = 3,
    Justify = 4,
};

enum class SymbolMode : int32_t
{
    Off = 0,
    Plain = 1,
    Tinted = 2,
};

// The quad of one glyph relative to the pen and the baseline (y up), its four texture
// coordinates in vertex order, the pen advance and the texture channel it is stored in.
class KitGlyphQuad : public corvane::Object
{
    CORVANE_CLASS(KitGlyphQuad, corvane::Object)

    static KitGlyphQuad* New();

    KestrumEngine::Vector2 cornerA{0.0f, 0.0f};
    KestrumEngine::Vector2 cornerB{0.0f, 0.0f};
    KestrumEngine::Vector2 uvA{0.0f, 0.0f};
    KestrumEngine::Vector2 uvB{0.0f, 0.0f};
    KestrumEngine::Vector2 uvC{0.0f, 0.0f};
    KestrumEngine::Vector2 uvD{0.0f, 0.0f};
    float stepX = 0.0f;
    int32_t channelMask = 0;
};

// The tag state the printer owns while it prints: sub- or superscript and the five styles.
struct KitTextStyle
{
    int32_t subscriptMode = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool ignoreColor = false;
};

// The kit's text engine: one shared layout state that a caller fills (fonts, size, scale,
// alignment, box and wrap sizes, styles) before it measures, wraps, prints or hit-tests a text.
// Main thread only, one layout at a time; the state keeps what the previous caller left.
class ZindleText : public corvane::Object
{
    CORVANE_CLASS(ZindleText, corvane::Object)

    using Points = KitGrowableList<KestrumEngine::Vector3>;
    using Indices = KitGrowableList<int32_t>;
    using UVs = KitGrowableList<KestrumEngine::Vector2>;
    using Colours = KitGrowableList<KestrumEngine::Color32>;

    // Layout state and glyph access.
    static void RefreshMetrics(bool requestGlyphs = true);
    static void RequestGlyphs(corvane::String* text);
    static KitSymbol* MatchSymbolAt(corvane::String* text, int32_t offset, int32_t textLength);
    static float MeasureGlyph(int32_t ch, int32_t previous);
    static KitGlyphQuad* FetchGlyph(int32_t ch, int32_t previous);
    static bool IsSpaceChar(int32_t ch);
    static void ResetState();

    // Markup and colour text.
    static bool ConsumeTag(corvane::String* text, int32_t& index, KitGrowableList<KestrumEngine::Color>* colorStack,
                           bool premultiply, KitTextStyle& style);
    static bool ConsumeTag(corvane::String* text, int32_t& index);
    static corvane::String* StripSymbols(corvane::String* text);
    static KestrumEngine::Color ParseColor(corvane::String* text, int32_t offset);
    static KestrumEngine::Color ReadHexColor24(corvane::String* text, int32_t offset);
    static KestrumEngine::Color ReadHexColor32(corvane::String* text, int32_t offset);
    static float ReadHexAlpha(corvane::String* text, int32_t index);
    static corvane::String* EncodeColor(KestrumEngine::Color color);
    static corvane::String* EncodeColorHex6(KestrumEngine::Color color);
    static corvane::String* EncodeColorHex8(KestrumEngine::Color color);
    static corvane::String* EncodeAlphaHex(float alpha);
    static corvane::String* EncodeColor(corvane::String* text, KestrumEngine::Color color);
    static bool IsHexDigit(int32_t ch);
    // The name callers elsewhere use.
    static corvane::String* EncodeAlpha(float alpha) { return EncodeAlphaHex(alpha); }

    // Measuring and wrapping.
    static KestrumEngine::Vector2 MeasureText(corvane::String* text);
    static int32_t FitTailOffset(corvane::String* text);
    static corvane::String* FittingTail(corvane::String* text);
    static bool Wrap(corvane::String* text, corvane::String*& result, bool keepCharCount = false);
    static void BreakLine(System::Text::StringBuilder* builder);
    static void BreakLineInPlace(System::Text::StringBuilder* builder);

    // Printing.
    static void BuildTextMesh(corvane::String* text, Points* verts, UVs* uvs, Colours* cols);
    static void AlignLine(Points* verts, int32_t first, float lineWidth);

    // Character positions, caret and selection.
    static void BuildCaretStops(corvane::String* text, Points* points, Indices* indices);
    static void BuildCharacterBoxes(corvane::String* text, Points* points, Indices* indices);
    static void BuildCaretAndSelection(corvane::String* text, int32_t start, int32_t end, Points* caret,
                                       Points* highlight);
    static int32_t FindCharacterInBoxes(Points* points, Indices* indices, float x, float y);
    static int32_t FindNearestCharacter(Points* points, Indices* indices, float x, float y);

    // The text that stands in for an empty one when wrapping and hit-testing.
    static constexpr char16_t kPlaceholder[] = u" ";

    static inline UIFont* kitFont = nullptr;
    static inline KestrumEngine::Font* engineFont = nullptr;
    static inline KitGlyphQuad* glyphQuad = nullptr;
    static inline int32_t textSize = 16;
    static inline float glyphScale = 1.0f;
    static inline float pixelDensity = 1.0f;
    static inline int32_t textStyle = 0;
    static inline TextAlign textAlignment = TextAlign::Left;
    static inline KestrumEngine::Color baseTint{1.0f, 1.0f, 1.0f, 1.0f};
    static inline int32_t boxWidth = 1000000;
    static inline int32_t boxHeight = 1000000;
    static inline int32_t wrapWidth = 1000000;
    static inline int32_t wrapHeight = 1000000;
    static inline int32_t lineLimit = 0;
    static inline bool useGradient = false;
    static inline KestrumEngine::Color gradientLower{1.0f, 1.0f, 1.0f, 1.0f};
    static inline KestrumEngine::Color gradientUpper{1.0f, 1.0f, 1.0f, 1.0f};
    static inline bool parseMarkup = false;
    static inline float charSpacing = 0.0f;
    static inline float lineSpacing = 0.0f;
    static inline bool premultiplyColors = false;
    static inline SymbolMode symbolMode = SymbolMode::Off;
    static inline int32_t printSize = 0;
    static inline float printCharSpacing = 0.0f;
    static inline float printLineHeight = 0.0f;
    static inline float printBaseline = 0.0f;
    static inline bool symbolsActive = false;
    static inline KestrumEngine::Color clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    static inline KitGrowableList<KestrumEngine::Color>* colorStack = nullptr;
    static inline float markupAlpha = 1.0f;
    static inline KestrumEngine::CharacterInfo scratchCharInfo{};
    static inline KitGrowableList<float>* advanceScratch = nullptr;
    static inline KestrumEngine::Color32 gradientColorA{0, 0, 0, 0};
    static inline KestrumEngine::Color32 gradientColorB{0, 0, 0, 0};
    static constexpr float boldOffsets[8] = {-0.25f, 0.0f, 0.25f, 0.0f, 0.0f, -0.25f, 0.0f, 0.25f};

private:
    // The width a symbol or glyph takes at index i, spacing included, and the symbol when one
    // matched; 0 for a glyph the font lacks.
    static float AdvanceAt(corvane::String* text, int32_t i, int32_t previous, KitSymbol*& symbol);
    // Printing breaks lines itself only for the listed languages, or outside play.
    static bool PrintWrapsLines();
    static void EnsureLists();
};

// The name callers elsewhere give the text engine.
using KitText = ZindleText;
