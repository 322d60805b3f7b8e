#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <cstddef>

namespace System::Security::Cryptography
{
// Cryptographically strong random bytes from libcrypto's generator (seeded by the OS), or, in a
// run replayed on a fixed clock, from a generator seeded by the run.
class RandomNumberGenerator : public corvane::Object
{
    CORVANE_CLASS(RandomNumberGenerator, corvane::Object)

public:
    static RandomNumberGenerator* Create();
    // A null array raises System.ArgumentNullException.
    void GetBytes(corvane::Array<uint8_t>* data);
    void GetNonZeroBytes(corvane::Array<uint8_t>* data);
    void Dispose() {}

    // Fills native memory; a generator failure raises
    // System.Security.Cryptography.CryptographicException rather than leaving the bytes predictable.
    static void Fill(uint8_t* data, size_t size);
    // From now on every byte comes from a generator seeded with the seed instead, so that a run
    // replayed from the same start (a player's fixed clock) draws the same identifiers and keys
    // and writes the same save. Never for a player's own run: the bytes are then predictable.
    static void SeedForReplay(uint64_t seed);
};
}
