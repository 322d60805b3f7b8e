#pragma once

#include "Platform/Corvane/System/IO/MemoryStream.h"

namespace System::IO
{
// System.IO.BinaryWriter: little-endian numbers and length-prefixed UTF-8 strings (no byte-order
// mark) into a stream. Neither flushing nor closing the writer is needed for a memory stream.
class BinaryWriter : public corvane::Object
{
    CORVANE_CLASS(BinaryWriter, corvane::Object)

    // A null stream raises ArgumentNullException.
    static BinaryWriter* New(Stream* stream);

    void Write(uint8_t value);
    void Write(bool value) { Write(static_cast<uint8_t>(value ? 1 : 0)); }
    void Write(int32_t value);
    void Write(float value);
    void Write(double value);
    // The UTF-8 byte length as Write7BitEncodedInt, then the bytes; null raises
    // ArgumentNullException.
    void Write(corvane::String* value);
    void Write7BitEncodedInt(int32_t value);
    void Flush() { m_Stream->Flush(); }
    void Close() { m_Stream->Close(); }

private:
    void WriteLittleEndian(uint64_t bits, int32_t size);

    Stream* m_Stream = nullptr;
};
}
