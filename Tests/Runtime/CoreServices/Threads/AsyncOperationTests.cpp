/*
 * Checks the lifetime and the coroutine callback of AsyncOperation on a single thread: the last
 * release deletes it, and a completion runs the bound continuation only if its owner can be found,
 * then the clean-up. The fixture swaps the process-wide owner lookup for FindOwner, which answers
 * from g_LiveOwners, while Continue and Cleanup add lines to g_Calls, so a test can compare the
 * calls and their order. The callbacks are plain functions without state of their own, hence the
 * globals, which SetUp resets.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using kestrum::test::EnsureMemoryManagerStarted;

int g_Deleted = 0;

class TestOperation : public AsyncOperation
{
public:
    ~TestOperation() override { ++g_Deleted; }
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

// Owners by instance ID; the addresses stand for objects and are never dereferenced.
char g_OwnerStorage[4];
std::map<int32_t, Object*> g_LiveOwners;
std::vector<std::string> g_Calls;

// Null stands for an owner that no longer exists, as for ID 14 in the cases below.
Object* FindOwner(int32_t instanceID)
{
    const auto found = g_LiveOwners.find(instanceID);
    return found != g_LiveOwners.end() ? found->second : nullptr;
}

void Continue(Object* behaviour, void* userData)
{
    // The number is 1 if the object handed over is the one registered under ID 12, so the text
    // also shows that the right owner arrived.
    g_Calls.push_back("continue " + std::to_string(behaviour == FindOwner(12)) + " " +
                      static_cast<const char*>(userData));
}

void Cleanup(void* userData)
{
    g_Calls.push_back(std::string("cleanup ") + static_cast<const char*>(userData));
}

class AsyncOperationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the tests, which allocate with KS_NEW.
        EnsureMemoryManagerStarted();
        g_Deleted = 0;
        g_Calls.clear();
        g_LiveOwners = {{12, reinterpret_cast<Object*>(&g_OwnerStorage)}};
        // Read before the replacement; afterwards the getter would return FindOwner and TearDown
        // would restore the wrong lookup.
        m_ObjectModelLookup = GetAsyncOperationOwnerLookup();
        SetAsyncOperationOwnerLookup(&FindOwner);
    }
    // The object model's lookup serves the tests after this one.
    void TearDown() override { SetAsyncOperationOwnerLookup(m_ObjectModelLookup); }

    AsyncOperationOwnerLookup m_ObjectModelLookup = nullptr;
};

TEST_F(AsyncOperationTest, TheReleaseThatReachesZeroDeletesTheOperation)
{
    // A new operation starts with one reference: two Retain calls make 3, two Release calls bring
    // it back to 1, and the last one reaches 0.
    TestOperation* operation = KS_NEW(TestOperation, MemoryLabel::NewDelete)();
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Retain();
    operation->Retain();
    operation->Release();
    operation->Release();
    EXPECT_EQ(g_Deleted, 0);
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Release();
    EXPECT_EQ(g_Deleted, 1);
}

TEST_F(AsyncOperationTest, TheBaseKindHasPriorityZeroAndAllowsSceneActivation)
{
    // Lives on the stack, so it must not be released to zero, which would delete a local variable.
    TestOperation operation;
    // Both setters are called with values other than the defaults, to show that the base kind
    // ignores them.
    operation.SetPriority(7);
    operation.SetAllowSceneActivation(false);
    EXPECT_EQ(operation.GetPriority(), 0);
    EXPECT_TRUE(operation.GetAllowSceneActivation());
    EXPECT_FALSE(operation.HasCoroutineCallback());
}

TEST_F(AsyncOperationTest, CompletionResumesOnlyALiveOwnerAndAlwaysCleansUpOnce)
{
    // An array rather than a literal, because user data is passed as a pointer to non-const.
    char data[] = "record";
    const struct
    {
        const char* name;
        int32_t owner;
        bool cancel;
        bool withCleanup;
        std::vector<std::string> calls;
    } cases[] = {
        {"live owner", 12, false, true, {"continue 1 record", "cleanup record"}},
        {"destroyed owner", 14, false, true, {"cleanup record"}},
        {"no owner", 0, false, true, {"cleanup record"}},
        {"no clean-up", 12, false, false, {"continue 1 record"}},
        {"cancelled", 12, true, true, {"cleanup record"}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        g_Calls.clear();
        TestOperation operation;
        operation.SetCoroutineCallback(&Continue, testCase.owner, data, testCase.withCleanup ? &Cleanup : nullptr);
        EXPECT_TRUE(operation.HasCoroutineCallback());
        for (int completion = 0; completion < 2; ++completion)
        {
            if (testCase.cancel)
                operation.CancelCoroutine();
            else
                operation.InvokeCoroutine();
        }
        // The second completion found nothing bound.
        EXPECT_EQ(g_Calls, testCase.calls);
        EXPECT_FALSE(operation.HasCoroutineCallback());
    }
}

TEST_F(AsyncOperationTest, WithoutAnOwnerLookupEveryOwnerCountsAsDestroyed)
{
    // ID 12 is still in g_LiveOwners, but nothing asks for it now. The clean-up must run all the
    // same, as it is the one chance to release the user data. TearDown puts the lookup back.
    SetAsyncOperationOwnerLookup(nullptr);
    char data[] = "record";
    TestOperation operation;
    operation.SetCoroutineCallback(&Continue, 12, data, &Cleanup);
    operation.InvokeCoroutine();
    EXPECT_EQ(g_Calls, std::vector<std::string>{"cleanup record"});
}

TEST_F(AsyncOperationTest, AContinuationMayBindTheNextWaitOfTheSameOperation)
{
    // A resumed coroutine that waits again binds anew from inside its continuation; the completion
    // that resumed it must not unbind the new wait.
    static TestOperation* s_Operation = nullptr;
    TestOperation operation;
    s_Operation = &operation;
    char data[] = "first";
    operation.SetCoroutineCallback(
        [](Object*, void*) {
            // Static because the second completion reads the text after this lambda has returned.
            static char next[] = "second";
            s_Operation->SetCoroutineCallback(&Continue, 12, next, &Cleanup);
        },
        12, data, &Cleanup);
    operation.InvokeCoroutine();
    EXPECT_TRUE(operation.HasCoroutineCallback());
    operation.InvokeCoroutine();
    // The first clean-up gets "first" although "second" was bound before it ran, so the completion
    // works with the callback and data it started with, not with those stored in the operation by
    // then.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"cleanup first", "continue 1 second", "cleanup second"}));
}
}
