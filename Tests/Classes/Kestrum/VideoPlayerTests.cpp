/*
 * Drives a VideoPlayer through loading, playback into a texture, seeking and failure, using small
 * synthetic movies registered under fixed URLs. A load's outcome comes back through a main queue
 * that the fixture pumps itself, and a recording delegate notes what the player reports. The
 * texture test then moves the player's clock by hand, so which frame is current depends on the
 * numbers in the test and not on real time. The aspect-ratio check at the end is static and needs
 * neither the fixture nor a graphics context.
 */
#include "Classes/Kestrum/VideoPlayer.h"

#include "Classes/Kestrum/CVTextureCache.h"
#include "Classes/Kestrum/GlesHelper.h"
#include "Platform/Media/SyntheticMovie.h"
#include "Platform/Shell/MainQueue.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{
constexpr const char* kFileMovie = "file:///movies/intro.mp4";
constexpr const char* kNetworkMovie = "https://movies.invalid/intro.mp4";

// Frames start at 0, 0.5, 1.0 and 1.5 seconds, each in its own colour, so a pixel value tells
// which frame was read. The frames are 16 by 8 while the natural size is 64 by 36, which lets a
// test tell the two sizes apart.
media::MovieDescription FourFrameMovie()
{
    media::MovieDescription movie;
    movie.duration = media::MediaTime::FromSeconds(2.0, 600);
    movie.naturalWidth = 64;
    movie.naturalHeight = 36;
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int i = 0; i < 4; ++i)
        movie.frames.push_back({media::MediaTime::FromSeconds(0.5 * i, 600), 16, 8, colours[i]});
    return movie;
}

class RecordingDelegate : public VideoPlayerDelegate
{
public:
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    // A null error is kept as "(none)", because building a std::string from a null pointer is
    // undefined.
    void onPlayerError(const char* error) override { errors.push_back(error != nullptr ? error : "(none)"); }

    int ready = 0;
    int finished = 0;
    std::vector<std::string> errors;
};

// A video player on the main display's context, its loads handed over through a queue the test
// runs as the main thread would.
class VideoPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs, with m_Player empty.
        if (!AcquireMainContextGLES(3))
            GTEST_SKIP() << "no OpenGL ES 3 on this machine";
        media::RegisterMovie(kFileMovie, FourFrameMovie());
        media::RegisterMovie(kNetworkMovie, FourFrameMovie());
        m_Player = std::make_unique<VideoPlayer>(m_Queue);
        m_Player->SetDelegate(m_Delegate);
    }

    void TearDown() override
    {
        // The player goes first, while the graphics context it worked with is still held.
        m_Player.reset();
        media::ForgetMovies();
        ReleaseMainContextGLES();
    }

    // Loads the URL and runs the main queue until the player is ready or reported an error.
    void Load(const char* url)
    {
        // A failed assertion here leaves only Load, not the calling test. Running out the five
        // seconds is not a failure either, so callers check the delegate's counts themselves.
        ASSERT_TRUE(m_Player->LoadVideo(url));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_Delegate->ready == 0 && m_Delegate->errors.empty() && std::chrono::steady_clock::now() < deadline)
        {
            if (m_Queue.RunPending() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    shell::MainQueue m_Queue;
    // Shared with the player, so the counts can still be read after the player is destroyed.
    std::shared_ptr<RecordingDelegate> m_Delegate = std::make_shared<RecordingDelegate>();
    std::unique_ptr<VideoPlayer> m_Player;
};

TEST_F(VideoPlayerTest, TheFrameTextureFollowsThePlayersTimeUntilTheSamplesRunOut)
{
    Load(kFileMovie);
    ASSERT_EQ(m_Delegate->ready, 1);
    EXPECT_FLOAT_EQ(m_Player->durationSeconds(), 2.0f);
    ASSERT_TRUE(m_Player->PlayToTexture());

    struct Step
    {
        double advance;
        bool textureExpected;
        uint32_t colour;
    };
    // Each time step takes the frames up to the first one after the player's time.
    const Step steps[] = {{0.25, true, 0xFF00FF00u}, {0.5, true, 0xFF0000FFu}, {0.5, true, 0xFFFFFFFFu}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.advance);
        m_Player->player()->Advance(step.advance);
        const int64_t handle = m_Player->CurFrameTexture();
        EXPECT_EQ(handle != 0, step.textureExpected);
        ASSERT_NE(m_Player->Sampling().cvImageBuffer, nullptr);
        EXPECT_EQ(m_Player->Sampling().cvImageBuffer->argb, step.colour);
        EXPECT_EQ(m_Player->videoWidth(), 16.0);
        // Within one time step the same texture comes back and no sample is read.
        EXPECT_EQ(m_Player->CurFrameTexture(), handle);
        // One live texture after every step shows that the previous frame's texture was let go.
        EXPECT_EQ(CountLiveCVTextures(m_Player->Sampling().cvTextureCache), 1);
    }

    // The clock is now at 2.25 seconds, past the last frame at 1.5. The call that finds no sample
    // returns 0 and also drops the cache and its texture, and asking again still gives 0.
    m_Player->player()->Advance(1.0);
    EXPECT_EQ(m_Player->CurFrameTexture(), 0);
    EXPECT_EQ(m_Player->Sampling().cvTextureCache, nullptr);
    EXPECT_EQ(m_Player->Sampling().cvTextureCacheTexture, nullptr);
    EXPECT_EQ(m_Player->CurFrameTexture(), 0);
}

TEST_F(VideoPlayerTest, SeekingToFractionalSecondsLandsOnAWholeSecond)
{
    Load(kFileMovie);
    ASSERT_TRUE(m_Player->PlayVideoPlayer());
    m_Player->SeekTo(1.7f);
    const media::MediaTime now = m_Player->player()->CurrentTime();
    // With a timescale of 1 the value counts whole seconds, so 1.7 becomes 2 and is not cut down
    // to 1.
    EXPECT_EQ(now.timescale, 1);
    EXPECT_EQ(now.value, 2);
    m_Player->Rewind();
    EXPECT_EQ(m_Player->player()->CurrentTime().value, 0);
}

TEST_F(VideoPlayerTest, ANetworkMovieCannotPlayToATexture)
{
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(kNetworkMovie));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(kFileMovie));
    Load(kNetworkMovie);
    ASSERT_TRUE(m_Player->readyToPlay());
    kestrum::test::ConsoleCapture console;
    EXPECT_FALSE(m_Player->PlayToTexture());
    EXPECT_EQ(console.Count("[prepareReader]Error: non-file url. no video to texture.\n"), 1) << console.Text();
    // The load itself succeeded, so this single entry comes from PlayToTexture, which reports its
    // failure with a null message. Ordinary playback still works afterwards.
    EXPECT_EQ(m_Delegate->errors, (std::vector<std::string>{"(none)"}));
    EXPECT_EQ(m_Player->CurFrameTexture(), 0);
    EXPECT_TRUE(m_Player->PlayVideoPlayer());
    EXPECT_TRUE(m_Player->IsPlaying());
}

TEST_F(VideoPlayerTest, AnUnknownMovieReportsItsLoadFailure)
{
    kestrum::test::ConsoleCapture console;
    Load("file:///movies/missing.mp4");
    EXPECT_EQ(m_Delegate->ready, 0);
    ASSERT_EQ(m_Delegate->errors.size(), 1u);
    EXPECT_EQ(console.Count("[prepareAsset]Error: "), 1) << console.Text();
    EXPECT_FALSE(m_Player->SetAudioVolume(0.5f));
    EXPECT_FALSE(m_Player->PlayVideoPlayer());
    EXPECT_EQ(m_Player->durationSeconds(), 0.0f);
}

TEST_F(VideoPlayerTest, APlayerGoneBeforeItsLoadEndsIsNotCalled)
{
    ASSERT_TRUE(m_Player->LoadVideo(kFileMovie));
    m_Player.reset();
    // Gives the load time to finish and queue its result, which RunPending would then deliver
    // after the player is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_Queue.RunPending();
    EXPECT_EQ(m_Delegate->ready, 0);
}

TEST(VideoPlayerScaling, AspectFillMatchesOnlyEqualAspectRatios)
{
    struct Case
    {
        double videoWidth;
        double videoHeight;
        double screenWidth;
        double screenHeight;
        bool fill;
    };
    // 1280x720 and 1024x576 are both 16:9 and match despite their different sizes; 4:3 or portrait
    // video on a 16:9 screen does not. A screen width of zero must give false.
    const Case cases[] = {
        {1920, 1080, 1920, 1080, true},  {1280, 720, 1024, 576, true}, {640, 480, 1920, 1080, false},
        {1080, 1920, 1920, 1080, false}, {1920, 1080, 0, 1080, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.videoWidth);
        EXPECT_EQ(VideoPlayer::CheckScalingModeAspectFill(c.videoWidth, c.videoHeight, c.screenWidth, c.screenHeight),
                  c.fill);
    }
}
}
