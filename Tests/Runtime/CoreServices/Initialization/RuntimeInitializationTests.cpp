/*
 * Checks a registry that runs init functions in ascending order and cleanup functions in reverse,
 * and RuntimeStatic, which uses such a registry to create and destroy an object. Callbacks append
 * to the shared g_Calls, so a test compares the whole sequence of calls with one list, while the
 * RuntimeStatic tests count in Counted. Both are global: SetUp clears the list, but each test that
 * uses Counted resets the counters itself.
 */
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_Calls;

struct Named
{
    const char* name;
};

void RecordInitialize(void* userData)
{
    g_Calls.push_back(std::string("init ") + static_cast<Named*>(userData)->name);
}

void RecordCleanup(void* userData)
{
    g_Calls.push_back(std::string("cleanup ") + static_cast<Named*>(userData)->name);
}

class RuntimeInitializationTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Calls.clear(); }
    // Each test gets a new fixture and so an empty registry.
    RuntimeInitializeRegistry m_Registry;
};

TEST_F(RuntimeInitializationTest, InitialisesByOrderAndCleansUpInReverse)
{
    Named first{"5a"}, second{"0"}, third{"5b"};
    // Entries of equal order keep the order of registration: 5a runs before 5b, and cleanup
    // reverses that too.
    m_Registry.Register(&RecordInitialize, &RecordCleanup, 5, &first);
    m_Registry.Register(&RecordInitialize, &RecordCleanup, 0, &second);
    m_Registry.Register(&RecordInitialize, &RecordCleanup, 5, &third);
    m_Registry.ExecuteInitializations();
    m_Registry.ExecuteCleanups();
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"init 0", "init 5a", "init 5b", "cleanup 5b", "cleanup 5a", "cleanup 0"}));
}

TEST_F(RuntimeInitializationTest, SecondRunOnlyInitialisesNewEntriesAndNullFunctionsAreSkipped)
{
    Named a{"a"}, b{"b"}, c{"c"};
    m_Registry.Register(&RecordInitialize, nullptr, 1, &a);
    m_Registry.Register(nullptr, &RecordCleanup, 0, &b);
    m_Registry.ExecuteInitializations();
    // Order -1 puts c in front of b and a for cleanup, although it was registered after the first
    // run: walked backwards, the table gives a (no function), b, c.
    m_Registry.Register(&RecordInitialize, &RecordCleanup, -1, &c);
    m_Registry.ExecuteInitializations();
    // Clean-up functions run whether or not their entry was initialised.
    m_Registry.ExecuteCleanups();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"init a", "init c", "cleanup b", "cleanup c"}));
}

// RegisterAnotherEntry is a plain function whose userData already carries the name, so it reaches
// the registry through this pointer. The test must set it before the walk.
RuntimeInitializeRegistry* g_RegistryUnderTest = nullptr;
Named g_Late{"late"};
Named g_Early{"early"};

void RegisterAnotherEntry(void* userData)
{
    RecordInitialize(userData);
    // Lands after the current index (it is not sorted in) and is run in this same walk.
    g_RegistryUnderTest->Register(&RecordInitialize, &RecordCleanup, -100, &g_Late);
}

TEST_F(RuntimeInitializationTest, EntryRegisteredDuringTheWalkIsVisited)
{
    g_RegistryUnderTest = &m_Registry;
    m_Registry.Register(&RegisterAnotherEntry, nullptr, 0, &g_Early);
    m_Registry.ExecuteInitializations();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"init early", "init late"}));
    EXPECT_EQ(m_Registry.GetCount(), 2);
}

TEST_F(RuntimeInitializationTest, RegisteringAtReturnsTheValue)
{
    const int value = RegisterRuntimeInitializeAndCleanupAt<int>(42, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(value, 42);
}

TEST(RuntimeInitializationDeathTest, OverflowingTheTableStopsTheProcess)
{
    // The <= registers one entry more than kMaxEntries. The statement runs in a child process, so
    // the test program itself goes on.
    EXPECT_DEATH(
        {
            RuntimeInitializeRegistry registry;
            for (int i = 0; i <= RuntimeInitializeRegistry::kMaxEntries; ++i)
                registry.Register(nullptr, nullptr, 0, nullptr);
        },
        "");
}

struct Counted
{
    static int constructed;
    static int destroyed;
    Counted() { ++constructed; }
    ~Counted() { ++destroyed; }
    // The alignment lets a test check the address of the created object, and the values show that
    // its constructor ran.
    alignas(32) int payload[5] = {1, 2, 3, 4, 5};
};
int Counted::constructed = 0;
int Counted::destroyed = 0;

TEST_F(RuntimeInitializationTest, LazyRuntimeStaticExistsBetweenInitialisationAndCleanup)
{
    Counted::constructed = Counted::destroyed = 0;
    RuntimeStatic<Counted> lazy(MemoryLabel::Utility, 16, "a name that is longer than thirty-one characters", "Area",
                                kRuntimeStaticCreateOnInitialize, 0, m_Registry);
    EXPECT_EQ(lazy.Get(), nullptr);
    // The name is cut to its first 31 characters.
    EXPECT_STREQ(lazy.GetObjectName(), "a name that is longer than thir");
    EXPECT_STREQ(lazy.GetAreaName(), "Area");
    m_Registry.ExecuteInitializations();
    // ASSERT, because the lines below dereference the object.
    ASSERT_NE(lazy.Get(), nullptr);
    EXPECT_EQ(lazy->payload[4], 5);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lazy.Get()) % 32, 0u);
    m_Registry.ExecuteCleanups();
    EXPECT_EQ(lazy.Get(), nullptr);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::destroyed, 1);
    // A second clean-up finds nothing to destroy.
    m_Registry.ExecuteCleanups();
    EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(RuntimeInitializationTest, RuntimeStaticCreateModes)
{
    Counted::constructed = Counted::destroyed = 0;
    RuntimeStatic<Counted> atOnce(MemoryLabel::Utility, 16, nullptr, nullptr, kRuntimeStaticCreateAtOnce, 0,
                                  m_Registry);
    RuntimeStatic<Counted> onDemand(MemoryLabel::Utility, 16, "OnDemand", nullptr, kRuntimeStaticCreateOnDemand, 0,
                                    m_Registry);
    EXPECT_NE(atOnce.Get(), nullptr);
    // A null name reads back as an empty string.
    EXPECT_STREQ(atOnce.GetObjectName(), "");
    m_Registry.ExecuteInitializations();
    // The initialization run leaves an on-demand static alone; Create makes it.
    EXPECT_EQ(onDemand.Get(), nullptr);
    Counted* created = onDemand.Create();
    EXPECT_NE(created, nullptr);
    // A second Create returns the existing object, so the total stays at two constructions: one
    // for atOnce and one for onDemand.
    EXPECT_EQ(onDemand.Create(), created);
    // Clean-up is null-safe for a static that never existed and destroys the others.
    m_Registry.ExecuteCleanups();
    EXPECT_EQ(atOnce.Get(), nullptr);
    EXPECT_EQ(onDemand.Get(), nullptr);
    EXPECT_EQ(Counted::constructed, 2);
    EXPECT_EQ(Counted::destroyed, 2);
}

TEST_F(RuntimeInitializationTest, CleanupOfANeverCreatedStaticDoesNothing)
{
    Counted::constructed = Counted::destroyed = 0;
    RuntimeStatic<Counted> never(MemoryLabel::Utility, 16, "Never", nullptr, kRuntimeStaticCreateOnDemand, 0,
                                 m_Registry);
    m_Registry.ExecuteCleanups();
    EXPECT_EQ(never.Get(), nullptr);
    EXPECT_EQ(Counted::destroyed, 0);
}
}
