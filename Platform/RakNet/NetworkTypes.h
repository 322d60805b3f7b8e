#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace raknet
{
class BitStream;

// The first byte of every packet. Connection events come from the transport itself; the engine's
// own messages use IDs from kFirstUserMessage on.
enum MessageID : uint8_t
{
    kRemoteProcedureCall = 11,
    kConnectionRequestAccepted = 14,
    kConnectionAttemptFailed = 15,
    kAlreadyConnected = 16,
    kNewIncomingConnection = 17,
    kNoFreeIncomingConnections = 18,
    kDisconnectionNotification = 19,
    kConnectionLost = 20,
    kBanned = 22,
    kInvalidPassword = 23,
    // Followed by the 64-bit send time in milliseconds, then the real ID.
    kTimestamp = 27,
    kPong = 28,
    // NAT punch-through: a client asks its facilitator (u64 target GUID); the answers carry the
    // target GUID, and failed/succeeded a byte that is 1 on the side that asked.
    kNatPunchthroughRequest = 68,
    kNatTargetNotConnected = 69,
    kNatConnectionToTargetLost = 71,
    kNatPunchthroughFailed = 73,
    kNatPunchthroughSucceeded = 74,
    // Lightweight database: query, row update, row removal, query reply, unknown table, wrong
    // password.
    kDatabaseQueryRequest = 75,
    kDatabaseUpdateRow = 76,
    kDatabaseRemoveRow = 77,
    kDatabaseQueryReply = 78,
    kDatabaseUnknownTable = 79,
    kDatabaseIncorrectPassword = 80,
    // NAT type detection: a client asks a tester, which answers with the type in byte 1.
    kNatTypeDetectionRequest = 107,
    kNatTypeDetectionResult = 108,
    kFirstUserMessage = 127,
    // Before a call relayed through a proxy: the target's inverted IPv4 word and its port.
    kProxiedRemoteProcedureCall = 134,
};

enum PacketPriority : int32_t
{
    kSystemPriority = 0,
    kHighPriority = 1,
    kMediumPriority = 2,
    kLowPriority = 3,
};

enum PacketReliability : int32_t
{
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
    kReliableSequenced = 4,
};

// An IPv4 address (network byte order in the word's bytes as written: a.b.c.d is
// a << 24 | b << 16 | c << 8 | d) and a port. The system index is the slot of the connection on
// the peer that names it, 0xFFFF when it names none.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    bool IsAssigned() const { return binaryAddress != 0xFFFFFFFFu || port != 0xFFFF; }
    // "a.b.c.d|port" with the port, "a.b.c.d" without, "UNASSIGNED_SYSTEM_ADDRESS" when unassigned.
    std::string ToString(bool withPort = true) const;
    // Takes "a.b.c.d" with an optional ":port" or "|port"; false, leaving the address, otherwise.
    bool FromString(const std::string& text);
    // The system index is bookkeeping, not part of the address.
    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
};

struct RakNetGUID
{
    static constexpr uint64_t kUnassigned = ~uint64_t(0);
    uint64_t g = kUnassigned;

    // The decimal number, or "UNASSIGNED_RAKNET_GUID".
    std::string ToString() const;
    bool operator==(const RakNetGUID& other) const { return g == other.g; }
    bool operator!=(const RakNetGUID& other) const { return g != other.g; }
};

// One received message: the sender and the bytes it sent, its first byte the message ID.
struct Packet
{
    SystemAddress systemAddress;
    RakNetGUID guid;
    std::vector<uint8_t> data;
    // What the sender asked of the delivery.
    PacketReliability reliability = kReliableOrdered;

    size_t GetLength() const { return data.size(); }
};

// Writes and reads a RakNet GUID as a 64-bit number, high word first.
void WriteGuid(BitStream& stream, const RakNetGUID& guid);
bool ReadGuid(BitStream& stream, RakNetGUID& guid);

// The 127.0.0.1 word.
constexpr uint32_t kLoopbackAddress = 0x7F000001u;
}
