/*
 * Checks how deleted objects travel from the destroying thread to the deletion thread: packed as
 * records into a command stream, handed over at a submit, and destructed in order. Each destructor
 * of a recording component reports to an observer, which logs the component and the thread it ran
 * on in a shared list. The tests read that list under its mutex, after stopping the thread,
 * waiting for a number of calls, or deleting without the thread.
 */
#include "Runtime/ObjectModel/Objects/BatchDelete.h"

#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadSwitchCounts.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::AddNewComponent;
using kestrum::test::NewGameObject;
using kestrum::test::RecordingComponent;
using kestrum::test::SceneGraphTest;
using kestrum::test::TransformOf;

struct DestructorCall
{
    // Kept only to be compared by address: the object is already being destructed when it is
    // recorded.
    const RecordingComponent* component;
    bool onDeletionThread;
    bool onTestThread;
};

// Guards s_Calls, which is appended to by whichever thread runs a destructor while the test thread
// polls it.
std::mutex s_CallsMutex;
std::vector<DestructorCall> s_Calls;
pthread_t s_TestThread;

void RecordDestructor(const RecordingComponent* component)
{
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    s_Calls.push_back({component, CurrentThreadIsDeletionThread(), pthread_equal(pthread_self(), s_TestThread) != 0});
}

class BatchDeleteTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        s_Calls.clear();
        // Stored before the observer is installed, since the observer compares the running thread
        // with it.
        s_TestThread = pthread_self();
        RecordingComponent::destructorObserver.store(RecordDestructor);
    }
    void TearDown() override
    {
        // The scene goes first, while the deletion thread and the observer are still in place, and
        // the observer goes last, after the thread that calls it has stopped. Some tests have
        // stopped the thread themselves or never started it, so the stop must also work then.
        SceneGraphTest::TearDown();
        StopBatchDeleteThread();
        RecordingComponent::destructorObserver.store(nullptr);
    }
};

// Appends the hierarchy in the order it must be deleted: children first, then the components
// in list order, then the game object.
void AppendPostOrder(GameObject& gameObject, std::vector<Object*>& order)
{
    // For a root with one child this gives the child's components, the child, the root's
    // components, the root. Each child transform must have a game object, as the pointer is
    // dereferenced unchecked.
    Transform& transform = TransformOf(gameObject);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        AppendPostOrder(*transform.GetChild(i)->GetGameObjectPtr(), order);
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        order.push_back(gameObject.GetComponentAtIndex(i));
    order.push_back(&gameObject);
}

// Waits until the deletion thread has run the destructors of that many recorded components.
void WaitForDestructorCalls(size_t count)
{
    kestrum::test::RunWithDeadline(60, "The deletion thread taking the submitted batches", [count] {
        for (;;)
        {
            {
                // The lock is dropped before the sleep, or the deletion thread could not record
                // its calls. The count must match exactly: if more calls than expected arrive
                // between two polls, the loop goes on until the deadline ends it.
                std::lock_guard<std::mutex> lock(s_CallsMutex);
                if (s_Calls.size() == count)
                    return;
            }
            Thread::Sleep(0.001);
        }
    });
}

uint32_t CountAt(const uint8_t* record)
{
    uint32_t count;
    // Copied out rather than read through a cast pointer, so the record needs no particular
    // alignment.
    memcpy(&count, record, sizeof(count));
    return count;
}

Object* SlotAt(const uint8_t* record, uint32_t slot)
{
    Object* object;
    // The slots start 8 bytes into the record, after the count. With 8-byte pointers, slot 2 is at
    // 8 + 2 * 8 = 24.
    memcpy(&object, record + 8 + slot * sizeof(Object*), sizeof(object));
    return object;
}

TEST_F(BatchDeleteTest, AHierarchyOfThreeHundredObjectsGoesAsTwoRecordsInPostOrderOnTheDeletionThread)
{
    StartBatchDeleteThread();
    // 100 game objects of three objects each (game object, transform, recorder), four levels deep
    // in places, so the order crosses levels.
    GameObject* root = NewGameObject("Root");
    AddNewComponent<RecordingComponent>(*root);
    std::vector<GameObject*> parents{root};
    for (int i = 1; i < 100; ++i)
    {
        GameObject* child = NewGameObject("Child");
        AddNewComponent<RecordingComponent>(*child);
        // Objects 1 and 2 go under the root, 3 to 5 under object 1, and 99 under object 33. i / 3
        // is always less than i, so the parent is already in the list.
        TransformOf(*child).SetParent(&TransformOf(*parents[static_cast<size_t>(i) / 3]));
        parents.push_back(child);
    }
    std::vector<Object*> expected;
    // The order is taken before the destroy, because the hierarchy can't be walked afterwards.
    // From then on the pointers serve only as values to compare.
    AppendPostOrder(*root, expected);
    ASSERT_EQ(expected.size(), 300u);
    std::vector<int32_t> ids;
    std::vector<const Object*> recorders;
    for (Object* object : expected)
    {
        ids.push_back(object->GetInstanceID());
        if (object->GetClassID() == RecordingComponent::kClassID)
            recorders.push_back(object);
    }

    DestroyObjectHighLevel(root);
    for (int32_t id : ids)
        ASSERT_EQ(InstanceIDToObject(id), nullptr) << "stops resolving at flush: " << id;

    // The stream started empty: a full record, then one of 256 slots with the last 44 objects.
    const CommandStreamBuffer* stream = GetBatchDeleteStream();
    ASSERT_NE(stream, nullptr);
    // With 8-byte pointers a record takes 8 + 256 * 8 = 2056 bytes, so the two end at 4112. The
    // second has the full size although it holds only 300 - 256 = 44 objects; its other slots are
    // null.
    constexpr uint32_t kRecordBytes = 8 + 256 * sizeof(Object*);
    EXPECT_EQ(stream->GetWritePosition(), 2 * kRecordBytes);
    const uint8_t* first = stream->GetBuffer();
    const uint8_t* second = first + kRecordBytes;
    EXPECT_EQ(CountAt(first), 256u);
    EXPECT_EQ(CountAt(second), 256u);
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(SlotAt(first, i), expected[i]) << i;
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(SlotAt(second, i), i < 44 ? expected[256 + i] : nullptr) << i;
    // Nothing was submitted here, so the checks below rely on the stop to hand over what is
    // pending and to return only when all 100 recorders are destructed.
    StopBatchDeleteThread();

    std::lock_guard<std::mutex> lock(s_CallsMutex);
    ASSERT_EQ(s_Calls.size(), 100u);
    for (size_t i = 0; i < s_Calls.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(s_Calls[i].component, recorders[i]) << "destructors run in post-order";
        EXPECT_TRUE(s_Calls[i].onDeletionThread);
        EXPECT_FALSE(s_Calls[i].onTestThread);
    }
}

// The frame's destroys reach the thread together at the frame's submit, so it wakes once a frame
// rather than once a destroy; until then the objects are torn down and unreachable, not deleted.
TEST_F(BatchDeleteTest, FlushedBatchesAreDeletedOnlyOnceTheyAreSubmitted)
{
    StartBatchDeleteThread();
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* doomed = NewGameObject("Doomed");
        AddNewComponent<RecordingComponent>(*doomed);
        ids.push_back(doomed->GetInstanceID());
        DestroyObjectHighLevel(doomed);
    }
    for (int32_t id : ids)
        EXPECT_EQ(InstanceIDToObject(id), nullptr);
    Thread::Sleep(0.05); // time the thread would take to delete a record it could see
    {
        // This scope has to end before WaitForDestructorCalls, which locks the same mutex and
        // would otherwise deadlock.
        std::lock_guard<std::mutex> lock(s_CallsMutex);
        EXPECT_TRUE(s_Calls.empty()) << "deleted before the submit";
    }

    SubmitDeleteBatches();
    WaitForDestructorCalls(3);
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    for (const DestructorCall& call : s_Calls)
        EXPECT_TRUE(call.onDeletionThread);
}

TEST_F(BatchDeleteTest, FramesThatDeletedNothingLeaveTheThreadAsleep)
{
    StartBatchDeleteThread();
    // The baseline is the number of times the idle thread has gone to sleep. Each needless wake-up
    // would end in another sleep and raise it.
    const long sleeps = kestrum::test::SettledSleepsOfThreadsNamed("BatchDeleteObjects");
    ASSERT_GE(sleeps, 0) << "no thread named BatchDeleteObjects";
    // A player frame submits once whether or not it destroyed anything.
    for (int frame = 0; frame < 20; ++frame)
    {
        SubmitDeleteBatches();
        // The pause lets a woken thread fall asleep again before the next submit, so that separate
        // wake-ups don't merge into one.
        Thread::Sleep(0.002);
    }
    EXPECT_EQ(kestrum::test::SettledSleepsOfThreadsNamed("BatchDeleteObjects"), sleeps)
        << "woken by submits with nothing to delete";

    // A frame that destroyed something still hands it over at its submit.
    GameObject* doomed = NewGameObject("Doomed");
    AddNewComponent<RecordingComponent>(*doomed);
    DestroyObjectHighLevel(doomed);
    SubmitDeleteBatches();
    WaitForDestructorCalls(1);
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    EXPECT_TRUE(s_Calls[0].onDeletionThread);
}

TEST_F(BatchDeleteTest, WithoutTheThreadDeletionByInstanceIDFinishesOnTheCallingThreadAndSkipsMissingIDs)
{
    ASSERT_FALSE(IsBatchDeleteThreadRunning());
    // The list ends up with 302 entries: a zero, 300 live objects and a repeat of the first of
    // them. Only the 300 may lead to a destructor call.
    std::vector<int32_t> ids{0};
    for (int i = 0; i < 300; ++i)
    {
        Object* loose =
            ClassRegistry::Produce(RecordingComponent::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        ASSERT_NE(loose, nullptr);
        ids.push_back(loose->GetInstanceID());
    }
    ids.push_back(ids[1]); // deleted by the time its turn comes

    DeleteObjectsByInstanceID(ids.data(), ids.size());
    for (int32_t id : ids)
        EXPECT_EQ(InstanceIDToObject(id), nullptr);
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    ASSERT_EQ(s_Calls.size(), 300u);
    EXPECT_TRUE(s_Calls.front().onTestThread);
    EXPECT_FALSE(s_Calls.front().onDeletionThread);
}

TEST_F(BatchDeleteTest, AnObjectDeletedByTheDestroyEventOfAnEarlierOneInItsBatchIsNotTouchedAgain)
{
    Object* first =
        ClassRegistry::Produce(RecordingComponent::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    Object* second =
        ClassRegistry::Produce(RecordingComponent::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    // The lambda captures nothing and gets the second object as its user data. Deleting the first
    // object thus deletes the second while its ID is still waiting in the same batch.
    first->AddEvent(
        [](void* victim, Object*, int32_t eventKind) {
            if (eventKind == kDidDeleteObjectEvent)
                DeleteObjectImmediately(static_cast<Object*>(victim));
        },
        second);
    const int32_t ids[] = {first->GetInstanceID(), second->GetInstanceID()};

    DeleteObjectsByInstanceID(ids, 2);
    EXPECT_EQ(InstanceIDToObject(ids[0]), nullptr);
    EXPECT_EQ(InstanceIDToObject(ids[1]), nullptr);
    std::lock_guard<std::mutex> lock(s_CallsMutex);
    // A batch that held on to the second object's pointer would destruct it again and log a third
    // call.
    EXPECT_EQ(s_Calls.size(), 2u) << "each destructed once";
}

#ifndef NDEBUG
void LookUpFromDestructor(const RecordingComponent*)
{
    // Which ID is looked up doesn't matter, as the call itself is expected to stop the process.
    InstanceIDToObject(2);
}
#endif

TEST_F(BatchDeleteTest, MainThreadOnlyWorkFromADestructorOnTheDeletionThreadStopsDebugBuilds)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled away";
#else
    // In this style the child process starts the test program afresh instead of continuing from a
    // fork, which matters because the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so its observer and thread never exist in this process. The
    // stop at its end makes the destructor run before the statement is over.
    EXPECT_DEATH(
        {
            RecordingComponent::destructorObserver.store(LookUpFromDestructor);
            StartBatchDeleteThread();
            GameObject* doomed = NewGameObject("Doomed");
            AddNewComponent<RecordingComponent>(*doomed);
            DestroyObjectHighLevel(doomed);
            StopBatchDeleteThread();
        },
        "InstanceIDToObject must not run on the background deletion thread");
#endif
}
}
