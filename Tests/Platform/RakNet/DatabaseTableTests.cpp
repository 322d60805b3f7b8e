#include "Platform/RakNet/DatabaseTable.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/LightweightDatabaseClient.h"
#include "Platform/RakNet/Peer.h"
#include "Platform/RakNet/StringCompressor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace raknet;

DatabaseCell Number(double value)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.number = value;
    return cell;
}

DatabaseCell Text(const std::string& value)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.text = value;
    return cell;
}

DatabaseCell Bytes(const std::vector<uint8_t>& value)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.bytes = value;
    return cell;
}

DatabaseTable SampleTable()
{
    DatabaseTable table;
    table.columns = {{"players", kNumericCell}, {"name", kTextCell}, {"ip", kBinaryCell}};
    table.rows.push_back({7, {Number(3.5), Text("Arena"), Bytes({1, 2, 3})}});
    table.rows.push_back({9, {DatabaseCell{}, Text(""), DatabaseCell{}}});
    return table;
}

BitStream Serialized(const DatabaseTable& table)
{
    BitStream stream;
    table.Serialize(stream);
    return BitStream(stream.GetData().data(), (stream.GetWrittenBits() + 7) / 8);
}

TEST(DatabaseTableTest, ATableComesBackWithItsColumnsRowsAndEmptyCells)
{
    BitStream stream = Serialized(SampleTable());
    DatabaseTable read;
    ASSERT_TRUE(read.Deserialize(stream));
    ASSERT_EQ(read.columns.size(), 3u);
    EXPECT_EQ(read.columns[1].name, "name");
    EXPECT_EQ(read.columns[2].type, kBinaryCell);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].identifier, 7u);
    EXPECT_DOUBLE_EQ(read.rows[0].cells[0].number, 3.5);
    EXPECT_EQ(read.rows[0].cells[1].text, "Arena");
    EXPECT_EQ(read.rows[0].cells[2].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(read.rows[1].cells[0].isEmpty);
    EXPECT_FALSE(read.rows[1].cells[1].isEmpty);
    EXPECT_TRUE(read.rows[1].cells[2].isEmpty);
}

TEST(DatabaseTableTest, EveryCutOfAValidTableIsRefusedAndLeavesTheTableEmpty)
{
    const BitStream whole = Serialized(SampleTable());
    const std::vector<uint8_t>& bytes = whole.GetData();
    for (size_t length = 0; length + 1 < bytes.size(); ++length)
    {
        BitStream cut(bytes.data(), length);
        DatabaseTable read;
        read.columns.push_back({"stale", kTextCell});
        EXPECT_FALSE(read.Deserialize(cut)) << length;
        EXPECT_TRUE(read.columns.empty() && read.rows.empty()) << length;
    }
}

TEST(DatabaseTableTest, CountsAndLengthsBeyondThePacketAreRefusedBeforeAllocating)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"column count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"row count", {0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases)
    {
        BitStream stream(c.bytes.data(), c.bytes.size());
        DatabaseTable read;
        EXPECT_FALSE(read.Deserialize(stream)) << c.what;
    }
    // A byte cell claiming four gigabytes in a packet of a few bytes.
    BitStream cell;
    cell.Write(uint32_t{0xFFFFFFFF});
    cell.Write(uint8_t{1});
    BitStream read(cell.GetData().data(), cell.GetData().size());
    DatabaseCell value;
    EXPECT_FALSE(ReadCellValue(read, kBinaryCell, value));
    EXPECT_TRUE(value.bytes.empty());
    EXPECT_EQ(read.GetReadPosition(), 0u);
}

TEST(DatabaseTableTest, AByteCellPadsToTheNextByteBoundaryBeforeItsBytes)
{
    BitStream stream;
    stream.Write(true);
    WriteCellValue(stream, kBinaryCell, Bytes({0xAB}));
    // 1 bit, 32-bit length, 7 zero bits, one byte.
    EXPECT_EQ(stream.GetWrittenBits(), 1u + 32u + 7u + 8u);
    EXPECT_EQ(stream.GetData(), (std::vector<uint8_t>{0x80, 0x00, 0x00, 0x00, 0x80, 0xAB}));
}

TEST(LightweightDatabaseClientTest, QueriesAndUpdatesCarryTheVersionBytesAndTheirFields)
{
    Peer server, client;
    ASSERT_TRUE(server.Startup(2, 0));
    server.SetMaximumIncomingConnections(2);
    ASSERT_TRUE(client.Startup(1, 0));
    const SystemAddress serverAddress = server.GetInternalID();
    LightweightDatabaseClient database;
    EXPECT_FALSE(database.QueryTable({2, 0, 0}, "game", serverAddress)) << "detached";
    client.AttachPlugin(database);
    EXPECT_FALSE(database.QueryTable({2, 0, 0}, "game", serverAddress)) << "not connected";
    ASSERT_TRUE(client.Connect("127.0.0.1", serverAddress.port, ""));
    while (server.Receive())
    {
    }
    client.Receive();

    const uint32_t row = 12;
    std::vector<CellUpdate> cells = {{"Port", kNumericCell, Number(25000)}, {"Comment", kTextCell, DatabaseCell{}}};
    ASSERT_TRUE(database.QueryTable({2, 0, 0}, "game", serverAddress));
    ASSERT_TRUE(database.UpdateRow({2, 0, 0}, "game", &row, cells, serverAddress));
    ASSERT_TRUE(database.RemoveRow("game", row, serverAddress));

    auto query = server.Receive();
    ASSERT_TRUE(query);
    EXPECT_EQ(std::vector<uint8_t>(query->data.begin(), query->data.begin() + 4),
              (std::vector<uint8_t>{kDatabaseQueryRequest, 2, 0, 0}));

    auto update = server.Receive();
    ASSERT_TRUE(update);
    BitStream stream(update->data.data(), update->GetLength());
    uint8_t id = 0, mode = 0, count = 0;
    uint8_t version[3] = {};
    std::string table;
    bool password = true, hasRow = false;
    uint32_t readRow = 0;
    ASSERT_TRUE(stream.Read(id) && stream.ReadBytes(version, 3));
    EXPECT_EQ(id, kDatabaseUpdateRow);
    EXPECT_EQ(version[0], 2);
    ASSERT_TRUE(StringCompressor::DecodeString(table, kMaxTableNameLength, stream));
    ASSERT_TRUE(stream.Read(password) && stream.Read(mode) && stream.Read(hasRow) && stream.Read(readRow) &&
                stream.Read(count));
    EXPECT_EQ(table, "game");
    EXPECT_FALSE(password);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(hasRow);
    EXPECT_EQ(readRow, 12u);
    ASSERT_EQ(count, 2);
    CellUpdate port, comment;
    ASSERT_TRUE(ReadCellUpdate(stream, port) && ReadCellUpdate(stream, comment));
    EXPECT_EQ(port.columnName, "Port");
    EXPECT_DOUBLE_EQ(port.cell.number, 25000);
    EXPECT_TRUE(comment.cell.isEmpty);

    auto removal = server.Receive();
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->data[0], kDatabaseRemoveRow);
}
}
