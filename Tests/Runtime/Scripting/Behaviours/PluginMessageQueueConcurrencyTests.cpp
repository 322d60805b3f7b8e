/*
 * Checks that messages sent to the plugin queue from several threads at once are neither lost nor
 * reordered within a thread. The senders are joined before the test thread drains the queue into
 * RecordMethod, and the recorded names are then checked thread by thread.
 */
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// Has no lock: the queue is drained after the senders are joined, so the receiver does not run
// beside them.
std::vector<std::string> g_Methods;

bool RecordMethod(Kestrum::GameObject&, const char* methodName, ScriptingObjectPtr)
{
    g_Methods.push_back(methodName);
    return true;
}

TEST(PluginMessageQueueConcurrencyTest, MessagesFromManyThreadsAllArriveInEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kMessagesPerThread = 1000;
    kestrum::test::EnsureSceneGraphStarted();
    Kestrum::GameObject* client = kestrum::test::NewGameObject("Client");
    g_Methods.clear();
    SetSendScriptMessageFunction(RecordMethod);

    // The method name carries "thread_index", so that no script runtime is needed to read it back.
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
    {
        senders.emplace_back([t] {
            for (int i = 0; i < kMessagesPerThread; ++i)
            {
                const std::string method = std::to_string(t) + "_" + std::to_string(i);
                PluginSendMessage("Client", method.c_str(), "payload");
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();

    DrainPluginMessages(GetPluginMessageQueue());
    SetSendScriptMessageFunction(nullptr);
    kestrum::test::DestroyHierarchy(client);

    ASSERT_EQ(g_Methods.size(), static_cast<size_t>(kThreads * kMessagesPerThread));
    // Holds the index expected next from each thread. \"2_17\" passes only as the eighteenth
    // message of thread 2, whatever other threads sent in between. With the total of 4000, this
    // rules out gaps and duplicates.
    std::vector<int> next(kThreads, 0);
    for (const std::string& method : g_Methods)
    {
        const size_t separator = method.find('_');
        const int thread = std::stoi(method.substr(0, separator));
        const int index = std::stoi(method.substr(separator + 1));
        ASSERT_EQ(index, next[thread]) << method;
        ++next[thread];
    }
}
}
