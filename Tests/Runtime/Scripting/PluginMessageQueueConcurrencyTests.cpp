/*
 * Starts several sender threads that post plugin messages at once, joins them, then drains the
 * queue on the test thread. The recorded deliveries show that no message was lost and that each
 * sender's own order survived.
 */
#include "Runtime/Scripting/PluginMessageQueue.h"
#include "Tests/Runtime/Scripting/PluginMessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
TEST_F(PluginMessageTest, MessagesFromManyThreadsAllArriveInEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kMessagesPerThread = 1000;
    MakeObject("Client");

    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
    {
        senders.emplace_back([t] {
            for (int i = 0; i < kMessagesPerThread; ++i)
            {
                const std::string text = std::to_string(t) + ":" + std::to_string(i);
                PluginSendMessage("Client", "OnNative", text.c_str());
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();

    // The recorder appends to a plain static vector without a lock, so the drain waits until the
    // senders are joined.
    DrainPluginMessages(GetPluginMessageQueue());

    ASSERT_EQ(Deliveries().size(), static_cast<size_t>(kThreads * kMessagesPerThread));
    // next[t] is the index due from thread t: 0:0, 1:0, 0:1 passes, 0:1 before 0:0 fails.
    std::vector<int> next(kThreads, 0);
    for (const std::string& delivery : Deliveries())
    {
        // "Client.OnNative(t:i)"
        const size_t open = delivery.find('(');
        const size_t colon = delivery.find(':', open);
        const int thread = std::stoi(delivery.substr(open + 1, colon - open - 1));
        const int index = std::stoi(delivery.substr(colon + 1));
        ASSERT_EQ(index, next[thread]) << delivery;
        ++next[thread];
    }
}
}
