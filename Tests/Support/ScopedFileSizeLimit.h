#pragma once

#include <csignal>
#include <sys/resource.h>

namespace kestrum::test
{
// Files this process writes are cut at the limit while it lives: a write past it fails (with the
// signal it raises ignored). The limit binds the superuser too, so it makes a write fail where
// permissions cannot.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_SavedHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        signal(SIGXFSZ, m_SavedHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    struct rlimit m_Saved;
    sighandler_t m_SavedHandler;
};
}
