/*
 * Checks what a ScriptEvent does when one of its own listeners changes it or raises it again in
 * the middle of a raise. Each test registers a Meddler first, raises the event and compares the
 * order of the entries in the shared call log. The event, the callback to add or remove and the
 * nesting depth reach the Meddler through its static fields, so SetUp has to fill them before a
 * test registers anything.
 */
#include "ScriptAPI/Events/ScriptEvent.h"
#include "Tests/ScriptAPI/Events/EventTestListeners.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace EventTestListeners;
using KestrumEngine::ScriptEvent;
using KestrumEngine::ScriptEventCallback;
using ReentryLog = std::vector<std::string>;

class ScriptEventReentryTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        CallLog().clear();
        Meddler::s_Event = ScriptEvent<>::New();
        Meddler::s_Depth = 0;
        auto* listener = MakeTwin<Listener>(2);
        listener->m_Tag = 2;
        Meddler::s_Callback = Callback(listener, "OnNothing");
    }
    void TearDown() override
    {
        // Static fields outlive the fixture, so they are emptied here and do not hold this test's
        // objects any longer.
        Meddler::s_Event = nullptr;
        Meddler::s_Callback = nullptr;
    }
    static ScriptEventCallback<>* Callback(corvane::Object* target, const char* name)
    {
        // The lookup asks for a method without parameters and its result is dereferenced at once,
        // so the name must exist on the target's class or a base.
        return static_cast<ScriptEventCallback<>*>(System::MulticastDelegate::New(
            corvane::ClassOf<ScriptEventCallback<>>(), target, *target->GetClass().FindMethodInHierarchy(name, 0)));
    }
    static void AddMeddler(const char* method)
    {
        auto* meddler = MakeTwin<Meddler>(1);
        meddler->m_Tag = 1;
        Meddler::s_Event->AddListener(Callback(meddler, method));
    }
};

TEST_F(ScriptEventReentryTest, ALaterListenerRemovedDuringARaiseStillRunsInIt)
{
    AddMeddler("RemoveLater");
    Meddler::s_Event->AddListener(Meddler::s_Callback);
    Meddler::s_Event->Invoke();
    // Tag 2 is still logged although it was removed while tag 1 ran; the removal shows from the
    // second raise on.
    EXPECT_EQ(CallLog(), (ReentryLog{"1:remove later", "2:nothing"}));
    CallLog().clear();
    Meddler::s_Event->Invoke();
    EXPECT_EQ(CallLog(), (ReentryLog{"1:remove later"}));
}

TEST_F(ScriptEventReentryTest, AListenerAddedDuringARaiseRunsFromTheNextOne)
{
    AddMeddler("AddAnother");
    Meddler::s_Event->Invoke();
    EXPECT_EQ(CallLog(), (ReentryLog{"1:add another"}));
    CallLog().clear();
    Meddler::s_Event->Invoke();
    EXPECT_EQ(CallLog(), (ReentryLog{"1:add another", "2:nothing"}));
}

TEST_F(ScriptEventReentryTest, ANestedRaiseOverAStaleSnapshotRebuildsItAndTheOuterPassGoesOn)
{
    AddMeddler("RaiseNested");
    Meddler::s_Event->AddListener(Meddler::s_Callback);
    // Six entries result: the outer meddler, three from the nested raise, then indexes 1 and 2 of
    // the outer pass.
    Meddler::s_Event->Invoke();
    // The nested raise walks [meddler, listener, listener]; the outer pass then goes on at index 1
    // of the same, rebuilt list.
    EXPECT_EQ(CallLog(),
              (ReentryLog{"1:raise nested", "1:raise nested", "2:nothing", "2:nothing", "2:nothing", "2:nothing"}));
}
}
