/*
 * Checks the checksum of an echo request, the addresses a ping refuses, and a real ping of the
 * loopback address. The fixture swaps the resolver entries of the shared call table for stubs;
 * these are plain function pointers, so they reach their scripted answer through a global pointer
 * that must be set while they are installed. The loopback test does not use the fixture, so it
 * runs on the system's own calls, with PingTime::Run on a second thread.
 */
#include "Runtime/Networking/NetworkSystemCalls.h"
#include "Runtime/Networking/PingTime.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <thread>

namespace
{
TEST(InternetChecksumTest, SumsWordsWithEndAroundCarryAndComplements)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint8_t first;
        uint8_t second;
    };
    std::vector<uint8_t> echo(kEchoRequestSize, 0);
    echo[0] = 8;
    // The bytes add up as big-endian 16-bit words: 0x0001 + 0xF203 + 0xF4F5 + 0xF6F7 = 0x2DDF0,
    // the carry 2 folds back to give 0xDDF2, and the complement is 0x220D. An odd last byte is the
    // high half of a word padded with zero: 0x0001 + 0xF200 = 0xF201, complement 0x0DFE.
    const Case cases[] = {
        {"an echo request of zeros but its type", echo, 0xF7, 0xFF},
        {"the worked example with a carry", {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, 0x22, 0x0D},
        {"an odd last byte", {0x00, 0x01, 0xF2}, 0x0D, 0xFE},
        {"nothing", {}, 0xFF, 0xFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint16_t checksum = InternetChecksum(c.bytes.data(), c.bytes.size());
        // The result is compared byte by byte as it lies in memory, so the expected values do not
        // depend on the host's byte order.
        uint8_t field[2];
        std::memcpy(field, &checksum, sizeof field);
        EXPECT_EQ(field[0], c.first);
        EXPECT_EQ(field[1], c.second);
    }
}

// One answer of the resolver in place of the system's, and how often it was freed.
struct ResolverAnswer
{
    bool resolves = false;
    sockaddr_in6 address{};
    addrinfo result{};
    int frees = 0;
};
ResolverAnswer* g_ResolverAnswer = nullptr;

int AnswerResolve(const char*, const char*, const addrinfo*, addrinfo** result)
{
    if (!g_ResolverAnswer->resolves)
        return EAI_NONAME;
    *result = &g_ResolverAnswer->result;
    return 0;
}

void FreeAnswer(addrinfo*)
{
    // The answer is part of the test's own record, not heap memory, so freeing it only counts.
    ++g_ResolverAnswer->frees;
}

class PingTimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_ResolverAnswer = &m_Answer;
        NetworkSystemCalls& calls = GetNetworkSystemCalls();
        calls.resolve = &AnswerResolve;
        calls.freeResolved = &FreeAnswer;
    }
    void TearDown() override
    {
        // The system calls go back in before the pointer is cleared, so no stub stays installed
        // that would read a null pointer.
        GetNetworkSystemCalls() = SystemNetworkCalls();
        g_ResolverAnswer = nullptr;
    }

    void AnswerIPv6(const char* address)
    {
        m_Answer.resolves = true;
        m_Answer.address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, address, &m_Answer.address.sin6_addr);
        m_Answer.result.ai_family = AF_INET6;
        m_Answer.result.ai_addr = reinterpret_cast<sockaddr*>(&m_Answer.address);
        m_Answer.result.ai_addrlen = sizeof m_Answer.address;
    }

    ResolverAnswer m_Answer;
};

TEST_F(PingTimeTest, AddressesThatCannotBePingedLogWhyAndLeaveTheRecordUnmeasured)
{
    struct Case
    {
        const char* name;
        const char* address;
        const char* mappedAnswer;
        const char* logged;
        int frees;
    };
    const Case cases[] = {
        {"no address", "", nullptr, "No IP present in PingTime structure.", 0},
        {"a name that does not resolve", "no-such-host.invalid", nullptr, "Incorrectly formatted IP address.", 0},
        {"an IPv4-mapped answer", "mapped.example", "::ffff:10.0.0.1",
         "Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the free count and the previous address. It has to come before AnswerIPv6, whose
        // ai_addr points into this same object.
        m_Answer = ResolverAnswer{};
        if (c.mappedAnswer != nullptr)
            AnswerIPv6(c.mappedAnswer);
        kestrum::test::LogEntryRecorder log;
        PingTime* record = new PingTime(c.address);
        // Run gives up one reference when it ends; this extra one is for it, so the record can
        // still be read below.
        record->Retain();
        PingTime::Run(record);
        EXPECT_EQ(record->GetTime(), -1);
        EXPECT_FALSE(record->IsDone());
        EXPECT_EQ(record->GetAddress(), c.address);
        record->Release();
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, c.logged);
        EXPECT_EQ(m_Answer.frees, c.frees) << "the resolver's answer is freed once";
    }
}

TEST(PingTimeLoopbackTest, AnEchoToThisHostIsTimedOnAThreadThatMayOutliveTheCaller)
{
    // The caller lets go first: the thread's release frees the record, whichever way the
    // measurement ends (the address sanitizer reports a leak or a use after free otherwise).
    PingTime* abandoned = new PingTime("127.0.0.1");
    abandoned->Retain();
    std::thread outliving(&PingTime::Run, abandoned);
    abandoned->Release();
    outliving.join();

    PingTime* record = new PingTime("127.0.0.1");
    record->Retain();
    kestrum::test::LogEntryRecorder log;
    std::thread measuring(&PingTime::Run, record);
    measuring.join();
    const bool refused = log.Count() == 1 && log.Entries()[0].message == "Cannot open socket";
    // The values are copied out before Release, which may free the record, and the skip comes
    // after it because GTEST_SKIP returns from the test.
    const bool done = record->IsDone();
    const int32_t time = record->GetTime();
    record->Release();
    if (refused)
        GTEST_SKIP() << "this host refuses unprivileged ICMP sockets (net.ipv4.ping_group_range)";
    EXPECT_EQ(log.Count(), 0);
    EXPECT_TRUE(done);
    EXPECT_GE(time, 0);
}
}
