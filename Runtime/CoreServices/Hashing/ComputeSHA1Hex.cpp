/*
 * Hashes the bytes with OpenSSL's one-shot call and turns the digest into text.
 */
#include "Runtime/CoreServices/Hashing/ComputeSHA1Hex.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <openssl/evp.h>

CoreString ComputeSHA1Hex(const void* bytes, size_t length)
{
    // Sized for OpenSSL's largest digest; digestLength then limits the text to the 20 bytes SHA-1
    // writes.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes, length, digest, &digestLength, EVP_sha1(), nullptr) != 1)
    {
        ErrorStringF("SHA-1 digest failed");
        return CoreString();
    }
    const std::string hex = BytesToHexString(digest, digestLength);
    return CoreString(hex.data(), hex.size());
}
