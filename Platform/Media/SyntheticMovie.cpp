#include "Platform/Media/SyntheticMovie.h"

#include <map>
#include <mutex>

namespace media
{
namespace
{
std::mutex s_Lock;

std::map<std::string, MovieDescription>& Movies()
{
    static std::map<std::string, MovieDescription>* const movies = new std::map<std::string, MovieDescription>();
    return *movies;
}
}

void RegisterMovie(const std::string& url, MovieDescription movie)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    Movies()[url] = std::move(movie);
}

void ForgetMovies()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    Movies().clear();
}

std::shared_ptr<Asset> Asset::Open(const std::string& url)
{
    if (url.empty())
        return nullptr;
    return std::shared_ptr<Asset>(new Asset(url));
}

Asset::Asset(std::string url) : m_URL(std::move(url))
{
    std::lock_guard<std::mutex> lock(s_Lock);
    const auto found = Movies().find(m_URL);
    if (found != Movies().end())
        m_Movie = found->second;
}

Asset::~Asset()
{
    if (m_Loader.joinable())
    {
        if (m_Loader.get_id() == std::this_thread::get_id())
            m_Loader.detach();
        else
            m_Loader.join();
    }
}

bool Asset::IsFileURL() const
{
    return m_URL.rfind("file://", 0) == 0;
}

void Asset::LoadValuesAsynchronously(std::function<void()> completion)
{
    if (m_Loader.joinable())
        m_Loader.join();
    m_Loader = std::thread(std::move(completion));
}

LoadStatus Asset::StatusOfValue(const std::string&) const
{
    return m_Movie.has_value() ? LoadStatus::kLoaded : LoadStatus::kFailed;
}

const std::vector<VideoFrame>& Asset::Frames() const
{
    static const std::vector<VideoFrame> none;
    return m_Movie ? m_Movie->frames : none;
}

void Player::Advance(double seconds)
{
    constexpr int32_t kTimescale = 600;
    const double now = m_Time.Seconds() + seconds * m_Rate;
    m_Time = MediaTime::FromSeconds(now, kTimescale);
}

bool AssetReader::StartReading()
{
    if (m_Asset == nullptr || !m_Asset->HasVideoTrack())
        return false;
    m_Status = kReading;
    m_Next = 0;
    return true;
}

std::optional<VideoFrame> AssetReader::CopyNextSampleBuffer()
{
    if (m_Status != kReading)
        return std::nullopt;
    const std::vector<VideoFrame>& frames = m_Asset->Frames();
    if (m_Next >= frames.size())
    {
        m_Status = kCompleted;
        return std::nullopt;
    }
    return frames[m_Next++];
}
}
