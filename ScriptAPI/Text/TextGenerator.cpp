/*
 * Lays out text through an engine-side generator and keeps the results for reuse. Populate
 * compares the text and settings with the last ones and calls PopulateAlways when they differ;
 * that marks the cached lists stale, adjusts the settings to what the font can do and runs the
 * engine's layout. The vertex, character and line lists are fetched only when first asked for
 * after a layout. Counts and extents are read from the engine on each call, so they describe the
 * latest layout, including one made just to measure a text.
 */
#include "ScriptAPI/Text/TextGenerator.h"

#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Text/Font.h"

namespace KestrumEngine
{
namespace
{
constexpr char kFixedSizeAndStyleWarning[] =
    "A font that is not dynamic lays out at its own size and style: the requested size and style are ignored.";
constexpr char kFixedSizeBestFitWarning[] = "A font that is not dynamic cannot resize to fit: best fit is ignored.";

// Multiplies as unsigned, because signed overflow is undefined in C++. A product past 32 bits
// wraps: 1073741824 times 4 gives 0.
int32_t WrappingMultiply(int32_t value, uint32_t factor)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) * factor);
}
}

// The capacity counts characters. One more is added for the end of the text, and each takes four
// vertices: 50 gives room for 51 characters and 204 vertices. The line list starts at a fixed
// size.
TextGenerator* TextGenerator::New(int32_t capacity)
{
    auto* generator = static_cast<TextGenerator*>(corvane::NewObject(corvane::ClassOf<TextGenerator>()));
    const int32_t withEnd = corvane::WrappingAdd(capacity, 1);
    generator->m_Verts = List<UIVertex>::New(WrappingMultiply(withEnd, 4));
    generator->m_Characters = List<UICharInfo>::New(withEnd);
    generator->m_Lines = List<UILineInfo>::New(kLineCapacity);
    generator->Init();
    return generator;
}

void TextGenerator::Init()
{
    KS_INTERNAL_CALL("KestrumEngine.TextGenerator::Init()", void(TextGenerator*))(this);
}

void TextGenerator::Dispose()
{
    Dispose_cpp();
}

// Both Dispose and the finaliser release the engine-side generator through this call.
void TextGenerator::Dispose_cpp()
{
    KS_INTERNAL_CALL("KestrumEngine.TextGenerator::Dispose_cpp()", void(TextGenerator*))(this);
}

// Finalisers run on the main thread (the runtime invokes them there on demand), so the
// engine-side generator is released where it was made.
void TextGenerator::Finalize()
{
    FinalizeThenBase(*this, [this] { Dispose_cpp(); });
}

// The settings come by value, so the measuring methods and callers keep their own copy unchanged.
bool TextGenerator::Populate(corvane::String* text, TextGenerationSettings settings)
{
    // The flag is tested first because a null text could otherwise match the fields of a generator
    // that has laid out nothing yet. A failed layout is remembered as well: the same input returns
    // false again without another try.
    if (m_HasGenerated && corvane::String::op_Equality(text, m_LastString) && settings.Equals(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(text, settings);
}

bool TextGenerator::PopulateAlways(corvane::String* text, const TextGenerationSettings& settings)
{
    m_LastString = text;
    m_HasGenerated = true;
    // The lists still hold the previous layout; clearing the three flags makes each getter fetch
    // anew on its next call.
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    // The caller's settings, not the validated ones: the next identical call then finds them.
    m_LastSettings = settings;
    m_LastValid = Populate_Internal(text, ValidatedSettings(settings));
    return m_LastValid;
}

// Works on its own copy, so the settings remembered by PopulateAlways stay as the caller gave
// them. The font is tested before get_dynamic is called on it, and a missing font takes the same
// path as one that is not dynamic.
TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    // A destroyed font counts as none: the engine lays out nothing for it.
    if (KestrumEngine::Object::op_Implicit(settings.font) && settings.font->get_dynamic())
        return settings;
    if (settings.fontSize != 0 || settings.fontStyle != 0)
    {
        // Logged once per layout rather than per Populate: a repeat with the same text and
        // settings returns before it gets here.
        Debug::LogWarning(corvane::String::New(kFixedSizeAndStyleWarning));
        settings.fontSize = 0;
        settings.fontStyle = 0;
    }
    if (settings.bestFit)
    {
        Debug::LogWarning(corvane::String::New(kFixedSizeBestFitWarning));
        settings.bestFit = false;
    }
    return settings;
}

bool TextGenerator::Populate_Internal(corvane::String* text, const TextGenerationSettings& settings)
{
    // The engine call wants a pointer to a color it could write to, and the settings are const,
    // hence the local copy.
    Color color = settings.color;
    // The arguments follow the order of the signature string, not of the struct. Neighbours such
    // as scaleFactor and lineGap, or verticalWrap and horizontalWrap, share a type, so swapping
    // them would still compile.
    return KS_INTERNAL_CALL(
        "KestrumEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(KestrumEngine.TextGenerator,System.String,"
        "KestrumEngine.Font,KestrumEngine.Color&,System.Int32,System.Single,System.Single,System.Int32,System.Boolean,"
        "System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,System.Int32,System.Single,"
        "System.Single,System.Single,System.Single,System.Boolean,System.Boolean)",
        bool(TextGenerator*, corvane::String*, Font*, Color*, int32_t, float, float, int32_t, bool, bool, int32_t,
             int32_t, int32_t, int32_t, bool, int32_t, float, float, float, float, bool, bool))(
        this, text, settings.font, &color, settings.fontSize, settings.scaleFactor, settings.lineGap,
        settings.fontStyle, settings.richText, settings.bestFit, settings.bestFitMinSize, settings.bestFitMaxSize,
        settings.verticalWrap, settings.horizontalWrap, settings.computeBounds, settings.anchor, settings.extents.x,
        settings.extents.y, settings.pivot.x, settings.pivot.y, settings.allowOutOfBounds, settings.alignToGeometry);
}

// Lets the text run on in both directions, so the width is that of the unwrapped text. The
// measuring layout replaces the previous one; populate again with the real settings before reading
// vertices.
float TextGenerator::PreferredTextWidth(corvane::String* text, TextGenerationSettings settings)
{
    settings.horizontalWrap = TextGenerationSettings::kOverflow;
    settings.verticalWrap = TextGenerationSettings::kOverflow;
    settings.computeBounds = true;
    Populate(text, settings);
    return get_rectExtents().width;
}

// Leaves horizontalWrap as given, so a text that wraps at extents.x is measured with all its
// lines. As with the width, the measuring layout becomes the current one.
float TextGenerator::PreferredTextHeight(corvane::String* text, TextGenerationSettings settings)
{
    settings.verticalWrap = TextGenerationSettings::kOverflow;
    settings.computeBounds = true;
    Populate(text, settings);
    return get_rectExtents().height;
}

// Returns the generator's own list, not a copy. The list object stays the same across layouts, so
// a caller that needs old vertices later must copy them.
TextGenerator::List<UIVertex>* TextGenerator::get_verts()
{
    if (!m_CachedVerts)
    {
        GetVertices(m_Verts);
        m_CachedVerts = true;
    }
    return m_Verts;
}

TextGenerator::List<UICharInfo>* TextGenerator::get_characters()
{
    if (!m_CachedCharacters)
    {
        GetCharacters(m_Characters);
        m_CachedCharacters = true;
    }
    return m_Characters;
}

TextGenerator::List<UILineInfo>* TextGenerator::get_lines()
{
    if (!m_CachedLines)
    {
        GetLines(m_Lines);
        m_CachedLines = true;
    }
    return m_Lines;
}

// The list crosses as a plain object, so the compiler does not check its element type; it has to
// be a list of UIVertex.
void TextGenerator::GetVerticesInternal(corvane::Object* vertices)
{
    KS_INTERNAL_CALL("KestrumEngine.TextGenerator::GetVerticesInternal(System.Object)",
                     void(TextGenerator*, corvane::Object*))
    (this, vertices);
}

void TextGenerator::GetCharactersInternal(corvane::Object* characters)
{
    KS_INTERNAL_CALL("KestrumEngine.TextGenerator::GetCharactersInternal(System.Object)",
                     void(TextGenerator*, corvane::Object*))
    (this, characters);
}

void TextGenerator::GetLinesInternal(corvane::Object* lines)
{
    KS_INTERNAL_CALL("KestrumEngine.TextGenerator::GetLinesInternal(System.Object)",
                     void(TextGenerator*, corvane::Object*))
    (this, lines);
}

Rect TextGenerator::get_rectExtents()
{
    Rect extents{};
    KS_INTERNAL_CALL("KestrumEngine.TextGenerator::INTERNAL_get_rectExtents(KestrumEngine.Rect&)",
                     void(TextGenerator*, Rect*))
    (this, &extents);
    return extents;
}

int32_t TextGenerator::get_vertexCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.TextGenerator::get_vertexCount()", int32_t(TextGenerator*))(this);
}

int32_t TextGenerator::get_characterCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.TextGenerator::get_characterCount()", int32_t(TextGenerator*))(this);
}

int32_t TextGenerator::get_lineCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.TextGenerator::get_lineCount()", int32_t(TextGenerator*))(this);
}

int32_t TextGenerator::get_fontSizeUsedForBestFit()
{
    return KS_INTERNAL_CALL("KestrumEngine.TextGenerator::get_fontSizeUsedForBestFit()", int32_t(TextGenerator*))(this);
}

// Derives the count from the quads, four vertices each, less one quad for the end of the text, and
// keeps it between 0 and the text length. 16 vertices give 3, no vertices give -1 and so 0, and 28
// vertices for a text of 5 give 6, cut to 5.
int32_t TextGenerator::get_visibleCharacterCount()
{
    // Also covers a generator without any layout yet, and keeps GetLength below from being called
    // on null.
    if (corvane::String::IsNullOrEmpty(m_LastString))
        return 0;
    const int32_t quads = corvane::WrappingAdd(get_vertexCount(), -4) / 4;
    const int32_t length = m_LastString->GetLength();
    return quads <= 0 ? 0 : (quads < length ? quads : length);
}

using corvane::kFieldPrivate;
using TextGeneratorConstruction = TextGenerator* (*)(int32_t);

// The cast selects the New that takes a capacity as the one scripts can call. WithFinalizer is
// listed so that Finalize takes part in releasing the engine-side generator.
CORVANE_DEFINE_CLASS(TextGenerator, KestrumEngineAssembly, "KestrumEngine", "TextGenerator",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Ptr, kFieldPrivate),
                     CORVANE_FIELD(m_LastString, kFieldPrivate), CORVANE_FIELD(m_LastSettings, kFieldPrivate),
                     CORVANE_FIELD(m_HasGenerated, kFieldPrivate), CORVANE_FIELD(m_LastValid, kFieldPrivate),
                     CORVANE_FIELD(m_Verts, kFieldPrivate), CORVANE_FIELD(m_Characters, kFieldPrivate),
                     CORVANE_FIELD(m_Lines, kFieldPrivate), CORVANE_FIELD(m_CachedVerts, kFieldPrivate),
                     CORVANE_FIELD(m_CachedCharacters, kFieldPrivate), CORVANE_FIELD(m_CachedLines, kFieldPrivate),
                     corvane::WithFinalizer(),
                     CORVANE_METHOD_NAMED("New", static_cast<TextGeneratorConstruction>(&TextGenerator::New)),
                     CORVANE_METHOD(Init), CORVANE_METHOD(Dispose), CORVANE_METHOD(Dispose_cpp),
                     CORVANE_METHOD(Invalidate), CORVANE_METHOD(Populate), CORVANE_METHOD(PreferredTextWidth),
                     CORVANE_METHOD(PreferredTextHeight), CORVANE_METHOD(get_verts), CORVANE_METHOD(get_characters),
                     CORVANE_METHOD(get_lines), CORVANE_METHOD(GetVertices), CORVANE_METHOD(GetCharacters),
                     CORVANE_METHOD(GetLines), CORVANE_METHOD(GetVerticesInternal),
                     CORVANE_METHOD(GetCharactersInternal), CORVANE_METHOD(GetLinesInternal),
                     CORVANE_METHOD(get_rectExtents), CORVANE_METHOD(get_vertexCount),
                     CORVANE_METHOD(get_characterCount), CORVANE_METHOD(get_lineCount),
                     CORVANE_METHOD(get_fontSizeUsedForBestFit), CORVANE_METHOD(get_visibleCharacterCount))
}
