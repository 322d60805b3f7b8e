// The audio session and its guard used from several threads at once: options setters (guarded),
// plain setters, readers and a thread that exchanges two other setters back and forth. The guard
// answers true every time and never writes, the plain setters' writes are never torn, the method
// table ends as it began and the console keeps whole lines.

#include "Assets/Plugins/iOS/CustomAudioSession.h"
#include "Platform/Shell/AudioSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
bool AudioConcurrencyFirstSetter(shell::AudioSession& session, const std::string& category, uint64_t,
                                 std::string* error)
{
    return session.SetCategory(category, error);
}

bool AudioConcurrencySecondSetter(shell::AudioSession&, const std::string&, uint64_t, std::string*)
{
    return false;
}

TEST(AudioSessionConcurrencyTest, GuardedAndPlainSettersReadersAndExchangesRunTogetherWithoutATornState)
{
    ASSERT_TRUE(CustomAudioSession::IsInstalled());
    shell::AudioSession& session = shell::AudioSession::SharedInstance();
    ASSERT_TRUE(session.SetCategory(shell::AudioSession::kCategoryAmbient, nullptr));
    constexpr char kFirst[] = "audioConcurrencyFirst:withOptions:error:";
    constexpr char kSecond[] = "audioConcurrencySecond:withOptions:error:";
    shell::AudioSession::AddMethod(kFirst, &AudioConcurrencyFirstSetter);
    shell::AudioSession::AddMethod(kSecond, &AudioConcurrencySecondSetter);

    const std::vector<std::string> categories = {shell::AudioSession::kCategoryAmbient,
                                                 shell::AudioSession::kCategorySoloAmbient,
                                                 shell::AudioSession::kCategoryPlayback};
    // Few enough that the console's window of the last 256 lines holds every guard line.
    constexpr int kGuardedCalls = 30;
    const int64_t guardLinesBefore = shell::DeviceConsole::CountLinesEqualTo(CustomAudioSession::kGuardLine);
    ASSERT_LE(guardLinesBefore + 3 * kGuardedCalls, 256);
    std::atomic<int> guardedFalse{0};
    std::atomic<int> unknownCategories{0};
    std::atomic<int> nonZeroOptions{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kGuardedCalls; ++i)
            {
                std::string error;
                if (!session.SetCategory(categories[(t + i) % 3], 7u, &error))
                    ++guardedFalse;
            }
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                session.SetCategory(categories[(t + i) % 3], nullptr);
        });
    std::thread reader([&] {
        while (!stop.load())
        {
            const std::string category = session.GetCategory();
            bool known = false;
            for (const std::string& candidate : categories)
                known = known || candidate == category;
            if (!known)
                ++unknownCategories;
            if (session.GetCategoryOptions() != 0)
                ++nonZeroOptions;
        }
    });
    // An even number of exchanges: the two selectors end where they began.
    threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i)
        {
            shell::AudioSession::ExchangeImplementations(kFirst, kSecond);
            session.Perform(kFirst, shell::AudioSession::kCategoryPlayback, 0u, nullptr);
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    stop = true;
    reader.join();

    EXPECT_EQ(guardedFalse.load(), 0) << "the guarded setter always answers true";
    EXPECT_EQ(unknownCategories.load(), 0);
    EXPECT_EQ(nonZeroOptions.load(), 0) << "no options ever reach the session through the guard";
    EXPECT_TRUE(session.Perform(kFirst, shell::AudioSession::kCategoryAmbient, 0u, nullptr));
    EXPECT_EQ(session.GetCategory(), shell::AudioSession::kCategoryAmbient);
    EXPECT_FALSE(session.Perform(kSecond, shell::AudioSession::kCategoryAmbient, 0u, nullptr));
    EXPECT_EQ(shell::DeviceConsole::CountLinesEqualTo(CustomAudioSession::kGuardLine),
              guardLinesBefore + 3 * kGuardedCalls)
        << "one whole line for each guarded call";
    EXPECT_TRUE(session.SetCategory(shell::AudioSession::kCategorySoloAmbient, nullptr));
}
}
