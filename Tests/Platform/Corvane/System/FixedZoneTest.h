#pragma once

#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace kestrum::test
{
// Runs with the host in a fixed zone two hours east of UTC and the clock set by hand; both are
// put back after.
class FixedZoneTest : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        const char* previous = getenv("TZ");
        m_HadZone = previous != nullptr;
        m_Zone = m_HadZone ? previous : "";
        setenv("TZ", "XST-2", 1);
        tzset();
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        if (m_HadZone)
            setenv("TZ", m_Zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_HadZone = false;
    std::string m_Zone;
};
}
