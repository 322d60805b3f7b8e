/*
 * Tests the fixed-capacity callback list and the registry of engine lists built from it. Small
 * callbacks append a letter, in some cases with their argument, to one shared trace string, so a
 * single comparison shows which functions ran, in what order and with what value. Callbacks that
 * change the list during Invoke reach it through file-level pointers, which a test must set before
 * invoking.
 */
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::ConsoleCapture;

// Shared by the callbacks, which are plain function pointers and can't carry state of their own.
// It is cleared before each test, and tests with several passes clear it again in between.
std::string g_Trace;

void A(int32_t value)
{
    g_Trace += "A" + std::to_string(value);
}
void B(int32_t value)
{
    g_Trace += "B" + std::to_string(value);
}
void C(int32_t value)
{
    g_Trace += "C" + std::to_string(value);
}

class CallbackRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Trace.clear(); }
    CallbackArray<int32_t> m_List;
};

TEST_F(CallbackRegistryTest, InvokesInRegistrationOrder)
{
    m_List.Register(&B);
    m_List.Register(&A);
    m_List.Register(&B);
    m_List.Invoke(7);
    EXPECT_EQ(g_Trace, "B7A7B7");
}

// The same function may be registered more than once, and one Unregister removes one entry.
// Removing A from A, B, A, C leaves B, A, C, so the later entries close up instead of the last one
// filling the gap.
TEST_F(CallbackRegistryTest, UnregisterRemovesTheFirstOccurrenceAndKeepsTheOrder)
{
    const struct
    {
        const char* name;
        CallbackArray<int32_t>::Function registered[4];
        CallbackArray<int32_t>::Function removed;
        const char* trace;
    } rows[] = {
        {"first of two", {&A, &B, &A, &C}, &A, "B1A1C1"},
        {"middle", {&A, &B, &C, &A}, &B, "A1C1A1"},
        {"last", {&A, &B, &C, &C}, &C, "A1B1C1"},
        {"absent", {&A, &A, &B, &B}, &C, "A1A1B1B1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CallbackArray<int32_t> list;
        for (auto function : row.registered)
            list.Register(function);
        list.Unregister(row.removed);
        g_Trace.clear();
        list.Invoke(1);
        EXPECT_EQ(g_Trace, row.trace);
    }
}

// The 64 accepted entries alternate between A and B, so a C in the trace could only come from the
// refused registration.
TEST_F(CallbackRegistryTest, SixtyFifthRegistrationIsRefused)
{
    ConsoleCapture console;
    for (uint32_t i = 0; i < CallbackArray<int32_t>::kMaxCallback; ++i)
        EXPECT_TRUE(m_List.Register(i % 2 == 0 ? &A : &B));
    EXPECT_EQ(console.Entries().size(), 0u);
    EXPECT_FALSE(m_List.Register(&C));
    EXPECT_EQ(m_List.GetCount(), 64u);
    EXPECT_EQ(console.Count("Callback registration failed. Increase kMaxCallback."), 1);
    m_List.Invoke(0);
    EXPECT_EQ(g_Trace.find('C'), std::string::npos);
}

CallbackArray<int32_t>* g_Growing = nullptr;
// Registers A only for the value 0, so other values leave the list as it is.
void RegistersMore(int32_t value)
{
    g_Trace += "R";
    if (value == 0)
        g_Growing->Register(&A);
}

TEST_F(CallbackRegistryTest, FunctionAddedDuringInvokeIsCalledInTheSamePass)
{
    g_Growing = &m_List;
    m_List.Register(&RegistersMore);
    m_List.Invoke(0);
    EXPECT_EQ(g_Trace, "RA0");
}

CallbackArray<int32_t>* g_Shrinking = nullptr;
void RemovesItself(int32_t)
{
    g_Trace += "S";
    g_Shrinking->Unregister(&RemovesItself);
}
void RemovesA(int32_t)
{
    g_Trace += "X";
    g_Shrinking->Unregister(&A);
}

// Removing an entry at or before the running one shifts the rest down by one, so Invoke has to
// correct its position or C would be missed. In the second row, A removed from A, X, C moves C
// from index 2 to 1. A later entry that is removed before its turn isn't called.
TEST_F(CallbackRegistryTest, RemovalsDuringInvokeSkipNoLaterFunction)
{
    const struct
    {
        const char* name;
        CallbackArray<int32_t>::Function registered[3];
        const char* firstPass;
        const char* secondPass;
    } rows[] = {
        {"removes itself", {&RemovesItself, &B, &C}, "SB1C1", "B1C1"},
        {"removes an earlier entry", {&A, &RemovesA, &C}, "A1XC1", "XC1"},
        {"removes a later entry", {&RemovesA, &A, &C}, "XC1", "XC1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CallbackArray<int32_t> list;
        g_Shrinking = &list;
        for (auto function : row.registered)
            list.Register(function);
        g_Trace.clear();
        list.Invoke(1);
        EXPECT_EQ(g_Trace, row.firstPass);
        g_Trace.clear();
        list.Invoke(1);
        EXPECT_EQ(g_Trace, row.secondPass);
    }
}

// The offset check needs the lists to lie back to back from the start of the registry, each as
// large as CallbackArray<>. Inserting a list before logMessage or putting another field in front
// would shift its number.
TEST_F(CallbackRegistryTest, TheEngineRegistryHasItsNumberedListsEmpty)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    EXPECT_EQ(&registry, &GetEngineCallbackRegistry());
    // The lightmap settings join the scene-unload list at start-up.
    EXPECT_EQ(registry.sceneUnloading.GetCount(), 1u);
    // The runtime's start-up joins the render settings, the lightmap settings and the reflection
    // probes' work-texture release to this one.
    EXPECT_EQ(registry.activeSceneChanged.GetCount(), 3u);
    // The log-message list is number 39.
    EXPECT_EQ(reinterpret_cast<const char*>(&registry.logMessage) - reinterpret_cast<const char*>(&registry),
              static_cast<ptrdiff_t>(39 * sizeof(CallbackArray<>)));
}
}
