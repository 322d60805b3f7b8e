// The font asset: redirect chains (two-font loops broken, longer ones cut with one log line),
// symbols matched in list order, and the glyph rectangle of an atlas font.

#include "Platform/Corvane/CustomAttributes.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Rendering/Material.h"
#include "Tests/Support/ComponentMenuPaths.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Text/KitSymbol.h"
#include "WidgetKit/Text/UIFont.h"

#include <gtest/gtest.h>

namespace ui_font_tests
{
using KestrumEngine::Rect;

class UIFontTest : public kestrum::test::KitTextScene
{
protected:
    // A font with no glyph data filled in by the test, for cases where only redirects or materials
    // matter.
    UIFont* NewEmptyFont(const char* name) { return NewHost(name)->AddComponent<UIFont>(); }
    // An atlas on a 256 x 128 texture with the named sprites, each 16 x 16 at (16 i, 0).
    KitAtlas* NewAtlas(std::initializer_list<const char*> names)
    {
        KitAtlas* atlas = kestrum::test::AddAtlas(NewHost("Atlas"), NewTexturedMaterial("Atlas", 256, 128));
        int32_t i = 0;
        for (const char* name : names)
        {
            KitSpriteData* sprite = KitSpriteData::New();
            sprite->name = corvane::String::New(name);
            // The index moves on after use: the first sprite is at x 0 and the second at 16. The y
            // stays at its default.
            sprite->x = 16 * i++;
            sprite->width = 16;
            sprite->height = 16;
            atlas->spriteRecords->Add(sprite);
        }
        return atlas;
    }
};

corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

TEST_F(UIFontTest, ARedirectedFontReportsItsTarget)
{
    UIFont* target = NewSyntheticFont("Target");
    target->symbolList->Add(KitSymbol::New(S(":)")));
    UIFont* font = NewSyntheticFont("Font");
    font->set_redirect(target);
    // Setting the redirect drops the font's own data, so the answers below can come only from the
    // target.
    EXPECT_EQ(font->glyphData, nullptr) << "a redirected font keeps no glyphs of its own";
    EXPECT_EQ(font->get_defaultSize(), 16);
    // The size is changed on the target after the redirect was made, so it must be read through at
    // each call and not copied.
    target->glyphData->charSize = 20;
    EXPECT_EQ(font->get_defaultSize(), 20);
    EXPECT_EQ(font->get_material(), target->get_material());
    EXPECT_NE(font->get_material(), nullptr);
    EXPECT_TRUE(font->get_hasSymbols());
    // The same list object, not a copy: symbols added to the target later are seen through the
    // redirect as well.
    EXPECT_EQ(font->get_symbols(), target->symbolList);
    EXPECT_TRUE(font->LeadsTo(target));
    // LeadsTo follows redirects in one direction, while AreRelated holds when either font leads to
    // the other.
    EXPECT_FALSE(target->LeadsTo(font));
    EXPECT_TRUE(UIFont::AreRelated(target, font));
}

// The texture size lives in the glyph data (1 without it, where a write changes nothing); a dynamic
// font's texture is its material's; the font has its place in the component menu.
TEST_F(UIFontTest, TheTextureSizeIsTheGlyphDatasAndTheDynamicTextureTheFontMaterials)
{
    UIFont* empty = NewEmptyFont("Empty");
    empty->set_glyphData(nullptr);
    empty->set_textureWidth(64);
    EXPECT_EQ(empty->get_textureWidth(), 1);
    EXPECT_EQ(empty->get_dynamicTexture(), nullptr) << "not a dynamic font";

    UIFont* font = NewSyntheticFont("Font");
    UIFont* redirecting = NewEmptyFont("Redirecting");
    redirecting->set_redirect(font);
    // The redirecting font has no size of its own to change, so both writes must travel along the
    // redirect.
    redirecting->set_textureWidth(512);
    redirecting->set_textureHeight(256);
    EXPECT_EQ(font->glyphData->texWidth, 512) << "through the redirect, into the glyph data";
    EXPECT_EQ(font->get_textureHeight(), 256);

    const auto* path = kestrum::test::MenuPathOf(corvane::ClassOf<UIFont>());
    // An assertion and not an expectation, because the next line reads through the pointer.
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->menuPath->ToUtf8(), "Zindle/UI/Zindle Font");
}

TEST_F(UIFontTest, RedirectingToAFontThatRedirectsBackBreaksTheLoop)
{
    UIFont* a = NewEmptyFont("A");
    UIFont* b = NewEmptyFont("B");
    b->set_redirect(a);
    // This would close the loop A, B, A. The newer redirect is kept and the older one, B's, is
    // cleared.
    a->set_redirect(b);
    EXPECT_EQ(a->get_redirect(), b);
    EXPECT_EQ(b->get_redirect(), nullptr);
    a->set_redirect(a);
    EXPECT_EQ(a->get_redirect(), nullptr) << "a redirect to itself counts as none";
}

TEST_F(UIFontTest, ALongerLoopIsCutWithOneLogLine)
{
    UIFont* a = NewEmptyFont("A");
    UIFont* b = NewEmptyFont("B");
    UIFont* c = NewEmptyFont("C");
    a->set_redirect(b);
    b->set_redirect(c);
    // Counted after the first two redirects, so only the loop and what follows it are measured.
    const int before = LogCount();
    // A redirects to B and not straight back to C, so the check for a direct return finds nothing
    // and the loop of three stands.
    c->set_redirect(a);
    ASSERT_EQ(c->get_redirect(), a) << "a three-font loop is not seen when it is made";
    EXPECT_EQ(a->get_defaultSize(), 16) << "answered, not a stack overflow";
    EXPECT_FALSE(a->get_isDynamic());
    // Telling the font of a change also has to come to an end on a looped chain.
    a->NotifyChanged();
    // One line at most for the two queries and the notification together, not one for each.
    EXPECT_LE(LogCount() - before, 1);
    // Relating a looped font to an outsider must end as well, with false.
    EXPECT_FALSE(UIFont::AreRelated(a, NewEmptyFont("D")));
}

TEST_F(UIFontTest, TheFirstListedSymbolThatMatchesWinsOverALongerOne)
{
    UIFont* font = NewSyntheticFont("Font");
    font->glyphAtlas = NewAtlas({"two", "three"});
    // The order of these two calls is what the test is about: "::" is listed before ":::".
    font->PutSymbol(S("::"), S("two"));
    font->PutSymbol(S(":::"), S("three"));
    // The last argument is the end of the text, not a count from the start index. From index 1 to
    // 4 there are three characters, so both symbols fit and the first listed is returned.
    KitSymbol* found = font->SymbolAt(S("a:::"), 1, 4);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sequence->ToUtf8(), "::");
    EXPECT_EQ(found->width, 16) << "validated against its sprite";
    // Only one character lies between index 1 and the end at 2, too short for "::".
    EXPECT_EQ(font->SymbolAt(S("a:"), 1, 2), nullptr) << "no symbol fits before the end";
    EXPECT_EQ(font->SymbolAt(S("::"), 0, 99), found) << "a length past the text is bounded by the text";
    font->PutSymbol(S("!!"), S("missing"));
    EXPECT_EQ(font->SymbolAt(S("!!"), 0, 2), nullptr) << "a symbol whose sprite is missing does not match";
    EXPECT_TRUE(font->UsesSpriteName(S("three")));
    // Symbols are dropped by their sequence, and the sprite name goes with them.
    font->DropSymbol(S(":::"));
    EXPECT_FALSE(font->UsesSpriteName(S("three")));
}

TEST_F(UIFontTest, TheGlyphRectangleComesFromTheAtlasSpriteAndIgnoresWrites)
{
    UIFont* font = NewSyntheticFont("Font");
    // "glyphs" is the second sprite of the atlas, so it starts at x 16 and not at 0.
    font->glyphData->spriteName = S("glyphs");
    font->set_glyphAtlas(NewAtlas({"other", "glyphs"}));
    EXPECT_EQ(font->get_glyphSprite()->name->ToUtf8(), "glyphs");
    const Rect area = font->get_uvArea();
    EXPECT_FLOAT_EQ(area.x, 16.0f / 256.0f);
    EXPECT_FLOAT_EQ(area.width, 16.0f / 256.0f);
    // Sprites are measured from the top of the texture and the texture coordinates from the
    // bottom: the first 16 of 128 rows begin at 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(area.y, 1.0f - 16.0f / 128.0f);
    font->set_uvArea(Rect(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(font->get_uvArea(), area) << "the sprite's rectangle holds while the sprite is found";
    // With an atlas set, the material is the atlas's and not the one the synthetic font came with.
    EXPECT_EQ(font->get_material(), font->glyphAtlas->get_atlasMaterial());

    UIFont* plain = NewSyntheticFont("Plain");
    plain->set_uvArea(Rect(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(plain->get_uvArea(), Rect(0.0f, 0.0f, 1.0f, 1.0f)) << "without an atlas the whole texture";
}

TEST_F(UIFontTest, ShaderNamesMarkPremultipliedAndPackedFonts)
{
    UIFont* font = NewEmptyFont("Font");
    font->set_material(NewMaterial("Premultiplied", kPremultipliedShader));
    EXPECT_TRUE(font->get_premultipliedAlphaShader());
    EXPECT_FALSE(font->get_packedShader());
    // A second font, so its answer cannot be left over from the first material.
    UIFont* packed = NewEmptyFont("Packed");
    packed->set_material(NewMaterial("Packed", kPackedShader));
    EXPECT_TRUE(packed->get_packedShader());
}
}
