/*
 * Checks how a script glyph record turns its raw rectangles into integer metrics and texture
 * corners. The first two tests build records by hand through MakeGlyph, so the expected numbers
 * follow from the literals. The last one lets a synthetic native font fill a record through the
 * script font and reads it back with the same members, which ties the field layout to the engine
 * side.
 */
#include "Runtime/TextRendering/Font.h"
#include "ScriptAPI/Text/CharacterInfo.h"
#include "ScriptAPI/Text/Font.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace kestrum::test;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;

namespace
{
// The engine has a glyph record of the same name.
using Glyph = KestrumEngine::CharacterInfo;

Glyph MakeGlyph(Rect vert, float width, bool flipped = false)
{
    Glyph glyph{};
    // These binary fractions make the corner sums exact in float: x runs from 0.25 to 0.375 and y
    // from 0.5 to 0.5625.
    glyph.uv = Rect(0.25f, 0.5f, 0.125f, 0.0625f);
    glyph.vert = vert;
    glyph.width = width;
    glyph.flipped = flipped;
    return glyph;
}

class CharacterInfoTest : public ScriptMathTest
{
};

TEST_F(CharacterInfoTest, IntegerMetricsTruncateTowardZero)
{
    const struct
    {
        Rect vert;
        float width;
        int32_t advance, minX, maxX, minY, maxY;
    } cases[] = {
        {Rect(1.0f, 10.0f, 8.0f, -12.0f), 7.9f, 7, 1, 9, -2, 10},
        {Rect(-1.5f, 2.5f, 3.9f, -5.0f), -7.9f, -7, -1, 2, -2, 2},
        {Rect(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const Glyph glyph = MakeGlyph(cases[i].vert, cases[i].width);
        EXPECT_EQ(glyph.get_advance(), cases[i].advance);
        EXPECT_EQ(glyph.get_minX(), cases[i].minX);
        EXPECT_EQ(glyph.get_maxX(), cases[i].maxX);
        EXPECT_EQ(glyph.get_minY(), cases[i].minY);
        EXPECT_EQ(glyph.get_maxY(), cases[i].maxY);
    }
}

TEST_F(CharacterInfoTest, AFlippedGlyphSwapsItsLowerRightAndUpperLeftTextureCorners)
{
    const Glyph upright = MakeGlyph(Rect(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, false);
    const Glyph flipped = MakeGlyph(Rect(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, true);
    const Vector2 lowerLeft(0.25f, 0.5f), lowerRight(0.375f, 0.5f), upperRight(0.375f, 0.5625f),
        upperLeft(0.25f, 0.5625f);
    EXPECT_TRUE(upright.get_uvBottomLeft() == lowerLeft);
    EXPECT_TRUE(upright.get_uvBottomRight() == lowerRight);
    EXPECT_TRUE(upright.get_uvTopRight() == upperRight);
    EXPECT_TRUE(upright.get_uvTopLeft() == upperLeft);
    EXPECT_TRUE(flipped.get_uvBottomLeft() == lowerLeft);
    // Two corners trade places and the other two stay, which mirrors the mapping about the
    // diagonal from lower left to upper right.
    EXPECT_TRUE(flipped.get_uvBottomRight() == upperLeft);
    EXPECT_TRUE(flipped.get_uvTopRight() == upperRight);
    EXPECT_TRUE(flipped.get_uvTopLeft() == lowerRight);
    // The raw corners ignore the flag.
    EXPECT_TRUE(flipped.get_uvLowerRightRaw() == lowerRight);
    EXPECT_TRUE(flipped.get_uvUpperLeftRaw() == upperLeft);
}

// The font's native fills the script record in place: its fields land where the members read them.
TEST_F(CharacterInfoTest, AFontFillsTheRecordTheMembersRead)
{
    TextRenderingPrivate::Font* native = NewSyntheticFont();
    auto* font = static_cast<KestrumEngine::Font*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Font>()));
    // The script object starts with no native side, so both links are set by hand before a call
    // goes through it.
    font->m_InstanceID = native->GetInstanceID();
    font->m_CachedPtr = native;

    Glyph glyph{};
    // The checks below read what this call wrote, so a failed lookup ends the test here.
    ASSERT_TRUE(font->GetCharacterInfo(u'W', glyph, 0, 0));
    EXPECT_EQ(glyph.index, 'W');
    EXPECT_EQ(glyph.get_advance(), 7) << "advance 7.3";
    EXPECT_EQ(glyph.get_minX(), 0);
    EXPECT_EQ(glyph.get_maxX(), 5);
    EXPECT_EQ(glyph.get_maxY(), 8);
    EXPECT_EQ(glyph.get_minY(), -2);
    EXPECT_TRUE(glyph.get_uvBottomLeft() == Vector2(87.0f / 128.0f, 0.0f));
    EXPECT_TRUE(glyph.get_uvTopRight() == Vector2(88.0f / 128.0f, 1.0f));
    EXPECT_FALSE(glyph.flipped);
    EXPECT_TRUE(font->HasCharacter(u'W'));
    EXPECT_FALSE(font->HasCharacter(u'\u4E00'));
    DestroyFont(native);
}
}
