/*
 * Supplies random bytes from libcrypto, or from a seeded SplitMix64 stream once SeedForReplay has
 * been called. Both array methods draw through the static Fill, and the replay state is shared by
 * the whole process, so RandomNumberGenerator objects hold no state of their own.
 */
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"

#include "Platform/Corvane/System/Cryptography/ByteArrays.h"

#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace
{
struct ReplayStream
{
    std::mutex mutex;
    bool seeded = false;
    uint64_t state = 0;
};

ReplayStream& Replay()
{
    static ReplayStream stream;
    return stream;
}

// SplitMix64: a small generator whose every seed gives a full-period stream.
uint64_t NextReplayWord(uint64_t& state)
{
    // The added constant is odd, so the state runs through all 2^64 values before it repeats.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}

namespace System::Security::Cryptography
{
RandomNumberGenerator* RandomNumberGenerator::Create()
{
    return static_cast<RandomNumberGenerator*>(corvane::NewObject(corvane::ClassOf<RandomNumberGenerator>()));
}

// Calling this again restarts the stream from the new seed. Nothing here switches back to
// libcrypto.
void RandomNumberGenerator::SeedForReplay(uint64_t seed)
{
    ReplayStream& replay = Replay();
    std::lock_guard<std::mutex> lock(replay.mutex);
    replay.seeded = true;
    replay.state = seed;
}

void RandomNumberGenerator::Fill(uint8_t* data, size_t size)
{
    ReplayStream& replay = Replay();
    {
        std::lock_guard<std::mutex> lock(replay.mutex);
        if (replay.seeded)
        {
            // Takes one 8-byte word per step and drops what is left of the last: 10 bytes use two
            // words and discard 6 bytes of the second. The sizes of the requests therefore shape
            // the sequence, and splitting or merging calls changes a replay.
            for (size_t at = 0; at < size; at += sizeof(uint64_t))
            {
                const uint64_t word = NextReplayWord(replay.state);
                std::memcpy(data + at, &word, size - at < sizeof(word) ? size - at : sizeof(word));
            }
            return;
        }
    }
    while (size > 0)
    {
        // RAND_bytes takes its length as an int, so larger requests go in pieces.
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
    // Redraws only the bytes that came out zero, which keeps the other 255 values equally likely.
    for (uint8_t& byte : *data)
        do
            Fill(&byte, 1);
        while (byte == 0);
}
}

CORVANE_DEFINE_CLASS(System::Security::Cryptography::RandomNumberGenerator, corvane::CoreLibrary,
                     "System.Security.Cryptography", "RandomNumberGenerator", corvane::kClassPublic)
