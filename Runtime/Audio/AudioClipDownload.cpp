#include "Runtime/Audio/AudioClip.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Networking/WebRequest/WWW.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The kit's reading position in a download.
struct DownloadReadState
{
    WWW* download;
    uint32_t position;
    uint32_t announcedSize;
};

// Locks a download's partial data for the scope.
class PartialDataLock
{
public:
    explicit PartialDataLock(WWW& download) : m_Download(download) { m_Download.LockPartialData(); }
    ~PartialDataLock() { m_Download.UnlockPartialData(); }
    PartialDataLock(const PartialDataLock&) = delete;
    PartialDataLock& operator=(const PartialDataLock&) = delete;

private:
    WWW& m_Download;
};
}

unsigned int AnnouncedDownloadSize(uint64_t received, float progress)
{
    if (!(progress > 0.0f))
        return UINT32_MAX;
    const double size = double(received) / double(progress);
    if (!std::isfinite(size) || size >= double(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<unsigned int>(size);
}

int DownloadFileOpen(const char*, int, unsigned int* fileSize, void** handle, void** userData)
{
    WWW* download = userData ? static_cast<WWW*>(*userData) : nullptr;
    if (!download)
        return akit::kErrInvalidParam;
    PartialDataLock lock(*download);
    const uint64_t received = download->GetPartialSize();
    if (received == 0)
        return akit::kErrNotReady;
    DownloadReadState* state =
        new DownloadReadState{download, 0, AnnouncedDownloadSize(received, download->GetProgress())};
    *fileSize = state->announcedSize;
    *userData = state;
    *handle = download;
    return akit::kOk;
}

int DownloadFileClose(void* handle, void* userData)
{
    if (!handle)
        return akit::kErrInvalidParam;
    delete static_cast<DownloadReadState*>(userData);
    return akit::kOk;
}

int DownloadFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData)
{
    DownloadReadState* state = static_cast<DownloadReadState*>(userData);
    if (!handle || !state)
        return akit::kErrInvalidParam;
    *bytesRead = 0;
    PartialDataLock lock(*state->download);
    const uint64_t received = state->download->GetPartialSize();
    if (received < state->position)
        return akit::kErrNotReady;
    const unsigned int count = unsigned(std::min<uint64_t>(received - state->position, size));
    if (count)
        std::memcpy(buffer, state->download->GetPartialData() + state->position, count);
    state->position += count;
    *bytesRead = count;
    return count < size ? akit::kErrFileEof : akit::kOk;
}

int DownloadFileSeek(void* handle, unsigned int position, void* userData)
{
    DownloadReadState* state = static_cast<DownloadReadState*>(userData);
    if (!handle || !state)
        return akit::kErrInvalidParam;
    PartialDataLock lock(*state->download);
    if (position > state->download->GetPartialSize() || position > state->announcedSize)
        return akit::kErrFileCouldNotSeek;
    state->position = position;
    return akit::kOk;
}
