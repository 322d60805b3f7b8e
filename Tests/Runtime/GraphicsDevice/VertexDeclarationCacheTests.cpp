/*
 * Tests a cache that hands out one vertex declaration per distinct layout, using a subclass that
 * records what is created and destroyed. Lookups go through GetVertexDeclaration, which calls the
 * overridden create hook for a new layout, and Clear passes each kept result to the destroy hook.
 */
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
class RecordedDeclaration : public VertexDeclaration
{
public:
    explicit RecordedDeclaration(const VertexChannelsLayout& layout) : layout(layout) {}
    VertexChannelsLayout layout;
};

// Makes declarations that remember their layout; layouts whose first byte is 0xEE get null.
class RecordingCache : public VertexDeclarationCache
{
public:
    // Clears here because the destroy hook is virtual: once the base destructor runs, this class's
    // override can no longer be reached.
    ~RecordingCache() override { Clear(); }

    std::vector<VertexChannelsLayout> created;
    // The first byte of each destroyed declaration's layout, 0xFF for null.
    std::vector<uint8_t> destroyed;

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        // Recorded before the null case is decided, so the list counts attempts and not only
        // declarations made.
        created.push_back(layout);
        if (layout.channels[0].stream == 0xEE)
            return nullptr;
        return new RecordedDeclaration(layout);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override
    {
        // Null is a valid argument here: the cast keeps it null and deleting it does nothing.
        const RecordedDeclaration* recorded = static_cast<RecordedDeclaration*>(declaration);
        destroyed.push_back(recorded != nullptr ? recorded->layout.channels[0].stream : 0xFF);
        delete recorded;
    }
};

VertexChannelsLayout Layout(uint8_t firstByte, uint8_t lastByte = 0)
{
    VertexChannelsLayout layout;
    // Zeroes padding as well, so layouts made from equal arguments do not differ in bytes that
    // were never set.
    memset(&layout, 0, sizeof(layout));
    layout.channels[0].stream = firstByte;
    layout.channels[7].dimension = lastByte;
    return layout;
}

TEST(VertexDeclarationCacheTests, OneDeclarationPerLayoutNullResultsKept)
{
    RecordingCache cache;
    VertexDeclaration* a = cache.GetVertexDeclaration(Layout(3));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.GetVertexDeclaration(Layout(3)), a);
    // A difference in the last byte is another layout.
    VertexDeclaration* b = cache.GetVertexDeclaration(Layout(3, 1));
    EXPECT_NE(b, a);
    EXPECT_EQ(cache.GetVertexDeclaration(Layout(0xEE)), nullptr);
    EXPECT_EQ(cache.GetVertexDeclaration(Layout(0xEE)), nullptr);
    // Five lookups lead to three creations. The second 0xEE lookup finds the stored null and does
    // not try again.
    EXPECT_EQ(cache.created.size(), 3u);
    EXPECT_EQ(cache.GetCount(), 3u);
}

TEST(VertexDeclarationCacheTests, ClearDestroysInUnsignedByteOrderAndStartsAfresh)
{
    RecordingCache cache;
    cache.Clear();
    EXPECT_TRUE(cache.destroyed.empty());

    // 0x80 and above sort after 0x7F as unsigned bytes; 0xEE gives a null declaration.
    for (uint8_t first : {uint8_t(0x90), uint8_t(0x01), uint8_t(0xEE), uint8_t(0x7F)})
        cache.GetVertexDeclaration(Layout(first));
    cache.Clear();
    // The null declaration is destroyed too, in the place of its layout 0xEE, and shows up as
    // 0xFF. Signed comparison would have put 0x90 and 0xEE first.
    EXPECT_EQ(cache.destroyed, (std::vector<uint8_t>{0x01, 0x7F, 0x90, 0xFF}));
    EXPECT_EQ(cache.GetCount(), 0u);

    cache.GetVertexDeclaration(Layout(0x01));
    // Four creations before the Clear and one after it: 0x01 has to be made again.
    EXPECT_EQ(cache.created.size(), 5u);
}
}
