/*
 * Maps a transfer type's compile-time traits to the kind number its script field commands are
 * listed under.
 */
#pragma once

#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// The command-list kind a transfer type runs script fields with.
template<class TransferFunction>
constexpr uint16_t ScriptFieldTransferKind()
{
    // Order matters: a converting reader that also sets kIsReading must be caught before the plain
    // reading tests. Whatever matches nothing counts as the writer.
    if constexpr (TransferFunction::kIsTypeTreeBuilder)
        return kTransferTypeTreeBuilder;
    else if constexpr (TransferFunction::kIsConvertingReader)
        return kTransferTypeTreeConvertingReader;
    else if constexpr (TransferFunction::kIsRemapper)
        return kTransferPPtrRemapper;
    else if constexpr (TransferFunction::kIsReading && TransferFunction::kIsByteSwapping)
        return kTransferSwappedStreamedReader;
    else if constexpr (TransferFunction::kIsReading)
        return kTransferStreamedReader;
    else
        return kTransferStreamedWriter;
}
