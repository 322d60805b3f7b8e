/*
 * Tests how a script manager's two serialized members, a set of script references and a list of
 * assembly names, pass through the transfer system. The managers are produced and filled but never
 * awakened, so the object model is enough and no script assembly is loaded. The tests cover the
 * type tree, the exact bytes of a memory copy, file references read back by different readers, and
 * remapping of instance IDs.
 */
#include "Runtime/Scripting/Scripts/CorvaneManager.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Owns the managers it hands out: a test may need one to write and several to read, and TearDown
// deletes them together.
class CorvaneManagerTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
    void TearDown() override
    {
        for (CorvaneManager* manager : m_Managers)
            DeleteObjectImmediately(manager);
    }

    CorvaneManager& NewManager()
    {
        m_Managers.push_back(static_cast<CorvaneManager*>(
            ClassRegistry::Produce(CorvaneManager::kClassID, 0, MemoryLabel::ScriptManager, kCreateObjectDefault)));
        return *m_Managers.back();
    }
    // The scripts go into an ordered set, so {-2, -4} comes back as -4, -2 whatever the insertion
    // order. The empty second name checks that a string of length zero survives.
    CorvaneManager& NewFilledManager(std::vector<int32_t> scripts)
    {
        CorvaneManager& manager = NewManager();
        for (int32_t instanceID : scripts)
            manager.GetScripts().insert(PPtr<CorvaneScript>(instanceID));
        manager.GetAssemblyNames().emplace_back("KestrumEngine.dll");
        manager.GetAssemblyNames().emplace_back("");
        return manager;
    }
    static std::vector<int32_t> Scripts(CorvaneManager& manager)
    {
        std::vector<int32_t> ids;
        for (const PPtr<CorvaneScript>& script : manager.GetScripts())
            ids.push_back(script.GetInstanceID());
        return ids;
    }
    static std::vector<std::string> Names(CorvaneManager& manager)
    {
        std::vector<std::string> names;
        for (const CoreString& name : manager.GetAssemblyNames())
            names.emplace_back(name.c_str());
        return names;
    }

    std::vector<CorvaneManager*> m_Managers;
};

// Copies the value in the host's byte order; the path IDs spelled out below put the low byte
// first, so the expected bytes suit a little-endian host.
Bytes Int32Bytes(int32_t value)
{
    Bytes bytes(4);
    memcpy(bytes.data(), &value, 4);
    return bytes;
}

Bytes Concatenate(std::initializer_list<Bytes> parts)
{
    Bytes result;
    for (const Bytes& part : parts)
        result.insert(result.end(), part.begin(), part.end());
    return result;
}

TEST_F(CorvaneManagerTransferTest, TheTreeNamesASetOfScriptReferencesAndAVectorOfNames)
{
    const std::vector<std::string> lines = DescribeTree(TreeOf(NewManager()));
    const char* expectedStarts[] = {
        "0 Base CorvaneManager",      "1 m_Scripts set", "2 Array Array",
        "3 data PPtr<CorvaneScript>", "4 m_FileID int",  "4 m_PathID SInt64",
        "1 m_AssemblyNames vector",   "3 data string",
    };
    // The search moves forward, so the nodes must appear in this order, but lines between them are
    // skipped and need not be listed.
    size_t at = 0;
    for (const char* start : expectedStarts)
    {
        SCOPED_TRACE(start);
        // rfind with position 0 tests for a prefix, which leaves the rest of the line, such as
        // flags, unchecked.
        while (at < lines.size() && lines[at].rfind(start, 0) != 0)
            ++at;
        EXPECT_LT(at, lines.size());
    }
    EXPECT_NE(lines[0].find("version=2"), std::string::npos) << lines[0];
}

TEST_F(CorvaneManagerTransferTest, MemoryCopiesCarryInstanceIDsWithPathIDZero)
{
    CorvaneManager& written = NewFilledManager({-2, -4});
    const Bytes zero8(8, 0);
    // Layout: a count of 2, then per reference a 4-byte instance ID and an 8-byte zero path ID,
    // lowest ID first. The names follow with their own count of 2; the first has length 17 and
    // three zero bytes that pad it to 20, the second is just a length of 0.
    const Bytes expected = Concatenate(
        {Int32Bytes(2), Int32Bytes(-4), zero8, Int32Bytes(-2), zero8, Int32Bytes(2), Int32Bytes(17),
         Bytes{'K', 'e', 's', 't', 'r', 'u', 'm', 'E', 'n', 'g', 'i', 'n', 'e', '.', 'd', 'l', 'l', 0, 0, 0},
         Int32Bytes(0)});
    const Bytes bytes = WriteStreamed(static_cast<Object&>(written));
    EXPECT_EQ(bytes, expected);

    // Reading clears what was there.
    CorvaneManager& read = NewFilledManager({-8});
    ReadStreamed<StreamedReader>(static_cast<Object&>(read), bytes);
    EXPECT_EQ(Scripts(read), (std::vector<int32_t>{-4, -2}));
    EXPECT_EQ(Names(read), (std::vector<std::string>{"KestrumEngine.dll", ""}));
}

TEST_F(CorvaneManagerTransferTest, FileReferencesConvertThroughEveryReader)
{
    FakePersistentManager persistent;
    // Stores instance 100 as path ID 5 in file index 0, and instance 102 as path ID 7 in file
    // index 1.
    persistent.AddStoredObject(100, 115, 0, 5);
    persistent.AddStoredObject(102, 115, 1, 7);
    CorvaneManager& written = NewFilledManager({100, 102});
    const Bytes bytes = WriteStreamed(static_cast<Object&>(written), kReferencesAsFileAndPathID);
    // (file index, path ID) pairs in the stream, not instance IDs.
    EXPECT_EQ(
        Bytes(bytes.begin() + 4, bytes.begin() + 28),
        Concatenate({Int32Bytes(0), Bytes{5, 0, 0, 0, 0, 0, 0, 0}, Int32Bytes(1), Bytes{7, 0, 0, 0, 0, 0, 0, 0}}));

    const TypeTree tree = TreeOf(written);
    Bytes swapped = bytes;
    // The swapper needs the type tree to know each field's width, since the bytes alone do not
    // show where a 4-byte or 8-byte number begins.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    // Kinds 0 and 1 read native and swapped bytes directly; 2 and 3 read the same two buffers
    // through the converting reader, guided by the tree. Each must turn the file references back
    // into instances 100 and 102.
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kind);
        CorvaneManager& read = NewFilledManager({-8});
        if (kind == 0)
            ReadStreamed<StreamedReader>(static_cast<Object&>(read), bytes, kReferencesAsFileAndPathID);
        else if (kind == 1)
            ReadStreamed<SwappedStreamedReader>(static_cast<Object&>(read), swapped,
                                                kReferencesAsFileAndPathID | kSwapByteOrder);
        else
            ReadConvertingSlot(read, tree, kind == 2 ? bytes : swapped,
                               kReferencesAsFileAndPathID | (kind == 2 ? 0u : uint32_t(kSwapByteOrder)));
        EXPECT_EQ(Scripts(read), (std::vector<int32_t>{100, 102}));
        EXPECT_EQ(Names(read), (std::vector<std::string>{"KestrumEngine.dll", ""}));
    }
}

TEST_F(CorvaneManagerTransferTest, TheRemapperReplacesScriptReferencesAndLeavesNames)
{
    class Shift : public GenerateIDFunctor
    {
    public:
        // Shifts each ID down by 100, so -2 becomes -102 and -4 becomes -104; the set then lists
        // -104 first.
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID - 100; }
    } shift;
    CorvaneManager& manager = NewFilledManager({-2, -4});
    PPtrRemapper remapper(&shift, ReferenceWriteBack::kWriteBack);
    static_cast<Object&>(manager).Transfer(remapper);
    EXPECT_EQ(Scripts(manager), (std::vector<int32_t>{-104, -102}));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"KestrumEngine.dll", ""}));
}
}
