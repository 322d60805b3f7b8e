#pragma once

#include <cstddef>
#include <cstdint>

// The 128-bit identity of an asset, as four 32-bit words. GUIDs order word by word, the first
// word first, each as an unsigned number.
struct AssetGUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    static constexpr size_t kMinimumStreamedSize = 16;
    static const char* GetTypeString() { return "GUID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

inline bool operator<(const AssetGUID& a, const AssetGUID& b)
{
    for (int word = 0; word < 4; ++word)
    {
        if (a.data[word] != b.data[word])
            return a.data[word] < b.data[word];
    }
    return false;
}

inline bool operator==(const AssetGUID& a, const AssetGUID& b)
{
    return !(a < b) && !(b < a);
}
