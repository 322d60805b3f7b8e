/*
 * Derives key bytes from a password and salt with PBKDF2, handing them out as one continuous
 * stream. New checks the arguments and stores copies, and GetBytes derives from the start of the
 * stream up to the end of the request and returns the part after m_Position. Reset moves the
 * position back to zero so the same bytes come again, while Dispose wipes the password and ends
 * derivation.
 */
#include "Platform/Corvane/System/Cryptography/Rfc2898DeriveBytes.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Cryptography/ByteArrays.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace System::Security::Cryptography
{
Rfc2898DeriveBytes* Rfc2898DeriveBytes::New(corvane::String* password, corvane::Array<uint8_t>* salt,
                                            int32_t iterations)
{
    if (password == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("password"));
    const std::string text = password->ToUtf8();
    return New(detail::NewBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), salt, iterations);
}

// The string overload ends up here too, so these checks cover both. The null checks come before
// the salt's length is read.
Rfc2898DeriveBytes* Rfc2898DeriveBytes::New(corvane::Array<uint8_t>* password, corvane::Array<uint8_t>* salt,
                                            int32_t iterations)
{
    detail::RequireBytes(password, "password");
    detail::RequireBytes(salt, "salt");
    if (salt->get_Length() < 8)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Salt is not at least eight bytes.");
    if (iterations <= 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "Positive number required.\nParameter name: iterations");
    auto* made = static_cast<Rfc2898DeriveBytes*>(corvane::NewObject(corvane::ClassOf<Rfc2898DeriveBytes>()));
    // Because the object owns its copies, Dispose can zero the password without changing the
    // caller's array.
    made->m_Password = detail::CopyOf(password);
    made->m_Salt = detail::CopyOf(salt);
    made->m_Iterations = iterations;
    return made;
}

corvane::Array<uint8_t>* Rfc2898DeriveBytes::GetBytes(int32_t count)
{
    if (m_Password == nullptr)
        detail::RaiseDisposed("Rfc2898DeriveBytes");
    // Keeps m_Position + count within int32_t. Subtracting instead of adding avoids overflow in
    // the test itself: at position 100 the largest count accepted is 2147483547.
    if (count <= 0 || count > std::numeric_limits<int32_t>::max() - m_Position)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "Positive number required.\nParameter name: cb");
    // PBKDF2 blocks are independent, so a longer output starts with every shorter one: derive up to
    // the end of this request and hand back its tail.
    std::vector<uint8_t> stream(static_cast<size_t>(m_Position) + static_cast<size_t>(count));
    // Work grows with the position, since the earlier bytes are derived again. SHA-1 blocks are 20
    // bytes, so a first GetBytes(16) computes one block, and a second one derives 32 bytes,
    // computes two blocks and returns bytes 16 to 31.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(m_Password->Data()), static_cast<int>(m_Password->GetLength()),
                          m_Salt->Data(), static_cast<int>(m_Salt->GetLength()), m_Iterations, EVP_sha1(),
                          static_cast<int>(stream.size()), stream.data()) != 1)
        detail::RaiseCryptographic("The key could not be derived.");
    corvane::Array<uint8_t>* bytes = detail::NewBytes(stream.data() + m_Position, static_cast<size_t>(count));
    std::fill(stream.begin(), stream.end(), uint8_t{0});
    // Advanced only after success, so a failed derivation does not skip any part of the stream.
    m_Position += count;
    return bytes;
}

corvane::Array<uint8_t>* Rfc2898DeriveBytes::get_Salt()
{
    return detail::CopyOf(m_Salt);
}

// The null password doubles as the disposed mark that GetBytes tests. The salt is kept, so
// get_Salt still works afterwards.
void Rfc2898DeriveBytes::Dispose()
{
    if (m_Password != nullptr)
        std::fill(m_Password->begin(), m_Password->end(), uint8_t{0});
    m_Password = nullptr;
}
}

CORVANE_DEFINE_CLASS(System::Security::Cryptography::Rfc2898DeriveBytes, corvane::CoreLibrary,
                     "System.Security.Cryptography", "Rfc2898DeriveBytes", corvane::kClassPublic,
                     CORVANE_FIELD(m_Password, corvane::kFieldPrivate), CORVANE_FIELD(m_Salt, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Iterations, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Position, corvane::kFieldPrivate))
