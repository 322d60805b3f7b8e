#pragma once

#include "Classes/Kestrum/CMVideoSampling.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/SyntheticMovie.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace shell
{
class MainQueue;
}

// What a video player's client hears.
class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() {}
    virtual void onPlayerDidFinishPlayingVideo() {}
    // The error's description, null when there is none.
    virtual void onPlayerError(const char*) {}
};

// Loads a movie by URL, reports readiness, errors and its end to the delegate, and plays it; in
// the texture mode the newest decoded frame becomes a texture whenever the player's time moves on.
// Main thread only: the asynchronous load hands its result to the main queue.
class VideoPlayer
{
public:
    explicit VideoPlayer(shell::MainQueue& mainQueue);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);
    // Whether the video's aspect ratio is the screen's, to within the rounding of the sizes.
    static bool CheckScalingModeAspectFill(double videoWidth, double videoHeight, double screenWidth,
                                           double screenHeight);

    void SetDelegate(std::shared_ptr<VideoPlayerDelegate> delegate) { m_Delegate = std::move(delegate); }
    bool readyToPlay() const { return m_PlayerReady; }
    double videoWidth() const { return m_VideoWidth; }
    double videoHeight() const { return m_VideoHeight; }
    media::MediaTime duration() const { return m_Duration; }
    float durationSeconds() const;
    media::Player* player() const { return m_Player.get(); }

    // Starts loading; false when the URL gives no asset.
    bool LoadVideo(const std::string& url);
    bool PlayToTexture();
    bool PlayVideoPlayer();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    // Lands on a whole second.
    void SeekTo(float seconds);
    void SeekToTimestamp(const media::MediaTime& time);
    // The texture of the frame at the player's time; 0 without frames.
    int64_t CurFrameTexture();
    bool SetAudioVolume(float volume);
    float AudioVolume() const { return m_AudioVolume; }
    void UnloadPlayer();

    void PlayerItemDidReachEnd();
    static void AudioRouteChanged();

    // The texture cache of the texture mode (null outside it).
    const CMVideoSampling& Sampling() const { return m_VideoSampling; }

private:
    void PrepareAsset(const std::shared_ptr<media::Asset>& asset);
    void ItemStatusChanged(bool readyToPlay);
    void CurrentItemChanged();
    bool PrepareReader();
    bool Play(bool (VideoPlayer::*prepare)());
    // Prints the error under its category; the delegate gets the error (ReportError) or none.
    void ReportError(const char* error, const char* category);
    void ReportErrorWithString(const char* text, const char* category);
    void CleanupCVTextureCache();
    void CleanupAssetReader();
    void CleanupPlayer();

    shell::MainQueue& m_MainQueue;
    // Cleared when the player goes, so a load finishing later is dropped.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::shared_ptr<VideoPlayerDelegate> m_Delegate;
    // The asset being loaded, kept until its load is handled.
    std::shared_ptr<media::Asset> m_PendingAsset;
    std::shared_ptr<media::Asset> m_PlayerItem;
    std::unique_ptr<media::Player> m_Player;
    std::unique_ptr<media::AssetReader> m_Reader;
    // The last frame taken from the reader.
    std::optional<media::VideoFrame> m_SampleBuffer;
    CMVideoSampling m_VideoSampling;
    media::MediaTime m_Duration = media::MediaTime::Zero();
    media::MediaTime m_CurTime = media::MediaTime::Zero();
    media::MediaTime m_CurFrameTimestamp = media::MediaTime::Zero();
    media::MediaTime m_LastFrameTimestamp = media::MediaTime::Zero();
    double m_VideoWidth = 0.0;
    double m_VideoHeight = 0.0;
    float m_AudioVolume = 1.0f;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
};
