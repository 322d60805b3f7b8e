#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "WidgetKit/Core/KitGrowableList.h"

namespace KestrumEngine
{
class TextAsset;
}

// Reads UTF-8 bytes in place: line by line, as key = value lines, or as comma-separated records
// with quoting. The bytes are kept by reference and never changed; only the read position moves.
class TextByteReader : public corvane::Object
{
    CORVANE_CLASS(TextByteReader, corvane::Object)
    using Dictionary = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    using Fields = KitGrowableList<corvane::String*>;

    static TextByteReader* New(corvane::Array<uint8_t>* bytes);
    static TextByteReader* New(KestrumEngine::TextAsset* textAsset);
    // A reader over the whole file at the path, read at once (the file is closed before this
    // returns). The path is taken as given: pass only paths the game itself made, never outside
    // input. A file that cannot be opened or read raises the class library's file error.
    static TextByteReader* Open(corvane::String* path);

    // Bytes are present and some are left.
    bool get_CanRead();
    // The next non-empty line; null at the end.
    corvane::String* ReadLine() { return ReadLine(true); }
    // The next line without its terminator (CR or LF); with skipping, control bytes before it are
    // passed over (so empty lines and leading tabs go, spaces stay). Null at the end.
    corvane::String* ReadLine(bool skipEmptyLines);
    static corvane::String* DecodeLine(corvane::Array<uint8_t>* bytes, int32_t start, int32_t count);
    // Every remaining "key = value" line, trimmed, the line-break escape in values turned into a
    // line feed; comment lines and lines without a key or a value are skipped; a later key wins.
    Dictionary* ReadDictionary();
    // The next record's fields in the one scratch list every reader shares (take what is needed
    // before the next call); a quoted field may span lines. Null when no record is left or a
    // quoted field is still open at the end of the input.
    Fields* ReadCSV();

    static void InitializeClass();

    // The fixed texts of the key = value form and of escaped line breaks in the packaged tables.
    static constexpr char kCommentPrefix[] = "//";
    static constexpr char kLineBreakEscape[] = "\\n";

    corvane::Array<uint8_t>* bytes = nullptr;
    int32_t position = 0;
    static inline Fields* scratch = nullptr;
};
