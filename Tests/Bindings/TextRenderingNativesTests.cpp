/*
 * Drives the natives for text generators, fonts, screen texts and text meshes through their
 * registered names, using script objects built by the test. The fixture makes a synthetic font
 * with a hand-linked wrapper and a script generator that `Init` prepares and `Dispose_cpp` ends.
 * Most generator tests first populate it with a short text, then read counts or fill script lists
 * from the result. Vertex, character and line results therefore describe the latest populated
 * text. The font and text object tests go through wrappers to native objects and compare what both
 * sides report.
 */
#include "NativeCallTestSupport.h"
#include "NativeTestSupport.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"
#include "UIVertexTestClass.h"

#include <gtest/gtest.h>

// The script classes the text natives fill and call, as the script API declares them.
namespace TextNativesTestClasses
{
using KestrumEngine::Font;
using KestrumEngine::TextGenerator;
using KestrumEngine::UICharInfo;
using KestrumEngine::UILineInfo;
}

using namespace kestrum::test;
using TextRenderingPrivate::GUIText;
using TextRenderingPrivate::TextMesh;

namespace
{
// These signatures are matched to natives by name strings, so a mismatch is not caught at compile
// time.
typedef int32_t (*CountFunction)(ScriptingObjectPtr);
typedef void (*ListFunction)(ScriptingObjectPtr, ScriptingObjectPtr);
typedef void (*SelfFunction)(ScriptingObjectPtr);
typedef bool (*PopulateFunction)(ScriptingObjectPtr, ScriptingStringPtr, ScriptingObjectPtr, const ColorRGBAf*, int32_t,
                                 float, float, int32_t, bool, bool, int32_t, int32_t, int32_t, int32_t, bool, int32_t,
                                 float, float, float, float, bool, bool);

// A list's version, read where natives read it: after its element array and count.
int32_t VertexListChangeCount(corvane::Object* list)
{
    // Mirrors the start of the list's data: one pointer followed by two 32-bit integers. The order
    // matters, because the cast below reads the version purely by its offset.
    struct Fields
    {
        void* items;
        int32_t size;
        int32_t version;
    };
    return static_cast<Fields*>(corvane::ObjectData(list))->version;
}

template<class Function>
Function GeneratorNative(const char* name)
{
    // The joined name is a temporary that lives until the end of this statement, which covers the
    // lookup.
    return Native<Function>((std::string("KestrumEngine.TextGenerator::") + name).c_str());
}

class TextRenderingNativesTest : public NativesTest
{
protected:
    // Fonts are started and the class tables rebuilt before any script object is made. The
    // generator then needs `Init` before other generator natives can use it; without it they would
    // find no native generator.
    void SetUp() override
    {
        NativesTest::SetUp();
        EnsureFontsStarted();
        // The text module's class table follows the classes of this test's lookup.
        RebuildRegisteredScriptingClassTables();
        font = NewSyntheticFont();
        fontWrapper = WrapperOf(font);
        generator = corvane::NewObject(corvane::ClassOf<TextNativesTestClasses::TextGenerator>());
        GeneratorNative<SelfFunction>("Init")(generator);
    }
    // The generator is disposed before the font it was populated with is destroyed, and the base
    // fixture is torn down last because the natives still need it.
    void TearDown() override
    {
        GeneratorNative<SelfFunction>("Dispose_cpp")(generator);
        DestroyFont(font);
        NativesTest::TearDown();
    }

    // Links a new script object to a native one by filling in its instance ID and cached pointer.
    // The link goes one way: the native object is not told about the wrapper. The script class is
    // `Font` whatever the object is, and the tests also use it for `GUIText` and `TextMesh`. The
    // wrapper holds a raw pointer, so it must not be used after the object is destroyed.
    static ScriptingObjectPtr WrapperOf(Object* object)
    {
        auto* wrapper = static_cast<EngineApiFixture::Object*>(
            corvane::NewObject(corvane::ClassOf<TextNativesTestClasses::Font>()));
        wrapper->m_InstanceID = object->GetInstanceID();
        wrapper->m_CachedPtr = object;
        return wrapper;
    }

    // Keeps every argument fixed except the text and the font, so expected counts depend on the
    // text alone. The 100 by 50 passed here comes back in the extents.
    bool Populate(const char* text, ScriptingObjectPtr withFont)
    {
        const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
        return GeneratorNative<PopulateFunction>("INTERNAL_CALL_Populate_Internal_cpp")(
            generator, corvane::String::New(text), withFont, &white, 10, 1.0f, 1.0f, 0, false, false, 10, 20, 0, 0,
            false, 0, 100.0f, 50.0f, 0.0f, 1.0f, false, false);
    }

    TextRenderingPrivate::Font* font = nullptr;
    ScriptingObjectPtr fontWrapper = nullptr;
    ScriptingObjectPtr generator = nullptr;
};
}

TEST_F(TextRenderingNativesTest, EveryCallOnAMissingGeneratorRaisesGetRef)
{
    // A separate generator is disposed here so that the fixture's own one stays usable until
    // TearDown.
    ScriptingObjectPtr disposed = corvane::NewObject(corvane::ClassOf<TextNativesTestClasses::TextGenerator>());
    GeneratorNative<SelfFunction>("Init")(disposed);
    GeneratorNative<SelfFunction>("Dispose_cpp")(disposed);
    // A second dispose does nothing.
    GeneratorNative<SelfFunction>("Dispose_cpp")(disposed);
    for (ScriptingObjectPtr self : {ScriptingObjectPtr(nullptr), disposed})
    {
        for (const char* name :
             {"get_vertexCount", "get_characterCount", "get_lineCount", "get_fontSizeUsedForBestFit"})
        {
            // Names the native in a failure message, since the same expectation runs for several
            // of them.
            SCOPED_TRACE(name);
            EXPECT_EQ(RaisedBy([&] { GeneratorNative<CountFunction>(name)(self); }), "NullReferenceException: GetRef");
        }
        // The list is null as well, yet the missing generator is what gets reported. With a live
        // generator the same null list raises an ArgumentException, so the receiver is checked
        // first.
        EXPECT_EQ(RaisedBy([&] { GeneratorNative<ListFunction>("GetVerticesInternal")(self, nullptr); }),
                  "NullReferenceException: GetRef");
    }
}

TEST_F(TextRenderingNativesTest, PopulatingFillsTheCountsAndTheExtents)
{
    // Without a font the call answers false and does not raise, and the generator still reports no
    // vertices.
    EXPECT_FALSE(Populate("abc", nullptr));
    EXPECT_EQ(GeneratorNative<CountFunction>("get_vertexCount")(generator), 0);

    ASSERT_TRUE(Populate("abc", fontWrapper));
    // There is one more character than the text has letters. "abc" gives 3 + 1 = 4 characters, and
    // with four vertices for each that makes 16.
    EXPECT_EQ(GeneratorNative<CountFunction>("get_vertexCount")(generator), 16);
    EXPECT_EQ(GeneratorNative<CountFunction>("get_characterCount")(generator), 4);
    EXPECT_EQ(GeneratorNative<CountFunction>("get_lineCount")(generator), 1);
    EXPECT_EQ(GeneratorNative<CountFunction>("get_fontSizeUsedForBestFit")(generator), 10);
    // Starts with ones in every field, so the zero expected in `x` shows that the native wrote to
    // it.
    Rectf extents(1.0f, 1.0f, 1.0f, 1.0f);
    Native<void (*)(ScriptingObjectPtr, Rectf*)>("KestrumEngine.TextGenerator::INTERNAL_get_rectExtents")(generator,
                                                                                                          &extents);
    EXPECT_EQ(extents.x, 0.0f);
    // The extents are slightly larger than the 100 by 50 asked for. The float comparison allows
    // four steps of about 0.000008 at this size, so a plain 100 would fail.
    EXPECT_FLOAT_EQ(extents.width, 100.0001f);
    EXPECT_FLOAT_EQ(extents.height, 50.0001f);
}

TEST_F(TextRenderingNativesTest, ListsGetExactArraysWhenShortAndAVersionPerFill)
{
    using VertexList = System::Collections::Generic::List<TextNativesTestClasses::UIVertex>;
    using CharacterList = System::Collections::Generic::List<TextNativesTestClasses::UICharInfo>;
    using LineList = System::Collections::Generic::List<TextNativesTestClasses::UILineInfo>;
    ASSERT_TRUE(Populate("ab", fontWrapper));

    EXPECT_EQ(RaisedBy([&] { GeneratorNative<ListFunction>("GetVerticesInternal")(generator, nullptr); }),
              "ArgumentException: The results list cannot be null");

    VertexList* vertices = VertexList::New();
    // The list begins with one element to show that a fill replaces the content: the count becomes
    // 12, not 13.
    vertices->Add(TextNativesTestClasses::UIVertex{});
    // Read after the `Add`, so that the difference measured later comes from the native fills
    // alone.
    const int32_t versionBefore = VertexListChangeCount(vertices);
    GeneratorNative<ListFunction>("GetVerticesInternal")(generator, vertices);
    // "ab" gives (2 + 1) * 4 = 12 vertices, and the new array has exactly that length with no
    // spare room.
    ASSERT_EQ(vertices->get_Count(), 12);
    EXPECT_EQ(vertices->GetItems()->GetLength(), 12u);
    EXPECT_EQ(VertexListChangeCount(vertices), versionBefore + 1);
    // Vertex 1 is the right-hand side of the first quad, so its x equals the glyph width of 5 that
    // the character list reports below.
    EXPECT_FLOAT_EQ(vertices->get_Item(1).position.x, 5.0f);
    EXPECT_EQ(vertices->get_Item(1).normal.z, -1.0f);
    EXPECT_EQ(TextNativesTestClasses::PackedColor(vertices->get_Item(1)), 0xFFFFFFFFu);

    // A long enough array is kept.
    corvane::Array<TextNativesTestClasses::UIVertex>* kept = vertices->GetItems();
    // "a" needs (1 + 1) * 4 = 8 vertices, which fit in the 12 already there. The count drops to 8
    // while the array object stays the same.
    ASSERT_TRUE(Populate("a", fontWrapper));
    GeneratorNative<ListFunction>("GetVerticesInternal")(generator, vertices);
    EXPECT_EQ(vertices->GetItems(), kept);
    EXPECT_EQ(vertices->get_Count(), 8);
    EXPECT_EQ(VertexListChangeCount(vertices), versionBefore + 2);

    CharacterList* characters = CharacterList::New();
    GeneratorNative<ListFunction>("GetCharactersInternal")(generator, characters);
    // Characters come from the latest text, "a", plus the extra one at the end. That last entry
    // has its cursor at 5, just after the single glyph.
    ASSERT_EQ(characters->get_Count(), 2);
    EXPECT_FLOAT_EQ(characters->get_Item(1).cursorPos.x, 5.0f);
    EXPECT_FLOAT_EQ(characters->get_Item(0).charWidth, 5.0f);
    LineList* lines = LineList::New();
    GeneratorNative<ListFunction>("GetLinesInternal")(generator, lines);
    ASSERT_EQ(lines->get_Count(), 1);
    EXPECT_EQ(lines->get_Item(0).height, 12);
}

TEST_F(TextRenderingNativesTest, FontNativesAnswerFromTheFont)
{
    auto fontNames = Native<ScriptingArrayPtr (*)(ScriptingObjectPtr)>("KestrumEngine.Font::get_fontNames");
    // A font without names gives an empty array.
    EXPECT_EQ(ScriptingArrayLength(fontNames(fontWrapper)), 0u);
    EXPECT_FALSE(Native<bool (*)(ScriptingObjectPtr)>("KestrumEngine.Font::get_dynamic")(fontWrapper));
    EXPECT_EQ(Native<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Font::get_fontSize")(fontWrapper), 10);
    auto hasCharacter = Native<bool (*)(ScriptingObjectPtr, uint16_t)>("KestrumEngine.Font::HasCharacter");
    EXPECT_TRUE(hasCharacter(fontWrapper, 'a'));
    // The parameter is one 16-bit unit, and 0x4E00 is a Chinese character that the synthetic font
    // lacks.
    EXPECT_FALSE(hasCharacter(fontWrapper, 0x4E00));
    // Here the exception has an empty message, while the generator natives put "GetRef" in theirs.
    EXPECT_EQ(RaisedBy([&] { hasCharacter(nullptr, 'a'); }), "NullReferenceException: ");

    // Declared before the font and so still alive when `DestroyFont` runs at the end of the test.
    FakeFontTexture textures;
    TextRenderingPrivate::Font* dejaVu = NewDejaVuFont(textures, 16);
    ScriptingObjectPtr dejaVuWrapper = WrapperOf(dejaVu);
    ScriptingArrayPtr names = fontNames(dejaVuWrapper);
    ASSERT_EQ(ScriptingArrayLength(names), 1u);
    EXPECT_EQ(static_cast<corvane::String*>(ScriptingArrayGetObject(names, 0))->ToUtf8(), "DejaVu Sans");

    // The native writes through a pointer to this struct, so field order and types have to agree
    // with what it fills in. A moved field would shift the values that follow it.
    struct ScriptCharacterInfo
    {
        int32_t index;
        Rectf uv;
        Rectf vert;
        float width;
        int32_t size;
        int32_t style;
        bool flipped;
    };
    auto getInfo = Native<bool (*)(ScriptingObjectPtr, uint16_t, ScriptCharacterInfo*, int32_t, int32_t)>(
        "KestrumEngine.Font::GetCharacterInfo");
    ScriptCharacterInfo info{};
    // A glyph has no information until it has been requested for the same size and style. The same
    // query succeeds after the request below.
    EXPECT_FALSE(getInfo(dejaVuWrapper, 'Q', &info, 20, 0));
    Native<void (*)(ScriptingObjectPtr, ScriptingStringPtr, int32_t, int32_t)>(
        "KestrumEngine.Font::RequestCharactersInTexture")(dejaVuWrapper, corvane::String::New("Q"), 20, 0);
    ASSERT_TRUE(getInfo(dejaVuWrapper, 'Q', &info, 20, 0));
    EXPECT_EQ(info.index, 'Q');
    // The size reported is the requested 20, not the 16 the font was created with.
    EXPECT_EQ(info.size, 20);
    EXPECT_GT(info.width, 0.0f);
    EXPECT_GT(info.vert.width, 0.0f);
    EXPECT_GT(info.uv.width, 0.0f);
    DestroyFont(dejaVu);
}

TEST_F(TextRenderingNativesTest, ScreenTextsAndTextMeshesStoreTheirText)
{
    auto* screenText = static_cast<GUIText*>(
        ClassRegistry::Produce(GUIText::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    screenText->Reset();
    ScriptingObjectPtr screenWrapper = WrapperOf(screenText);
    Native<void (*)(ScriptingObjectPtr, ScriptingStringPtr)>("KestrumEngine.GUIText::set_text")(
        screenWrapper, corvane::String::New("h\xC3\xA9llo"));
    EXPECT_EQ(std::string(screenText->GetText().c_str()), "h\xC3\xA9llo");
    const auto getText = Native<ScriptingStringPtr (*)(ScriptingObjectPtr)>("KestrumEngine.GUIText::get_text");
    // The accented letter takes two bytes in UTF-8 and one unit in a script string, so six native
    // bytes come back as length 5.
    EXPECT_EQ(getText(screenWrapper)->GetLength(), 5);
    Native<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.GUIText::set_anchor")(screenWrapper, 4);
    Native<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.GUIText::set_alignment")(screenWrapper, 2);
    EXPECT_EQ(screenText->GetAnchor(), 4);
    EXPECT_EQ(screenText->GetAlignment(), 2);
    DeleteObjectImmediately(screenText);

    auto* textMesh = static_cast<TextMesh*>(
        ClassRegistry::Produce(TextMesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    Native<void (*)(ScriptingObjectPtr, ScriptingStringPtr)>("KestrumEngine.TextMesh::set_text")(
        WrapperOf(textMesh), corvane::String::New("mesh"));
    EXPECT_EQ(std::string(textMesh->GetText().c_str()), "mesh");
    // `SetText` reports whether the text changed. The text set through the native is already
    // "mesh", so setting it again answers false.
    EXPECT_FALSE(textMesh->SetText(CoreString("mesh")));
    EXPECT_TRUE(textMesh->SetText(CoreString("mesh!")));
    DestroyObjectHighLevel(textMesh);
}
