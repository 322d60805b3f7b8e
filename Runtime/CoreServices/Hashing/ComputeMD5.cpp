/*
 * Runs OpenSSL's one-shot digest straight into the caller's array and accepts the result only if
 * exactly 16 bytes were written.
 */
#include "Runtime/CoreServices/Hashing/ComputeMD5.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <openssl/evp.h>

bool ComputeMD5(const void* bytes, size_t length, uint8_t (&digest)[16])
{
    unsigned int digestLength = 0;
    KS_ERROR_RETURN_IF(EVP_Digest(bytes, length, digest, &digestLength, EVP_md5(), nullptr) != 1 || digestLength != 16,
                       false, "MD5 digest failed");
    return true;
}
