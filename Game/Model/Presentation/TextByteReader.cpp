/*
 * Reads UTF-8 text held in a byte array, line by line, as key and value pairs or as CSV records. A
 * reader is made from bytes, a text asset or a file that is read whole, and then moves one
 * position forward through the array; there is no way back. ReadLine does the moving, and
 * ReadDictionary and ReadCSV are built on it, so mixed calls continue where the last one stopped.
 * CSV records share one static list between all readers.
 */
#include "Game/Model/Presentation/TextByteReader.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/IO/FileStream.h"
#include "ScriptAPI/Resources/Resources.h"

#include <cstdint>

namespace
{
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kFirstPrintable = 32;
constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';

corvane::String* Unescaped(corvane::String* line)
{
    return line->Replace(corvane::String::New(TextByteReader::kLineBreakEscape), corvane::String::New("\n"));
}

corvane::String* QuotesUndoubled(corvane::String* field)
{
    return field->Replace(corvane::String::New("\"\""), corvane::String::New("\""));
}
}

void TextByteReader::InitializeClass()
{
    // Made by the class initializer, which ReadCSV triggers itself before it touches the list.
    scratch = Fields::New();
}

TextByteReader* TextByteReader::New(corvane::Array<uint8_t>* bytes)
{
    auto* reader = static_cast<TextByteReader*>(corvane::NewObject(corvane::ClassOf<TextByteReader>()));
    reader->bytes = bytes;
    return reader;
}

TextByteReader* TextByteReader::New(KestrumEngine::TextAsset* textAsset)
{
    // A null asset raises here, before its bytes are asked for.
    if (textAsset == nullptr)
        corvane::Raise(nullptr);
    return New(textAsset->get_bytes());
}

TextByteReader* TextByteReader::Open(corvane::String* path)
{
    using namespace System::IO;
    FileStream* stream = FileStream::New(path, FileMode::Open, FileAccess::Read, FileShare::Read);
    // Closed on every way out, a raised read error included.
    struct Closing
    {
        FileStream* stream;
        ~Closing() { stream->Close(); }
    } closing{stream};
    // Seeking to the end gives the length; the second seek is needed so that the read starts at
    // the first byte.
    const int64_t length = stream->Seek(0, SeekOrigin::End);
    stream->Seek(0, SeekOrigin::Begin);
    if (length > INT32_MAX)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "IOException",
                                "The file is too long to read at once");
    auto* contents = corvane::Array<uint8_t>::New(length);
    const int32_t read = stream->Read(contents, 0, static_cast<int32_t>(length));
    // A short read raises an error, so a reader never holds a half-filled array. An empty file
    // passes, with 0 equal to 0, and gives a reader that cannot read.
    if (read != length)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.IO", "IOException",
                                "The file changed while it was read");
    return New(contents);
}

bool TextByteReader::get_CanRead()
{
    return bytes != nullptr && position < static_cast<int32_t>(bytes->GetLength());
}

corvane::String* TextByteReader::ReadLine(bool skipEmptyLines)
{
    const int32_t count = bytes != nullptr ? static_cast<int32_t>(bytes->GetLength()) : 0;
    if (skipEmptyLines)
    {
        // Skips line ends and every other byte below 32, so a tab at the start of a line is lost
        // too; a space is kept.
        while (position < count && (*bytes)[position] < kFirstPrintable)
            ++position;
    }
    if (position >= count)
    {
        position = count;
        return nullptr;
    }
    int32_t end = position;
    while (end < count && (*bytes)[end] != kLineFeed && (*bytes)[end] != kCarriageReturn)
        ++end;
    // Cutting at single bytes is sound in UTF-8, where the bytes of a multi-byte character are all
    // 128 or more and cannot look like a line end.
    corvane::String* line = DecodeLine(bytes, position, end - position);
    // Steps over one line-end byte only. In "a\r\nb" the first call stops at the "\n", and the
    // next call needs skipEmptyLines to pass it; without that it returns an empty line. After a
    // last line with no line end, position is one past the count, which get_CanRead treats as the
    // end.
    position = end + 1;
    return line;
}

corvane::String* TextByteReader::DecodeLine(corvane::Array<uint8_t>* bytes, int32_t start, int32_t count)
{
    return System::Text::Encoding::get_UTF8()->GetString(bytes, start, count);
}

TextByteReader::Dictionary* TextByteReader::ReadDictionary()
{
    Dictionary* entries = Dictionary::New();
    corvane::String* commentPrefix = corvane::String::New(kCommentPrefix);
    while (get_CanRead())
    {
        corvane::String* line = ReadLine();
        if (line == nullptr)
            break;
        if (line->StartsWith(commentPrefix))
            continue;
        // At most two pieces, empty ones dropped: both sides of the first "=" must hold something.
        const int32_t equals = line->IndexOf(corvane::String::New("="));
        // "a=b=c" gives key "a" and value "b=c", while "=x" and "x=" are dropped. The test runs
        // before trimming, so "x= " is kept with an empty value.
        if (equals <= 0 || equals == line->GetLength() - 1)
            continue;
        corvane::String* key = line->Substring(0, equals)->Trim();
        // Trimmed first and unescaped afterwards, so a line break written as an escape at the edge
        // of a value survives.
        corvane::String* value = Unescaped(line->Substring(equals + 1)->Trim());
        // A key that occurs again replaces the earlier value.
        entries->set_Item(key, value);
    }
    return entries;
}

// Returns the fields of the next record, or null at the end. The list is reused: the next call on
// any reader clears it, even one that returns null, so copy what must be kept.
TextByteReader::Fields* TextByteReader::ReadCSV()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<TextByteReader>());
    Fields* fields = scratch;
    fields->Clear();
    corvane::String* text = corvane::String::Empty();
    int32_t start = 0;
    bool inQuotes = false;
    bool continuing = false;
    for (;;)
    {
        // Also reached when the data ends inside an open quoted field; the fields found so far are
        // then not returned.
        if (!get_CanRead())
            return nullptr;
        // Empty lines are skipped between records but kept inside a quoted field, where they
        // belong to the text.
        corvane::String* line = ReadLine(!continuing);
        if (line == nullptr)
            return nullptr;
        if (continuing)
        {
            text = corvane::String::Concat(text, corvane::String::New("\n"), Unescaped(line));
        }
        else
        {
            text = Unescaped(line);
            start = 0;
            inQuotes = false;
        }
        const int32_t length = text->GetLength();
        const char16_t* chars = text->GetChars();
        // For a,"b ""c""",d the scan adds a, then the span b ""c"" which is stored as b "c", and
        // last d.
        for (int32_t i = start; i < length; ++i)
        {
            const char16_t c = chars[i];
            if (c == kQuote && !inQuotes)
            {
                inQuotes = true;
                start = i + 1;
            }
            else if (c == kQuote && i + 1 == length)
            {
                fields->Add(QuotesUndoubled(text->Substring(start, i - start)));
                return fields;
            }
            else if (c == kQuote && chars[i + 1] == kQuote)
            {
                // Jumps over the second quote of a pair so that it is not taken for the closing
                // one; the pair becomes one quote when the field is added.
                ++i;
            }
            else if (c == kQuote)
            {
                fields->Add(QuotesUndoubled(text->Substring(start, i - start)));
                inQuotes = false;
                if (chars[i + 1] == kComma)
                {
                    // The comma after the closing quote is consumed here; otherwise the comma case
                    // would add an extra empty field.
                    start = i + 2;
                    ++i;
                }
            }
            else if (c == kComma && !inQuotes)
            {
                fields->Add(text->Substring(start, i - start));
                start = i + 1;
            }
        }
        if (start < length && inQuotes)
        {
            // The open field goes on in the next line; its scan resumes at the field's start.
            continuing = true;
            continue;
        }
        // Adds the last unquoted field, which has no comma after it.
        if (start < length)
            fields->Add(text->Substring(start, length - start));
        return fields;
    }
}

// The cast picks the ReadLine member that takes a bool, and the initializer entry is what connects
// InitializeClass to the class.
CORVANE_DEFINE_CLASS(
    TextByteReader, GameAssembly, "", "TextByteReader", corvane::kClassPublic,
    CORVANE_FIELD(bytes, corvane::kFieldPrivate), CORVANE_FIELD(position, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(scratch, corvane::kFieldPublic), corvane::WithInitializer(&TextByteReader::InitializeClass),
    CORVANE_METHOD(get_CanRead),
    CORVANE_METHOD_NAMED("ReadLine",
                         static_cast<corvane::String* (TextByteReader::*)(bool)>(&TextByteReader::ReadLine)),
    CORVANE_METHOD(DecodeLine), CORVANE_METHOD(ReadDictionary), CORVANE_METHOD(ReadCSV), CORVANE_METHOD(Open))
