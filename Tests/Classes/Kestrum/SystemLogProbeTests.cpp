// Whether the console hook finds a log daemon on the system log's socket, and how seldom it asks.

#include "Classes/Kestrum/SystemLogProbe.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

// A socket bound at a path, as a log daemon would listen on it; closed and unlinked when destroyed.
class BoundSocket
{
public:
    // A datagram socket can be reached once it is bound, but a stream socket refuses connections
    // until it listens.
    BoundSocket(const std::string& path, int type) : m_Path(path)
    {
        m_Handle = socket(AF_UNIX, type, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts out zeroed and at most one byte less than the field is copied, so the
        // path stays terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(0, bind(m_Handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address))) << path;
        if (type == SOCK_STREAM)
            EXPECT_EQ(0, listen(m_Handle, 4));
    }
    ~BoundSocket()
    {
        close(m_Handle);
        // Closing the socket leaves its file behind, and the next bind at the same path would fail
        // on it.
        unlink(m_Path.c_str());
    }
    // A copy would close the same handle and unlink the same path a second time.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    std::string m_Path;
    int m_Handle = -1;
};

TEST(SystemLogProbe, ListensOnlyWhereADaemonsSocketIsBound)
{
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/log";
    // One time serves all blocks, because each builds a new probe whose first question really
    // looks at the path.
    const auto now = SystemLogProbe::Clock::now();
    {
        SCOPED_TRACE("nothing at the path");
        EXPECT_FALSE(SystemLogProbe(path).IsListening(now));
    }
    {
        SCOPED_TRACE("a datagram socket");
        BoundSocket daemon(path, SOCK_DGRAM);
        EXPECT_TRUE(SystemLogProbe(path).IsListening(now));
    }
    {
        SCOPED_TRACE("a stream socket");
        BoundSocket daemon(path, SOCK_STREAM);
        EXPECT_TRUE(SystemLogProbe(path).IsListening(now));
    }
    {
        SCOPED_TRACE("a plain file");
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        EXPECT_FALSE(SystemLogProbe(path).IsListening(now));
        unlink(path.c_str());
    }
    {
        SCOPED_TRACE("a path longer than a socket address holds");
        // On Linux a socket address holds 108 bytes of path, so 200 characters cannot fit; the
        // probe has to answer no and not try a shortened path.
        EXPECT_FALSE(SystemLogProbe(folder.Path() + "/" + std::string(200, 'x')).IsListening(now));
    }
}

TEST(SystemLogProbe, AsksAgainOnlyAfterItsIntervalSoALaterDaemonIsStillReached)
{
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/log";
    SystemLogProbe probe(path, 1s);
    const auto start = SystemLogProbe::Clock::now();
    EXPECT_FALSE(probe.IsListening(start));
    BoundSocket daemon(path, SOCK_DGRAM);
    // The daemon is bound by now, but 999 ms is still inside the interval, so the earlier answer
    // is repeated without a new probe.
    EXPECT_FALSE(probe.IsListening(start + 999ms));
    EXPECT_EQ(probe.Probes(), 1);
    // The interval's end counts as past it: at exactly 1 s the probe asks again.
    EXPECT_TRUE(probe.IsListening(start + 1s));
    EXPECT_EQ(probe.Probes(), 2);
    // Only 500 ms have gone by since the probe at 1 s, so the count stays at 2.
    EXPECT_TRUE(probe.IsListening(start + 1500ms));
    EXPECT_EQ(probe.Probes(), 2);
}

TEST(SystemLogProbe, LeavesErrnoAsItWas)
{
    // The hook runs inside logging calls whose callers may still read errno.
    kestrum::test::TemporaryFolder folder;
    // Connecting to a missing path sets errno to ENOENT, so finding EINTR afterwards shows that
    // the probe put the old value back.
    errno = EINTR;
    EXPECT_FALSE(SystemLogProbe(folder.Path() + "/log").IsListening(SystemLogProbe::Clock::now()));
    EXPECT_EQ(errno, EINTR);
}
}
