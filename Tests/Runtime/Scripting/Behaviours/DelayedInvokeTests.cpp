/*
 * Checks invoking a behaviour's methods by name after a delay, once or repeatedly. Each test
 * queues invokes on the Greeter that SetUp attaches to an object named Clock, steps the fake loop
 * and reads the recorded calls, asking between steps what is still pending.
 */
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/DelayedInvoke.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"

#include <gmock/gmock.h>

using namespace ObjectServiceTestScripts;

namespace
{
class DelayedInvokeTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        m_Behaviour = &AddScript(MakeObject("Clock"), Greeter::CorvaneStaticClass());
    }

    size_t Ticks() const { return std::count(Calls().begin(), Calls().end(), "Clock.Greeter.Tick()"); }

    CorvaneBehaviour* m_Behaviour = nullptr;
};

TEST_F(DelayedInvokeTest, AnInvokeRunsOnceWhenDue)
{
    // The fake loop's frames are 0.25 s long.
    InvokeDelayed(*m_Behaviour, "Tick", 0.6f, 0.0f);
    EXPECT_TRUE(IsInvokingByName(*m_Behaviour, "Tick"));
    // Two frames cover at most 0.5 s, short of the 0.6 s delay. Four more pass the due time with
    // frames to spare, so a count still at 1 shows that an interval of zero does not repeat.
    m_Loop->RunFrames(2);
    EXPECT_EQ(Ticks(), 0u);
    m_Loop->RunFrames(4);
    EXPECT_EQ(Ticks(), 1u);
    EXPECT_FALSE(IsInvokingAny(*m_Behaviour));
}

TEST_F(DelayedInvokeTest, ARepeatingInvokeRunsUntilCancelled)
{
    InvokeDelayed(*m_Behaviour, "Tick", 0.0f, 0.25f);
    // Due long after the eight frames run here, so it stays pending and shows that cancelling by
    // name spares other names.
    InvokeDelayed(*m_Behaviour, "Hello", 100.0f, 0.0f);
    m_Loop->RunFrames(4);
    const size_t ticks = Ticks();
    EXPECT_GE(ticks, 3u);

    CancelInvokeByName(*m_Behaviour, "Tick");
    EXPECT_FALSE(IsInvokingByName(*m_Behaviour, "Tick"));
    EXPECT_TRUE(IsInvokingByName(*m_Behaviour, "Hello"));
    m_Loop->RunFrames(4);
    EXPECT_EQ(Ticks(), ticks);

    CancelInvokeAll(*m_Behaviour);
    EXPECT_FALSE(IsInvokingAny(*m_Behaviour));
}

TEST_F(DelayedInvokeTest, AMissingMethodDoesNothingWhenDue)
{
    // Hello takes a parameter: only parameterless methods are invoked.
    InvokeDelayed(*m_Behaviour, "Hello", 0.0f, 0.0f);
    InvokeDelayed(*m_Behaviour, "NoSuchMethod", 0.0f, 0.0f);
    m_Loop->RunFrames(2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(m_Log->Entries().empty());
}
}
