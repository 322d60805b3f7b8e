#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::Font;
using KestrumEngine::Rect;
using KestrumEngine::TextGenerationSettings;
using KestrumEngine::TextGenerator;
using KestrumEngine::UIVertex;

namespace
{
// What the engine side of the generators saw.
struct PopulateCall
{
    // A null string is stored as "<null>", so it can be told apart from an empty one.
    std::string text;
    Font* font;
    int32_t fontSize, fontStyle, verticalWrap, horizontalWrap;
    bool bestFit, computeBounds, allowOutOfBounds;
};
struct EngineSide
{
    std::vector<PopulateCall> populates;
    std::vector<TextGenerator*> inited;
    // Finalisers of generators from earlier work can add entries here too, so a test should count
    // one generator's entries and not the size.
    std::vector<TextGenerator*> disposed;
    int vertexFills = 0;
    int characterFills = 0;
    int lineFills = 0;
    int32_t vertexCount = 0;
    std::map<Font*, bool> dynamicFonts;
};
EngineSide s_Engine;
// The stand-ins keep no native generator in the script object: its finaliser may run after the
// test, when the engine's own natives are back.
void Init(TextGenerator* self)
{
    s_Engine.inited.push_back(self);
}

void Dispose(TextGenerator* self)
{
    s_Engine.disposed.push_back(self);
}

bool Populate(TextGenerator*, corvane::String* text, Font* font, KestrumEngine::Color*, int32_t fontSize, float, float,
              int32_t fontStyle, bool, bool bestFit, int32_t, int32_t, int32_t verticalWrap, int32_t horizontalWrap,
              bool computeBounds, int32_t, float, float, float, float, bool allowOutOfBounds, bool)
{
    // Keeps the arguments as they arrive at the engine, after the script side has adjusted them.
    // That makes a difference between the caller's settings and the ones really laid out visible
    // to a test.
    s_Engine.populates.push_back({text != nullptr ? text->ToUtf8() : "<null>", font, fontSize, fontStyle, verticalWrap,
                                  horizontalWrap, bestFit, computeBounds, allowOutOfBounds});
    return true;
}

void GetRectExtents(TextGenerator*, Rect* extents)
{
    *extents = Rect(0.0f, 0.0f, 123.0f, 45.0f);
}

int32_t GetVertexCount(TextGenerator*)
{
    return s_Engine.vertexCount;
}

void FillVertices(TextGenerator*, corvane::Object* list)
{
    ++s_Engine.vertexFills;
    auto* vertices = static_cast<System::Collections::Generic::List<UIVertex>*>(list);
    // Clearing first makes a refill replace the old contents: going from 8 vertices to 4 leaves 4,
    // not 12.
    vertices->Clear();
    for (int32_t i = 0; i < s_Engine.vertexCount; ++i)
        vertices->Add(UIVertex{});
}

void FillCharacters(TextGenerator*, corvane::Object*)
{
    // Counts the call and leaves the list empty, so a getter that took an empty list to mean "not
    // filled yet" would be caught calling twice.
    ++s_Engine.characterFills;
}

void FillLines(TextGenerator*, corvane::Object*)
{
    ++s_Engine.lineFills;
}

bool IsDynamic(Font* font)
{
    // A font that did not come from NewFont makes at() throw, so an unexpected query shows up
    // instead of getting a default answer. The null font in the tests must therefore never get
    // this far.
    return s_Engine.dynamicFonts.at(font);
}

class TextGeneratorCacheTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        using Self = void(TextGenerator*);
        using Fill = void(TextGenerator*, corvane::Object*);
        m_Fakes.Add<Self>("KestrumEngine.TextGenerator::Init", &Init);
        m_Fakes.Add<Self>("KestrumEngine.TextGenerator::Dispose_cpp", &Dispose);
        m_Fakes.Add<decltype(Populate)>("KestrumEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp", &Populate);
        m_Fakes.Add<void(TextGenerator*, Rect*)>("KestrumEngine.TextGenerator::INTERNAL_get_rectExtents",
                                                 &GetRectExtents);
        m_Fakes.Add<int32_t(TextGenerator*)>("KestrumEngine.TextGenerator::get_vertexCount", &GetVertexCount);
        m_Fakes.Add<Fill>("KestrumEngine.TextGenerator::GetVerticesInternal", &FillVertices);
        m_Fakes.Add<Fill>("KestrumEngine.TextGenerator::GetCharactersInternal", &FillCharacters);
        m_Fakes.Add<Fill>("KestrumEngine.TextGenerator::GetLinesInternal", &FillLines);
        m_Fakes.Add<bool(Font*)>("KestrumEngine.Font::get_dynamic", &IsDynamic);
        // The record is static and outlives a test. Resetting it here also forgets the fonts of
        // the previous test, so fonts must be made after SetUp.
        s_Engine = EngineSide{};
    }
    // Holds the replaced natives for as long as the fixture lives.
    FakeNatives m_Fakes;

    // A live font twin; the stand-in natives answer for it.
    static Font* NewFont(bool dynamic)
    {
        // Just an address: it makes the font's native pointer non-null. The fonts share it, so
        // they differ by object and instance ID and not by this pointer.
        static char nativeFont;
        static int32_t nextInstanceID = 1000;
        auto* font = static_cast<Font*>(corvane::NewObject(corvane::ClassOf<Font>()));
        font->m_InstanceID = nextInstanceID++;
        font->m_CachedPtr = &nativeFont;
        s_Engine.dynamicFonts[font] = dynamic;
        return font;
    }

    // The fields not set here stay zero: size 0, style 0 and no best fit. That is the one
    // combination in the table below that a bitmap font accepts without a warning, so a test
    // changes just the field it is about.
    static TextGenerationSettings SettingsFor(Font* font)
    {
        TextGenerationSettings settings{};
        settings.font = font;
        settings.color = KestrumEngine::Color(1.0f, 0.5f, 0.25f, 1.0f);
        settings.lineGap = 1.0f;
        settings.scaleFactor = 1.0f;
        settings.extents = KestrumEngine::Vector2(200.0f, 50.0f);
        settings.pivot = KestrumEngine::Vector2(0.5f, 0.5f);
        return settings;
    }
};

// One call in a sequence that shares a generator and its settings.
struct Step
{
    const char* what;
    std::function<void(TextGenerator&, TextGenerationSettings&)> act;
    // The running total of generations after this step, not the number it adds. A step that
    // repeats the previous total expects a cache hit.
    size_t generations;
};

// Settings are taken by value, so the steps work on one private copy and their changes add up from
// step to step. Inserting or moving a step can therefore alter what the later ones compare
// against.
void RunSteps(TextGenerator& generator, TextGenerationSettings settings, const std::vector<Step>& steps)
{
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act(generator, settings);
        EXPECT_EQ(s_Engine.populates.size(), step.generations);
    }
}

TEST_F(TextGeneratorCacheTest, OnlyAChangeThatAltersTheLayoutGeneratesAgain)
{
    TextGenerator* generator = TextGenerator::New();
    corvane::String* hello = corvane::String::New("hello");
    // The result is checked on cache hits as well, so a hit must return true here just as the
    // generation before it did.
    auto populate = [hello](TextGenerator& g, TextGenerationSettings& s) { EXPECT_TRUE(g.Populate(hello, s)); };
    Font* otherFont = NewFont(true);
    RunSteps(*generator, SettingsFor(NewFont(true)),
             {{"first", populate, 1},
              {"same again", populate, 1},
              {"out of bounds allowed",
               [&](TextGenerator& g, TextGenerationSettings& s) {
                   // The flag stays set for the later steps. Changing it alone causes no
                   // generation, but the next one must pass it on.
                   s.allowOutOfBounds = true;
                   populate(g, s);
               },
               1},
              {"colour within the tolerance",
               [&](TextGenerator& g, TextGenerationSettings& s) {
                   s.color.g = 0.5f + 1e-8f;
                   populate(g, s);
               },
               1},
              {"pivot within the tolerance",
               [&](TextGenerator& g, TextGenerationSettings& s) {
                   s.pivot.x = 0.5f + 1e-8f;
                   populate(g, s);
               },
               1},
              {"colour changed",
               [&](TextGenerator& g, TextGenerationSettings& s) {
                   // The first change big enough to count, so it causes the second generation.
                   s.color.g = 0.51f;
                   populate(g, s);
               },
               2},
              {"invalidated",
               [&](TextGenerator& g, TextGenerationSettings& s) {
                   // Settings and text are the same as before; dropping the cache is enough to
                   // force a layout.
                   g.Invalidate();
                   populate(g, s);
               },
               3},
              {"same text in a new string",
               [&](TextGenerator& g, TextGenerationSettings& s) { g.Populate(corvane::String::New("hello"), s); }, 3},
              {"other text",
               [&](TextGenerator& g, TextGenerationSettings& s) { g.Populate(corvane::String::New("hullo"), s); }, 4},
              {"other font",
               [&](TextGenerator& g, TextGenerationSettings& s) {
                   // The text has the same content as in the step before, which leaves the font as
                   // the sole reason to generate again.
                   s.font = otherFont;
                   g.Populate(corvane::String::New("hullo"), s);
               },
               5},
              {"no text", [&](TextGenerator& g, TextGenerationSettings& s) { g.Populate(nullptr, s); }, 6},
              {"no text again", [&](TextGenerator& g, TextGenerationSettings& s) { g.Populate(nullptr, s); }, 6},
              {"best fit",
               [&](TextGenerator& g, TextGenerationSettings& s) {
                   s.bestFit = true;
                   g.Populate(nullptr, s);
               },
               7}});
    // Index 1 is the generation caused by the colour change. The flag was set three steps earlier,
    // on a call that hit the cache.
    EXPECT_TRUE(s_Engine.populates[1].allowOutOfBounds) << "a regeneration passes what the caller asked";
    // Index 5 is the sixth generation, the first without text. Repeating the null text then hits
    // the cache like any other repeated text.
    EXPECT_EQ(s_Engine.populates[5].text, "<null>");
}

TEST_F(TextGeneratorCacheTest, AFontThatIsNotDynamicWarnsAtEachGenerationAndKeepsTheCallersSettingsForTheCache)
{
    Font* bitmapFont = NewFont(false);
    // A destroyed font lays out nothing, and like a missing one it cannot resize.
    Font* destroyedFont = NewFont(true);
    destroyedFont->m_CachedPtr = nullptr;
    const struct
    {
        const char* what;
        Font* font;
        int32_t fontSize, fontStyle;
        bool bestFit;
        // Size and style lead to one warning and best fit to another, so size 12 with best fit
        // gives two. A font at size 0, plain and without best fit gives none.
        int warningsPerGeneration;
    } cases[] = {
        {"bitmap font at size 12", bitmapFont, 12, 0, false, 1},
        {"bitmap font in bold", bitmapFont, 0, 1, false, 1},
        {"bitmap font with best fit", bitmapFont, 0, 0, true, 1},
        {"bitmap font at size 12 with best fit", bitmapFont, 12, 0, true, 2},
        {"bitmap font at its own size", bitmapFont, 0, 0, false, 0},
        {"no font at size 12", nullptr, 12, 0, false, 1},
        {"destroyed font at size 12", destroyedFont, 12, 0, false, 1},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Emptied per row so that index 0 is this row's first generation.
        s_Engine.populates.clear();
        TextGenerator* generator = TextGenerator::New();
        TextGenerationSettings settings = SettingsFor(row.font);
        settings.fontSize = row.fontSize;
        settings.fontStyle = row.fontStyle;
        settings.bestFit = row.bestFit;
        corvane::String* text = corvane::String::New("12:00");

        LogEntryRecorder log;
        generator->Populate(text, settings);
        EXPECT_EQ(log.Count(), row.warningsPerGeneration);
        ASSERT_EQ(s_Engine.populates.size(), 1u);
        EXPECT_EQ(s_Engine.populates[0].fontSize, 0) << "laid out at the font's own size";
        EXPECT_EQ(s_Engine.populates[0].fontStyle, 0);
        EXPECT_FALSE(s_Engine.populates[0].bestFit);
        // The adjusted values go to the engine and the original ones into the cache. If the cache
        // kept the adjusted size 0, the next call with size 12 would look like a change, and would
        // lay out and warn every time.
        EXPECT_EQ(generator->m_LastSettings.fontSize, row.fontSize) << "the caller's settings are kept";

        generator->Populate(text, settings);
        EXPECT_EQ(s_Engine.populates.size(), 1u) << "the identical call finds the cache";
        // No generation means no new warning, so a label that repeats the same call does not flood
        // the log.
        EXPECT_EQ(log.Count(), row.warningsPerGeneration);

        generator->Invalidate();
        generator->Populate(text, settings);
        EXPECT_EQ(s_Engine.populates.size(), 2u);
        // The warning belongs to the generation, not to the generator: a second layout repeats it,
        // so a row with two warnings ends at four.
        EXPECT_EQ(log.Count(), 2 * row.warningsPerGeneration);
    }
}

// The counterpart of the test above: size, style and best fit all differ from zero, and none of
// them may be reset or warned about.
TEST_F(TextGeneratorCacheTest, ADynamicFontPassesItsSettingsUnchanged)
{
    TextGenerator* generator = TextGenerator::New();
    TextGenerationSettings settings = SettingsFor(NewFont(true));
    settings.fontSize = 12;
    settings.fontStyle = 3;
    settings.bestFit = true;
    LogEntryRecorder log;
    generator->Populate(corvane::String::New("x"), settings);
    EXPECT_EQ(log.Count(), 0);
    ASSERT_EQ(s_Engine.populates.size(), 1u);
    EXPECT_EQ(s_Engine.populates[0].fontSize, 12);
    EXPECT_EQ(s_Engine.populates[0].fontStyle, 3);
    EXPECT_TRUE(s_Engine.populates[0].bestFit);
}

TEST_F(TextGeneratorCacheTest, PreferredSizesLayOutWithoutLimitsAndReadTheExtents)
{
    TextGenerator* generator = TextGenerator::New();
    TextGenerationSettings settings = SettingsFor(NewFont(true));
    // Both wraps start at 0, so a 1 seen by the engine must have been put there by the
    // preferred-size call.
    settings.horizontalWrap = 0;
    settings.verticalWrap = 0;
    EXPECT_EQ(generator->PreferredTextWidth(corvane::String::New("wide"), settings), 123.0f);
    EXPECT_EQ(generator->PreferredTextHeight(corvane::String::New("tall"), settings), 45.0f);
    ASSERT_EQ(s_Engine.populates.size(), 2u);
    const struct
    {
        // Measuring the width lifts both limits. Measuring the height lifts the vertical one and
        // keeps the caller's horizontal wrap, since the height depends on where lines break.
        int32_t horizontalWrap, verticalWrap;
    } expected[] = {{1, 1}, {0, 1}};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(s_Engine.populates[i].horizontalWrap, expected[i].horizontalWrap);
        EXPECT_EQ(s_Engine.populates[i].verticalWrap, expected[i].verticalWrap);
        EXPECT_TRUE(s_Engine.populates[i].computeBounds);
    }
}

TEST_F(TextGeneratorCacheTest, ResultListsAreFilledOnceAfterEachGenerationAndReused)
{
    TextGenerator* generator = TextGenerator::New();
    EXPECT_EQ(s_Engine.inited, std::vector<TextGenerator*>{generator});
    // Room is made for one character more than asked, with four vertices each: 51 * 4 = 204 by
    // default, which corresponds to 50 characters, and 11 * 4 = 44 for a size of 10.
    EXPECT_EQ(generator->m_Verts->get_Capacity(), 204);
    EXPECT_EQ(generator->m_Characters->get_Capacity(), 51);
    EXPECT_EQ(generator->m_Lines->get_Capacity(), 20);
    TextGenerator* small = TextGenerator::New(10);
    EXPECT_EQ(small->m_Verts->get_Capacity(), 44);
    EXPECT_EQ(small->m_Characters->get_Capacity(), 11);

    TextGenerationSettings settings = SettingsFor(NewFont(true));
    s_Engine.vertexCount = 8;
    generator->Populate(corvane::String::New("ab"), settings);
    auto* vertices = generator->get_verts();
    // The second read must return the same list without going back to the engine.
    EXPECT_EQ(generator->get_verts(), vertices);
    generator->get_characters();
    generator->get_characters();
    generator->get_lines();
    EXPECT_EQ(vertices->get_Count(), 8);
    EXPECT_EQ(s_Engine.vertexFills, 1);
    EXPECT_EQ(s_Engine.characterFills, 1);
    EXPECT_EQ(s_Engine.lineFills, 1);

    // The text is a new string with equal content, so this is a cache hit and the lists stay
    // valid.
    generator->Populate(corvane::String::New("ab"), settings);
    generator->get_verts();
    EXPECT_EQ(s_Engine.vertexFills, 1) << "a cache hit keeps the filled lists";

    s_Engine.vertexCount = 4;
    generator->Populate(corvane::String::New("a"), settings);
    // The list object survives a new generation, so a caller that holds on to it sees its contents
    // change at the next read.
    EXPECT_EQ(generator->get_verts(), vertices) << "the same list, refilled";
    EXPECT_EQ(vertices->get_Count(), 4);
    generator->get_lines();
    EXPECT_EQ(s_Engine.vertexFills, 2);
    // Lists are filled on reading: the second generation marked the characters as stale, but
    // nobody asked for them.
    EXPECT_EQ(s_Engine.characterFills, 1) << "not read since";
    EXPECT_EQ(s_Engine.lineFills, 2);

    generator->Dispose();
    // Finalisers of other generators may dispose meanwhile: only this one's count is certain.
    EXPECT_EQ(std::count(s_Engine.disposed.begin(), s_Engine.disposed.end(), generator), 1);
}

// The last quad is not counted and incomplete quads are dropped: 11 vertices make 2 whole quads
// and so 1 visible character, 16 make 4 and so 3. The result stays between zero and the text
// length, which is why 40 vertices still give 3 for "abc" and 0 for empty or null text.
TEST_F(TextGeneratorCacheTest, VisibleCharactersAreTheQuadsBeforeTheEndOfTheText)
{
    const struct
    {
        const char* text;
        int32_t vertexCount;
        int32_t visible;
    } cases[] = {
        {"abc", 0, 0},  {"abc", 4, 0},  {"abc", 7, 0}, {"abc", 8, 1},    {"abc", 11, 1},
        {"abc", 16, 3}, {"abc", 40, 3}, {"", 40, 0},   {nullptr, 40, 0},
    };
    TextGenerationSettings settings = SettingsFor(NewFont(true));
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << (row.text != nullptr ? row.text : "<null>") << " " << row.vertexCount);
        TextGenerator* generator = TextGenerator::New();
        generator->Populate(row.text != nullptr ? corvane::String::New(row.text) : nullptr, settings);
        // Set after Populate on purpose: the count is asked of the engine when it is read, not
        // remembered from the generation.
        s_Engine.vertexCount = row.vertexCount;
        EXPECT_EQ(generator->get_visibleCharacterCount(), row.visible);
    }
}
}
