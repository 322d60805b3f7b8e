// The start-up method lists: their stored image byte for byte, and the resolution of the order
// lists, which skips entries whose indices point outside the lists they index.

#include "Runtime/Serialization/Resources/RuntimeInitializeOnLoadManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
typedef RuntimeInitializeOnLoadManager Manager;

// Four bytes, low byte first, which is the width of the counts, indices and order numbers in this
// image.
void AppendInt(Bytes& bytes, int64_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

// Length, characters, then zeros up to a multiple of 4. "Game" takes 8 bytes with no padding, and
// an empty string is just its four-byte zero length.
void AppendString(Bytes& bytes, const std::string& text)
{
    AppendInt(bytes, static_cast<int64_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

class RuntimeInitializeOnLoadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Manager = ProduceManager<Manager>();
        ASSERT_NE(m_Manager, nullptr);
    }
    void TearDown() override { DeleteObjectImmediately(m_Manager); }

    // One class Boot in the empty namespace of assembly Game, with one method Init.
    void FillBootExample()
    {
        // Lists are assigned, not appended to, so a second call restores the same example over
        // changed contents. The table test at the end depends on this. The engine's order lists
        // and the after list are left as they were.
        m_Manager->m_AssemblyNames = {CoreString("Game")};
        m_Manager->m_NamespaceNames = {CoreString("")};
        Manager::ClassInfo info;
        info.m_ClassName = CoreString("Boot");
        info.m_NumOfMethods = 1;
        info.m_IsKestrumClass = true;
        m_Manager->m_ClassInfos = {info};
        Manager::ClassMethodInfo method;
        method.m_MethodName = CoreString("Init");
        method.m_OrderNumber = 5;
        m_Manager->m_ClassMethodInfos = {method};
        // The entry is an index into m_ClassMethodInfos, so 0 means Init. It is unrelated to the
        // order number 5 above.
        m_Manager->m_BeforeMethodExecutionOrders = {0};
    }

    // Joins each resolved method as assembly:namespace:class.method in run order. The empty
    // namespace leaves two colons together, as in "Game::Boot.Init".
    std::vector<std::string> Names(Manager::RunPoint point)
    {
        std::vector<std::string> names;
        for (const Manager::MethodToRun& method : m_Manager->GetMethodsToRun(point))
            names.push_back(std::string(method.assemblyName->c_str()) + ":" + method.namespaceName->c_str() + ":" +
                            method.className->c_str() + "." + method.methodName->c_str());
        return names;
    }

    Manager* m_Manager = nullptr;
};

// Two name lists, the classes, the methods and four order lists each store a four-byte count,
// which makes 32 bytes. No object name precedes them. Reading this image over a filled manager
// must empty its lists.
TEST_F(RuntimeInitializeOnLoadManagerTest, EmptyListsAreEightZeroCounts)
{
    const Bytes bytes = WriteObject(*m_Manager);
    EXPECT_EQ(bytes, Bytes(32, 0));
    FillBootExample();
    ReadObject(*m_Manager, bytes);
    EXPECT_TRUE(m_Manager->m_AssemblyNames.empty());
    EXPECT_TRUE(m_Manager->m_ClassInfos.empty());
    EXPECT_TRUE(m_Manager->m_ClassMethodInfos.empty());
    EXPECT_TRUE(m_Manager->m_BeforeMethodExecutionOrders.empty());
}

TEST_F(RuntimeInitializeOnLoadManagerTest, OneClassWithOneMethodIsStoredByteForByte)
{
    FillBootExample();
    Bytes expected;
    AppendInt(expected, 1);
    AppendString(expected, "Game");
    AppendInt(expected, 1);
    AppendString(expected, "");
    AppendInt(expected, 1);
    AppendInt(expected, 0); // assembly index
    AppendInt(expected, 0); // namespace index
    AppendString(expected, "Boot");
    AppendInt(expected, 1); // methods
    AppendInt(expected, 0); // method index
    // The flag takes one byte, and three bytes of padding bring the next count back to a multiple
    // of 4.
    expected.insert(expected.end(), {1, 0, 0, 0});
    AppendInt(expected, 1);
    AppendInt(expected, 0); // class index
    AppendString(expected, "Init");
    AppendInt(expected, 5);
    // The first two of the four order lists are empty. The before list is third with one entry,
    // and the fourth is empty again.
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    AppendInt(expected, 1);
    AppendInt(expected, 0); // the before list: method 0
    AppendInt(expected, 0);
    const Bytes bytes = WriteObject(*m_Manager);
    EXPECT_EQ(bytes, expected);

    Manager* copy = ProduceManager<Manager>();
    ReadObject(*copy, bytes);
    // Writing the copy again compares every stored field at once, including those not checked one
    // by one.
    EXPECT_EQ(WriteObject(*copy), expected);
    ASSERT_EQ(copy->m_ClassInfos.size(), 1u);
    EXPECT_TRUE(copy->m_ClassInfos[0].m_IsKestrumClass);
    DeleteObjectImmediately(copy);
    EXPECT_EQ(Names(Manager::RunPoint::kBeforeSceneAwake), std::vector<std::string>{"Game::Boot.Init"});
    EXPECT_TRUE(Names(Manager::RunPoint::kAfterSceneAwake).empty());
}

// The engine's method sits at index 1, after Init, and still runs first, because the order comes
// from the lists and not from the position of the method. It keeps the default class index 0,
// which is why its name also begins with Boot.
TEST_F(RuntimeInitializeOnLoadManagerTest, TheEngineListRunsBeforeTheGameList)
{
    FillBootExample();
    Manager::ClassMethodInfo engine;
    engine.m_MethodName = CoreString("EngineFirst");
    m_Manager->m_ClassMethodInfos.push_back(engine);
    m_Manager->m_AfterMethodExecutionOrders = {0};
    m_Manager->m_AfterKestrumMethodExecutionOrders = {1};
    EXPECT_EQ(Names(Manager::RunPoint::kAfterSceneAwake),
              (std::vector<std::string>{"Game::Boot.EngineFirst", "Game::Boot.Init"}));
}

TEST_F(RuntimeInitializeOnLoadManagerTest, EntriesWithIndicesOutOfRangeAreSkippedAndLogged)
{
    // The order value picks a method, where 0 is Init and 1 is Bad, so 2 is the first index past
    // the end. The other three indices are wrong one at a time, and each message names the index
    // that failed.
    const struct
    {
        const char* name;
        int32_t order;
        int32_t classIndex;
        int32_t assemblyIndex;
        int32_t namespaceIndex;
        const char* message;
    } rows[] = {
        {"method index past the end", 2, 0, 0, 0, "method index 2 is out of range (2 methods)"},
        {"negative method index", -1, 0, 0, 0, "method index -1 is out of range (2 methods)"},
        {"class index past the end", 1, 1, 0, 0, "class index 1 is out of range (1 classes)"},
        {"negative class index", 1, -7, 0, 0, "class index -7 is out of range (1 classes)"},
        {"assembly index past the end", 1, 0, 1, 0, "assembly index 1 or namespace index 0 is out of range"},
        {"negative namespace index", 1, 0, 0, -1, "assembly index 0 or namespace index -1 is out of range"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Refilling undoes the indices the previous row put into the shared class and drops its
        // Bad method, so Bad lands at index 1 again.
        FillBootExample();
        Manager::ClassMethodInfo bad;
        bad.m_ClassIndex = row.classIndex;
        bad.m_MethodName = CoreString("Bad");
        m_Manager->m_ClassMethodInfos.push_back(bad);
        m_Manager->m_ClassInfos[0].m_AssemblyNameIndex = row.assemblyIndex;
        m_Manager->m_ClassInfos[0].m_NamespaceIndex = row.namespaceIndex;
        // The bad entry goes into the engine's list, which runs first, while the good entry for
        // Init waits in the before list.
        m_Manager->m_BeforeKestrumMethodExecutionOrders = {row.order};
        // A good entry after the bad one still runs, unless the bad indices are the shared class's.
        const bool classBroken = row.assemblyIndex != 0 || row.namespaceIndex != 0;
        ConsoleCapture console;
        const std::vector<std::string> names = Names(Manager::RunPoint::kBeforeSceneAwake);
        // Bad and Init both belong to class 0. When the assembly or namespace index of that class
        // is wrong, both entries fail, so the message appears twice and no name is left.
        EXPECT_EQ(console.Count(row.message), classBroken ? 2 : 1);
        EXPECT_EQ(names, classBroken ? std::vector<std::string>{} : std::vector<std::string>{"Game::Boot.Init"});
    }
}
}
