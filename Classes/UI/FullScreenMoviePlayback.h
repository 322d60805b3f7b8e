#pragma once

#include "Classes/Kestrum/LifeCycleListeners.h"
#include "Classes/Kestrum/VideoPlayer.h"
#include "Platform/Shell/ViewTree.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class IPlayerEntryPoints;

// The transparent view over a movie that ends it when a touch ends on it.
class CancelOnTouchView : public shell::View
{
public:
    CancelOnTouchView(const shell::Rect& frame, std::function<void()> onTouch);
    void TouchesEnded() const;
    // It and its subviews take the root view's bounds.
    void OnKestrumUpdateViewLayout(const shell::Rect& rootBounds);

private:
    std::function<void()> m_OnTouch;
};

// A movie played over the whole application while the engine is paused: the engine pauses when
// the playback is made and resumes when it finishes (at its end, on an error, on a touch with
// cancel-on-touch, or when the playback goes). A movie that cannot be opened finishes at once, so
// the engine never stays paused behind nothing. Finishing twice is harmless. Main thread only.
class FullScreenMoviePlayback
{
public:
    virtual ~FullScreenMoviePlayback();
    FullScreenMoviePlayback(const FullScreenMoviePlayback&) = delete;
    FullScreenMoviePlayback& operator=(const FullScreenMoviePlayback&) = delete;

    void finish();
    bool IsFinished() const { return m_Finished; }
    shell::View& MovieView() { return m_MovieView; }
    CancelOnTouchView* CancelView() const { return m_CancelView.get(); }
    uint32_t BackgroundColor() const { return m_BackgroundColor; }

protected:
    FullScreenMoviePlayback(IPlayerEntryPoints& player, uint32_t backgroundColor, bool cancelOnTouch);
    // Shows the movie's view (under a cancel view with cancel-on-touch) over the root view.
    void ShowOverRootView();
    // What the kind releases when finishing.
    virtual void ReleaseMovie() = 0;
    // The slot of the kind's current playback, cleared at the finish.
    virtual FullScreenMoviePlayback*& CurrentSlot() = 0;

    IPlayerEntryPoints& m_Player;
    shell::View m_MovieView;
    // Kept until the playback goes: a touch on it may be what finishes the playback.
    std::unique_ptr<CancelOnTouchView> m_CancelView;
    uint32_t m_BackgroundColor;
    bool m_CancelOnTouch;
    // Cleared when the playback goes, so a start scheduled for later is dropped.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);

private:
    std::recursive_mutex m_Lock;
    bool m_Finished = false;
};

// The movie-player form: the control style and scaling mode given to the player, the movie's own
// player over the media stand-in. Scaling 1 is aspect fit, 2 aspect fill.
class MPVideoPlayback : public FullScreenMoviePlayback
{
public:
    // Pauses the engine; the movie starts on the next pass of the main queue.
    MPVideoPlayback(IPlayerEntryPoints& player, shell::MainQueue& queue, const std::string& url,
                    uint32_t backgroundColor, int64_t controlMode, int64_t scalingMode, bool cancelOnTouch);
    ~MPVideoPlayback() override;

    static MPVideoPlayback* Current();
    void MoviePlayBackDidFinish() { finish(); }
    // Aspect fit becomes aspect fill when the movie has the screen's shape.
    void MoviePlayBackNaturalSizeAvailable(double screenWidth, double screenHeight);
    void ViewDidLayoutSubviews(const shell::Rect& rootBounds);
    media::Player* MoviePlayer() const { return m_MoviePlayer.get(); }
    int64_t ScalingMode() const { return m_ScalingMode; }
    int64_t ControlMode() const { return m_ControlMode; }

private:
    void ActuallyStartTheMovie(const std::string& url);
    void ReleaseMovie() override;
    FullScreenMoviePlayback*& CurrentSlot() override;

    int64_t m_ControlMode;
    int64_t m_ScalingMode;
    std::unique_ptr<media::Player> m_MoviePlayer;
    KestrumViewControllerListener m_Listener;
};

// The player-view form, driven by a video player that plays into the movie's view.
class AVKitVideoPlayback : public FullScreenMoviePlayback, public VideoPlayerDelegate
{
public:
    AVKitVideoPlayback(IPlayerEntryPoints& player, shell::MainQueue& queue, const std::string& url,
                       uint32_t backgroundColor, bool showControls, std::string videoGravity, bool cancelOnTouch);
    ~AVKitVideoPlayback() override;

    static AVKitVideoPlayback* Current();
    // The host's player view stands in for the system's: always there.
    static bool IsSupported() { return true; }
    void onPlayerReady() override;
    void onPlayerDidFinishPlayingVideo() override { finish(); }
    void onPlayerError(const char*) override { finish(); }
    const std::string& VideoGravity() const { return m_VideoGravity; }
    VideoPlayer* Player() const { return m_VideoPlayer.get(); }
    bool ShowsControls() const { return m_ShowControls; }

private:
    void ActuallyStartTheMovie(const std::string& url);
    void ReleaseMovie() override;
    FullScreenMoviePlayback*& CurrentSlot() override;

    shell::MainQueue& m_Queue;
    bool m_ShowControls;
    std::string m_VideoGravity;
    std::unique_ptr<VideoPlayer> m_VideoPlayer;
};

inline constexpr const char* kVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* kVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
