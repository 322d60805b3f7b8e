// What the kit stores with its components: a copy (which the engine makes through the stored
// fields, as a scene load reads them) of a panel keeps its clipping, alpha and order, of an atlas
// its sprite records, and of a font its bitmap glyphs with their kerning.

#include "Platform/Corvane/Invoke.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Text/KitBitmapFont.h"
#include "WidgetKit/Text/UIFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_stored_fields_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

// Keeps every copy a test makes and destroys them before the base class tears the scene down,
// since the copies are made by the engine and not through NewHost.
class KitStoredFieldsTest : public kestrum::test::KitSceneTest
{
protected:
    void TearDown() override
    {
        // The engine's own equality is used instead of a pointer comparison, so a copy that has
        // already been destroyed counts as null and is not destroyed a second time.
        for (GameObject* copy : m_Copies)
            if (!KestrumEngine::Object::op_Equality(copy, nullptr))
                KestrumEngine::Object::DestroyImmediate(copy);
        KitSceneTest::TearDown();
    }
    // A copy of the host made through its stored fields; destroyed after the test.
    template<class T>
    T* CopyOf(GameObject* host)
    {
        auto* copy = KestrumEngine::Object::Instantiate(host);
        // The copy is recorded before its component is looked up, so it is cleaned up even if the
        // component turns out to be missing and the test stops there.
        m_Copies.push_back(copy);
        return copy->GetComponent<T>();
    }

    std::vector<GameObject*> m_Copies;
};

TEST_F(KitStoredFieldsTest, APanelsClippingAlphaAndOrderAreStored)
{
    GameObject* host = NewHost("Panel");
    auto* panel = host->AddComponent<KitPanel>();
    // The fields are written directly, with no setter and no frame in between. What the copy shows
    // therefore comes from the stored values and not from work a setter might have done. Each
    // field gets a value of its own, so a mix-up between two of them shows.
    panel->clipMode = KitClipMode::SoftEdges;
    panel->baseClipRegion = Vector4(10.0f, -20.0f, 480.0f, 120.0f);
    panel->clipEdgeSoftness = Vector2(40.0f, 20.0f);
    panel->clipShift = Vector2(3.0f, 4.0f);
    panel->panelAlpha = 0.5f;
    panel->panelDepth = 7;
    panel->panelSortingOrder = 2;

    KitPanel* copy = CopyOf<KitPanel>(host);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clipMode, KitClipMode::SoftEdges);
    EXPECT_EQ(copy->get_baseClipRegion(), Vector4(10.0f, -20.0f, 480.0f, 120.0f));
    EXPECT_EQ(copy->clipEdgeSoftness, Vector2(40.0f, 20.0f));
    EXPECT_EQ(copy->get_clipShift(), Vector2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(copy->get_panelAlpha(), 0.5f);
    EXPECT_EQ(copy->get_panelDepth(), 7);
    EXPECT_EQ(copy->get_panelSortingOrder(), 2);
}

TEST_F(KitStoredFieldsTest, AnAtlasKeepsItsSpriteRecords)
{
    GameObject* host = NewHost("Atlas");
    auto* atlas = host->AddComponent<KitAtlas>();
    KitSpriteFrame* tile = KitSpriteFrame::New();
    tile->name = corvane::String::New("Tile");
    tile->x = 32;
    tile->width = 32;
    tile->height = 30;
    // Only the left and top insets are set. The right one is checked for 0 below, so a copy that
    // spread one inset to all sides would fail.
    tile->edgeLeft = tile->edgeTop = 10;
    atlas->get_spriteRecords()->Add(tile);

    KitAtlas* copy = CopyOf<KitAtlas>(host);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->get_spriteRecords()->get_Count(), 1);
    KitSpriteFrame* stored = copy->get_spriteRecords()->get_Item(0);
    // The copy must not share the record with its source, or editing one atlas would change the
    // other.
    EXPECT_NE(stored, tile) << "a record of its own";
    EXPECT_EQ(stored->name->ToUtf8(), "Tile");
    EXPECT_EQ(stored->x, 32);
    EXPECT_EQ(stored->width, 32);
    EXPECT_EQ(stored->height, 30);
    EXPECT_EQ(stored->edgeLeft, 10);
    EXPECT_EQ(stored->edgeTop, 10);
    EXPECT_EQ(stored->edgeRight, 0);
}

// A record the loader makes (allocated, then its default constructor run) has the default name
// until the data gives one, as a record made in code has.
TEST_F(KitStoredFieldsTest, ASpriteRecordMadeByTheLoaderHasTheDefaultName)
{
    auto* loaded = static_cast<KitSpriteFrame*>(corvane::NewObject(corvane::ClassOf<KitSpriteFrame>()));
    corvane::RunConstructor(loaded, nullptr);
    ASSERT_NE(loaded->name, nullptr);
    EXPECT_EQ(loaded->name->ToUtf8(), KitSpriteFrame::kDefaultName);
    EXPECT_EQ(KitSpriteFrame::New()->name->ToUtf8(), KitSpriteFrame::kDefaultName);
    // A fresh record has neither insets nor trimmed edges, so the defaults describe a plain sprite
    // until data is read into it.
    EXPECT_FALSE(loaded->HasInsets());
    EXPECT_FALSE(loaded->HasTrim());
}

TEST_F(KitStoredFieldsTest, AFontKeepsItsBitmapGlyphsAndTheirKerning)
{
    GameObject* host = NewHost("Font");
    auto* font = host->AddComponent<UIFont>();
    KitBitmapFont* data = font->get_glyphData();
    data->charSize = 24;
    data->spriteName = corvane::String::New("Glyphs");
    // x is derived from the code, 75 - 70 = 5 and 73 - 70 = 3, so each glyph can be told apart
    // after the copy. The higher code is added first, so lookups cannot rely on the glyphs being
    // in ascending order.
    for (const int32_t code : {75, 73})
    {
        KitGlyph* glyph = KitGlyph::New();
        glyph->x = code - 70;
        glyph->width = 14;
        glyph->advance = 16;
        data->AddGlyph(code, glyph);
    }
    // Kerning belongs to an ordered pair: it is kept on glyph 73 under the code 75. The reverse
    // pair is never set and has to read 0 in the copy.
    data->GetGlyph(73)->SetKerning(75, -2);

    UIFont* copy = CopyOf<UIFont>(host);
    ASSERT_NE(copy, nullptr);
    KitBitmapFont* stored = copy->get_glyphData();
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, data) << "glyph data of its own";
    EXPECT_EQ(stored->charSize, 24);
    EXPECT_EQ(stored->spriteName->ToUtf8(), "Glyphs");
    // The checks from here to the lookups are assertions because the lines after them dereference
    // the results.
    ASSERT_TRUE(stored->get_isValid());
    ASSERT_NE(stored->GetGlyph(75), nullptr);
    ASSERT_NE(stored->GetGlyph(73), nullptr);
    EXPECT_EQ(stored->GetGlyph(75)->x, 5);
    EXPECT_EQ(stored->GetGlyph(73)->x, 3);
    EXPECT_EQ(stored->GetGlyph(73)->advance, 16);
    EXPECT_EQ(stored->GetGlyph(73)->GetKerning(75), -2);
    EXPECT_EQ(stored->GetGlyph(75)->GetKerning(73), 0);
    // A code that was never added gives null, not an empty glyph, so callers have to check the
    // result.
    EXPECT_EQ(stored->GetGlyph(84), nullptr);
}
}
