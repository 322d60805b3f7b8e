/*
 * Packs one pair's contacts into a shared byte array as point records, zero padding, then
 * impulses, and reads them back. Writer and reader both place the impulses with PaddedSize, so a
 * change to the layout must be made on both sides.
 */
#include "Platform/PhysX/KitContactStream.h"

#include "Platform/PhysX/KitSimulationEvents.h"

#include <cstring>

namespace kit3d
{
namespace
{
constexpr uint32_t kStreamAlignment = 16;

uint32_t PaddedSize(uint32_t size)
{
    // Integer division rounds up to the next multiple of 16: 28 gives 43 / 16 = 2 and so 32, while
    // 0 and 32 stay as they are.
    return (size + kStreamAlignment - 1) / kStreamAlignment * kStreamAlignment;
}

void AppendBytes(KitArray<uint8_t>& streams, const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    streams.insert(streams.end(), first, first + count);
}
}

void AppendContactStream(KitArray<uint8_t>& streams, const Manifold& manifold, const float* normalImpulses)
{
    // Sizes are measured from here because the array may already hold other pairs' streams.
    const size_t start = streams.size();
    for (uint32_t point = 0; point < manifold.pointCount; ++point)
    {
        const ContactStreamPoint record{manifold.points[point].position, manifold.points[point].separation,
                                        manifold.normal};
        AppendBytes(streams, &record, sizeof(record));
    }
    const uint32_t size = static_cast<uint32_t>(streams.size() - start);
    streams.resize(start + PaddedSize(size), 0);
    AppendBytes(streams, normalImpulses, manifold.pointCount * sizeof(float));
    // The next pair's stream starts aligned too.
    streams.resize(start + PaddedSize(static_cast<uint32_t>(streams.size() - start)), 0);
}

void ContactStreamIterator::nextContact()
{
    // Copying the bytes out avoids reading the stream through a pointer of another type; the
    // caller must not step past the last point.
    std::memcpy(&m_Point, m_Stream + m_Next, sizeof(m_Point));
    m_Next += sizeof(ContactStreamPoint);
}

const float* ContactImpulses(const ContactPair& pair)
{
    if ((pair.flags & eINTERNAL_HAS_IMPULSES) == 0 || pair.contactStream == nullptr)
        return nullptr;
    return reinterpret_cast<const float*>(pair.contactStream + PaddedSize(pair.contactStreamSize));
}
}
