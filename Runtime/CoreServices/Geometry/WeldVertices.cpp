/*
 * Welds vertices in one pass over a chained hash table keyed by position. Each vertex is looked up
 * among those already kept: a match only records its remap entry, while a new one is moved down to
 * the next free slot and linked into its bucket. The index buffer is rewritten last, through the
 * finished remap.
 */
#include "Runtime/CoreServices/Geometry/WeldVertices.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kAttributeTolerance = 1e-6f;
constexpr int32_t kNoVertex = -1;

uint32_t FloatBits(float value)
{
    // -0.0 compares equal to 0.0 and must land in the same bucket.
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t BucketOf(const Vector3f& position, uint32_t bucketMask)
{
    // Unsigned arithmetic wraps, and the shifts fold high bits into the low ones that the mask
    // keeps. The mask must be a power of two minus one.
    uint32_t h = (FloatBits(position.x) + 11u * FloatBits(position.y) - 17u * FloatBits(position.z)) & 0x7FFFFFFFu;
    return (h ^ (h >> 12) ^ (h >> 22)) & bucketMask;
}

bool SamePosition(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameAttributes(const WeldAttributes& a, const WeldAttributes& b)
{
    for (int i = 0; i < 4; ++i)
    {
        if (std::fabs(a.values[i] - b.values[i]) > kAttributeTolerance || a.ids[i] != b.ids[i])
            return false;
    }
    return true;
}

uint32_t BucketCountFor(size_t count)
{
    // The smallest power of two not below count, and 1 for no vertices. The caller's INT32_MAX
    // limit keeps the result within 2^31, so the shift cannot wrap to zero and loop forever.
    uint32_t buckets = 1;
    while (buckets < count)
        buckets <<= 1;
    return buckets;
}
}

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<WeldAttributes>& attributes,
                  dynamic_array<uint32_t>& indices, dynamic_array<uint32_t>& remap)
{
    const size_t count = positions.size();
    const bool withAttributes = !attributes.empty();
    KS_ERROR_RETURN_IF(withAttributes && attributes.size() != count, false,
                       "Cannot weld %zu vertices with %zu attribute records", count, attributes.size());
    KS_ERROR_RETURN_IF(count > static_cast<size_t>(INT32_MAX), false, "Cannot weld %zu vertices", count);
    // Indices are checked before any vertex moves, since they are later used to read remap
    // unchecked.
    for (size_t i = 0; i < indices.size(); ++i)
    {
        KS_ERROR_RETURN_IF(indices[i] >= count, false, "Index %u names no vertex (%zu vertices)", indices[i], count);
    }

    remap.resize_uninitialized(count);
    const uint32_t bucketCount = BucketCountFor(count);
    // Bucket heads, then one chain link per kept vertex.
    dynamic_array<int32_t> table(MemoryLabel::TempAlloc);
    table.resize_uninitialized(bucketCount + count);
    int32_t* heads = table.data();
    int32_t* next = heads + bucketCount;
    for (uint32_t b = 0; b < bucketCount; ++b)
        heads[b] = kNoVertex;

    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Compacting in place works because kept never exceeds i, so a write lands only on a slot
        // that has been read already.
        const Vector3f position = positions[i];
        const uint32_t bucket = BucketOf(position, bucketCount - 1);
        int32_t match = heads[bucket];
        // Only kept vertices are compared, so the tolerance does not chain. With values 0, 0.8e-6
        // and 1.6e-6 the second joins the first, but the third is too far from the first and
        // stays.
        while (match != kNoVertex && !(SamePosition(positions[match], position) &&
                                       (!withAttributes || SameAttributes(attributes[match], attributes[i]))))
            match = next[match];
        if (match != kNoVertex)
        {
            remap[i] = static_cast<uint32_t>(match);
            continue;
        }
        remap[i] = static_cast<uint32_t>(kept);
        positions[kept] = position;
        if (withAttributes)
            attributes[kept] = attributes[i];
        // The link must take the old head before the head is replaced, or the rest of the chain is
        // lost.
        next[kept] = heads[bucket];
        heads[bucket] = static_cast<int32_t>(kept);
        ++kept;
    }
    // With nothing merged, kept equalled i throughout, so every vertex was written back to its own
    // slot.
    if (kept == count)
        return false;

    positions.resize_uninitialized(kept);
    if (withAttributes)
        attributes.resize_uninitialized(kept);
    // For positions A, B, A, C remap is 0, 1, 0, 2, so indices 0 1 2 3 become 0 1 0 2.
    for (uint32_t& index : indices)
        index = remap[index];
    return true;
}
