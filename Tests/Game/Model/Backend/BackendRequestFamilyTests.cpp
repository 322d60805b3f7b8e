#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/ItemListApi.h"
#include "Game/Model/Backend/PlayerItemService.h"
#include "Game/Model/Backend/PlayerMessageService.h"
#include "Game/Model/Backend/ScoreListApi.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The small request families: what each sends, and what its completion makes of the answer.

using BackendFixtures::BackendTest;

namespace backend_request_family_tests
{
// Notes every callback: "<count or number>" per call, and the last list.
class FamilyNotes : public corvane::Object
{
    CORVANE_CLASS(FamilyNotes, corvane::Object)

public:
    static FamilyNotes* New() { return static_cast<FamilyNotes*>(corvane::NewObject(corvane::ClassOf<FamilyNotes>())); }
    template<class Delegate>
    Delegate* To(const char* method, int arguments)
    {
        return static_cast<Delegate*>(System::MulticastDelegate::New(
            corvane::ClassOf<Delegate>(), this, *corvane::ClassOf<FamilyNotes>().FindMethod(method, arguments)));
    }
    // The count of whichever list type the request gives.
    template<class... Elements>
    static int32_t CountOfList(corvane::Object* list)
    {
        int32_t count = -1;
        (
            [&] {
                if (auto* typed = dynamic_cast<System::Collections::Generic::List<Elements*>*>(list))
                    count = typed->get_Count();
            }(),
            ...);
        return count;
    }
    void HeardList(corvane::Object* list, BackendResponse*)
    {
        last = list;
        s_Heard.push_back(std::to_string(
            CountOfList<ItemAttachment, ItemSummary, corvane::String, ItemTimeRecord, PlayerItem>(list)));
    }
    void HeardNumber(int32_t number, BackendResponse*) { s_Heard.push_back("#" + std::to_string(number)); }
    void HeardDone() { s_Heard.push_back("done"); }
    void HeardItems(System::Collections::Generic::List<ItemRecord*>* items, BackendResponse*)
    {
        last = items;
        s_Heard.push_back(std::to_string(items->get_Count()));
    }
    void HeardScores(System::Collections::Generic::List<ScoreEntry*>* entries, BackendResponse*)
    {
        last = entries;
        s_Heard.push_back(std::to_string(entries->get_Count()));
    }
    void HeardMessages(System::Collections::Generic::List<PlayerMessage*>* messages, BackendResponse*)
    {
        last = messages;
        s_Heard.push_back(std::to_string(messages->get_Count()));
    }

    // Kept outside the collected object, whose members are never destroyed.
    static inline std::vector<std::string> s_Heard;
    corvane::Object* last = nullptr;
};

System::Collections::Generic::List<corvane::String*>* FamilyIds(std::initializer_list<const char*> ids)
{
    auto* list = System::Collections::Generic::List<corvane::String*>::New();
    for (const char* id : ids)
        list->Add(corvane::String::New(id));
    return list;
}

class BackendRequestFamilyTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        AccountRecord::get_Instance()->accountId = Text("acc-1");
        m_Notes = FamilyNotes::New();
        FamilyNotes::s_Heard.clear();
    }
    std::string Url(int32_t index) { return m_Transport->UrlAt(index).substr(sizeof(kBaseAddress)); }

    FamilyNotes* m_Notes = nullptr;
};

TEST_F(BackendRequestFamilyTest, EveryRequestGoesToItsAddressWithItsFieldsAndTheAccount)
{
    auto* list = m_Notes->To<PlayerItemListCallback>("HeardList", 2);
    auto* number = m_Notes->To<PlayerItemNumberCallback>("HeardNumber", 2);
    auto* value = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>::New();
    value->Add(Text("a"), Text("b"));
    const struct
    {
        const char* name;
        std::function<void()> send;
        const char* url;
        std::vector<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {"attachments",
         [&] { ItemQueryService::ListAttachments(Text("x y"), 1, 2, list); },
         "items/attachments?q=x%20y&from=1&count=2",
         {}},
        {"summaries", [&] { ItemQueryService::ListSummaries(Text("a&b"), list); }, "items/summaries?q=a%26b", {}},
        {"an object",
         [&] { PlayerItemService::PostObject(1, Text("t"), value, list); },
         "items/object",
         {{"kind", "Friends"}, {"text", "t"}, {"object", R"({"a":"b"})"}}},
        {"ids to accept",
         [&] {
             PlayerItemService::PostIdListA(FamilyIds({"p1", "p2"}), list);
         },
         "items/accept",
         {{"ids", "p1,p2"}}},
        {"ids to decline",
         [&] { PlayerItemService::PostIdListB(FamilyIds({"p3"}), list); },
         "items/decline",
         {{"ids", "p3"}}},
        {"timed texts",
         [&] { PlayerItemService::ListTimedTexts(Text("p 9"), 3, list); },
         "items/history?target=p%209&number=3",
         {}},
        {"items for a token",
         [&] { PlayerItemService::ListForSocialToken(Text("tok/1"), 4, list); },
         "items/social?token=tok%2F1&number=4",
         {}},
        {"items", [&] { PlayerItemService::ListItems(list); }, "items/all", {}},
        {"a number",
         [&] { PlayerItemService::GetNumberFor(Text("p1"), 5, number); },
         "items/count?target=p1&number=5",
         {}},
        {"a number for many",
         [&] {
             PlayerItemService::GetNumberForMany(FamilyIds({"p1", "p2"}), 6, number);
         },
         "items/count?ids=p1%2Cp2&number=6",
         {}},
        {"messages of a kind",
         [&] {
             PlayerMessageService::GetMessages(5, 90, Text("a b"), Text("c&d"),
                                               m_Notes->To<PlayerMessageListCallback>("HeardMessages", 2));
         },
         "messages/list?kind=Social&count=90&text=a%20b&after=c%26d",
         {}},
        {"messages of players",
         [&] {
             PlayerMessageService::GetMessagesFor(FamilyIds({"p1", "p2"}), 3, Text("t"), Text("o"),
                                                  m_Notes->To<PlayerMessageListCallback>("HeardMessages", 2));
         },
         "messages/for?ids=p1%2Cp2&count=3&text=t&after=o",
         {}},
        {"item list without a filter",
         [&] { ItemListApi::GetItems(m_Notes->To<ItemListCallback>("HeardItems", 2), nullptr, true); },
         "items?archived=True",
         {}},
        {"item list with an empty filter",
         [&] {
             ItemListApi::GetItems(m_Notes->To<ItemListCallback>("HeardItems", 2), corvane::String::Empty(), false);
         },
         "items?archived=False&filter=",
         {}},
        {"score entries",
         [&] { ScoreListApi::GetEntries(Text("weekly"), 0, 1000, m_Notes->To<ScoreListCallback>("HeardScores", 2)); },
         "scores/weekly/range/1000/0",
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int32_t index = m_Transport->Count();
        c.send();
        ASSERT_EQ(m_Transport->Count(), index + 1);
        EXPECT_EQ(Url(index), c.url);
        EXPECT_EQ(m_Transport->HeaderAt(index, BackendProtocol::kAuthorizationHeader), "acc-1");
        for (const auto& [field, expected] : c.fields)
            EXPECT_EQ(m_Transport->FieldAt(index, field), expected) << field;
        EXPECT_EQ(m_Transport->fields->get_Item(index) != nullptr, !c.fields.empty()) << "a post carries a form";
    }
}

TEST_F(BackendRequestFamilyTest, AFailedAnswerGivesEmptyResultsAndEachCallbackOnce)
{
    ItemQueryService::ListSummaries(Text("q"), m_Notes->To<PlayerItemListCallback>("HeardList", 2));
    PlayerItemService::GetNumberFor(Text("p1"), 1, m_Notes->To<PlayerItemNumberCallback>("HeardNumber", 2));
    PlayerItemService::SendTo(Text("p1"), Text("gift"), 2, 1, m_Notes->To<System::Action>("HeardDone", 0));
    PlayerItemService::SendTo(Text("p2"), Text("gift"), 2, 1, m_Notes->To<System::Action>("HeardDone", 0));
    ItemListApi::GetItems(m_Notes->To<ItemListCallback>("HeardItems", 2), nullptr, false);
    m_Transport->Answer(0, 500, R"({"status":100,"summaries":[{"id":"a","label":"b","owner":"c"}]})", "HTTP 500");
    m_Transport->Answer(1, 404, R"({"status":100,"count":7})", "HTTP 404");
    m_Transport->Answer(2, 500, "", "HTTP 500");
    m_Transport->Answer(3, 200, R"({"status":100})");
    m_Transport->Answer(4, 0, "", "no network");
    EXPECT_EQ(FamilyNotes::s_Heard, (std::vector<std::string>{"0", "#0", "done", "done", "0"}));
    EXPECT_EQ(m_Transport->FieldAt(2, "value"), "gift");
}

TEST_F(BackendRequestFamilyTest, ItemsAreReadWithTheirRulesAndBadOnesAreLeftOutAndLogged)
{
    ItemListApi::GetItems(m_Notes->To<ItemListCallback>("HeardItems", 2), nullptr, false);
    m_Transport->Answer(
        0, 200,
        R"({"status":100,"items":[)"
        R"({"kind":"k","source":"s","target":"t","title":"T","body":"B","date":"2026-03-01T10:00:00Z","read":"yes"},)"
        R"({"kind":"k","source":"s","target":"t","title":"T","body":"B","read":"True"},)"
        R"({"kind":"k","source":"s","target":"t","title":"T","body":"B","date":"2026-03-01T10:00:00Z","read":"true"}]})");
    auto* items = static_cast<System::Collections::Generic::List<ItemRecord*>*>(m_Notes->last);
    ASSERT_EQ(items->get_Count(), 2) << "the element without a date is skipped";
    EXPECT_FALSE(items->get_Item(0)->Flag) << "a text that is no flag reads false";
    EXPECT_TRUE(items->get_Item(1)->Flag);
    EXPECT_EQ(items->get_Item(0)->GetHeader(Text(ItemRecord::kOwnerKey)), nullptr);
    EXPECT_EQ(items->get_Item(0)->GetHeader(Text(ItemRecord::kSourceKey))->ToUtf8(), "s");
    EXPECT_EQ(items->get_Item(0)->Time.get_Ticks(), System::DateTime::Create(2026, 3, 1, 10).get_Ticks());
    EXPECT_EQ(ErrorsContaining("index 1"), 1) << "one logged skip";

    EXPECT_EQ(ItemContent::Make(Text("a"), Text("b"), Text("c"), Text("d"), corvane::String::Empty())->get_Count(), 4);
    EXPECT_EQ(ItemContent::Make(Text("a"), Text("b"), Text("c"), Text("d"), Text("e"))->get_Count(), 5);
}

TEST_F(BackendRequestFamilyTest, AttachmentsAreMatchedByTheIdTheExtraNamesAndAFailedMatchHarmsNoOther)
{
    PlayerItemService::ListForSocialToken(Text("tok"), 1, m_Notes->To<PlayerItemListCallback>("HeardList", 2));
    const char* item = R"({"item_title":"T","text":null,"image":null,"link":null,"id":"%s","time":"x","extra":%s})";
    char first[256], second[256], third[256];
    std::snprintf(first, sizeof first, item, "i1", R"({"attachment_id":"a2"})");
    std::snprintf(second, sizeof second, item, "i2", "null");
    std::snprintf(third, sizeof third, item, "i3", R"({"attachment_id":"a9"})");
    m_Transport->Answer(0, 200,
                        std::string(R"({"status":100,"items":[)") + first + "," + second + "," + third +
                            R"(],"attachments":[{"id":"a1","data":"one"},{"id":"a2","data":"two"},{"data":"no id"}]})");
    auto* items = static_cast<System::Collections::Generic::List<PlayerItem*>*>(m_Notes->last);
    ASSERT_EQ(items->get_Count(), 3);
    ASSERT_NE(items->get_Item(0)->Attachment, nullptr);
    EXPECT_EQ(items->get_Item(0)->Attachment->Data->ToUtf8(), "two");
    EXPECT_EQ(items->get_Item(1)->Attachment, nullptr) << "no extra: logged, no attachment";
    EXPECT_EQ(items->get_Item(2)->Attachment, nullptr) << "the attachment without an id stops the search";
    EXPECT_EQ(EntriesContaining(PlayerItemService::kMatchFailed), 2);
}

TEST_F(BackendRequestFamilyTest, MessagesKeepTheirOptionalMemberAndTimesBecomeLocal)
{
    PlayerMessageService::GetMessages(1, 2, Text("t"), Text("o"),
                                      m_Notes->To<PlayerMessageListCallback>("HeardMessages", 2));
    m_Transport->Answer(
        0, 200,
        R"({"status":100,"messages":[)"
        R"({"time":" 2026-05-01T12:00:00 ","sender":"p1","type":"gift","value":3},)"
        R"({"time":"2026-05-01T14:00:00+02:00","sender":"p2","type":"request","value":"x","extra":{"a":1}},)"
        R"({"time":"not a time","sender":"p3","type":"gift","value":1}]})");
    auto* messages = static_cast<System::Collections::Generic::List<PlayerMessage*>*>(m_Notes->last);
    ASSERT_EQ(messages->get_Count(), 2);
    EXPECT_EQ(messages->get_Item(0)->Extra, nullptr);
    EXPECT_NE(messages->get_Item(1)->Extra, nullptr);
    const System::DateTime noon = System::DateTime::Create(2026, 5, 1, 12, 0, 0, 0, System::DateTime::kUtc);
    EXPECT_EQ(messages->get_Item(0)->Time.get_Ticks(), noon.ToLocalTime().get_Ticks()) << "taken as universal";
    EXPECT_EQ(messages->get_Item(1)->Time.get_Ticks(), noon.ToLocalTime().get_Ticks()) << "the same instant";

    const struct
    {
        int64_t seconds;
        const char* label;
    } ages[] = {{26 * 3600, "1d"}, {30, "30s"}, {3 * 3600 + 5, "3h"}, {61, "1m"}, {0, "0s"}};
    for (const auto& age : ages)
        EXPECT_EQ(PlayerMessageService::AgeLabel(
                      System::TimeSpan::FromTicks(age.seconds * System::TimeSpan::kTicksPerSecond)),
                  age.label);
}

TEST_F(BackendRequestFamilyTest, AScoreWithoutAValueCountsAsNothingAndThePositionIsRead)
{
    ScoreListApi::GetEntries(Text("weekly"), 0, 10, m_Notes->To<ScoreListCallback>("HeardScores", 2));
    m_Transport->Answer(0, 200,
                        R"({"status":100,"entries":[{"name":"ada","country":null,"score":null,"position":1},)"
                        R"({"name":"bo","country":"x","score":"12.5","position":"2"}]})");
    auto* entries = static_cast<System::Collections::Generic::List<ScoreEntry*>*>(m_Notes->last);
    ASSERT_EQ(entries->get_Count(), 2);
    EXPECT_EQ(entries->get_Item(0)->Value, 0.0);
    EXPECT_EQ(entries->get_Item(1)->Value, 12.5);
    EXPECT_EQ(entries->get_Item(1)->Position, 2);
}
}

CORVANE_DEFINE_CLASS(backend_request_family_tests::FamilyNotes, BackendFixtures::BackendTestsAssembly, "Tests",
                     "FamilyNotes", corvane::kClassPublic, CORVANE_FIELD(last, corvane::kFieldPrivate),
                     CORVANE_METHOD(HeardList), CORVANE_METHOD(HeardNumber), CORVANE_METHOD(HeardDone),
                     CORVANE_METHOD(HeardItems), CORVANE_METHOD(HeardScores), CORVANE_METHOD(HeardMessages))

namespace backend_request_family_tests
{
TEST_F(BackendRequestFamilyTest, DevicePostsCarryTheInstallIdentifierAndNoAccountAndAPositionIsRead)
{
    BackendResponseCallback* ignored = BackendFixtures::ResponseRecorder::New()->Callback();
    DeviceApi::PostTextWithFlags(Text("push-1"), true, false, ignored);
    DeviceApi::PostText(Text("push-2"), ignored);
    ASSERT_EQ(m_Transport->Count(), 2);
    EXPECT_EQ(Url(0), DeviceApi::kFlagsPath);
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kAuthorizationHeader), "<none>");
    EXPECT_EQ(m_Transport->fields->get_Item(0)->get_Count(), 4);
    EXPECT_EQ(m_Transport->fields->get_Item(1)->get_Count(), 2);
    EXPECT_TRUE(m_Transport->fields->get_Item(1)->ContainsKey(Text(BackendProtocol::kInstallIdKey)));

    ScoreListApi::GetPosition(Text("weekly"), m_Notes->To<ScorePositionCallback>("HeardNumber", 2));
    EXPECT_EQ(Url(2), "scores/weekly/position");
    m_Transport->Answer(2, 200, R"({"status":100,"position":17})");
    EXPECT_EQ(FamilyNotes::s_Heard, (std::vector<std::string>{"#17"}));
}
}
