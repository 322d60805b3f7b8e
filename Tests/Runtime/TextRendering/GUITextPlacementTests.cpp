/*
 * Checks where a GUIText puts its block on the screen and which font it uses. The fixture attaches
 * the component to a game object, gives it a synthetic font with known advances and swaps in a
 * fixed screen of 1024 by 768. The object's position is a fraction of that screen, and
 * GetScreenRect turns it into pixels with the anchor, offset and scale applied. The last test goes
 * without a font of its own, first with no built-in font to be had and then with one set up.
 */
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMeshCache.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;
using Kestrum::GameObject;
using TextRenderingPrivate::Font;
using TextRenderingPrivate::GUIText;

namespace
{
class GUITextPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureFontsStarted();
        EnsureSceneGraphStarted();
        font = NewSyntheticFont();
        // Fixed here so that the scaled case below rests on a known value.
        font->m_PixelScale = 0.1f;
        previousScreen = GetScreenManager();
        SetScreenManager(&screen);
        gameObject = NewGameObject("Label");
        text = static_cast<GUIText*>(AddComponent(*gameObject, GUIText::kClassID, nullptr, nullptr));
        text->SetFont(font);
    }
    void TearDown() override
    {
        // The text goes first, then the cached generators, and the font they used last of all.
        DestroyObjectHighLevel(gameObject);
        TextRenderingPrivate::FlushGenerators();
        // The fixed screen is a member of the fixture, so the global pointer must be put back
        // before the fixture is gone.
        SetScreenManager(previousScreen);
        DestroyFont(font);
    }
    void PlaceAt(float x, float y) { gameObject->GetTransform()->SetPosition(Vector3f(x, y, 0.0f)); }

    FixedScreen screen{1024, 768};
    ScreenManager* previousScreen = nullptr;
    Font* font = nullptr;
    GameObject* gameObject = nullptr;
    GUIText* text = nullptr;
};

TEST_F(GUITextPlacementTest, TheScreenRectFollowsPositionAnchorOffsetAndScale)
{
    // "AB" in the synthetic font: a block 10 wide (two advances of 5) and one line, 12, high.
    struct Case
    {
        const char* name;
        bool pixelCorrect;
        int16_t anchor;
        Vector2f pixelOffset;
        Rectf expected;
    };
    // The rectangle's y is its lower edge. The centre is (512, 384), so an upper left anchor puts
    // the edge at 384 - 12 = 372. Middle centre takes off half the block, giving 507 and 378;
    // lower right takes off the full width only, giving 502 and 384. The offsets 0.3 and 0.6 round
    // to 512 and 513.
    const Case cases[] = {
        {"pixel correct, upper left at the centre", true, 0, Vector2f(0.3f, 0.0f), Rectf(512, 372, 10, 12)},
        {"pixel correct, offset rounds", true, 0, Vector2f(0.6f, -2.0f), Rectf(513, 370, 10, 12)},
        {"pixel correct, middle centre", true, 4, Vector2f(0.0f, 0.0f), Rectf(507, 378, 10, 12)},
        {"pixel correct, lower right", true, 8, Vector2f(0.0f, 0.0f), Rectf(502, 384, 10, 12)},
        {"scaled, upper left", false, 0, Vector2f(0.0f, 0.0f),
         Rectf(512, 384 - 12 * 0.005f * 768, 10 * 0.005f * 1024, 12 * 0.005f * 768)},
        {"a damaged anchor takes no offset", true, 42, Vector2f(0.0f, 0.0f), Rectf(512, 372, 10, 12)},
    };
    PlaceAt(0.5f, 0.5f);
    text->SetText(CoreString("AB"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        text->SetPixelCorrect(c.pixelCorrect);
        text->SetAnchor(c.anchor);
        text->SetPixelOffset(c.pixelOffset);
        // Settings change between the calls while the text stays the same, so each one must take
        // effect without a new SetText.
        const Rectf rect = text->GetScreenRect(Rectf(0, 0, 1024, 768));
        EXPECT_NEAR(rect.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rect.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(rect.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(rect.height, c.expected.height, 1e-3f);
    }
}

TEST_F(GUITextPlacementTest, AnEmptyTextHasNoRectAndNeedsNoFont)
{
    LogEntryRecorder log;
    text->SetFont(nullptr);
    const Rectf rect = text->GetScreenRect(Rectf(0, 0, 1024, 768));
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_EQ(rect.height, 0.0f);
    text->Draw(Rectf(0, 0, 1024, 768));
    // An empty text returns before a font is looked for; otherwise the missing font would be
    // logged.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GUITextPlacementTest, AMissingFontFallsBackToTheBuiltInFontOrIsReported)
{
    text->SetText(CoreString("AB"));
    text->SetFont(nullptr);
    {
        LogEntryRecorder log;
        EXPECT_EQ(text->GetScreenRect(Rectf(0, 0, 1024, 768)).width, 0.0f);
        // Once the default resources were set up and unloaded again (by an earlier test), the
        // missing built-in font itself is reported first.
        const auto entries = log.Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().message, "Couldn't load default font!");
        // The number of entries depends on which tests ran before, so the last entry is checked
        // first and the extra one only if it is there.
        if (entries.size() == 2)
        {
            EXPECT_EQ(entries[0].message, "The resource Arial.ttf could not be loaded from the resource file!");
        }
        EXPECT_LE(entries.size(), 2u);
    }

    FakeFontTexture textures;
    FakePersistentManager persistent;
    // The stored object has to be known before the default resources are set up, so that the
    // lookup by name below can find it.
    persistent.AddStoredObjectAtPath(BuiltinResourceManager::kResourceFilePath, 10102, Font::kClassID);
    GetBuiltinResourceManager().InitializeDefaultResources();
    auto* builtin = static_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
    ASSERT_NE(builtin, nullptr);
    // The object starts without usable content, so glyph data, texture, waking and font faces are
    // supplied in this order before any text is laid out in it.
    FillBuiltinFont(*builtin);
    builtin->m_Texture.SetInstanceID(textures.NewTexture()->GetInstanceID());
    builtin->AwakeFromLoad(0);
    TextRenderingPrivate::LoadFontFaces(*builtin);
    {
        LogEntryRecorder log;
        // The block is one line of the built-in font high.
        EXPECT_GT(text->GetScreenRect(Rectf(0, 0, 1024, 768)).height, 0.0f) << "laid out in the built-in font";
        EXPECT_TRUE(log.Entries().empty());
    }
    // Generators may have been made with the built-in font, so they are flushed before that font
    // is unloaded.
    TextRenderingPrivate::FlushGenerators();
    GetBuiltinResourceManager().UnloadBuiltinResources();
}
}
