#pragma once

#include "Platform/RakNet/DatabaseTable.h"
#include "Platform/RakNet/NetworkTypes.h"
#include "Platform/RakNet/PluginInterface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace raknet
{
// The three bytes a master server expects after the IDs of queries and row updates.
typedef std::array<uint8_t, 3> DatabaseProtocolVersion;

// A value for one column of a row update: the column's name (at most 63 characters), its type and
// the cell (an empty cell sends no value).
struct CellUpdate
{
    std::string columnName;
    CellType columnType = kNumericCell;
    DatabaseCell cell;
};

// Writes a cell update: the column name, u8 type, one bit "empty", then the value unless empty.
void WriteCellUpdate(BitStream& stream, const CellUpdate& update);
bool ReadCellUpdate(BitStream& stream, CellUpdate& update);

// Talks to a lightweight-database server through the peer it is attached to. Every message goes
// with high priority, reliable ordered, channel 0, to the server only; each call is false when
// detached or when the server is not connected.
class LightweightDatabaseClient : public PluginInterface
{
public:
    // Asks for every row of the table (no password, no column, filter or row selection).
    bool QueryTable(const DatabaseProtocolVersion& version, const std::string& tableName, const SystemAddress& server);
    // Adds or updates a row: with rowIdentifier the row of that identifier, without a new row.
    bool UpdateRow(const DatabaseProtocolVersion& version, const std::string& tableName, const uint32_t* rowIdentifier,
                   const std::vector<CellUpdate>& cells, const SystemAddress& server);
    bool RemoveRow(const std::string& tableName, uint32_t rowIdentifier, const SystemAddress& server);
};
}
