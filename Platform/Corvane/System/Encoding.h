#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace System::Text
{
// System.Text.Encoding: UTF-8, UTF-16 little-endian ("Unicode") and ASCII. Text that a form cannot
// hold is replaced, never refused: an unpaired surrogate becomes U+FFFD (ASCII: '?'), and each
// maximal invalid byte sequence decodes to one U+FFFD.
class Encoding : public corvane::Object
{
    CORVANE_CLASS(Encoding, corvane::Object)

public:
    enum class Form : int32_t
    {
        kUtf8,
        kUtf16LittleEndian,
        kAscii,
    };

    static Encoding* get_UTF8();
    static Encoding* get_Unicode();
    static Encoding* get_ASCII();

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
