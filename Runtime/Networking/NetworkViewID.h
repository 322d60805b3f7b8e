#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace raknet
{
class BitStream;
}

// The network identity of a network view: a scene ID is fixed in a scene and carries the level
// prefix of the load that stamped it; an allocated ID is handed out at run time. The all-zero value
// is the unassigned ID. Script code passes it by pointer with the same three words.
struct NetworkViewID
{
    enum Type : uint32_t
    {
        kAllocatedID = 0,
        kSceneID = 1,
    };

    uint32_t levelPrefix;
    uint32_t id;
    uint32_t type;

    bool IsSceneID() const { return type == kSceneID; }

    // The stored form keeps the number and the kind; the level prefix comes from the loading level.
    static const char* GetTypeString() { return "NetworkViewID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Align();
        transfer.Transfer(type, "m_Type");
        transfer.Align();
    }

    // The text form, at most 127 characters: "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    static constexpr size_t kMaxStringLength = 127;
    // Writes the text form with its terminator into a buffer of at least kMaxStringLength + 1 bytes.
    void ToString(char (&buffer)[kMaxStringLength + 1]) const;
    std::string ToString() const
    {
        char text[kMaxStringLength + 1];
        ToString(text);
        return text;
    }

    // The compact wire form: 16 bits for small IDs, 32 bits for large ones; an ID beyond the large
    // range writes nothing.
    void Write(raknet::BitStream& stream) const;
    // False, with the ID and the stream left unchanged, when the stream is shorter than the form
    // its leading bits name. The unused 64-bit form reads as the unassigned ID.
    bool Read(raknet::BitStream& stream);
};
static_assert(sizeof(NetworkViewID) == 12 && std::is_trivially_copyable_v<NetworkViewID>);

inline bool operator==(const NetworkViewID& a, const NetworkViewID& b)
{
    return a.levelPrefix == b.levelPrefix && a.id == b.id && a.type == b.type;
}
inline bool operator!=(const NetworkViewID& a, const NetworkViewID& b)
{
    return !(a == b);
}
