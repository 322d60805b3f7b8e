/*
 * Converts database cells and whole tables to and from their bit stream form. Serialize writes the
 * columns first because the rows carry no types: Deserialize needs the column list to pick the
 * decoding of each cell. Both hand present cells to WriteCellValue and ReadCellValue, which must
 * stay mirror images of each other. Counts and lengths from the stream are compared with the bits
 * left before memory is sized by them.
 */
#include "Platform/RakNet/DatabaseTable.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/StringCompressor.h"

#include <cstring>

namespace raknet
{
namespace
{
// The least a column (a text's 32-bit bit count and a type byte) and a row identifier take.
constexpr size_t kMinColumnBits = 32 + 8;
constexpr size_t kRowIdentifierBits = 32;

// Position 13 needs 3 bits to reach 16; the outer modulo turns the 8 that an aligned position
// would give into 0.
size_t PaddingBits(size_t position)
{
    return (8 - position % 8) % 8;
}

// The cell types run from 0 without gaps, so one comparison is enough; a type added after the last
// must become the new bound.
bool IsKnownType(uint8_t type)
{
    return type <= kBinaryCell;
}
}

void WriteCellValue(BitStream& stream, CellType type, const DatabaseCell& cell)
{
    switch (type)
    {
    case kNumericCell:
    {
        uint64_t bits = 0;
        // Copies the bit pattern of the double, so the value survives exactly; the high word goes
        // first.
        std::memcpy(&bits, &cell.number, sizeof(bits));
        stream.Write(static_cast<uint32_t>(bits >> 32));
        stream.Write(static_cast<uint32_t>(bits));
        return;
    }
    case kTextCell: StringCompressor::EncodeString(cell.text, kMaxCellTextLength, stream); return;
    case kBinaryCell:
        stream.Write(static_cast<uint32_t>(cell.bytes.size()));
        // Alignment is counted from the start of the stream, not of the cell, so the reader must
        // begin at the same bit offset within a byte as the writer did.
        if (const size_t padding = PaddingBits(stream.GetWrittenBits()))
            stream.WriteBits(0, static_cast<int>(padding));
        stream.WriteBytes(cell.bytes.data(), cell.bytes.size());
        return;
    }
}

bool ReadCellValue(BitStream& stream, CellType type, DatabaseCell& cell)
{
    const size_t start = stream.GetReadPosition();
    switch (type)
    {
    case kNumericCell:
    {
        uint32_t high = 0, low = 0;
        if (!stream.Read(high) || !stream.Read(low))
            break;
        const uint64_t bits = uint64_t(high) << 32 | low;
        std::memcpy(&cell.number, &bits, sizeof(bits));
        return true;
    }
    case kTextCell: return StringCompressor::DecodeString(cell.text, StringCompressor::kMaxStringLength, stream);
    case kBinaryCell:
    {
        uint32_t length = 0;
        if (!stream.Read(length))
            break;
        const size_t padding = PaddingBits(stream.GetReadPosition());
        // The padding is tested first so that the subtraction cannot wrap. With 20 bits left and 4
        // of padding, a length of 2 passes and 3 is refused before the resize.
        if (stream.GetUnreadBits() < padding || (stream.GetUnreadBits() - padding) / 8 < length)
            break;
        uint32_t skipped = 0;
        if (padding)
            stream.ReadBits(skipped, static_cast<int>(padding));
        cell.bytes.resize(length);
        stream.ReadBytes(cell.bytes.data(), length);
        return true;
    }
    }
    // Numeric and binary cells that end early come here, and the stream goes back to where the
    // cell began.
    stream.SetReadPosition(start);
    return false;
}

void DatabaseTable::Serialize(BitStream& stream) const
{
    stream.Write(static_cast<uint32_t>(columns.size()));
    for (const Column& column : columns)
    {
        StringCompressor::EncodeString(column.name, kMaxColumnNameLength, stream);
        stream.Write(static_cast<uint8_t>(column.type));
    }
    stream.Write(static_cast<uint32_t>(rows.size()));
    for (const Row& row : rows)
    {
        stream.Write(row.identifier);
        for (size_t i = 0; i < columns.size(); ++i)
        {
            // A row with fewer cells than columns is filled up with absent ones; cells beyond the
            // last column are not sent.
            const bool present = i < row.cells.size() && !row.cells[i].isEmpty;
            stream.Write(present);
            if (present)
                WriteCellValue(stream, columns[i].type, row.cells[i]);
        }
    }
}

bool DatabaseTable::Deserialize(BitStream& stream)
{
    columns.clear();
    rows.clear();
    uint32_t columnCount = 0;
    // With 80 bits left at most two columns are possible, so a larger count fails before the
    // resize allocates anything.
    if (!stream.Read(columnCount) || stream.GetUnreadBits() / kMinColumnBits < columnCount)
        return false;
    columns.resize(columnCount);
    for (Column& column : columns)
    {
        uint8_t type = 0;
        if (!StringCompressor::DecodeString(column.name, kMaxColumnNameLength, stream) || !stream.Read(type) ||
            !IsKnownType(type))
        {
            columns.clear();
            return false;
        }
        column.type = static_cast<CellType>(type);
    }
    uint32_t rowCount = 0;
    // Every row holds its identifier and one presence bit per column.
    const size_t rowBits = kRowIdentifierBits + columnCount;
    // The row size is at least 32 bits, so the division holds even for a table without columns.
    if (!stream.Read(rowCount) || stream.GetUnreadBits() / rowBits < rowCount)
    {
        columns.clear();
        return false;
    }
    rows.resize(rowCount);
    for (Row& row : rows)
    {
        bool ok = stream.Read(row.identifier);
        row.cells.resize(columnCount);
        // The first failed read ends the loop, and the whole table is dropped below rather than
        // kept in part.
        for (size_t i = 0; ok && i < columnCount; ++i)
        {
            bool present = false;
            ok = stream.Read(present);
            if (ok && present)
            {
                row.cells[i].isEmpty = false;
                ok = ReadCellValue(stream, columns[i].type, row.cells[i]);
            }
        }
        if (!ok)
        {
            columns.clear();
            rows.clear();
            return false;
        }
    }
    return true;
}
}
