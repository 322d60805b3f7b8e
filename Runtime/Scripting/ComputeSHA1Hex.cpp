/*
 * Hashes a byte range with OpenSSL's one-call digest and spells the result as hexadecimal text.
 */
#include "Runtime/Scripting/ComputeSHA1Hex.h"

#include "Runtime/CoreServices/Logging/Assert.h"

#include <openssl/evp.h>

CoreString ComputeSHA1Hex(const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const int ok = EVP_Digest(bytes, length, digest, &digestLength, EVP_sha1(), nullptr);
    KS_ASSERT(ok == 1 && digestLength == 20);
    (void)ok;
    static const char kHexDigits[] = "0123456789abcdef";
    CoreString hex;
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        // High half first: the byte 0xA3 becomes 'a' then '3', so 20 bytes give 40 characters.
        hex += kHexDigits[digest[i] >> 4];
        hex += kHexDigits[digest[i] & 0xF];
    }
    return hex;
}
