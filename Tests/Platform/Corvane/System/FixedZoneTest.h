#pragma once

#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kestrum::test
{
// Puts the host in the time zone (a TZ text) while it lives, and the zone before it back after.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* previous = getenv("TZ");
        m_HadZone = previous != nullptr;
        m_Zone = m_HadZone ? previous : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_HadZone)
            setenv("TZ", m_Zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Two hours east of UTC.
    static constexpr char kTwoHoursEast[] = "XST-2";

private:
    bool m_HadZone = false;
    std::string m_Zone;
};

// Runs with the host in a fixed zone two hours east of UTC and the clock set by hand; both are
// put back after.
class FixedZoneTest : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        m_Zone.emplace(ScopedTimeZone::kTwoHoursEast);
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        m_Zone.reset();
    }

private:
    std::optional<ScopedTimeZone> m_Zone;
};
}
