#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"

#include "Platform/Corvane/System/Cryptography/ByteArrays.h"

#include <openssl/rand.h>

#include <climits>

namespace System::Security::Cryptography
{
RandomNumberGenerator* RandomNumberGenerator::Create()
{
    return static_cast<RandomNumberGenerator*>(corvane::NewObject(corvane::ClassOf<RandomNumberGenerator>()));
}

void RandomNumberGenerator::Fill(uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const size_t chunk = size < INT_MAX ? size : INT_MAX;
        if (RAND_bytes(data, static_cast<int>(chunk)) != 1)
            detail::RaiseCryptographic("The random number generator failed.");
        data += chunk;
        size -= chunk;
    }
}

void RandomNumberGenerator::GetBytes(corvane::Array<uint8_t>* data)
{
    detail::RequireBytes(data, "data");
    Fill(data->Data(), data->GetLength());
}

void RandomNumberGenerator::GetNonZeroBytes(corvane::Array<uint8_t>* data)
{
    detail::RequireBytes(data, "data");
    for (uint8_t& byte : *data)
        do
            Fill(&byte, 1);
        while (byte == 0);
}
}

CORVANE_DEFINE_CLASS(System::Security::Cryptography::RandomNumberGenerator, corvane::CoreLibrary,
                     "System.Security.Cryptography", "RandomNumberGenerator", corvane::kClassPublic)
