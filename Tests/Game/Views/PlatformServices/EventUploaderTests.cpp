// The game's event uploader against a collector on 127.0.0.1: the stored queue and its limit,
// the filter, batches by size, a failure and its retry after the (raised) failure wait, the queue
// after a restart, the device event of a return, and an access value that never reaches the log.

#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Views/PlatformServices/EventUploader.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackRequest;
using kestrum::test::LoopbackResponse;

// A distinctive text, so that a search of the log for it can be trusted to find this value and
// nothing else.
constexpr char kUploaderAccess[] = "access-7f3c9d";

// Runs the uploader against a local server whose /events route answers with status 500 as many
// times as m_Failures says, and with the default response after that.
class EventUploaderTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        InitializeWebRequestModule();
        // Registers the fixture's store only when the name is still free. The uploader keeps its
        // queue there, and Stored() reads the same store.
        if (StoreRegistry::Find(StoreRegistry::SettingsStoreName()) == nullptr)
            StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        // Both are static and would carry over from one test to the next.
        EventUploader::s_Instance = nullptr;
        EventUploader::started = false;
        m_Server.Route("/events", [this](const LoopbackRequest&) {
            LoopbackResponse response;
            if (m_Failures.load() > 0)
            {
                --m_Failures;
                response.status = 500;
                response.reason = "Internal Server Error";
            }
            return response;
        });
    }
    void TearDown() override
    {
        EventUploader::s_Instance = nullptr;
        EventUploader::started = false;
        ShutdownWebRequestModule();
        GameFixture::TearDown();
    }
    // The waits are chosen for the tests: 0.25 s is one frame of the test loop, and 0.2 s lies
    // below the uploader's one-second minimum, so that the retry test can see it raised.
    EventUploader* MakeUploader(int32_t queueLimit = 100)
    {
        auto* uploader = KestrumEngine::GameObject::New(corvane::String::New("Events"))->AddComponent<EventUploader>();
        uploader->uploadUrl = corvane::String::New(m_Server.URL("/events").c_str());
        uploader->accessValue = corvane::String::New(kUploaderAccess);
        uploader->sourceTag = corvane::String::New("boot-1");
        uploader->queueLimit = queueLimit;
        uploader->successWait = 0.25f;
        uploader->failureWait = 0.2f;
        return uploader;
    }
    static EventUploader::Parameters* Params(std::initializer_list<std::pair<const char*, const char*>> members)
    {
        auto* parameters = EventUploader::Parameters::New();
        for (const auto& [key, value] : members)
            parameters->Add(corvane::String::New(key), corvane::String::New(value));
        return parameters;
    }
    // Reads the store and not the uploader's own list, so it shows what a restart would find. A
    // missing list gives an empty result.
    static std::vector<std::string> Stored()
    {
        std::vector<std::string> texts;
        auto* list = StoreRegistry::Find(StoreRegistry::SettingsStoreName())
                         ->GetList<corvane::String*>(corvane::String::New(EventUploader::kQueueKey), nullptr);
        if (list != nullptr)
            for (int32_t i = 0; i < list->get_Count(); ++i)
                texts.push_back(list->get_Item(i)->ToUtf8());
        return texts;
    }
    // Parses the record instead of searching its text, so the order of its members does not
    // matter.
    static std::string NameOf(const std::string& record)
    {
        auto* members =
            static_cast<EventUploader::Parameters*>(DictListJson::Deserialize(corvane::String::New(record.c_str())));
        return static_cast<corvane::String*>(members->get_Item(corvane::String::New(EventUploader::kNameMember)))
            ->ToUtf8();
    }
    // The server needs real time to answer, so there is a 2 ms sleep between checks; 2000 of them
    // allow about 4 s before the wait fails.
    bool RunUntilRequests(size_t count)
    {
        return RunFramesUntil([&] { return m_Server.RequestCount() >= count; }, 2000,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    }

    LoopbackHttpServer m_Server;
    std::atomic<int> m_Failures{0};
};

TEST_F(EventUploaderTest, TheQueueKeepsTheNewestEventsUpToItsLimitInTheSettingsStore)
{
    // With a limit of 3, e4 pushes out e1 and e5 pushes out e2, which leaves e3, e4 and e5 and
    // makes the two trim entries counted below. Begin is not called, so nothing is uploaded in the
    // meantime.
    EventUploader* uploader = MakeUploader(3);
    for (const char* name : {"e1", "e2", "e3", "e4", "e5"})
        uploader->Track(corvane::String::New(name), Params({{"level_up", "1"}}));
    const std::vector<std::string> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(NameOf(stored[0]), "e3");
    EXPECT_EQ(NameOf(stored[2]), "e5");
    // Track rewrites the key level_up to levelUp before storing, while the value stays a quoted
    // string.
    EXPECT_NE(stored[0].find("\"levelUp\":\"1\""), std::string::npos) << stored[0];
    EXPECT_NE(stored[0].find("\"version\":\"1\""), std::string::npos);
    EXPECT_EQ(EntriesContaining(EventUploader::kQueueTrimmed), 2);

    // A new run reads the same queue back.
    EventUploader* again = MakeUploader(3);
    again->LoadQueue();
    ASSERT_EQ(again->queue->get_Count(), 3);
    EXPECT_EQ(again->queue->get_Item(0)->ToUtf8(), stored[0]);
}

TEST_F(EventUploaderTest, AnEventOutsideANonEmptyFilterIsNotRecorded)
{
    EventUploader* uploader = MakeUploader();
    // The filter lists the names to let through. The other tests leave it unset, and there every
    // event is recorded.
    uploader->eventFilter = corvane::Array<corvane::String*>::New(1);
    (*uploader->eventFilter)[0] = corvane::String::New("keep");
    uploader->Track(corvane::String::New("drop"), Params({}));
    uploader->Track(corvane::String::New("keep"), Params({}));
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(NameOf(Stored()[0]), "keep");
}

TEST_F(EventUploaderTest, KeysAreRewrittenWithoutTheirSeparators)
{
    // A separator is dropped and the letter after it becomes a capital, so "a-b c" gives "aBC". A
    // run of separators counts as one, and a trailing one stays because no letter follows it.
    const std::pair<const char*, const char*> rows[] = {{"level_up", "levelUp"},  {"a-b c", "aBC"}, {"plain", "plain"},
                                                        {"two__seps", "twoSeps"}, {"end_", "end_"}, {"", ""}};
    for (const auto& [key, rewritten] : rows)
        EXPECT_EQ(EventUploader::RewriteKey(corvane::String::New(key))->ToUtf8(), rewritten) << key;
}

TEST_F(EventUploaderTest, BatchesStopAfterTheEventThatPassesTheLimit)
{
    // Three stored events of 15 000 bytes: two of them pass 20 kB (30 001 bytes with the bracket).
    const std::string big = "{\"pad\":\"" + std::string(15000 - 10, 'x') + "\"}";
    ASSERT_EQ(big.size(), 15000u);
    auto* stored = EventUploader::Queue::New();
    for (int i = 0; i < 3; ++i)
        stored->Add(corvane::String::New(big.c_str()));
    // Written before the uploader exists, so that Begin meets these events as the leftovers of an
    // earlier run.
    StoreRegistry::Find(StoreRegistry::SettingsStoreName())
        ->SetArray<corvane::String*>(corvane::String::New(EventUploader::kQueueKey), stored);
    EventUploader* uploader = MakeUploader();
    uploader->Begin(corvane::String::New("start"));
    ASSERT_TRUE(RunUntilRequests(2));
    const std::vector<LoopbackRequest> requests = m_Server.Requests();
    EXPECT_EQ(requests[0].method, "POST");
    // One event of 15 000 bytes is still under the limit, so a second is added; that one passes it
    // and closes the batch. The limit is therefore checked after adding, and a body can be larger
    // than it.
    EXPECT_EQ(requests[0].body, "[" + big + "," + big + "]");
    // The compared length is the event plus 2: the opening bracket and the comma after it.
    EXPECT_EQ(requests[1].body.substr(0, big.size() + 2), "[" + big + ",") << "the third, then the device event";
    EXPECT_NE(requests[1].body.find("\"event\":\"device\""), std::string::npos);
    // Field gives a null pointer for a header that is absent, so this has to stop the test before
    // the next line dereferences it.
    ASSERT_NE(requests[0].Field(BackendProtocol::kApplicationIdHeader), nullptr);
    EXPECT_EQ(*requests[0].Field(BackendProtocol::kApplicationIdHeader), kUploaderAccess);
    ASSERT_NE(requests[0].Field("Content-Type"), nullptr);
    EXPECT_EQ(*requests[0].Field("Content-Type"), EventUploader::kContentTypeValue);
    // The server counts a request before the uploader has dealt with the answer, so more frames
    // are needed until the sent events are removed.
    EXPECT_TRUE(RunFramesUntil([] { return Stored().empty(); }, 2000,
                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }))
        << "sent events leave the stored queue";
    EXPECT_GT(EntriesContaining("EventUploader: "), 0) << "the scan below has lines to look at";
    EXPECT_EQ(EntriesContaining(kUploaderAccess), 0) << "the access value is never logged";
}

TEST_F(EventUploaderTest, AFailureKeepsTheQueueAndResendsAfterAtLeastOneSecond)
{
    m_Failures = 1;
    EventUploader* uploader = MakeUploader();
    // The start value may be null. Nothing is stored beforehand, so the batch holds just what
    // Begin itself records.
    uploader->Begin(nullptr);
    ASSERT_TRUE(RunUntilRequests(1));
    // The wait is measured in frames, because the uploader's waits follow the loop's time and not
    // the real time spent sleeping.
    const int failedAt = m_Loop->GetFrame();
    ASSERT_TRUE(RunUntilRequests(2));
    const int retriedAt = m_Loop->GetFrame();
    EXPECT_GE(retriedAt - failedAt, 4) << "a wait of 0.2 s is raised to 1 s (four frames of 0.25 s)";
    const std::vector<LoopbackRequest> requests = m_Server.Requests();
    EXPECT_EQ(requests[1].body, requests[0].body) << "the same events again";
    EXPECT_EQ(EntriesContaining(EventUploader::kFailed), 1);
    EXPECT_TRUE(RunFramesUntil([] { return Stored().empty(); }, 2000,
                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }));
    // The successful retry emptied the queue, and no third request followed while the frames ran.
    EXPECT_EQ(m_Server.RequestCount(), 2u);
    EXPECT_EQ(EntriesContaining(kUploaderAccess), 0);
}

TEST_F(EventUploaderTest, AReturnFromTheBackgroundRecordsOneDeviceEvent)
{
    EventUploader* uploader = MakeUploader();
    uploader->OnApplicationPause(false);
    EXPECT_TRUE(Stored().empty()) << "not started yet";
    // Set directly instead of calling Begin, which records a device event of its own and would
    // spoil the count of one.
    EventUploader::started = true;
    uploader->OnApplicationPause(true);
    EXPECT_TRUE(Stored().empty());
    uploader->OnApplicationPause(false);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(NameOf(Stored()[0]), EventUploader::kDeviceEvent);
    EXPECT_NE(Stored()[0].find("\"model\":"), std::string::npos);
}
}
