/*
 * Sniffs the first delivery of a download and, when it starts with an archive signature, makes a
 * stream feeder that takes this and all later deliveries. Without a feeder the deliveries are
 * dropped here and the queries answer false or 0.
 */
#include "Runtime/AssetBundles/AssetBundleDownload.h"

#include "Runtime/AssetBundles/AssetBundleStreamFeeder.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveFormat.h"

AssetBundleDownload::AssetBundleDownload(const Request& request, CachingManager* cachingManager)
    : m_Request(request),
      m_CachingManager(cachingManager),
      m_Feeder(nullptr),
      m_FirstDelivery(true)
{
}

AssetBundleDownload::~AssetBundleDownload()
{
    if (m_Feeder != nullptr)
        m_Feeder->Release();
}

void AssetBundleDownload::OnDataReceived(const void* bytes, uint64_t count, bool finished)
{
    // The test is spent on the first delivery, whatever its size; later bytes can't turn the
    // download into a bundle.
    if (m_FirstDelivery)
    {
        m_FirstDelivery = false;
        if (IsArchiveSignature(bytes, static_cast<size_t>(count)))
        {
            m_Feeder = KS_NEW(AssetBundleStreamFeeder, MemoryLabel::File)(
                m_Request.url, m_Request.versionHash, m_Request.expectedCRC, m_Request.useCache, m_CachingManager);
            // A priority set before any data came was only stored in the request, and reaches the
            // feeder here.
            m_Feeder->SetPriority(m_Request.priority);
            // The reference that the destructor gives back.
            m_Feeder->Retain();
        }
    }
    if (m_Feeder != nullptr)
        m_Feeder->FeedData(bytes, count, finished);
}

bool AssetBundleDownload::IsDone() const
{
    return m_Feeder != nullptr && m_Feeder->IsDone();
}

bool AssetBundleDownload::WasCached() const
{
    return m_Feeder != nullptr && m_Feeder->WasCached();
}

uint64_t AssetBundleDownload::GetExpectedSize() const
{
    return m_Feeder != nullptr ? m_Feeder->GetExpectedSize() : 0;
}

void AssetBundleDownload::SetPriority(int32_t priority)
{
    m_Request.priority = priority;
    if (m_Feeder != nullptr)
        m_Feeder->SetPriority(priority);
}
