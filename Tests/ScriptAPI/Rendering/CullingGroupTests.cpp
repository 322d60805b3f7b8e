/*
 * Follows a script culling group through event delivery and through its release. The event tests
 * pass an array to SendEvents, as a caller in the engine would, and read the recorded indices from
 * the observer's static list. The lifetime tests give the script group a real engine group and
 * watch the registry count and the log: Dispose frees quietly, while the finaliser frees and also
 * reports.
 */
#include "Platform/Corvane/Assembly.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/CullingGroup.h"
#include "ScriptAPI/Rendering/CullingGroup.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace CullingGroupTestClasses
{
CORVANE_ASSEMBLY(CullingGroupTestsAssembly, "ScriptAPICullingGroupTests.dll")

// State-change handlers that record the events they get.
class EventObserver : public corvane::Object
{
    CORVANE_CLASS(EventObserver, corvane::Object)
    static void Record(KestrumEngine::CullingGroupEvent event) { s_Indices.push_back(event.m_Index); }
    // Takes itself off the group after the first event.
    static void RecordOnce(KestrumEngine::CullingGroupEvent event)
    {
        s_Indices.push_back(event.m_Index);
        // RecordOnce reaches the group through s_Group because an event carries no group. The test
        // has to set that pointer before sending and clears it afterwards.
        s_Group->m_OnStateChanged = nullptr;
    }
    static inline std::vector<int32_t> s_Indices;
    static inline KestrumEngine::CullingGroup* s_Group = nullptr;
};
}

CORVANE_DEFINE_CLASS(CullingGroupTestClasses::EventObserver, CullingGroupTestClasses::CullingGroupTestsAssembly,
                     "CullingGroupTests", "EventObserver", corvane::kClassPublic, CORVANE_METHOD(Record),
                     CORVANE_METHOD(RecordOnce))

namespace
{
using CullingGroupTestClasses::EventObserver;
using KestrumEngine::CullingGroup;
using KestrumEngine::CullingGroupEvent;
using KestrumEngine::CullingGroupStateChanged;

constexpr char kNotDisposed[] = "Culling group was not disposed. You have to call Dispose explicitly from the main "
                                "thread. This will likely result in a crash.";

class CullingGroupTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        EventObserver::s_Indices.clear();
    }

    static CullingGroupStateChanged* Handler(const char* method)
    {
        // The handlers are static, so the delegate has no target. The name must be one registered
        // for EventObserver, since the method found is dereferenced at once.
        return static_cast<CullingGroupStateChanged*>(
            System::MulticastDelegate::New(corvane::ClassOf<CullingGroupStateChanged>(), nullptr,
                                           *corvane::ClassOf<EventObserver>().FindMethod(method, 1)));
    }
    // A script group owning a registered engine group, as the engine makes them.
    static CullingGroup* NewLiveGroup()
    {
        auto* group = static_cast<CullingGroup*>(corvane::NewObject(corvane::ClassOf<CullingGroup>()));
        // The engine group is given its script group on construction and counts in the registry
        // from then on. The caller has to end its life through Dispose or Finalize, as the fixture
        // does not release it.
        group->m_Ptr = KS_NEW(::CullingGroup, MemoryLabel::Culling)(group);
        return group;
    }

    // The indices 4, 9 and 2 are not in sorted order, so a delivery in any order but that of the
    // array shows up in the recorded list.
    CullingGroupEvent m_Events[3] = {{4, 0, 1}, {9, 1, 0}, {2, 1, 1}};
};

TEST_F(CullingGroupTest, EventsReachTheHandlerOnceEachInArrayOrder)
{
    // No engine group is needed here: SendEvents works from the script object and its handler
    // alone.
    auto* group = static_cast<CullingGroup*>(corvane::NewObject(corvane::ClassOf<CullingGroup>()));
    auto* events = m_Events;
    CullingGroup::SendEvents(group, events, 3);
    EXPECT_TRUE(EventObserver::s_Indices.empty()) << "no handler";

    group->m_OnStateChanged = Handler("Record");
    CullingGroup::SendEvents(group, events, 0);
    // A negative count is treated like zero, so the loop does not run and nothing is raised.
    CullingGroup::SendEvents(group, events, -1);
    EXPECT_TRUE(EventObserver::s_Indices.empty()) << "no events";
    CullingGroup::SendEvents(group, events, 3);
    EXPECT_EQ(EventObserver::s_Indices, (std::vector<int32_t>{4, 9, 2}));

    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { CullingGroup::SendEvents(nullptr, events, 3); }),
              "NullReferenceException");
}

TEST_F(CullingGroupTest, TheHandlerIsReadAgainBeforeEveryEvent)
{
    auto* group = static_cast<CullingGroup*>(corvane::NewObject(corvane::ClassOf<CullingGroup>()));
    group->m_OnStateChanged = Handler("RecordOnce");
    EventObserver::s_Group = group;
    // The handler removes itself during event 4. Had SendEvents kept the delegate it read at the
    // start, 9 and 2 would be recorded too.
    CullingGroup::SendEvents(group, m_Events, 3);
    EXPECT_EQ(EventObserver::s_Indices, (std::vector<int32_t>{4}));
    EventObserver::s_Group = nullptr;
}

TEST_F(CullingGroupTest, DisposeFreesTheEngineGroupAndTheFinaliserThenDoesNothing)
{
    // Groups made elsewhere may be registered already, so the checks compare with this starting
    // count instead of with zero.
    const size_t before = CullingGroupRegistry::GetCount();
    CullingGroup* group = NewLiveGroup();
    ASSERT_EQ(CullingGroupRegistry::GetCount(), before + 1);
    kestrum::test::LogEntryRecorder log;
    group->Dispose();
    EXPECT_EQ(group->m_Ptr, nullptr);
    EXPECT_EQ(CullingGroupRegistry::GetCount(), before);
    // Dispose has cleared m_Ptr, so the finaliser finds nothing to free and logs no message.
    group->Finalize();
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(CullingGroupTest, AnUndisposedGroupIsReportedAndFreedByItsFinaliser)
{
    const size_t before = CullingGroupRegistry::GetCount();
    CullingGroup* group = NewLiveGroup();
    kestrum::test::LogEntryRecorder log;
    group->Finalize();
    EXPECT_EQ(group->m_Ptr, nullptr);
    EXPECT_EQ(CullingGroupRegistry::GetCount(), before);
    const auto entries = log.Entries();
    // Stops the test if nothing was logged, because the next line reads the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, kNotDisposed);
}
}
