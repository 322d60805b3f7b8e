/*
 * Loads a movie asynchronously, wraps the loaded asset in a player and, in texture mode, pulls
 * frames from a separate reader paced by the player's clock. LoadVideo leads through the main
 * queue to PrepareAsset, where ItemStatusChanged and CurrentItemChanged each raise a flag; the
 * player is ready once both are set, and Play refuses until then. PlayToTexture also builds the
 * reader, which advances only while CurFrameTexture is being called. UnloadPlayer takes everything
 * back to the unloaded state.
 */
#include "Classes/Kestrum/VideoPlayer.h"

#include "Platform/Shell/MainQueue.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>

namespace
{
// Set by any player's audio route change; playback resumes after one. Never cleared.
bool s_RouteChanged = false;

constexpr const char* kPrepareAsset = "prepareAsset";
constexpr const char* kPrepareReader = "prepareReader";

float CeilSingle(double value)
{
    // Narrowing to float comes first, so that noise from the double arithmetic does not round up
    // to the next integer: 1920.0000000001 gives 1920, not 1921.
    return std::ceil(static_cast<float>(value));
}
}

VideoPlayer::VideoPlayer(shell::MainQueue& mainQueue) : m_MainQueue(mainQueue) {}

VideoPlayer::~VideoPlayer()
{
    *m_Alive = false;
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    // Searching backwards from position 0 tests the prefix alone. The match is case-sensitive.
    return url.rfind("file://", 0) == 0;
}

bool VideoPlayer::CheckScalingModeAspectFill(double videoWidth, double videoHeight, double screenWidth,
                                             double screenHeight)
{
    if (videoHeight <= 0.0 || screenWidth <= 0.0 || screenHeight <= 0.0)
        return false;
    const double videoRatio = videoWidth / videoHeight;
    const double screenRatio = screenWidth / screenHeight;
    const double factor = videoRatio / screenRatio;
    // Rounding up absorbs a factor slightly below 1. A 1920x1080 video on a 1334x750 screen has a
    // factor of about 0.9995, giving 1919.04 and 1079.46, which round up to 1920 and 1080: a
    // match. On 1024x768 the factor is 1.33 and the width becomes 2560: no match.
    return static_cast<float>(videoWidth) == CeilSingle(videoWidth * factor) &&
           static_cast<float>(videoHeight) == CeilSingle(videoHeight * factor);
}

float VideoPlayer::durationSeconds() const
{
    return m_Duration.IsValid() ? static_cast<float>(m_Duration.Seconds()) : 0.0f;
}

bool VideoPlayer::LoadVideo(const std::string& url)
{
    std::shared_ptr<media::Asset> asset = media::Asset::Open(url);
    if (asset == nullptr)
        return false;
    // The load completes on the asset's thread; all that follows runs on the main thread.
    shell::MainQueue& queue = m_MainQueue;
    // The callbacks hold weak references only. The flag is tested on the main thread before the
    // player is touched, so a load that ends after the destructor does nothing.
    std::weak_ptr<bool> alive = m_Alive;
    std::weak_ptr<media::Asset> loading = asset;
    asset->LoadValuesAsynchronously([&queue, alive, loading, this] {
        queue.Post([alive, loading, this] {
            const std::shared_ptr<bool> living = alive.lock();
            const std::shared_ptr<media::Asset> loaded = loading.lock();
            if (living != nullptr && *living && loaded != nullptr)
                PrepareAsset(loaded);
        });
    });
    // This reference keeps the asset alive while it loads. A second LoadVideo or UnloadPlayer
    // drops it, and the earlier load is then ignored unless something else still holds its asset.
    m_PendingAsset = std::move(asset);
    return true;
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<media::Asset>& asset)
{
    // When a newer load is already pending, its reference must stay, so only a matching one is
    // released.
    if (m_PendingAsset == asset)
        m_PendingAsset.reset();
    for (const char* key : {"tracks", "playable"})
    {
        if (asset->StatusOfValue(key) == media::LoadStatus::kFailed)
        {
            ReportError(asset->LoadError(), kPrepareAsset);
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        ReportErrorWithString("Item cannot be played", kPrepareAsset);
        return;
    }
    // Must be set before ItemStatusChanged, which reads the size and duration from it.
    m_PlayerItem = asset;
    // The item's status is seen at once (an initial value): a loaded asset is ready to play.
    ItemStatusChanged(true);
    if (m_Player == nullptr)
    {
        m_Player = std::make_unique<media::Player>(asset);
        CurrentItemChanged();
    }
    else if (m_Player->CurrentItem() != asset)
    {
        m_Player->ReplaceCurrentItem(asset);
        CurrentItemChanged();
    }
    else
    {
        // The item already in the player is only rewound, without a second ready report.
        m_Player->Seek(media::MediaTime::Zero());
    }
}

void VideoPlayer::ItemStatusChanged(bool readyToPlay)
{
    if (!readyToPlay)
    {
        ReportError("The item failed", kPrepareAsset);
        return;
    }
    if (m_PlayerItem->HasVideoTrack())
    {
        m_VideoWidth = m_PlayerItem->NaturalWidth();
        m_VideoHeight = m_PlayerItem->NaturalHeight();
    }
    m_Duration = m_PlayerItem->Duration();
    m_AssetReady = true;
    // On a first load m_ItemReady is still false here, so CurrentItemChanged makes the report.
    // When a later load replaces the item, m_PlayerReady is already set, which keeps this branch
    // silent and again leaves one report.
    if (m_ItemReady && !m_PlayerReady)
    {
        m_PlayerReady = true;
        if (m_Delegate != nullptr)
            m_Delegate->onPlayerReady();
    }
}

void VideoPlayer::CurrentItemChanged()
{
    if (m_Player == nullptr || m_Player->CurrentItem() == nullptr)
        return;
    m_ItemReady = true;
    if (m_AssetReady)
    {
        m_PlayerReady = true;
        if (m_Delegate != nullptr)
            m_Delegate->onPlayerReady();
    }
}

bool VideoPlayer::Play(bool (VideoPlayer::*prepare)())
{
    if (!m_PlayerReady)
        return false;
    // The optional step runs before playback starts; if it fails, the player and the timestamps
    // are left alone.
    if (prepare != nullptr && !(this->*prepare)())
        return false;
    m_CurFrameTimestamp = m_LastFrameTimestamp = media::MediaTime::Zero();
    m_Player->Play();
    return true;
}

bool VideoPlayer::PlayToTexture()
{
    return Play(&VideoPlayer::PrepareReader);
}

bool VideoPlayer::PlayVideoPlayer()
{
    return Play(nullptr);
}

bool VideoPlayer::IsPlaying() const
{
    // m_PlayerReady is set only once a player exists, so testing it first guards the pointer.
    return m_PlayerReady && m_Player->Rate() != 0.0f;
}

void VideoPlayer::Pause()
{
    if (IsPlaying())
        m_Player->Pause();
}

void VideoPlayer::Resume()
{
    if (m_PlayerReady && m_Player->Rate() == 0.0f)
        m_Player->Play();
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(media::MediaTime::Zero());
}

void VideoPlayer::SeekTo(float seconds)
{
    SeekToTimestamp(media::MediaTime::FromSeconds(seconds, 1));
}

void VideoPlayer::SeekToTimestamp(const media::MediaTime& time)
{
    if (m_Player != nullptr)
        m_Player->Seek(time);
    // The reader is not moved. After a jump ahead, CurFrameTexture takes and skips frames until
    // one lies past the new time.
    m_LastFrameTimestamp = m_CurFrameTimestamp = time;
}

int64_t VideoPlayer::CurFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    int64_t result = VideoSamplingCurrentTexture(m_VideoSampling);
    const media::MediaTime now = m_Player != nullptr ? m_Player->CurrentTime() : media::MediaTime::Zero();
    if (s_RouteChanged && m_Player != nullptr && m_Player->Rate() == 0.0f)
        m_Player->SetRate(1.0f);
    // Repeated calls at one player time take no new frame and return the texture already held.
    if (media::Compare(now, m_CurTime) == 0 || m_Reader->GetStatus() != media::AssetReader::kReading)
        return result;

    m_CurTime = now;
    // Reads until a frame lies past the player's time. With frames every 0.04 s and the player at
    // 0.10, it takes 0, 0.04, 0.08 and 0.12, and only the last becomes a texture. At 0.11 the
    // frame at 0.12 is still ahead, so nothing is read.
    while (m_Reader->GetStatus() == media::AssetReader::kReading)
    {
        if (media::Compare(m_CurFrameTimestamp, m_CurTime) > 0)
            break;
        m_SampleBuffer = m_Reader->CopyNextSampleBuffer();
        // Without a further frame the sampling state is released and the result is 0. The reader
        // object stays until PrepareReader or UnloadPlayer replaces or drops it.
        if (!m_SampleBuffer.has_value())
        {
            CleanupCVTextureCache();
            return 0;
        }
        m_CurFrameTimestamp = m_SampleBuffer->presentationTime;
    }
    if (media::Compare(m_LastFrameTimestamp, m_CurFrameTimestamp) < 0 && m_SampleBuffer.has_value())
    {
        m_LastFrameTimestamp = m_CurFrameTimestamp;
        int32_t width = 0;
        int32_t height = 0;
        result = VideoSamplingSampleBuffer(m_VideoSampling, *m_SampleBuffer, width, height);
        // From here on the reported size is the sampled frame's, no longer the track's natural
        // size.
        m_VideoWidth = width;
        m_VideoHeight = height;
    }
    return result;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    // The synthetic movies carry no sound; the volume is kept for the item's mix.
    m_AudioVolume = volume;
    return true;
}

// The delegate and the audio volume are kept, so the same object can load another movie.
void VideoPlayer::UnloadPlayer()
{
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
    m_VideoWidth = m_VideoHeight = 0.0;
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = media::MediaTime::Zero();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}

void VideoPlayer::PlayerItemDidReachEnd()
{
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::AudioRouteChanged()
{
    s_RouteChanged = true;
}

bool VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return false;
    // Each texture playback gets a new reader; the old one is cancelled first, even if a check
    // below then fails.
    CleanupAssetReader();
    if (!m_PlayerItem->IsFileURL())
    {
        ReportErrorWithString("non-file url. no video to texture.", kPrepareReader);
        return false;
    }
    m_Reader = std::make_unique<media::AssetReader>(m_PlayerItem);
    if (!m_PlayerItem->HasVideoTrack())
    {
        ReportErrorWithString("canAddOutput returned false", kPrepareReader);
        // CurFrameTexture takes a null reader to mean no texture mode, so a failed preparation
        // must not leave one behind.
        m_Reader.reset();
        return false;
    }
    if (!m_Reader->StartReading())
    {
        ReportError("The reader could not start", kPrepareReader);
        m_Reader.reset();
        return false;
    }
    // The previous run's last frame and sampling state go before the state is initialised again.
    CleanupCVTextureCache();
    VideoSamplingInit(m_VideoSampling);
    return true;
}

void VideoPlayer::ReportError(const char* error, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, error);
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerError(error);
}

void VideoPlayer::ReportErrorWithString(const char* text, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, text);
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerError(nullptr);
}

void VideoPlayer::CleanupCVTextureCache()
{
    m_SampleBuffer.reset();
    VideoSamplingUninit(m_VideoSampling);
}

void VideoPlayer::CleanupAssetReader()
{
    if (m_Reader != nullptr)
        m_Reader->CancelReading();
    m_Reader.reset();
}

void VideoPlayer::CleanupPlayer()
{
    if (m_Player != nullptr)
        m_Player->Pause();
    m_Player.reset();
    m_PlayerItem.reset();
    m_PendingAsset.reset();
}
