#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

#include <cstdint>
#include <vector>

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

// A list of interned names travels as a vector of engine strings; a converting read that does not
// find the field leaves the list as it was. The names hold no references, so the remapper skips
// them.
template<class TransferFunction>
void TransferInternedStrings(TransferFunction& transfer, std::vector<InternedString>& values, const char* fieldName)
{
    if constexpr (!TransferFunction::kIsRemapper)
    {
        std::vector<CoreString> texts;
        if constexpr (!TransferFunction::kIsReading)
        {
            texts.reserve(values.size());
            for (const InternedString& value : values)
                texts.emplace_back(value.GetText());
        }
        transfer.Transfer(texts, fieldName);
        bool read = TransferFunction::kIsReading;
        if constexpr (TransferFunction::kIsConvertingReader)
            read = transfer.DidReadLastField();
        if (read)
        {
            std::vector<InternedString> names;
            names.reserve(texts.size());
            for (const CoreString& text : texts)
                names.emplace_back().SetText(text.c_str(), MemoryLabel::String);
            values.swap(names);
        }
    }
}
