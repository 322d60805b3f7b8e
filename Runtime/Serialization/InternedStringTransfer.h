#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/InternedString.h"
#include "Runtime/Serialization/SerializeTraits.h"

#include <cstdint>

// An interned name travels as an engine string ("string"); a stored name is kept under the label
// String. A converting read that does not find the field leaves the name as it was.
template<class TransferFunction>
void TransferInternedString(TransferFunction& transfer, InternedString& value, const char* fieldName,
                            uint32_t metaFlags = kNoTransferMetaFlags)
{
    // A streamed read replaces the whole text: its bytes go straight into the name's new block.
    if constexpr (TransferFunction::kIsReading && !TransferFunction::kIsConvertingReader)
    {
        value.AdoptText(transfer.TransferStringInPlace(
            [](size_t length) { return InternedString::NewText(length, MemoryLabel::String); }));
    }
    else
    {
        CoreString text(value.GetText());
        transfer.Transfer(text, fieldName, metaFlags);
        bool read = TransferFunction::kIsReading;
        if constexpr (TransferFunction::kIsConvertingReader)
            read = transfer.DidReadLastField();
        if (read)
            value.SetText(text.c_str(), MemoryLabel::String);
    }
}
