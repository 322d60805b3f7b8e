#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace raknet
{
class BitStream;

enum CellType : uint8_t
{
    kNumericCell = 0,
    kTextCell = 1,
    kBinaryCell = 2,
};

// One value of a lightweight-database row; the column says which of the three members counts.
struct DatabaseCell
{
    bool isEmpty = true;
    double number = 0.0;
    std::string text;
    std::vector<uint8_t> bytes;
};

// The longest texts the database messages carry, in characters.
constexpr size_t kMaxTableNameLength = 31;
constexpr size_t kMaxColumnNameLength = 63;
constexpr size_t kMaxCellTextLength = 65534;

// A cell's value in the column's type: a 64-bit double, a compressed text, or a u32 length, zero
// bits up to the next byte boundary and the bytes. Reading refuses a length past the stream.
void WriteCellValue(BitStream& stream, CellType type, const DatabaseCell& cell);
bool ReadCellValue(BitStream& stream, CellType type, DatabaseCell& cell);

// A table as a lightweight-database server sends it in a query reply: u32 column count, each
// column's name and u8 type, u32 row count, each row's u32 identifier and, per column, one bit
// "present" and the value.
struct DatabaseTable
{
    struct Column
    {
        std::string name;
        CellType type = kNumericCell;
    };
    struct Row
    {
        uint32_t identifier = 0;
        // One per column.
        std::vector<DatabaseCell> cells;
    };

    std::vector<Column> columns;
    std::vector<Row> rows;

    void Serialize(BitStream& stream) const;
    // Refuses a stream that ends early, an unknown column type and counts the remaining bits
    // cannot hold; the table is then left empty.
    bool Deserialize(BitStream& stream);
};
}
