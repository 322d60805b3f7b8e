#include "Classes/UI/FullScreenMoviePlayback.h"

#include "Platform/Media/SyntheticMovie.h"
#include "Platform/Shell/MainQueue.h"
#include "Tests/Classes/Kestrum/RecordingPlayer.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
constexpr const char* kWideMovie = "file:///movies/wide.mp4";

media::MovieDescription Movie(double width, double height)
{
    media::MovieDescription movie;
    movie.duration = media::MediaTime::FromSeconds(1.0, 600);
    movie.naturalWidth = width;
    movie.naturalHeight = height;
    movie.frames.push_back({media::MediaTime::Zero(), 4, 4, 0xFF102030u});
    return movie;
}

class MoviePlaybackTest : public testing::Test
{
protected:
    void SetUp() override { media::RegisterMovie(kWideMovie, Movie(1920, 1080)); }
    void TearDown() override
    {
        m_Queue.RunPending();
        media::ForgetMovies();
    }

    // Runs the main queue until the condition holds (loads finish on a thread of their own).
    template<typename Condition>
    void RunUntil(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
        {
            if (m_Queue.RunPending() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    shell::MainQueue m_Queue;
    kestrum::test::RecordingPlayer m_Player;
};

TEST_F(MoviePlaybackTest, AMoviePausesTheEngineUntilItFinishesAndASecondFinishChangesNothing)
{
    MPVideoPlayback movie(m_Player, m_Queue, kWideMovie, 0xFF000000u, 1, 1, false);
    EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Pause"}));
    EXPECT_EQ(movie.MoviePlayer(), nullptr) << "the movie starts on the next pass of the main queue";
    m_Queue.RunPending();
    ASSERT_NE(movie.MoviePlayer(), nullptr);
    EXPECT_EQ(movie.MoviePlayer()->Rate(), 1.0f);
    EXPECT_EQ(MPVideoPlayback::Current(), &movie);

    movie.MoviePlayBackDidFinish();
    movie.finish();
    EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Pause", "Resume"}));
    EXPECT_EQ(MPVideoPlayback::Current(), nullptr);
    EXPECT_FALSE(m_Player.isPaused);
}

TEST_F(MoviePlaybackTest, AMovieThatCannotBeOpenedResumesTheEngineAtOnce)
{
    kestrum::test::LogEntryRecorder log;
    MPVideoPlayback movie(m_Player, m_Queue, "file:///movies/missing.mp4", 0, 1, 1, false);
    m_Queue.RunPending();
    EXPECT_TRUE(movie.IsFinished());
    EXPECT_FALSE(m_Player.isPaused);
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(MoviePlaybackTest, AspectFitBecomesFillOnlyForAMovieOfTheScreensShape)
{
    media::RegisterMovie("file:///movies/square.mp4", Movie(480, 480));
    struct Case
    {
        const char* url;
        int64_t expected;
    };
    for (const Case& c : {Case{kWideMovie, 2}, Case{"file:///movies/square.mp4", 1}})
    {
        SCOPED_TRACE(c.url);
        MPVideoPlayback movie(m_Player, m_Queue, c.url, 0, 1, 1, false);
        m_Queue.RunPending();
        movie.MoviePlayBackNaturalSizeAvailable(1024, 576);
        EXPECT_EQ(movie.ScalingMode(), c.expected);
    }
}

TEST_F(MoviePlaybackTest, TwoTouchesOnTheCancelViewFinishOnce)
{
    MPVideoPlayback movie(m_Player, m_Queue, kWideMovie, 0, 1, 1, true);
    m_Queue.RunPending();
    ASSERT_NE(movie.CancelView(), nullptr);
    movie.CancelView()->TouchesEnded();
    EXPECT_TRUE(movie.IsFinished());
    movie.CancelView()->TouchesEnded();
    EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Pause", "Resume"}));
}

TEST_F(MoviePlaybackTest, ThePlayerViewFormPlaysWhenReadyAndFinishesAtTheEndOrOnAnError)
{
    struct Case
    {
        const char* url;
        bool plays;
    };
    for (const Case& c : {Case{kWideMovie, true}, Case{"file:///movies/missing.mp4", false}})
    {
        SCOPED_TRACE(c.url);
        m_Player.calls.clear();
        AVKitVideoPlayback movie(m_Player, m_Queue, c.url, 0, true, kVideoGravityResizeAspect, false);
        RunUntil([&] { return movie.IsFinished() || (movie.Player() != nullptr && movie.Player()->IsPlaying()); });
        EXPECT_EQ(!movie.IsFinished(), c.plays);
        EXPECT_EQ(m_Player.isPaused, c.plays);
        if (c.plays)
            movie.Player()->PlayerItemDidReachEnd();
        EXPECT_TRUE(movie.IsFinished());
        EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Pause", "Resume"}));
    }
}
}
