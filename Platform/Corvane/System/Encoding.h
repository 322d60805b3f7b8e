#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace System::Text
{
// System.Text.Encoding: UTF-8, UTF-16 little-endian ("Unicode"), ASCII and Latin-1 (ISO-8859-1).
// Text that a form cannot hold is replaced, never refused: an unpaired surrogate becomes U+FFFD
// (ASCII and Latin-1: '?'), and each maximal invalid byte sequence decodes to one U+FFFD.
class Encoding : public corvane::Object
{
    CORVANE_CLASS(Encoding, corvane::Object)

public:
    enum class Form : int32_t
    {
        kUtf8,
        kUtf16LittleEndian,
        kAscii,
        kLatin1,
    };

    static Encoding* get_UTF8();
    static Encoding* get_Unicode();
    static Encoding* get_ASCII();
    // The encoding of a charset name as HTTP and mail headers write it ("utf-8", "ISO-8859-1",
    // "latin1", "us-ascii", "utf-16"...), compared without regard to case. A null name raises
    // System.ArgumentNullException; a name this library does not know raises System.ArgumentException.
    static Encoding* GetEncoding(corvane::String* name);

    // A null argument raises System.ArgumentNullException; a range outside the array raises
    // System.ArgumentOutOfRangeException.
    corvane::Array<uint8_t>* GetBytes(corvane::String* text);
    int32_t GetByteCount(corvane::String* text);
    corvane::String* GetString(corvane::Array<uint8_t>* bytes);
    corvane::String* GetString(corvane::Array<uint8_t>* bytes, int32_t index, int32_t count);
    corvane::String* get_WebName();

    Form GetForm() const { return static_cast<Form>(m_Form); }

private:
    static Encoding* Shared(Form form);
    int32_t m_Form = 0;
};
}
