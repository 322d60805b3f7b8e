/*
 * Provides argument checks that raise managed exceptions, and helpers that make byte arrays from
 * native memory or from other arrays.
 */
#include "Platform/Corvane/System/Cryptography/ByteArrays.h"

#include "Platform/Corvane/Exceptions.h"

#include <cstring>
#include <string>

namespace System::Security::Cryptography::detail
{
void RequireBytes(corvane::Array<uint8_t>* bytes, const char* parameterName)
{
    if (bytes == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException(parameterName));
}

void RequireRange(corvane::Array<uint8_t>* bytes, int32_t offset, int32_t count)
{
    // The null check must come first, because the range test reads the length. The exception names
    // inputBuffer whatever the caller calls its argument.
    RequireBytes(bytes, "inputBuffer");
    // Written as a subtraction so that offset + count cannot overflow. For 16 bytes, offset 8 with
    // count 8 passes, as does offset 16 with count 0.
    if (offset < 0 || count < 0 || offset > bytes->get_Length() - count)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "Offset and length were out of bounds for the array or count is greater than the "
                                "number of elements from index to the end of the source collection.");
}

corvane::Array<uint8_t>* NewBytes(const uint8_t* data, size_t size)
{
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(size));
    // With size 0 the data pointer is not read, so it may be null.
    if (size > 0)
        std::memcpy(bytes->Data(), data, size);
    return bytes;
}

corvane::Array<uint8_t>* CopyOf(corvane::Array<uint8_t>* bytes)
{
    // Null stays null rather than raising; callers that need an array check with RequireBytes.
    return bytes == nullptr ? nullptr : NewBytes(bytes->Data(), bytes->GetLength());
}

void RaiseCryptographic(const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.Security.Cryptography", "CryptographicException",
                            message);
}

void RaiseDisposed(const char* objectName)
{
    const std::string message = std::string("Cannot access a disposed object.\nObject name: '") + objectName + "'.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ObjectDisposedException", message.c_str());
}
}
