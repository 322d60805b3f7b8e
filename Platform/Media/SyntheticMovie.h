#pragma once

#include "Platform/Media/MediaTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace media
{
// One decoded frame of a synthetic movie: a solid colour (0xAARRGGBB) at its presentation time.
struct VideoFrame
{
    MediaTime presentationTime;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t argb = 0;
};

// What the host knows of a movie it can open: there is no decoder here, so movies are described
// and registered by URL (tests and the sample data register theirs).
struct MovieDescription
{
    bool playable = true;
    MediaTime duration;
    double naturalWidth = 0.0;
    double naturalHeight = 0.0;
    std::vector<VideoFrame> frames;
};

void RegisterMovie(const std::string& url, MovieDescription movie);
void ForgetMovies();

// Load statuses of an asset's values.
enum class LoadStatus
{
    kLoaded = 2,
    kFailed = 3,
};

// A movie opened by URL. Loading its values completes on a thread of its own.
class Asset
{
public:
    // Null for an empty URL; an unknown URL gives an asset whose values fail to load.
    static std::shared_ptr<Asset> Open(const std::string& url);
    ~Asset();

    const std::string& URL() const { return m_URL; }
    bool IsFileURL() const;
    // The completion runs on the loading thread.
    void LoadValuesAsynchronously(std::function<void()> completion);
    LoadStatus StatusOfValue(const std::string& key) const;
    const char* LoadError() const { return "The movie could not be opened"; }
    bool IsPlayable() const { return m_Movie.has_value() && m_Movie->playable; }
    MediaTime Duration() const { return m_Movie ? m_Movie->duration : MediaTime{}; }
    bool HasVideoTrack() const { return m_Movie.has_value() && m_Movie->naturalWidth > 0; }
    double NaturalWidth() const { return m_Movie ? m_Movie->naturalWidth : 0.0; }
    double NaturalHeight() const { return m_Movie ? m_Movie->naturalHeight : 0.0; }
    const std::vector<VideoFrame>& Frames() const;

private:
    explicit Asset(std::string url);

    std::string m_URL;
    std::optional<MovieDescription> m_Movie;
    std::thread m_Loader;
};

// Plays an asset: its time moves only when told (a host clock or a test), at the rate.
class Player
{
public:
    explicit Player(std::shared_ptr<Asset> item) : m_Item(std::move(item)) {}
    const std::shared_ptr<Asset>& CurrentItem() const { return m_Item; }
    void ReplaceCurrentItem(std::shared_ptr<Asset> item) { m_Item = std::move(item); }
    float Rate() const { return m_Rate; }
    void SetRate(float rate) { m_Rate = rate; }
    void Play() { m_Rate = 1.0f; }
    void Pause() { m_Rate = 0.0f; }
    MediaTime CurrentTime() const { return m_Time; }
    void Seek(const MediaTime& time) { m_Time = time; }
    // Moves the time on by the seconds times the rate.
    void Advance(double seconds);

private:
    std::shared_ptr<Asset> m_Item;
    float m_Rate = 0.0f;
    MediaTime m_Time = MediaTime::Zero();
};

// Reads an asset's frames in order.
class AssetReader
{
public:
    enum Status
    {
        kUnknown = 0,
        kReading = 1,
        kCompleted = 2,
        kCancelled = 4,
    };
    explicit AssetReader(std::shared_ptr<Asset> asset) : m_Asset(std::move(asset)) {}
    bool StartReading();
    Status GetStatus() const { return m_Status; }
    // The next frame; none (and completed) after the last.
    std::optional<VideoFrame> CopyNextSampleBuffer();
    void CancelReading() { m_Status = kCancelled; }
    int32_t FramesRead() const { return static_cast<int32_t>(m_Next); }

private:
    std::shared_ptr<Asset> m_Asset;
    Status m_Status = kUnknown;
    size_t m_Next = 0;
};
}
