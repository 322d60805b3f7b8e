#pragma once

#include <bit>
#include <cstdint>

// A linked UID and a package UID stored together as one "UInt64", the linked UID in the low half.
// Byte-swapped streams swap each 32-bit half on its own, not the 64-bit value as a whole: the
// halves are exchanged back after the reader's whole-value swap (the engine writes only its own
// byte order).
template<class TransferFunction>
void TransferSubstanceUIDPair(TransferFunction& transfer, uint32_t& linked, uint32_t& package, const char* name)
{
    bool swapsHalves = TransferFunction::kIsByteSwapping;
    if constexpr (TransferFunction::kIsConvertingReader)
        swapsHalves = transfer.ConvertEndianess();
    uint64_t value = (static_cast<uint64_t>(package) << 32) | linked;
    transfer.Transfer(value, name);
    if constexpr (TransferFunction::kIsReading)
    {
        if (swapsHalves)
            value = std::rotl(value, 32);
        linked = static_cast<uint32_t>(value);
        package = static_cast<uint32_t>(value >> 32);
    }
}
