/*
 * Sets up a coroutine wait by hand on an operation and then invokes it, once while the owner
 * exists and once after the owner was deleted. The callbacks capture nothing and report through
 * two globals, which the test has to reset first.
 */
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class WaitedOperation : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

std::vector<Object*> g_Resumed;
int g_CleanedUp = 0;

// The object model resolves a waiting coroutine's owner: a live behaviour is resumed, a destroyed
// one is not, and the coroutine record is released either way.
TEST(AsyncOperationOwner, TheObjectModelResumesOnlyOwnersThatStillExist)
{
    kestrum::test::EnsureObjectModelStarted();
    g_Resumed.clear();
    g_CleanedUp = 0;
    const auto resume = [](Object* owner, void*) { g_Resumed.push_back(owner); };
    const auto cleanup = [](void*) { ++g_CleanedUp; };

    Object* owner = ClassRegistry::Produce(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    WaitedOperation live;
    live.SetCoroutineCallback(resume, owner->GetInstanceID(), nullptr, cleanup);
    live.InvokeCoroutine();
    EXPECT_EQ(g_Resumed, std::vector<Object*>{owner});

    WaitedOperation orphaned;
    orphaned.SetCoroutineCallback(resume, owner->GetInstanceID(), nullptr, cleanup);
    // The wait was set up while the owner still existed, so its ID has to be resolved at the
    // invoke, not before.
    DeleteObjectImmediately(owner);
    orphaned.InvokeCoroutine();
    EXPECT_EQ(g_Resumed.size(), 1u);
    // One cleanup for each operation, though only the first resumed its owner.
    EXPECT_EQ(g_CleanedUp, 2);
}
}
