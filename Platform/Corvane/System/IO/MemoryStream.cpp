/*
 * Keeps a stream's bytes in a growing managed array, and gives Stream its one-byte operations on
 * top of the virtual Read and Write. The first m_Length bytes of m_Buffer are content and the rest
 * is spare room, while m_Position may lie beyond m_Length. Read and Write check that the stream is
 * open, then the caller's range, before touching any state, so a rejected call changes nothing.
 * Both advance the one shared position, so a caller that wants to read back what it wrote must
 * first set it back.
 */
#include "Platform/Corvane/System/IO/MemoryStream.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <cstring>

namespace System::IO
{
// The result is wider than a byte so that -1 stays distinct from the values 0 to 255.
int32_t Stream::ReadByte()
{
    auto* one = corvane::Array<uint8_t>::New(1);
    return Read(one, 0, 1) == 1 ? (*one)[0] : -1;
}

void Stream::WriteByte(uint8_t value)
{
    auto* one = corvane::Array<uint8_t>::New(1);
    (*one)[0] = value;
    Write(one, 0, 1);
}

MemoryStream* MemoryStream::New()
{
    auto* made = static_cast<MemoryStream*>(corvane::NewObject(corvane::ClassOf<MemoryStream>()));
    made->m_Buffer = corvane::Array<uint8_t>::New(0);
    return made;
}

MemoryStream* MemoryStream::New(corvane::Array<uint8_t>* bytes)
{
    if (bytes == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("buffer"));
    MemoryStream* made = New();
    made->Write(bytes, 0, static_cast<int32_t>(bytes->GetLength()));
    // Write left the position after the last byte; without this reset the first Read would return
    // 0.
    made->m_Position = 0;
    return made;
}

void MemoryStream::CheckOpen()
{
    if (m_Closed)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ObjectDisposedException",
                                "Cannot access a closed Stream.");
}

void MemoryStream::CheckRange(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("buffer"));
    // Subtracting in 64 bits avoids overflow: for length 10, offset 8 and count 3, the 2 bytes
    // available are fewer than 3, so it raises.
    if (offset < 0 || count < 0 || static_cast<int64_t>(buffer->GetLength()) - offset < count)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Offset and length were out of bounds for the array.");
}

int64_t MemoryStream::get_Length()
{
    CheckOpen();
    return m_Length;
}

int64_t MemoryStream::get_Position()
{
    CheckOpen();
    return m_Position;
}

void MemoryStream::set_Position(int64_t position)
{
    CheckOpen();
    // A position past the end is allowed and does not change the length until something is
    // written.
    if (position < 0 || position > INT32_MAX)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "The position must be between 0 and the largest 32-bit integer.");
    m_Position = static_cast<int32_t>(position);
}

int32_t MemoryStream::Read(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    CheckRange(buffer, offset, count);
    // A position past the end gives a negative difference, which the clamp turns into 0: length 5
    // at position 8 gives -3, so nothing is read and the position stays.
    const int32_t taken = std::clamp(m_Length - m_Position, 0, count);
    if (taken > 0)
        memcpy(buffer->Data() + offset, m_Buffer->Data() + m_Position, static_cast<size_t>(taken));
    m_Position += taken;
    return taken;
}

void MemoryStream::Write(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    CheckRange(buffer, offset, count);
    const int64_t end = static_cast<int64_t>(m_Position) + count;
    if (end > INT32_MAX)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "IOException", "Stream was too long.");
    if (end > static_cast<int64_t>(m_Buffer->GetLength()))
    {
        // At least doubling keeps repeated small writes from copying the content each time. A
        // first write of 10 bytes allocates 256; reaching 300 from there allocates 512.
        const int64_t grown = std::max<int64_t>({end, static_cast<int64_t>(m_Buffer->GetLength()) * 2, 256});
        // Capping the size still leaves room for the write, since end was checked against the same
        // limit above.
        auto* larger = corvane::Array<uint8_t>::New(std::min<int64_t>(grown, INT32_MAX));
        memcpy(larger->Data(), m_Buffer->Data(), static_cast<size_t>(m_Length));
        m_Buffer = larger;
    }
    // Writing past the end leaves zeros between the old end and the position.
    if (m_Position > m_Length)
        memset(m_Buffer->Data() + m_Length, 0, static_cast<size_t>(m_Position - m_Length));
    if (count > 0)
        memcpy(m_Buffer->Data() + m_Position, buffer->Data() + offset, static_cast<size_t>(count));
    m_Position = static_cast<int32_t>(end);
    // Overwriting earlier bytes does not shorten the content: with length 10, writing 2 bytes at
    // position 3 leaves the position at 5 and the length at 10.
    m_Length = std::max(m_Length, m_Position);
}

// Copies m_Length bytes whatever the position, leaving out the spare room, so later writes to the
// stream do not alter the result.
corvane::Array<uint8_t>* MemoryStream::ToArray()
{
    auto* bytes = corvane::Array<uint8_t>::New(m_Length);
    if (m_Length > 0)
        memcpy(bytes->Data(), m_Buffer->Data(), static_cast<size_t>(m_Length));
    return bytes;
}
}

CORVANE_DEFINE_CLASS(System::IO::EndOfStreamException, corvane::CoreLibrary, "System.IO", "EndOfStreamException",
                     corvane::kClassPublic | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(System::IO::Stream, corvane::CoreLibrary, "System.IO", "Stream",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_METHOD(Close), CORVANE_METHOD(Dispose))
CORVANE_DEFINE_CLASS(System::IO::MemoryStream, corvane::CoreLibrary, "System.IO", "MemoryStream", corvane::kClassPublic,
                     CORVANE_FIELD(m_Buffer, corvane::kFieldPrivate), CORVANE_FIELD(m_Length, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Position, corvane::kFieldPrivate), CORVANE_FIELD(m_Closed, corvane::kFieldPrivate),
                     CORVANE_METHOD(ToArray))
