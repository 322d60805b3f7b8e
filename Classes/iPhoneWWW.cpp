/*
 * Runs one transfer for the lifetime of the object. The constructor creates the handlers and sends
 * the request; the handlers' callbacks then store progress in the owner's atomics, which the
 * getters read, each release store paired with an acquire load. Both handlers hold a reference
 * back to the owner, which is why destruction stops the transfer before it releases them.
 */
#include "Classes/iPhoneWWW.h"

#include "Classes/Kestrum/PlatformServices.h"

iPhoneWWWUploadHandler::iPhoneWWWUploadHandler(iPhoneWWW& owner, const void* bytes, uint64_t length)
    : UploadHandlerRaw(bytes, length),
      m_Owner(owner)
{
}

void iPhoneWWWUploadHandler::OnUploadProgress(uint64_t bytesWritten)
{
    // The handler is created only for a body longer than zero bytes, which keeps the divisor from
    // being zero. With 512 of 2048 bytes written the progress is 0.25.
    m_Owner.m_UploadProgress.store(static_cast<float>(bytesWritten) / static_cast<float>(GetSize()),
                                   std::memory_order_release);
}

iPhoneWWWDownloadBuffer::iPhoneWWWDownloadBuffer(iPhoneWWW& owner) : m_Owner(owner) {}

uint32_t iPhoneWWWDownloadBuffer::OnReceiveData(const void* bytes, uint32_t length)
{
    m_Owner.m_DownloadStarted.store(true, std::memory_order_release);
    // The estimate goes out before the bytes, so whoever sees the bytes also sees a time left for
    // them. A piece not taken whole ends the transfer, so the estimate never outlives a wrong size.
    m_Owner.m_TimeLeft.store(
        WWW::EstimateRemainingTime(GetSize() + length, GetExpectedLength(), m_Owner.m_StartTime, GetTimeSinceStartup()),
        std::memory_order_release);
    const uint32_t taken = DownloadHandlerBuffer::OnReceiveData(bytes, length);
    // Fed after the base class has taken the chunk. The flag is false for every chunk and true
    // only in the closing call from OnComplete.
    m_Owner.FeedStream(false);
    return taken;
}

void iPhoneWWWDownloadBuffer::OnExpectLength(uint64_t length)
{
    DownloadHandlerBuffer::OnExpectLength(length != 0 ? length : m_Owner.StreamExpectedLength());
}

void iPhoneWWWDownloadBuffer::OnComplete()
{
    m_Owner.FeedStream(true);
    DownloadHandlerBuffer::OnComplete();
}

iPhoneWWW::iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const HeaderHelper& headers,
                     const WWWCacheParameters& cache)
    : WWW(cache),
      m_Url(url != nullptr ? url : ""),
      m_StartTime(GetTimeSinceStartup())
{
    // The test for a positive length comes before the cast, since -1 as an unsigned 64-bit value
    // would be an enormous size.
    if (body != nullptr && bodyLength > 0)
        m_UploadHandler =
            KS_NEW(iPhoneWWWUploadHandler, MemoryLabel::WebRequest)(*this, body, static_cast<uint64_t>(bodyLength));
    m_DownloadBuffer = KS_NEW(iPhoneWWWDownloadBuffer, MemoryLabel::WebRequest)(*this);
    const int32_t method = m_UploadHandler != nullptr ? TransportiPhone::kPost : TransportiPhone::kGet;
    // Sent last, because callbacks may follow from here on and they use the handlers and the
    // atomics, which must exist by then.
    m_Transport.Send(m_Url.c_str(), TransportiPhone::kCompleteOnFinish, method, nullptr, &headers, m_UploadHandler,
                     m_DownloadBuffer, &m_Response, false);
}

iPhoneWWW::~iPhoneWWW()
{
    // After the cancel no callback of the transfer runs any more, so the handlers can go.
    m_Transport.Cancel();
    if (m_UploadHandler != nullptr)
        m_UploadHandler->Release();
    m_DownloadBuffer->Release();
    m_Transport.Close();
}

const uint8_t* iPhoneWWW::GetData() const
{
    return m_DownloadBuffer->GetData();
}

uint64_t iPhoneWWW::GetDataLength() const
{
    return m_DownloadBuffer->GetSize();
}

double iPhoneWWW::GetTimeLeft() const
{
    // The last stored estimate may be above zero when the transfer ends, so a finished buffer
    // overrides it.
    return m_DownloadBuffer->IsDone() ? 0.0 : m_TimeLeft.load(std::memory_order_acquire);
}

void iPhoneWWW::Cancel()
{
    m_Transport.Abort();
}

float iPhoneWWW::GetProgress() const
{
    return m_DownloadBuffer->GetProgress();
}

float iPhoneWWW::GetUploadProgress() const
{
    // Once the answer arrives the upload counts as complete, even if its last report stopped
    // short. A request without a body therefore goes from 0 straight to 1 at the first chunk.
    if (m_DownloadStarted.load(std::memory_order_acquire))
        return 1.0f;
    return m_UploadProgress.load(std::memory_order_acquire);
}

std::string iPhoneWWW::GetError() const
{
    const std::string transferError = m_Transport.GetErrorText();
    return transferError.empty() ? WWW::GetError() : transferError;
}

std::string iPhoneWWW::GetResponseHeaders() const
{
    return m_Transport.GetResponseHeaderText();
}

bool iPhoneWWW::IsDataComplete() const
{
    return m_DownloadBuffer->IsDone();
}

void iPhoneWWW::BlockUntilDone()
{
    // The stream loader is fed by the transfer's callbacks, so the transport has to be waited for
    // first.
    m_Transport.Wait();
    WaitForStreamLoader();
}

bool iPhoneWWW::IsPlatformDone() const
{
    // An aborted transfer doesn't wait for its buffer to complete, so polling can end after a
    // cancel. Otherwise both the transport and the buffer must be done.
    return m_Transport.IsAborted() || (m_Transport.IsDone() && m_DownloadBuffer->IsDone());
}

uint64_t iPhoneWWW::GetExpectedLength() const
{
    return m_DownloadBuffer->GetExpectedLength();
}
