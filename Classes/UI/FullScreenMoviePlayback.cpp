/*
 * Plays a movie over the root view while the engine is paused, in two forms that share one life
 * cycle. Construction pauses the engine, takes the form's current slot and posts the start to the
 * main queue. The start opens the movie and shows its view, at once in the movie-player form and
 * on the ready callback in the player-view form. The ways out lead to finish, which removes the
 * views, has the form release its player, clears the slot and resumes the engine.
 */
#include "Classes/UI/FullScreenMoviePlayback.h"

#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Platform/Media/SyntheticMovie.h"
#include "Platform/Shell/MainQueue.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
constexpr int64_t kScalingAspectFit = 1;
constexpr int64_t kScalingAspectFill = 2;

// One slot for each form. They do not own the playback: a later one of the same form overwrites
// the slot, and finish clears it.
FullScreenMoviePlayback* s_CurrentMPPlayback = nullptr;
FullScreenMoviePlayback* s_CurrentAVKitPlayback = nullptr;

shell::View* RootView()
{
    KestrumViewHandling* views = GetKestrumViewHandling();
    return views != nullptr ? views->rootView() : nullptr;
}

shell::Rect RootBounds()
{
    const shell::View* root = RootView();
    return root != nullptr ? root->GetBounds() : shell::Rect();
}

// Runs the step on the next pass of the main queue unless the playback went first.
void Schedule(shell::MainQueue& queue, const std::shared_ptr<bool>& alive, std::function<void()> step)
{
    // The queued step holds only a weak reference, so it does not prolong the playback's life.
    // Once the playback is destroyed the lock yields null and the step, which captures a raw this,
    // is not run.
    queue.Post([living = std::weak_ptr<bool>(alive), step = std::move(step)] {
        const std::shared_ptr<bool> token = living.lock();
        if (token != nullptr && *token)
            step();
    });
}
}

CancelOnTouchView::CancelOnTouchView(const shell::Rect& frame, std::function<void()> onTouch)
    : shell::View(frame),
      m_OnTouch(std::move(onTouch))
{
}

void CancelOnTouchView::TouchesEnded() const
{
    if (m_OnTouch)
        m_OnTouch();
}

void CancelOnTouchView::OnKestrumUpdateViewLayout(const shell::Rect& rootBounds)
{
    SetFrame(rootBounds);
    for (shell::View* subview : GetSubviews())
        subview->SetFrame(rootBounds);
}

FullScreenMoviePlayback::FullScreenMoviePlayback(IPlayerEntryPoints& player, uint32_t backgroundColor,
                                                 bool cancelOnTouch)
    : m_Player(player),
      m_BackgroundColor(backgroundColor),
      m_CancelOnTouch(cancelOnTouch)
{
    m_Player.PlayerSetPaused(true);
}

FullScreenMoviePlayback::~FullScreenMoviePlayback()
{
    *m_Alive = false;
}

void FullScreenMoviePlayback::ShowOverRootView()
{
    const shell::Rect bounds = RootBounds();
    m_MovieView.SetFrame(bounds);
    shell::View* shown = &m_MovieView;
    if (m_CancelOnTouch)
    {
        // The slot is a reference to a pointer at file level, so the lambda may keep it after this
        // method returns.
        FullScreenMoviePlayback*& slot = CurrentSlot();
        // A touch ends whichever playback of this kind is current; with none it does nothing.
        m_CancelView = std::make_unique<CancelOnTouchView>(bounds, [&slot] {
            if (slot != nullptr)
                slot->finish();
        });
        m_CancelView->AddSubview(m_MovieView);
        shown = m_CancelView.get();
    }
    // Without a root view nothing is attached, though the frames are still set.
    if (shell::View* root = RootView())
        root->AddSubview(*shown);
}

void FullScreenMoviePlayback::finish()
{
    // The mutex is recursive because releasing a player may lead back into finish on the same
    // thread. The flag is set before anything is released, so such an inner call returns at once.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Finished)
        return;
    m_Finished = true;
    m_MovieView.RemoveFromSuperview();
    if (m_CancelView != nullptr)
        m_CancelView->RemoveFromSuperview();
    ReleaseMovie();
    FullScreenMoviePlayback*& slot = CurrentSlot();
    // A newer playback may have taken the slot since, and its entry must stay.
    if (slot == this)
        slot = nullptr;
    if (m_Player.PlayerIsPaused())
        m_Player.PlayerSetPaused(false);
}

MPVideoPlayback::MPVideoPlayback(IPlayerEntryPoints& player, shell::MainQueue& queue, const std::string& url,
                                 uint32_t backgroundColor, int64_t controlMode, int64_t scalingMode, bool cancelOnTouch)
    : FullScreenMoviePlayback(player, backgroundColor, cancelOnTouch),
      m_ControlMode(controlMode),
      m_ScalingMode(scalingMode)
{
    s_CurrentMPPlayback = this;
    m_Listener.viewDidLayoutSubviews = [this](const shell::Notification&) { ViewDidLayoutSubviews(RootBounds()); };
    AddViewControllerListener(m_Listener);
    // The url is captured by value, as the caller's string may be gone when the step runs.
    Schedule(queue, m_Alive, [this, url] { ActuallyStartTheMovie(url); });
}

MPVideoPlayback::~MPVideoPlayback()
{
    // finish calls the virtual ReleaseMovie and CurrentSlot, which are pure in the base, so it has
    // to run here while this class's part still exists. After an earlier finish it does nothing.
    finish();
}

MPVideoPlayback* MPVideoPlayback::Current()
{
    // The downcast holds because only this class's constructor puts a playback in this slot.
    return static_cast<MPVideoPlayback*>(s_CurrentMPPlayback);
}

void MPVideoPlayback::ActuallyStartTheMovie(const std::string& url)
{
    std::shared_ptr<media::Asset> asset = media::Asset::Open(url);
    if (asset == nullptr || !asset->IsPlayable())
    {
        // Nothing can be shown: the engine must not stay paused behind it.
        ErrorStringF("The movie at '%s' cannot be played", url.c_str());
        finish();
        return;
    }
    m_MoviePlayer = std::make_unique<media::Player>(std::move(asset));
    m_MoviePlayer->Play();
    ShowOverRootView();
}

void MPVideoPlayback::MoviePlayBackNaturalSizeAvailable(double screenWidth, double screenHeight)
{
    // There is no player before the start or after the finish.
    if (m_MoviePlayer == nullptr || m_MoviePlayer->CurrentItem() == nullptr)
        return;
    const media::Asset& movie = *m_MoviePlayer->CurrentItem();
    // Only aspect fit is changed; another mode given by the caller stays.
    if (VideoPlayer::CheckScalingModeAspectFill(movie.NaturalWidth(), movie.NaturalHeight(), screenWidth,
                                                screenHeight) &&
        m_ScalingMode == kScalingAspectFit)
        m_ScalingMode = kScalingAspectFill;
}

void MPVideoPlayback::ViewDidLayoutSubviews(const shell::Rect& rootBounds)
{
    m_MovieView.SetFrame(rootBounds);
}

void MPVideoPlayback::ReleaseMovie()
{
    // The player exists only after a successful start, but the listener was added in the
    // constructor, so it is removed either way. Its callback captures this and must not outlive
    // the playback.
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Pause();
    m_MoviePlayer.reset();
    RemoveViewControllerListener(m_Listener);
}

FullScreenMoviePlayback*& MPVideoPlayback::CurrentSlot()
{
    return s_CurrentMPPlayback;
}

AVKitVideoPlayback::AVKitVideoPlayback(IPlayerEntryPoints& player, shell::MainQueue& queue, const std::string& url,
                                       uint32_t backgroundColor, bool showControls, std::string videoGravity,
                                       bool cancelOnTouch)
    : FullScreenMoviePlayback(player, backgroundColor, cancelOnTouch),
      m_Queue(queue),
      m_ShowControls(showControls),
      m_VideoGravity(std::move(videoGravity))
{
    s_CurrentAVKitPlayback = this;
    Schedule(queue, m_Alive, [this, url] { ActuallyStartTheMovie(url); });
}

AVKitVideoPlayback::~AVKitVideoPlayback()
{
    // As in the other form, this cannot wait for the base destructor. finish may post to m_Queue,
    // so the queue must outlive the playback.
    finish();
}

AVKitVideoPlayback* AVKitVideoPlayback::Current()
{
    return static_cast<AVKitVideoPlayback*>(s_CurrentAVKitPlayback);
}

void AVKitVideoPlayback::ActuallyStartTheMovie(const std::string& url)
{
    m_VideoPlayer = std::make_unique<VideoPlayer>(m_Queue);
    // The playback outlives its video player: it is released in the finish.
    m_VideoPlayer->SetDelegate(std::shared_ptr<VideoPlayerDelegate>(this, [](VideoPlayerDelegate*) {}));
    // Loading does not show anything yet; the view appears in onPlayerReady. If the player already
    // reported the error to its delegate, the finish below is the second one and returns at once.
    if (!m_VideoPlayer->LoadVideo(url))
    {
        ErrorStringF("The movie at '%s' cannot be played", url.c_str());
        finish();
    }
}

void AVKitVideoPlayback::onPlayerReady()
{
    const shell::Rect bounds = RootBounds();
    // The gravity is compared first, so the movie's shape matters only for aspect fit. The change
    // is made before playing starts.
    if (m_VideoGravity == kVideoGravityResizeAspect &&
        VideoPlayer::CheckScalingModeAspectFill(m_VideoPlayer->videoWidth(), m_VideoPlayer->videoHeight(), bounds.width,
                                                bounds.height))
        m_VideoGravity = kVideoGravityResizeAspectFill;
    m_VideoPlayer->PlayVideoPlayer();
    ShowOverRootView();
}

void AVKitVideoPlayback::ReleaseMovie()
{
    // Null when the playback finishes before its start has run.
    if (m_VideoPlayer == nullptr)
        return;
    m_VideoPlayer->UnloadPlayer();
    // The finish may come from inside one of the video player's own calls: it goes afterwards.
    std::shared_ptr<VideoPlayer> released(std::move(m_VideoPlayer));
    // The empty lambda exists to hold the player until the queue drops it. A shared pointer keeps
    // the lambda copyable, which a captured unique_ptr would not.
    m_Queue.Post([released] {});
}

FullScreenMoviePlayback*& AVKitVideoPlayback::CurrentSlot()
{
    return s_CurrentAVKitPlayback;
}
