/*
 * Passes data through a transform on its way to or from an inner stream, gathering all of it in
 * memory and transforming it in one TransformFinalBlock call. In write mode, Write collects the
 * input, and FlushFinalBlock or Close transforms it and passes the result on. In read mode, the
 * first Read drains the inner stream and transforms its content, and reads are then served from
 * the result. m_Pending holds the collected input in one mode and the transformed output in the
 * other.
 */
#include "Platform/Corvane/System/Cryptography/CryptoStream.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/System/Cryptography/ByteArrays.h"
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"

#include <algorithm>

namespace System::Security::Cryptography
{
namespace
{
// The size of one read from the inner stream; it does not limit the total.
constexpr int32_t kCopyChunk = 4096;
}

CryptoStream* CryptoStream::New(IO::Stream* stream, CryptoTransform* transform, int32_t mode)
{
    if (stream == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("stream"));
    if (transform == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("transform"));
    // The mode arrives as a plain integer, so values outside the two known ones are refused here;
    // the other methods rely on that.
    if (mode != static_cast<int32_t>(CryptoStreamMode::Read) && mode != static_cast<int32_t>(CryptoStreamMode::Write))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Unknown crypto stream mode.");
    auto* made = static_cast<CryptoStream*>(corvane::NewObject(corvane::ClassOf<CryptoStream>()));
    made->m_Stream = stream;
    made->m_Transform = transform;
    made->m_Mode = mode;
    return made;
}

void CryptoStream::CheckOpen()
{
    if (m_Closed)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ObjectDisposedException",
                                "Cannot access a closed Stream.");
}

void CryptoStream::RaiseUnsupported(const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotSupportedException", message);
}

int64_t CryptoStream::get_Length()
{
    // There is no return statement, so this relies on RaiseUnsupported never returning.
    // get_Position does the same.
    RaiseUnsupported("Stream does not support seeking.");
}

int64_t CryptoStream::get_Position()
{
    RaiseUnsupported("Stream does not support seeking.");
}

void CryptoStream::Write(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    if (m_Mode != static_cast<int32_t>(CryptoStreamMode::Write))
        RaiseUnsupported("Stream does not support writing.");
    // The final block ends the output, so nothing can be added after it.
    if (m_FlushedFinal)
        RaiseUnsupported("FlushFinalBlock() method was called twice on a CryptoStream. It can only be called once.");
    if (m_Pending == nullptr)
        m_Pending = IO::MemoryStream::New();
    // Nothing reaches the inner stream yet; output and transform errors appear only at
    // FlushFinalBlock or Close.
    m_Pending->Write(buffer, offset, count);
}

void CryptoStream::FlushFinalBlock()
{
    CheckOpen();
    if (m_Mode != static_cast<int32_t>(CryptoStreamMode::Write))
        RaiseUnsupported("Stream does not support writing.");
    if (m_FlushedFinal)
        RaiseUnsupported("FlushFinalBlock() method was called twice on a CryptoStream. It can only be called once.");
    // Set before the transform runs, so that if it fails, Close does not try the final block a
    // second time.
    m_FlushedFinal = true;
    // With nothing written, the transform still runs on an empty array, as it may have output even
    // then.
    corvane::Array<uint8_t>* plain = m_Pending != nullptr ? m_Pending->ToArray() : corvane::Array<uint8_t>::New(0);
    corvane::Array<uint8_t>* out = m_Transform->TransformFinalBlock(plain, 0, static_cast<int32_t>(plain->GetLength()));
    // Clears this copy of the input once the transform has read it; doing so earlier would feed
    // zeros to the transform.
    std::fill(plain->begin(), plain->end(), uint8_t{0});
    m_Pending = nullptr;
    m_Stream->Write(out, 0, static_cast<int32_t>(out->GetLength()));
    m_Stream->Flush();
}

int32_t CryptoStream::Read(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    if (m_Mode != static_cast<int32_t>(CryptoStreamMode::Read))
        RaiseUnsupported("Stream does not support reading.");
    // Checked before the inner stream is touched, so a bad argument consumes none of its data.
    detail::RequireRange(buffer, offset, count);
    // A null m_Pending means the inner stream has not been drained and transformed yet; later
    // reads skip this block.
    if (m_Pending == nullptr)
    {
        IO::MemoryStream* whole = IO::MemoryStream::New();
        auto* chunk = corvane::Array<uint8_t>::New(kCopyChunk);
        // Reads may return less than a full chunk, so just the bytes received are kept; a result
        // of 0 or less ends the loop.
        for (int32_t got; (got = m_Stream->Read(chunk, 0, kCopyChunk)) > 0;)
            whole->Write(chunk, 0, got);
        corvane::Array<uint8_t>* sealed = whole->ToArray();
        corvane::Array<uint8_t>* plain =
            m_Transform->TransformFinalBlock(sealed, 0, static_cast<int32_t>(sealed->GetLength()));
        m_Pending = IO::MemoryStream::New(plain);
        std::fill(plain->begin(), plain->end(), uint8_t{0});
    }
    return m_Pending->Read(buffer, offset, count);
}

// Finishes an unflushed write stream, then closes the inner stream. Further calls do nothing.
void CryptoStream::Close()
{
    if (m_Closed)
        return;
    // A failing final block still closes the inner stream before the failure goes on.
    struct CloseInner
    {
        CryptoStream* self;
        ~CloseInner()
        {
            // The closed mark is set here and not at the start of Close, because FlushFinalBlock
            // calls CheckOpen and would raise on a stream already marked closed.
            self->m_Closed = true;
            self->m_Pending = nullptr;
            self->m_Stream->Close();
        }
    } closeInner{this};
    // This runs even when nothing was written. In read mode, or after an explicit flush, only the
    // closing steps above remain.
    if (m_Mode == static_cast<int32_t>(CryptoStreamMode::Write) && !m_FlushedFinal)
        FlushFinalBlock();
}
}

using namespace corvane;
using namespace System::Security::Cryptography;

// Fields alone are listed here, no methods.
CORVANE_DEFINE_CLASS(CryptoStream, CoreLibrary, "System.Security.Cryptography", "CryptoStream", kClassPublic,
                     CORVANE_FIELD(m_Stream, kFieldPrivate), CORVANE_FIELD(m_Transform, kFieldPrivate),
                     CORVANE_FIELD(m_Pending, kFieldPrivate), CORVANE_FIELD(m_Mode, kFieldPrivate),
                     CORVANE_FIELD(m_FlushedFinal, kFieldPrivate), CORVANE_FIELD(m_Closed, kFieldPrivate))
