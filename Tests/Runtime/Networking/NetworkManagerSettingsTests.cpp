// The network manager's stored settings: the prefab table's order and lookup, the stored form
// through every reader, and the reverse index an awake rebuilds.

#include "Runtime/Networking/NetworkManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
// The stored form written field by field; without the table, as an older settings block holds it.
struct StoredNetworkSettings
{
    int32_t debugLevel = 2;
    float sendRate = 30.0f;
    NetworkManager::AssetToPrefab table;
    bool withTable = true;

    static const char* GetTypeString() { return "NetworkManager"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(debugLevel, "m_DebugLevel");
        transfer.Transfer(sendRate, "m_Sendrate");
        if (withTable)
            transfer.Transfer(table, "m_AssetToPrefab");
    }
};

AssetGUID MakeGUID(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    AssetGUID guid;
    guid.data[0] = a;
    guid.data[1] = b;
    guid.data[2] = c;
    guid.data[3] = d;
    return guid;
}

class NetworkManagerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Manager = ProduceManager<NetworkManager>();
        ASSERT_NE(m_Manager, nullptr);
    }
    void TearDown() override { DeleteObjectImmediately(m_Manager); }

    // A manager's stored form holding these prefab entries (references by instance ID).
    static Bytes StoredTable(int32_t debugLevel, float sendRate,
                             const std::vector<std::pair<AssetGUID, int32_t>>& entries)
    {
        StoredNetworkSettings stored{debugLevel, sendRate, {}};
        for (const auto& [guid, instanceID] : entries)
            stored.table.emplace(guid, PPtr<Kestrum::GameObject>(instanceID));
        return WriteStreamed(stored);
    }

    NetworkManager* m_Manager = nullptr;
};

TEST_F(NetworkManagerSettingsTest, GUIDsOrderWordByWordAsUnsignedAndAMissingOneFindsTheEnd)
{
    const AssetGUID low = MakeGUID(1, 2, 3, 0x7FFFFFFFu);
    const AssetGUID high = MakeGUID(1, 2, 3, 0x80000000u);
    const AssetGUID first = MakeGUID(0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    ReadObject(*m_Manager, StoredTable(0, 15.0f, {{high, 0}, {low, 0}, {first, 0}}));
    const NetworkManager::AssetToPrefab& table = m_Manager->GetAssetToPrefab();
    ASSERT_EQ(table.size(), 3u);
    std::vector<AssetGUID> order;
    for (const auto& entry : table)
        order.push_back(entry.first);
    EXPECT_EQ(order, (std::vector<AssetGUID>{first, low, high}));

    EXPECT_TRUE(m_Manager->FindPrefabByGUID(low) != table.end());
    EXPECT_TRUE(m_Manager->FindPrefabByGUID(MakeGUID(1, 2, 3, 0x7FFFFFFEu)) == table.end())
        << "a missing GUID answers the end, never a neighbour";
    EXPECT_TRUE(m_Manager->FindPrefabByGUID(MakeGUID(1, 2, 3, 0x80000001u)) == table.end());
}

TEST_F(NetworkManagerSettingsTest, TheStreamedReaderReplacesTheTableAndTheConvertingOneKeepsAMissingTable)
{
    const AssetGUID kept = MakeGUID(9, 9, 9, 9);
    const AssetGUID replacing = MakeGUID(1, 1, 1, 1);
    ReadObject(*m_Manager, StoredTable(1, 20.0f, {{kept, 0}}));
    ASSERT_EQ(m_Manager->GetAssetToPrefab().size(), 1u);

    const Bytes replacement = StoredTable(2, 10.0f, {{replacing, 0}});
    ReadObject(*m_Manager, replacement);
    EXPECT_EQ(m_Manager->GetDebugLevel(), 2);
    EXPECT_EQ(m_Manager->GetSendRate(), 10.0f);
    ASSERT_EQ(m_Manager->GetAssetToPrefab().size(), 1u);
    EXPECT_EQ(m_Manager->GetAssetToPrefab().begin()->first, replacing);
    EXPECT_EQ(WriteObject(*m_Manager), replacement) << "the written form is the read one";

    // The same block from a machine of the other byte order.
    Bytes swapped = replacement;
    const TypeTree tree = TreeOf(*m_Manager);
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    NetworkManager* other = ProduceManager<NetworkManager>();
    ReadStreamed<SwappedStreamedReader>(*other, swapped, kSwapByteOrder);
    EXPECT_EQ(WriteObject(*other), replacement);
    DeleteObjectImmediately(other);

    StoredNetworkSettings older{3, 60.0f, {}};
    older.withTable = false;
    ReadObjectConverting(*m_Manager, BuildTypeTree(older, "NetworkManager"), WriteStreamed(older));
    EXPECT_EQ(m_Manager->GetDebugLevel(), 3);
    EXPECT_EQ(m_Manager->GetSendRate(), 60.0f);
    ASSERT_EQ(m_Manager->GetAssetToPrefab().size(), 1u) << "a block without the table leaves it";
    EXPECT_EQ(m_Manager->GetAssetToPrefab().begin()->first, replacing);

    m_Manager->Reset();
    EXPECT_EQ(m_Manager->GetDebugLevel(), 0);
    EXPECT_EQ(m_Manager->GetSendRate(), 15.0f);
    EXPECT_TRUE(m_Manager->GetAssetToPrefab().empty());
}

TEST_F(NetworkManagerSettingsTest, TheTreeNamesEveryFieldAndAnAwakeIndexesThePrefabs)
{
    ExpectTypeTree(ObjectTypeTree(*m_Manager), {
                                                   {"Base", "NetworkManager", 0, 0, 0, -1},
                                                   {"m_DebugLevel", "int", 1, 1, 0, 4},
                                                   {"m_Sendrate", "float", 1, 2, 0, 4},
                                                   {"m_AssetToPrefab", "map", 1, 3, 0, -1},
                                                   {"Array", "Array", 2, 4, 0, -1},
                                                   {"size", "int", 3, 5, 0, 4},
                                                   {"data", "pair", 3, 6, 0, 28},
                                                   {"first", "GUID", 4, 7, 0, 16},
                                                   {"data[0]", "unsigned int", 5, 8, 0, 4},
                                                   {"data[1]", "unsigned int", 5, 9, 0, 4},
                                                   {"data[2]", "unsigned int", 5, 10, 0, 4},
                                                   {"data[3]", "unsigned int", 5, 11, 0, 4},
                                                   {"second", "PPtr<GameObject>", 4, 12, 0, 12},
                                                   {"m_FileID", "int", 5, 13, 0x1, 4},
                                                   {"m_PathID", "SInt64", 5, 14, 0x1, 8},
                                               });

    const AssetGUID a = MakeGUID(1, 0, 0, 0);
    const AssetGUID b = MakeGUID(2, 0, 0, 0);
    ReadObject(*m_Manager, StoredTable(0, 15.0f, {{a, 501}, {b, 502}}));
    m_Manager->AwakeFromLoad(0);
    const NetworkManager::PrefabToAsset& index = m_Manager->GetPrefabToAsset();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(501), a);
    EXPECT_EQ(index.at(502), b);
    m_Manager->AddPrefabIndex(501, b);
    EXPECT_EQ(index.at(501), a) << "an indexed prefab keeps its GUID";
}
}
