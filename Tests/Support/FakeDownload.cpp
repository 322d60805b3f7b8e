/*
 * Stores each chunk before feeding the stream, marks the end only after the final feed, and counts
 * live instances in s_Alive.
 */
#include "Tests/Support/FakeDownload.h"

namespace kestrum::test
{
std::atomic<int> FakeDownload::s_Alive{0};

FakeDownload::FakeDownload(const std::string& url, const WWWCacheParameters& cache) : WWW(cache), m_Url(url)
{
    ++s_Alive;
}

FakeDownload::~FakeDownload()
{
    --s_Alive;
}

void FakeDownload::Deliver(const std::string& bytes, bool final)
{
    m_Bytes += bytes;
    FeedStream(final);
    if (final)
        m_Done.store(true);
}
}
