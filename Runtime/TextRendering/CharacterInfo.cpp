/*
 * Holds the single field sequence by which a glyph is read, written and described, depending on
 * the transfer type.
 */
#include "Runtime/TextRendering/CharacterInfo.h"

#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

// A glyph travels inside the fonts that embed it: instantiated once for every transfer kind they use.
template<class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(advance, "advance");
    transfer.Transfer(flipped, "flipped");
    // The flag ends at byte 41 (4 + 16 + 16 + 4 + 1); without padding the next glyph would start
    // unaligned.
    transfer.Align();
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Must follow the transfer of vert, whose width it copies.
        if (!transfer.IsStoredVersionCurrent())
            advance = vert.width;
    }
}

// The template body is visible only here, so a further transfer type needs its own line or fails
// to link.
template void CharacterInfo::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
template void CharacterInfo::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);
template void CharacterInfo::Transfer<StreamedReader>(StreamedReader&);
template void CharacterInfo::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);
template void CharacterInfo::Transfer<StreamedWriter>(StreamedWriter&);
