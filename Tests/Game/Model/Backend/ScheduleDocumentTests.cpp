/*
 * Sends schedule requests through a transport the test answers by hand, and checks what the caller
 * hears, what is stored and what is logged. Fetch sends a request, Answer plays the reply, and
 * ScheduleNotes keeps the outcome as a letter and a document. A readable answer is stored as text
 * under kCopyKey, and a later failure is answered from that text. Some tests skip the request and
 * build a ScheduleDocument straight from JSON to check how its entries and its event are read.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/RemoteDataService.h"
#include "Game/Model/Backend/ScheduleDocument.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// The schedule the backend sends: its entries, the copy kept in the settings store and the
// fallback to that copy when the backend cannot give a readable one.

using BackendFixtures::BackendTest;

namespace schedule_document_tests
{
// Notes every outcome: the success flag and the document.
class ScheduleNotes : public corvane::Object
{
    CORVANE_CLASS(ScheduleNotes, corvane::Object)

public:
    // The list is made after NewObject, so notes have to be created through this method; otherwise
    // Heard would have no list to add to.
    static ScheduleNotes* New()
    {
        auto* made = static_cast<ScheduleNotes*>(corvane::NewObject(corvane::ClassOf<ScheduleNotes>()));
        made->documents = System::Collections::Generic::List<ScheduleDocument*>::New();
        return made;
    }
    // Binds a delegate to this object and to Heard, which is looked up by name and by its two
    // parameters. The lookup relies on the CORVANE_METHOD(Heard) entry in the class definition at
    // the end.
    ScheduleResultCallback* Callback()
    {
        return static_cast<ScheduleResultCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ScheduleResultCallback>(), this,
                                           *corvane::ClassOf<ScheduleNotes>().FindMethod("Heard", 2)));
    }
    void Heard(bool success, ScheduleDocument* document)
    {
        // One letter is added per call, so FT tells both how many answers came and in which order.
        // The list grows in step, null documents included, so letter n belongs to item n.
        s_Successes += success ? "T" : "F";
        documents->Add(document);
    }

    // Kept outside the collected object, whose members are never destroyed.
    static inline std::string s_Successes;
    System::Collections::Generic::List<ScheduleDocument*>* documents = nullptr;
};

// Three entries, of which the one at index 1 has no start. The adjacent literals join into one
// line of JSON.
const char kScheduleBody[] =
    R"({"offers":{"a":1},"event":{"state":"on","time":"2026-06-01T10:00:00Z"},"entries":[)"
    R"({"start":"2026-06-01T00:00:00Z","end":"2026-06-02T00:00:00Z","name":"first","parameters":{"x":1}},)"
    R"({"end":"2026-06-02T00:00:00Z","name":"no start","parameters":null},)"
    R"({"start":"2026-06-03T00:00:00Z","end":"2026-06-04T00:00:00Z","name":"third","parameters":null}]})";

class ScheduleDocumentTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Puts the fixture's local store under the settings name, so that the copy written by a
        // request is the one StoredCopy reads.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        m_Notes = ScheduleNotes::New();
        // The string is static and outlives the notes object, so the letters of an earlier test
        // would still be in it.
        ScheduleNotes::s_Successes.clear();
    }
    // Nothing is heard yet when this returns: the outcome comes when the test calls Answer with
    // the index of the request.
    void Fetch() { RemoteDataService::FetchSchedule(ScheduleParser::New(), Text("2.4.0"), m_Notes->Callback()); }
    corvane::String* StoredCopy() { return m_LocalStore->Get<corvane::String*>(Text(ScheduleDocument::kCopyKey)); }

    ScheduleNotes* m_Notes = nullptr;
};

TEST_F(ScheduleDocumentTest, AFirstStartWithoutNetworkHearsNothingThenADownloadIsKeptForTheNextOfflineStart)
{
    Fetch();
    ASSERT_EQ(m_Transport->Count(), 1);
    EXPECT_EQ(m_Transport->UrlAt(0), std::string(kBaseAddress) +
                                         "/schedule?client_version=2.4.0&format=entries&language=" +
                                         Localization::get_Language()->ToUtf8() + "&");
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kAuthorizationHeader), "<none>");
    // Status 0 with an error text plays a connection that failed. No copy has been stored yet, so
    // the caller hears a failure with a null document.
    m_Transport->Answer(0, 0, "", "Could not connect");
    EXPECT_EQ(ScheduleNotes::s_Successes, "F");
    EXPECT_EQ(m_Notes->documents->get_Item(0), nullptr);

    Fetch();
    // The transport goes on counting across calls, so the second request has index 1 and the third
    // index 2.
    m_Transport->Answer(1, 200, kScheduleBody);
    ASSERT_EQ(ScheduleNotes::s_Successes, "FT");
    ScheduleDocument* fresh = m_Notes->documents->get_Item(1);
    EXPECT_FALSE(fresh->FromCache);
    EXPECT_TRUE(fresh->SecondObjectFlag);
    ASSERT_NE(StoredCopy(), nullptr);
    EXPECT_EQ(StoredCopy()->ToUtf8(), kScheduleBody);

    Fetch();
    m_Transport->Answer(2, 0, "", "Could not connect");
    ASSERT_EQ(ScheduleNotes::s_Successes, "FTT");
    ScheduleDocument* cached = m_Notes->documents->get_Item(2);
    EXPECT_TRUE(cached->FromCache);
    // The cached document comes from the stored text, so the entry without a start is left out
    // again and both counts are 2.
    ASSERT_EQ(cached->Entries->get_Count(), fresh->Entries->get_Count());
    EXPECT_EQ(cached->Entries->get_Item(1)->Name->ToUtf8(), "third");
}

TEST_F(ScheduleDocumentTest, AnEntryWithoutAStartIsLeftOutWithOneErrorNamingItsIndex)
{
    ScheduleDocument* document = ScheduleDocument::New(Text(kScheduleBody), false);
    ASSERT_EQ(document->Entries->get_Count(), 2);
    EXPECT_EQ(document->Entries->get_Item(0)->Name->ToUtf8(), "first");
    EXPECT_EQ(document->Entries->get_Item(1)->Name->ToUtf8(), "third");
    // The index in the message is the position in the JSON array. The entry without a start is
    // number 1 there, although position 1 of the finished list holds third.
    EXPECT_EQ(ErrorsContaining(std::string(ScheduleDocument::kEntryUnreadable) + "1"), 1);
    // The prefix alone also matches just once, so neither of the other two entries was reported.
    EXPECT_EQ(ErrorsContaining(ScheduleDocument::kEntryUnreadable), 1);
    // Ticks are compared, so the hour must come through as written: 10:00Z reads as 10 o'clock,
    // with no shift to a local time.
    EXPECT_EQ(document->SecondObjectTime.get_Ticks(), System::DateTime::Create(2026, 6, 1, 10).get_Ticks());
}

TEST_F(ScheduleDocumentTest, AnEntryOfOneInstantIsActiveUpcomingAndEndedThen)
{
    ScheduleDocument* document = ScheduleDocument::New(
        Text(R"({"offers":null,"event":{"state":"off","time":"2026-06-01T10:00:00Z"},"entries":[)"
             R"({"start":"2026-06-01T00:00:00Z","end":"2026-06-01T00:00:00Z","name":"now","parameters":null}]})"),
        false);
    ASSERT_EQ(document->Entries->get_Count(), 1);
    ScheduleEntry* entry = document->Entries->get_Item(0);
    const System::DateTime instant = System::DateTime::Create(2026, 6, 1);
    // Start, end and the time asked about are equal here, and the three checks include their
    // limits, so they overlap at this instant. One second later only HasEnded remains true.
    EXPECT_TRUE(entry->IsActive(instant));
    EXPECT_TRUE(entry->IsUpcoming(instant));
    EXPECT_TRUE(entry->HasEnded(instant));
    const System::DateTime later = System::DateTime::Create(2026, 6, 1, 0, 0, 1);
    EXPECT_FALSE(entry->IsActive(later));
    EXPECT_FALSE(entry->IsUpcoming(later));
    EXPECT_TRUE(entry->HasEnded(later));
    // A null offers value and an event that is off are both valid: the document is still built,
    // with a null FirstObject and a false flag.
    EXPECT_EQ(document->FirstObject, nullptr);
    EXPECT_FALSE(document->SecondObjectFlag);
}

TEST_F(ScheduleDocumentTest, UnreadableAnswersFallBackAndADamagedCopyStillAnswersTheCaller)
{
    const struct
    {
        const char* name;
        const char* copy;
        int32_t status;
        const char* body;
        // T when the stored copy could answer, F when neither the reply nor the copy could be
        // read.
        const char* heard;
        // The sum over two messages, one for an unreadable reply and one for an unreadable copy.
        int errors;
    } cases[] = {
        {"an unreadable answer with a good copy", kScheduleBody, 200, R"({"offers":{}})", "T", 1},
        {"an unreadable answer without a copy", "", 200, "[]", "F", 1},
        {"a failure with a damaged copy", R"({"event":null})", 500, "", "F", 1},
        {"a failure with a copy that is no JSON", "not json", 500, "", "F", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the request goes out, so the fallback meets this row's copy and not what the
        // previous row left.
        m_LocalStore->Set<corvane::String*>(Text(ScheduleDocument::kCopyKey), Text(c.copy));
        // New notes and an emptied string make the letters and item 0 belong to this row alone.
        m_Notes = ScheduleNotes::New();
        ScheduleNotes::s_Successes.clear();
        const int before =
            ErrorsContaining(ScheduleRequest::kDocumentUnreadable) + ErrorsContaining(ScheduleRequest::kCopyUnreadable);
        // Taken before Fetch, the count equals the index the new request will get.
        const int32_t index = m_Transport->Count();
        Fetch();
        // The error text goes with the failing status only; a row with status 200 has to fail
        // through its body.
        m_Transport->Answer(index, c.status, c.body, c.status == 200 ? "" : "HTTP/1.1 500 Internal Server Error");
        EXPECT_EQ(ScheduleNotes::s_Successes, c.heard) << "the caller hears exactly once";
        EXPECT_EQ(ErrorsContaining(ScheduleRequest::kDocumentUnreadable) +
                      ErrorsContaining(ScheduleRequest::kCopyUnreadable) - before,
                  c.errors);
        // On an F row there is no document whose origin could be checked.
        if (std::string(c.heard) == "T")
        {
            EXPECT_TRUE(m_Notes->documents->get_Item(0)->FromCache);
        }
    }
}

TEST_F(ScheduleDocumentTest, ATimedOutAnswerIsAskedAgainBeforeTheCopyIsUsed)
{
    Fetch();
    // Status 408 is not final: a retry is asked for and the caller has heard nothing so far. The
    // status 500 of the rows above, by contrast, goes on to the copy at once.
    m_Transport->Answer(0, 408, R"({"status":2})", "Request timed out");
    EXPECT_EQ(m_Transport->retriesAsked, 1);
    EXPECT_EQ(ScheduleNotes::s_Successes, "") << "the retry answers";
}
}

CORVANE_DEFINE_CLASS(schedule_document_tests::ScheduleNotes, BackendFixtures::BackendTestsAssembly, "Tests",
                     "ScheduleNotes", corvane::kClassPublic, CORVANE_FIELD(documents, corvane::kFieldPrivate),
                     CORVANE_METHOD(Heard))
