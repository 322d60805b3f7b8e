// The master server's answer to a host list query: a table whose rows are the registered hosts.

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/DatabaseTable.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/LocalAddress.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkScriptMessages.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

#include <cstring>

namespace
{
// Cell positions of a host row; those before are the master server's own.
enum HostColumn : size_t
{
    // Columns 4 to 11 stand in the same order as the eight cells RebuildHostCells sends.
    kNatColumn = 4,
    kGameNameColumn = 5,
    kConnectedPlayersColumn = 6,
    kPlayerLimitColumn = 7,
    kPasswordColumn = 8,
    kAddressColumn = 9,
    kPortColumn = 10,
    kCommentColumn = 11,
    kHostTagColumn = 12,
    kHostColumnCount = 13,
};

const raknet::DatabaseCell* CellOfType(const raknet::DatabaseTable& table, const raknet::DatabaseTable::Row& row,
                                       size_t column, raknet::CellType type)
{
    // The bound is tested first because it guards the indexing after it. Null stands for a missing
    // column, another type and an empty cell alike, so callers need a single test.
    if (column >= table.columns.size() || table.columns[column].type != type || row.cells[column].isEmpty)
        return nullptr;
    return &row.cells[column];
}

int32_t NumberOf(const raknet::DatabaseTable& table, const raknet::DatabaseTable::Row& row, size_t column)
{
    const raknet::DatabaseCell* cell = CellOfType(table, row, column, raknet::kNumericCell);
    // Converting a double outside the int32 range is undefined, so such values become 0. The test
    // is written as a negated range so that NaN, which fails both comparisons, is caught too.
    // 2147483647.5 passes and truncates to 2147483647, while 2147483648.0 gives 0.
    if (!cell || !(cell->number > -2147483649.0 && cell->number < 2147483648.0))
        return 0;
    return static_cast<int32_t>(cell->number);
}

// Texts slot by slot until the first empty slot; a slot without its NUL ends at the slot's end.
std::vector<std::string> AddressesOf(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> addresses;
    // Only whole slots are read: with 40 bytes, offsets 0 and 16 pass, and 32 stops the loop
    // because 48 exceeds 40.
    for (size_t offset = 0; offset + kInterfaceAddressSlotSize <= bytes.size(); offset += kInterfaceAddressSlotSize)
    {
        const char* slot = reinterpret_cast<const char*>(bytes.data() + offset);
        const size_t length = strnlen(slot, kInterfaceAddressSlotSize);
        if (length == 0)
            break;
        addresses.emplace_back(slot, length);
    }
    return addresses;
}
}

void MasterServerInterface::ReceiveHostList(const raknet::Packet& packet)
{
    NetworkLog(GetNetworkManagerIfAny() ? GetNetworkManagerIfAny()->GetDebugLevel() : 0, NetworkLogKind::kInfo,
               "Incoming host list query response from master server.");
    raknet::BitStream stream(packet.data.data(), packet.GetLength());
    uint8_t skipped = 0;
    // The first byte is the message id that ProcessPacket has already acted on; the table starts
    // after it.
    stream.Read(skipped);
    raknet::DatabaseTable table;
    // Clearing before decoding means hosts from an earlier answer do not survive a failed one.
    m_HostList.clear();
    if (!table.Deserialize(stream))
        ErrorString("Received a host list from the master server that could not be decoded");
    for (const raknet::DatabaseTable::Row& row : table.rows)
    {
        const raknet::DatabaseCell* name = CellOfType(table, row, kGameNameColumn, raknet::kTextCell);
        const raknet::DatabaseCell* address = CellOfType(table, row, kAddressColumn, raknet::kBinaryCell);
        const raknet::DatabaseCell* tag = CellOfType(table, row, kHostTagColumn, raknet::kTextCell);
        const int32_t port = NumberOf(table, row, kPortColumn);
        // NumberOf answers 0 for a missing, mistyped or out-of-range port, so the zero test covers
        // all of these. A bad row is skipped on its own and the rows after it are still read.
        if (table.columns.size() < kHostColumnCount || !name || !address || address->bytes.empty() || port == 0 || !tag)
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = NumberOf(table, row, kNatColumn);
        // The type is taken from the stored request, not from the row.
        host.gameType = m_GameType;
        host.gameName = name->text;
        host.connectedPlayers = NumberOf(table, row, kConnectedPlayersColumn);
        host.playerLimit = NumberOf(table, row, kPlayerLimitColumn);
        host.port = port;
        const raknet::DatabaseCell* password = CellOfType(table, row, kPasswordColumn, raknet::kNumericCell);
        // A missing or mistyped password cell counts as no password.
        host.passwordProtected = password && password->number != 0.0;
        const raknet::DatabaseCell* comment = CellOfType(table, row, kCommentColumn, raknet::kTextCell);
        host.comment = comment ? comment->text : std::string();
        host.guid = tag->text;
        // A size that is not a multiple of 16 costs the host only its addresses: it is still
        // listed, with IP left empty.
        if (address->bytes.size() % kInterfaceAddressSlotSize != 0)
            ErrorStringF("Malformed data inside IP information packet. Size was %f",
                         static_cast<double>(address->bytes.size()));
        else
            host.IP = AddressesOf(address->bytes);
        m_HostList.push_back(std::move(host));
    }
    // The event goes out once the list is complete, and also when no row was accepted, so a
    // waiting script gets an answer either way.
    SendNetworkScriptMessage(kOnMasterServerEvent, kHostListReceived);
}
