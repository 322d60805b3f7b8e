/*
 * Runs tables of takes and releases against a 16 byte ring and compares the returned pointers with
 * the expected offsets. The cases cover filling, wrapping, refusal and starting again at the
 * front.
 */
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

// Steps of takes (positive sizes) and releases (negative sizes) with the offset each take gets
// (-1: refused).
TEST(AsyncUploadRingBufferTests, TakesWrapAndReleasesFollowInOrder)
{
    struct Step
    {
        int64_t size;
        int64_t offset;
    };
    // In the fourth case the writer stands at 14 when 5 bytes are asked for, so the take wraps to
    // 0 and leaves bytes 14 and 15 unused. Releasing 4 moves the reader from 10 to that end mark,
    // and releasing 5 more goes on from the front, without the caller counting the two skipped
    // bytes.
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"fills to the end", {{10, 0}, {6, 10}, {1, -1}}},
        {"wraps when the start is free", {{10, 0}, {4, 10}, {-10, 0}, {5, 0}, {4, 5}, {1, -1}}},
        {"does not wrap onto the reader", {{10, 0}, {4, 10}, {-4, 0}, {5, -1}}},
        {"releases past the end mark go on at the front",
         {{10, 0}, {4, 10}, {-10, 0}, {5, 0}, {3, 5}, {-4, 0}, {-5, 0}, {8, 8}, {2, 0}}},
        {"an empty ring starts again at the front", {{10, 0}, {4, 10}, {-10, 0}, {-4, 0}, {16, 0}}},
        {"an oversized take is refused", {{17, -1}, {16, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AsyncUploadRingBuffer ring;
        // The request for 12 is rounded up to 16, and the offsets in the table count on 16.
        ASSERT_TRUE(ring.Allocate(12, MemoryLabel::GfxDevice));
        ASSERT_EQ(ring.GetCapacity(), 16u);
        // A take of 0 returns the start of the ring and uses no space, so the first real take
        // still gets offset 0.
        const uint8_t* base = ring.Take(0);
        ASSERT_NE(base, nullptr);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Step& step = c.steps[i];
            if (step.size < 0)
            {
                ring.Release(static_cast<uint64_t>(-step.size));
                continue;
            }
            const uint8_t* bytes = ring.Take(static_cast<uint64_t>(step.size));
            if (step.offset < 0)
            {
                EXPECT_EQ(bytes, nullptr);
            }
            else
                EXPECT_EQ(bytes, base + step.offset);
        }
    }
}
