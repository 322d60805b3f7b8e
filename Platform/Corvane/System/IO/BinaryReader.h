#pragma once

#include "Platform/Corvane/System/IO/MemoryStream.h"

namespace System::IO
{
// System.IO.BinaryReader: little-endian numbers and length-prefixed UTF-8 strings from a stream.
// Reading past the end raises EndOfStreamException; a string is checked against the bytes the
// stream has left before anything is allocated for it.
class BinaryReader : public corvane::Object
{
    CORVANE_CLASS(BinaryReader, corvane::Object)

    // A null stream raises ArgumentNullException.
    static BinaryReader* New(Stream* stream);

    uint8_t ReadByte();
    bool ReadBoolean() { return ReadByte() != 0; }
    int32_t ReadInt32();
    float ReadSingle();
    double ReadDouble();
    // Seven bits per byte, lowest group first; more than five bytes raise FormatException.
    int32_t Read7BitEncodedInt();
    // A byte length (Read7BitEncodedInt), then that many UTF-8 bytes; a negative length raises
    // IOException.
    corvane::String* ReadString();
    // What the stream holds after its position.
    int64_t BytesLeft();
    // Closes the stream.
    void Close();
    void Dispose() { Close(); }

private:
    // Exactly count bytes into a fresh array.
    corvane::Array<uint8_t>* ReadExactly(int32_t count);

    Stream* m_Stream = nullptr;
};
}
