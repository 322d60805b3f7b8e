/*
 * Tests the cache that turns a string and its font settings into a laid-out mesh with cursor
 * positions. A request goes through GetGenerator, which returns a matching entry or builds a new
 * one, and the offset and cursor queries then read that entry. The cache is shared by the whole
 * process, so the fixture empties it after a test. Age is counted in frames of a time manager that
 * the fixture puts into the manager slot. Positions expected of the synthetic font rest on an
 * advance of 5 and a line height of 12.
 */
#include "Runtime/CoreServices/Lifecycle/GraphicsCleanupCallbacks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshCache.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TextLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;
using namespace TextRenderingPrivate;

namespace
{
// Compared with the whole logged message, so the wording here and in the warning must change
// together.
constexpr const char* kOverrideWarning = "Font size and style overrides are only supported for dynamic fonts.";

class TextMeshCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        font = NewSyntheticFont();
        // Entries are stamped with the frame count, so the time manager has to be in its slot
        // before the first request.
        time = ProduceManager<TimeManager>();
        SetManagerInSlot(kTimeManagerSlot, time);
    }
    void TearDown() override
    {
        // The entries go first, while the font they were made with still exists. One left behind
        // would also spoil the entry counts of the next test.
        FlushGenerators();
        // The slot is emptied before the manager is deleted, so it is not left pointing at a
        // destroyed object.
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DeleteObjectImmediately(time);
        DestroyFont(font);
    }

    // Holds the settings these tests do not vary fixed, so two calls with equal arguments describe
    // the same text. The result refers to the cache's own entry and must not be used once that
    // entry has expired or been flushed.
    TextMeshCacheEntry& Request(const std::string& source, int32_t anchor = 0, int32_t alignment = 0,
                                ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255), int32_t size = 0,
                                bool pixelCorrect = false, bool richText = false)
    {
        // This buffer dies on return while the entry lives on, so a later match cannot rely on the
        // pointer passed here.
        const std::vector<uint16_t> text = Utf16(source);
        return GetGenerator(text.data(), int32_t(text.size()), font, anchor, alignment, richText, pixelCorrect, color,
                            size, 0.0f, 4.0f, 1.0f, 1.0f, 0);
    }
    // Counts up one Update at a time. A frame already reached leaves the count alone, so a test
    // can only move forward.
    void AdvanceTo(int32_t frame)
    {
        while (time->GetFrameCount() < frame)
            time->Update();
    }

    Font* font = nullptr;
    TimeManager* time = nullptr;
};
}

TEST_F(TextMeshCacheTest, TheSameRequestGivesTheSameEntryAndAHiddenMesh)
{
    TextMeshCacheEntry& first = Request("ab");
    Mesh* mesh = first.mesh;
    ASSERT_NE(mesh, nullptr);
    // A new frame between the requests lets the check of lastUsedFrame tell a refreshed stamp from
    // the one set at creation.
    time->Update();
    TextMeshCacheEntry& second = Request("ab");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.mesh, mesh);
    EXPECT_EQ(GetGeneratorCount(), 1u);
    EXPECT_EQ(second.lastUsedFrame, time->GetFrameCount());

    EXPECT_EQ(mesh->GetHideFlags(), 61);
    EXPECT_NE(mesh->GetMeshFlags() & Mesh::kDynamicGeometry, 0);
    const SharedMeshData& data = mesh->GetSharedMeshData();
    // Two characters are two quads of six indices, 12 in all. They need 8 vertices, so the 12
    // counted here include room for one quad more than is drawn.
    EXPECT_EQ(data.m_VertexData.GetVertexCount(), 12u);
    EXPECT_EQ(data.m_SubMeshes.size(), 1u);
    EXPECT_EQ(data.m_SubMeshes[0].indexCount, 12u);
    // The block runs from 0 to 10 across and is 12 high, which puts its centre at x = 5 and makes
    // its half height 6.
    EXPECT_FLOAT_EQ(mesh->GetLocalAABB().m_Center.x, 5.0f);
    EXPECT_FLOAT_EQ(mesh->GetLocalAABB().m_Extent.y, 6.0f);
    // There is a cursor position in front of both characters and one after the last: 2 + 1 = 3.
    EXPECT_EQ(second.cursorPositions.size(), 3u);
}

TEST_F(TextMeshCacheTest, AnyDifferentSettingMakesANewEntry)
{
    TextMeshCacheEntry& white = Request("ab");
    // A single step of alpha is enough to miss the first entry, so colour is compared exactly.
    TextMeshCacheEntry& lessAlpha = Request("ab", 0, 0, ColorRGBA32(255, 255, 255, 254));
    TextMeshCacheEntry& otherText = Request("ba");
    EXPECT_NE(&white, &lessAlpha);
    EXPECT_NE(&white, &otherText);
    EXPECT_EQ(GetGeneratorCount(), 3u);
    // Anchor 9 matches an entry of any anchor.
    EXPECT_EQ(&Request("ab", 9), &white);
}

TEST_F(TextMeshCacheTest, EntriesUnusedForMoreThanFiveFramesAreDestroyed)
{
    AdvanceTo(100);
    TextMeshCacheEntry& entry = Request("ab");
    const int32_t meshID = entry.mesh->GetInstanceID();
    // Last used in frame 100, the entry is 5 frames old at 105 and stays. At 106 it is 6 frames
    // old and goes, together with its mesh.
    AdvanceTo(105);
    ExpireUnusedGenerators();
    ASSERT_EQ(GetGeneratorCount(), 1u);
    AdvanceTo(106);
    ExpireUnusedGenerators();
    EXPECT_EQ(GetGeneratorCount(), 0u);
    EXPECT_EQ(PPtr<Mesh>(meshID).Deref(), nullptr);
}

TEST_F(TextMeshCacheTest, AStaticFontWarnsOnceAndIsMadeAtItsOwnSize)
{
    LogEntryRecorder log;
    TextMeshCacheEntry& entry = Request("ab", 0, 0, ColorRGBA32(255, 255, 255, 255), 30);
    Request("ab", 0, 0, ColorRGBA32(255, 255, 255, 255), 30);
    // Size 0 stands for the font's own size, so the 30 asked for is dropped from the entry.
    EXPECT_EQ(entry.size, 0);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, kOverrideWarning);
}

TEST_F(TextMeshCacheTest, AlignmentByAnchorTakesTheAnchorsColumn)
{
    // Anchors count three to a row, so anchor 5 is in column 5 % 3 = 2, and alignment 3 resolves
    // to 2, the right. The text is 10 wide and ends at x = 0, hence the start at -10.
    TextMeshCacheEntry& entry = Request("ab", 5, 3);
    EXPECT_EQ(entry.alignment, 2);
    EXPECT_FLOAT_EQ(entry.rect.x, -10.0f);
    EXPECT_FLOAT_EQ(entry.cursorPositions[0].x, -10.0f);
}

TEST_F(TextMeshCacheTest, TextOffsetFollowsTheAnchor)
{
    TextMeshCacheEntry& entry = Request("ab");
    const Rectf rect(10.0f, 20.0f, 100.0f, 50.0f);
    struct Case
    {
        int32_t anchor;
        bool pixelCorrect;
        float x;
        float y;
    };
    // The text is 12 high.
    const Case cases[] = {
        {0, false, 10, 20}, {4, false, 60, 39}, {8, false, 110, 58},
        {-1, false, 0, 0},  {9, false, 0, 0},   {1, true, 60, 20},
    };
    // The offset is worked out from the entry's current fields, so one entry serves all cases
    // without a new layout. For anchor 4, x is 10 + 100 / 2 = 60 and y is 20 + (50 - 12) / 2 = 39.
    // Anchors outside 0 to 8 give a zero offset, without even the rectangle's corner.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        entry.anchor = c.anchor;
        entry.pixelCorrect = c.pixelCorrect;
        const Vector2f offset = GetTextOffset(entry, rect);
        EXPECT_FLOAT_EQ(offset.x, c.x);
        EXPECT_FLOAT_EQ(offset.y, c.y);
    }
}

TEST_F(TextMeshCacheTest, CursorPositionsAreClampedIntoTheText)
{
    // Six cursor positions result: x = 0, 5 and 10 at y = 0, then the same at y = 12. Index -4
    // clamps to the first and 99 to the last, and the rectangle's corner is added to both.
    TextMeshCacheEntry& entry = Request("ab\ncd", 0);
    const Rectf rect(100.0f, 200.0f, 0.0f, 0.0f);
    const Vector2f first = GetCursorPosition(entry, rect, -4);
    EXPECT_FLOAT_EQ(first.x, 100.0f);
    EXPECT_FLOAT_EQ(first.y, 200.0f);
    const Vector2f last = GetCursorPosition(entry, rect, 99);
    EXPECT_FLOAT_EQ(last.x, 110.0f);
    EXPECT_FLOAT_EQ(last.y, 212.0f);
}

TEST_F(TextMeshCacheTest, CursorIndexFindsTheNearestCharacterOfTheLine)
{
    TextMeshCacheEntry& entry = Request("ab\ncd", 0);
    const Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* name;
        Vector2f point;
        int32_t index;
    };
    // The line is picked by y first, then the cursor by x. Between cursors at 0 and 5 the switch
    // is at 2.5, so 3 gives index 1 and 2 gives index 0. Above the text the answer is 0 although x
    // = 3 is nearer to cursor 1.
    const Case cases[] = {
        {"left of the first line", Vector2f(-50.0f, 5.0f), 0},
        {"right of the first line", Vector2f(500.0f, 5.0f), 2},
        {"left of the second line", Vector2f(-50.0f, 17.0f), 3},
        {"right of the second line", Vector2f(500.0f, 17.0f), 5},
        {"nearer the second cursor", Vector2f(3.0f, 5.0f), 1},
        {"nearer the first cursor", Vector2f(2.0f, 5.0f), 0},
        {"above the text", Vector2f(3.0f, -40.0f), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCursorIndex(entry, rect, c.point), c.index);
    }
}

TEST_F(TextMeshCacheTest, MeshesHoldAtMost65532VerticesAndOneSubMeshPerMaterial)
{
    // 16400 characters would take 65600 vertices, more than 16-bit indices reach. The mesh stops
    // at 16383 whole quads, and 16383 * 4 = 65532.
    TextMeshCacheEntry& longText = Request(std::string(16400, 'a'));
    EXPECT_EQ(longText.mesh->GetSharedMeshData().m_VertexData.GetVertexCount(), 65532u);
    TextMeshCacheEntry& quad = Request("a<quad material=1>", 0, 0, ColorRGBA32(255, 255, 255, 255), 0, false, true);
    const SharedMeshData& data = quad.mesh->GetSharedMeshData();
    ASSERT_EQ(data.m_SubMeshes.size(), 2u);
    EXPECT_EQ(data.m_SubMeshes[0].indexCount, 6u);
    EXPECT_EQ(data.m_SubMeshes[1].indexCount, 6u);
    // The second sub-mesh starts behind the first one's six indices of two bytes each, at byte 12,
    // and behind its four vertices.
    EXPECT_EQ(data.m_SubMeshes[1].firstByte, 12u);
    EXPECT_EQ(data.m_SubMeshes[1].firstVertex, 4u);
}

TEST_F(TextMeshCacheTest, CharacterIndexAtWidthStopsBeforeTheCharacterThatPassesIt)
{
    const std::vector<uint16_t> text = Utf16("abcd");
    // The characters end at 5, 10, 15 and 20. Width 12 has room for two, and the result is the
    // index of the last that fits, 1; when all fit it is the length, 4.
    EXPECT_EQ(GetCharacterIndexAtWidth(*font, text.data(), 4, 0, 0, 12.0f), 1);
    EXPECT_EQ(GetCharacterIndexAtWidth(*font, text.data(), 4, 0, 0, 100.0f), 4);
    // A character the font lacks gives -1 for the whole text, even though the 'a' before it could
    // be measured.
    const std::vector<uint16_t> unknown = {'a', 0x4E00};
    EXPECT_EQ(GetCharacterIndexAtWidth(*font, unknown.data(), 2, 0, 0, 100.0f), -1);
}

// A dynamic font measured at a size it has not drawn yet: the measured glyphs are made first, so the
// answer does not depend on whether the text was drawn at that size before.
TEST_F(TextMeshCacheTest, ADynamicFontMeasuresAtTheSizeAndStyleAskedFor)
{
    FakeFontTexture textures;
    Font* dejaVu = NewDejaVuFont(textures, 16);
    const std::vector<uint16_t> text = Utf16("abcd");
    struct Case
    {
        int32_t size;
        int32_t style;
    };
    for (const Case& c : {Case{16, 0}, Case{30, 0}, Case{24, 1}, Case{40, 3}})
    {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.style);
        // This call has to come before the advances are read, because measuring is what makes the
        // glyphs at this size and style.
        ASSERT_EQ(GetCharacterIndexAtWidth(*dejaVu, text.data(), 4, c.size, c.style, 10000.0f), 4);
        const float first = dejaVu->GetCharacterAdvance('a', c.size, c.style);
        const float second = dejaVu->GetCharacterAdvance('b', c.size, c.style);
        ASSERT_GT(first, 0.0f);
        // Room for the first two characters and half the third: the second is the last that fits.
        const float width = first + second + dejaVu->GetCharacterAdvance('c', c.size, c.style) * 0.5f;
        EXPECT_EQ(GetCharacterIndexAtWidth(*dejaVu, text.data(), 4, c.size, c.style, width), 1);
    }
    EXPECT_GT(dejaVu->GetCharacterAdvance('a', 30, 0), dejaVu->GetCharacterAdvance('a', 16, 0));
    // Destroyed here, before the local texture store it was built on goes out of scope.
    DestroyFont(dejaVu);
}

TEST_F(TextMeshCacheTest, TheModuleJoinsTheFrameTheCleanUpAndTheFontRebuilds)
{
    InitializeTextRenderingModule();
    ASSERT_NE(GetTextRenderingModule(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().textRenderingUpdate, &ExpireUnusedGenerators);

    // The cache is filled again before each event; otherwise a count of 0 would prove nothing
    // about the callback.
    Request("ab");
    RefreshFontUsers();
    EXPECT_EQ(GetGeneratorCount(), 0u);
    Request("ab");
    GetGraphicsCleanupCallbacks().Invoke();
    EXPECT_EQ(GetGeneratorCount(), 0u);
    Request("ab");
    GetDeviceEventCallbacks().deviceResourcesReleased.Invoke();
    EXPECT_EQ(GetGeneratorCount(), 0u);

    const std::vector<uint16_t> text = Utf16("ab");
    TextMeshCacheEntry& entry = GetTextRenderingModule()->GetGenerator(
        text.data(), 2, font, 0, 0, false, false, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
    // The module's interface and the free function work on one cache, so equal settings reach the
    // same entry. That entry is still present when the module is cleaned up, which makes the count
    // of 0 below meaningful.
    EXPECT_EQ(&entry, &Request("ab"));

    CleanupTextRenderingModule();
    EXPECT_EQ(GetTextRenderingModule(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().textRenderingUpdate, nullptr);
    EXPECT_EQ(GetGeneratorCount(), 0u);
    // Other modules the process started (the cameras) keep their own clean-up entries.
    const CallbackArray<>& cleanups = GetGraphicsCleanupCallbacks();
    for (uint32_t i = 0; i < cleanups.GetCount(); ++i)
        EXPECT_NE(cleanups.Get(i), &TextRenderingPrivate::FlushGenerators);
}
