/*
 * Builds the request messages of the lightweight database and reads and writes the cell updates
 * inside them. Each request starts with the header from WriteHeader, adds its own fields to a
 * local stream and leaves through the attached peer's Send. The order of the writes is the wire
 * format, so changing it changes the protocol.
 */
#include "Platform/RakNet/LightweightDatabaseClient.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/Peer.h"
#include "Platform/RakNet/StringCompressor.h"

namespace raknet
{
namespace
{
constexpr uint8_t kUpdateOrAdd = 1;

// A null version leaves the version bytes out altogether, as RemoveRow needs; queries and row
// updates pass one.
void WriteHeader(BitStream& stream, MessageID id, const DatabaseProtocolVersion* version, const std::string& table)
{
    stream.Write(static_cast<uint8_t>(id));
    if (version)
        stream.WriteBytes(version->data(), version->size());
    StringCompressor::EncodeString(table, kMaxTableNameLength, stream);
    // No password.
    stream.Write(false);
}
}

void WriteCellUpdate(BitStream& stream, const CellUpdate& update)
{
    StringCompressor::EncodeString(update.columnName, kMaxColumnNameLength, stream);
    stream.Write(static_cast<uint8_t>(update.columnType));
    // This bit means the opposite of the one in a serialized table row: here 1 says that no value
    // follows.
    stream.Write(update.cell.isEmpty);
    if (!update.cell.isEmpty)
        WriteCellValue(stream, update.columnType, update.cell);
}

bool ReadCellUpdate(BitStream& stream, CellUpdate& update)
{
    const size_t start = stream.GetReadPosition();
    uint8_t type = 0;
    // The chain reads the fields in wire order and stops at the first failure; the type is checked
    // before it is cast to the enum below.
    bool ok = StringCompressor::DecodeString(update.columnName, kMaxColumnNameLength, stream) && stream.Read(type) &&
              type <= kBinaryCell && stream.Read(update.cell.isEmpty);
    if (ok)
    {
        update.columnType = static_cast<CellType>(type);
        ok = update.cell.isEmpty || ReadCellValue(stream, update.columnType, update.cell);
    }
    // Only the stream is put back; the update may already hold a new name or type, so callers
    // should not use it after false.
    if (!ok)
        stream.SetReadPosition(start);
    return ok;
}

bool LightweightDatabaseClient::QueryTable(const DatabaseProtocolVersion& version, const std::string& tableName,
                                           const SystemAddress& server)
{
    if (!GetPeer())
        return false;
    BitStream stream;
    WriteHeader(stream, kDatabaseQueryRequest, &version, tableName);
    // Column, filter and row identifier counts.
    for (int i = 0; i < 3; ++i)
        stream.Write(static_cast<uint8_t>(0));
    return GetPeer()->Send(stream, server);
}

bool LightweightDatabaseClient::UpdateRow(const DatabaseProtocolVersion& version, const std::string& tableName,
                                          const uint32_t* rowIdentifier, const std::vector<CellUpdate>& cells,
                                          const SystemAddress& server)
{
    // The cell count travels in one byte, so 256 cells would be announced as 0.
    if (!GetPeer() || cells.size() > 0xFF)
        return false;
    BitStream stream;
    WriteHeader(stream, kDatabaseUpdateRow, &version, tableName);
    stream.Write(kUpdateOrAdd);
    // One bit tells the server whether a 32-bit row identifier follows.
    stream.Write(rowIdentifier != nullptr);
    if (rowIdentifier)
        stream.Write(*rowIdentifier);
    stream.Write(static_cast<uint8_t>(cells.size()));
    for (const CellUpdate& cell : cells)
        WriteCellUpdate(stream, cell);
    return GetPeer()->Send(stream, server);
}

bool LightweightDatabaseClient::RemoveRow(const std::string& tableName, uint32_t rowIdentifier,
                                          const SystemAddress& server)
{
    if (!GetPeer())
        return false;
    BitStream stream;
    WriteHeader(stream, kDatabaseRemoveRow, nullptr, tableName);
    stream.Write(rowIdentifier);
    return GetPeer()->Send(stream, server);
}
}
