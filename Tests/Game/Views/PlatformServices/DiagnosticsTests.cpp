// Launch-argument settings, self-check reports and their roots, the self-check behaviours, and
// the web-page helpers (reply members, query maps, the portrait window, the page call).

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/LaunchArguments.h"
#include "Game/Model/PlatformServices/WebPageSupport.h"
#include "Game/Views/PlatformServices/SelfCheck.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A screen of a fixed size that notes the resolutions asked of it.
class DiagnosticsScreen : public ScreenManager
{
public:
    DiagnosticsScreen(int32_t width, int32_t height) : m_Width(width), m_Height(height) {}
    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }
    // Notes the request before passing it on, so the base class still handles it as usual. The
    // refresh rate is passed on but not noted.
    void SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override
    {
        requested.push_back({width, height, fullscreen});
        ScreenManager::SetRequestedResolution(width, height, fullscreen, refreshRate);
    }
    struct Request
    {
        int32_t width, height, fullscreen;
    };
    std::vector<Request> requested;

private:
    int32_t m_Width;
    int32_t m_Height;
};

// Copies the entries into an ordered standard map, so that a comparison does not depend on the
// dictionary's order. Keys and values are read directly and must not be null.
std::map<std::string, std::string> DiagnosticsEntries(
    System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>* map)
{
    std::map<std::string, std::string> entries;
    for (auto entry : *map)
        entries[entry.key->ToUtf8()] = entry.value->ToUtf8();
    return entries;
}

// The command line belongs to the whole process, so the fixture saves it before each test and puts
// it back afterwards. Without that, later tests would see the arguments of the last row.
class DiagnosticsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Arguments = corvane::GetCommandLineArguments();
    }
    void TearDown() override
    {
        SetArguments(m_Arguments);
        GameFixture::TearDown();
    }
    // The count comes from the list, so an empty list stands for a process started with no
    // arguments at all, not even a program name.
    static void SetArguments(const std::vector<std::string>& arguments)
    {
        std::vector<const char*> pointers;
        for (const std::string& argument : arguments)
            pointers.push_back(argument.c_str());
        corvane::SetCommandLineArguments(static_cast<int>(pointers.size()), pointers.data());
    }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }

    std::vector<std::string> m_Arguments;
};

// A part must split at "=" into exactly two pieces. Both "flag" and "c=x=y" fail that, so their
// row expects two warnings and keeps only a. For a repeated key the first value stays and one
// warning is logged. Without a marked argument the result is empty, with an error.
TEST_F(DiagnosticsTest, TheMarkedArgumentsPartsBecomeSettings)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> settings;
        int warnings;
        int errors;
    };
    const Row rows[] = {
        {"two parts", {"player", "--settings=a=1;b=2"}, {{"a", "1"}, {"b", "2"}}, 0, 0},
        {"repeated key", {"player", "--settings=a=1;a=2"}, {{"a", "1"}}, 1, 0},
        {"part without =", {"player", "--settings=a=1;flag;c=x=y"}, {{"a", "1"}}, 2, 0},
        {"first marked only", {"player", "x", "--settings=k=v", "--settings=k=w"}, {{"k", "v"}}, 0, 0},
        {"none marked", {"player", "--other"}, {}, 0, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetArguments(row.arguments);
        // The log keeps growing over the rows, so the counts are taken before and after and
        // subtracted. Errors are taken off the matching entries to leave the warnings.
        const int warnings = EntriesContaining("LaunchArguments: a ") - ErrorsContaining("LaunchArguments: a ");
        const int errors = ErrorsContaining(LaunchArguments::kNoMarked);
        EXPECT_EQ(DiagnosticsEntries(LaunchArguments::Parse()), row.settings);
        EXPECT_EQ(EntriesContaining("LaunchArguments: a ") - ErrorsContaining("LaunchArguments: a ") - warnings,
                  row.warnings);
        EXPECT_EQ(ErrorsContaining(LaunchArguments::kNoMarked) - errors, row.errors);
    }
    SetArguments({"player", "--settings=a=1"});
    EXPECT_EQ(LaunchArguments::Get(Str("a"))->ToUtf8(), "1");
    // An unknown setting gives an empty string, not null, together with an error that names the
    // setting and the joined arguments.
    EXPECT_EQ(LaunchArguments::Get(Str("zz"))->ToUtf8(), "");
    EXPECT_EQ(ErrorsContaining("LaunchArguments: no setting 'zz' in 'player --settings=a=1'"), 1);
    SetArguments({});
    EXPECT_EQ(LaunchArguments::Joined()->ToUtf8(), "");
    EXPECT_EQ(ErrorsContaining(LaunchArguments::kNoArguments), 1);
}

// The first part covers checks without an object, the second those that add the name of the root
// they belong to. The counts go up through the test because the log is not emptied in between.
TEST_F(DiagnosticsTest, AssertionsLogOnlyFailuresAndNameTheSelfCheckRoot)
{
    SelfCheck::Assert(true, Str("never shown"));
    SelfCheck::Assert(true);
    EXPECT_EQ(EntriesContaining(SelfCheck::kFailText), 0);
    EXPECT_EQ(EntriesContaining("never shown"), 0);
    SelfCheck::Assert(false, Str("the count is wrong"));
    EXPECT_EQ(EntriesContaining(SelfCheck::kFailText), 1);
    EXPECT_EQ(EntriesContaining("the count is wrong"), 1);
    SelfCheck::Fail(Str(""));
    EXPECT_EQ(EntriesContaining(SelfCheck::kFailText), 2) << "an empty reason adds no line";

    using KestrumEngine::GameObject;
    // The tree is SceneRoot > Check > Child > Grandchild, with UnderRoot directly below SceneRoot
    // and Loose on its own. SceneRoot and Check carry the marker.
    GameObject* scene = GameObject::New(Str("SceneRoot"));
    scene->AddComponent<SelfCheckRoot>();
    GameObject* check = GameObject::New(Str("Check"));
    check->AddComponent<SelfCheckRoot>();
    check->get_transform()->SetParent(scene->get_transform());
    GameObject* child = GameObject::New(Str("Child"));
    child->get_transform()->SetParent(check->get_transform());
    GameObject* grandchild = GameObject::New(Str("Grandchild"));
    grandchild->get_transform()->SetParent(child->get_transform());
    GameObject* loose = GameObject::New(Str("Loose"));
    GameObject* underRoot = GameObject::New(Str("UnderRoot"));
    underRoot->get_transform()->SetParent(scene->get_transform());

    // The search climbs from Grandchild past the unmarked Child and stops at Check, the nearest
    // marked object. UnderRoot and Loose meet no marked object that counts, so each is its own
    // root.
    EXPECT_EQ(SelfCheck::FindRoot(grandchild), check);
    EXPECT_EQ(SelfCheck::FindRoot(check), check) << "the marked object itself";
    EXPECT_EQ(SelfCheck::FindRoot(underRoot), underRoot) << "a root is never examined for the marker";
    EXPECT_EQ(SelfCheck::FindRoot(loose), loose);
    // Two lines are logged, the general failure text and the reason, and both end with the root's
    // name.
    SelfCheck::Assert(grandchild, false, Str("wrong colour"));
    EXPECT_EQ(EntriesContaining(std::string(SelfCheck::kFailText) + " (in Check)"), 1);
    EXPECT_EQ(EntriesContaining("wrong colour (in Check)"), 1);
    SelfCheck::Pass(loose);
    EXPECT_EQ(EntriesContaining(std::string(SelfCheck::kPassText) + " (in Loose)"), 1);
}

// The constructor cuts off the ".scene" ending. The first kind then compares its stored name with
// the file name alone, so "Lights" matches in whatever folder, while "Checks/Lights" does not
// match even its own path. The second kind compares the path as a whole, so the same file name in
// another folder fails.
TEST_F(DiagnosticsTest, SceneAnnotationsMatchByNameAndTheSecondByWholePath)
{
    SelfCheckSceneAttribute* byName = SelfCheckSceneAttribute::New(Str("Checks/Lights.scene"));
    EXPECT_EQ(byName->sceneName->ToUtf8(), "Checks/Lights");
    SelfCheckSceneAttribute* plain = SelfCheckSceneAttribute::New(Str("Lights"));
    EXPECT_TRUE(plain->Match(Str("Assets/Checks/Lights.scene")));
    EXPECT_FALSE(plain->Match(Str("Assets/Checks/Shadows.scene")));
    EXPECT_FALSE(byName->Match(Str("Checks/Lights")));
    SelfCheckScenePathAttribute* path = SelfCheckScenePathAttribute::New(Str("Checks/Lights.scene"));
    EXPECT_TRUE(path->Match(Str("Checks/Lights")));
    EXPECT_TRUE(path->Match(Str("Other/Lights.scene")) == false);

    EXPECT_EQ(SelfCheckExpectationAttribute::New()->succeed, 0);
    // An expectation made from a number has an empty array of error types, not null. One made from
    // names keeps the array it was given.
    EXPECT_EQ(SelfCheckExpectationAttribute::New(1)->errorTypes->GetLength(), 0u);
    auto* names = corvane::Array<corvane::String*>::New(1);
    (*names)[0] = Str("NullReferenceException");
    EXPECT_EQ(SelfCheckExpectationAttribute::New(names)->succeed, 0);
    EXPECT_EQ(SelfCheckExpectationAttribute::New(names)->errorTypes, names);
}

TEST_F(DiagnosticsTest, TheSelfCheckBehavioursReportAnExceptionAndRunTheStoresInMemory)
{
    KestrumEngine::GameObject* object = KestrumEngine::GameObject::New(Str("Checks"));
    object->AddComponent<ExceptionSelfCheck>();
    // The registry is shared, so it is emptied first. The settings store is then registered and
    // the game store left out, which covers both cases in one frame: a store that exists and one
    // that has to be made.
    StoreRegistry::Clear();
    KeyValueStore* registered = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(9));
    StoreRegistry::Register(StoreRegistry::SettingsStoreName(), registered);
    object->AddComponent<MemoryStoresSelfCheck>();
    m_Loop->RunFrame();
    EXPECT_EQ(ErrorsContaining(ExceptionSelfCheck::kContext), 1);
    EXPECT_EQ(EntriesContaining(SelfCheck::kPassText), 1);
    EXPECT_EQ(EntriesContaining(MemoryStoresSelfCheck::kStarting), 1);
    EXPECT_EQ(StoreRegistry::Find(StoreRegistry::SettingsStoreName()), registered) << "the back end was added to it";
    KeyValueStore* game = StoreRegistry::Find(StoreRegistry::GameStoreName());
    ASSERT_NE(game, nullptr);
    // The write goes through the store and is then looked for in the memory entries, which shows
    // that the new store really uses the memory back end.
    game->Set<corvane::String*>(Str("k"), Str("v"));
    EXPECT_TRUE(StoreRegistry::GetMemoryEntries(StoreRegistry::GameStoreName())->ContainsKey(Str("k")));
}

// The last value of a repeated key wins here, so a=1 and a=3 give 3, whereas the launch arguments
// keep the first. Parts that do not split into exactly one key and one value are dropped, and a
// second "?" ends the query. Empty, null and query-free addresses give an empty map.
TEST_F(DiagnosticsTest, QueryMapsAndReplyMembers)
{
    struct Row
    {
        const char* url;
        std::map<std::string, std::string> query;
    };
    const Row rows[] = {
        {"https://example.test/page", {}},
        {"https://example.test/page?a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"https://example.test/?a=1&flag&a=3&c=x=y", {{"a", "3"}}},
        {"?k=v?ignored=1", {{"k", "v"}}},
        {"", {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(DiagnosticsEntries(WebPageSupport::QueryMap(Str(row.url))), row.query);
    }
    EXPECT_TRUE(DiagnosticsEntries(WebPageSupport::QueryMap(nullptr)).empty());

    // Valid text whose top level is an array is not an object and gives null.
    EXPECT_EQ(WebPageSupport::ParseObject(Str("[1, 2]")), nullptr);
    EXPECT_NE(WebPageSupport::ParseObject(Str("{\"a\": 1}")), nullptr);
    // A missing member counts as an empty list, but a member of the wrong kind, a list where an
    // object is expected, raises a cast exception.
    EXPECT_EQ(WebPageSupport::RequestList(Str("{}"))->get_Count(), 0);
    EXPECT_EQ(WebPageSupport::RequestList(Str(R"({"apprequests": {"data": [1, 2, 3]}})"))->get_Count(), 3);
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [] { WebPageSupport::RequestList(corvane::String::New(R"({"apprequests": [1]})")); }),
              "InvalidCastException");
    EXPECT_EQ(DiagnosticsEntries(WebPageSupport::SenderMap(
                  Str(R"({"data": [{"id": "7", "name": "Ada"}, {"id": "8", "name": "Bo"}]})"))),
              (std::map<std::string, std::string>{{"7", "Ada"}, {"8", "Bo"}}));
    EXPECT_EQ(EntriesContaining("WebPageSupport: 2 senders"), 1);
    // A repeated id raises an exception instead of overwriting the first name, unlike a repeated
    // key in a query map.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] {
                  WebPageSupport::SenderMap(
                      corvane::String::New(R"({"data": [{"id": "7", "name": "A"}, {"id": "7", "name": "B"}]})"));
              }),
              "ArgumentException");
}

// The width is height * 3 / 4, with halves going to the even number: 1002 gives 751.5 and so 752,
// while 1006 gives 754.5 and so 754. Rounding halves up would pass the first and fail the second.
TEST_F(DiagnosticsTest, ThePortraitWindowIsThreeQuartersAsWideAsTheScreenIsHigh)
{
    ScreenManager* previous = GetScreenManager();
    struct Row
    {
        int32_t height;
        int32_t width;
    };
    for (const Row& row : {Row{1000, 750}, Row{1002, 752}, Row{1006, 754}, Row{8, 6}})
    {
        SCOPED_TRACE(row.height);
        // The screen lives for one pass of the loop, so the previous manager has to be put back
        // before the pass ends, or the global pointer would outlive it.
        DiagnosticsScreen screen(1920, row.height);
        SetScreenManager(&screen);
        WebPageSupport::PortraitWindow();
        ASSERT_EQ(screen.requested.size(), 1u);
        EXPECT_EQ(screen.requested[0].width, row.width) << "halves to even";
        EXPECT_EQ(screen.requested[0].height, row.height);
        // Asked while the test screen is still installed. Of the four heights only 8 counts as too
        // small.
        EXPECT_EQ(WebPageSupport::WindowTooSmall(), row.height < 10);
        SetScreenManager(previous);
    }
    // The result is an empty string here, so the call is followed through the log: one line for
    // the call and one for the script, which ends in a semicolon.
    EXPECT_EQ(WebPageSupport::PageCall()->ToUtf8(), "");
    EXPECT_EQ(EntriesContaining(WebPageSupport::kPageCallLine), 1);
    EXPECT_EQ(EntriesContaining(std::string(WebPageSupport::kPageScript) + ";"), 1) << "handed to the page";

    // A new group is active from the start and already holds its first finger. Ids and positions
    // are parallel lists, so index 0 in both belongs to finger 4.
    TouchGroup* group = TouchGroup::New(4, KestrumEngine::Vector2(1, 2));
    EXPECT_TRUE(group->active);
    ASSERT_EQ(group->fingerIds->get_Count(), 1);
    EXPECT_EQ(group->fingerIds->get_Item(0), 4);
    EXPECT_EQ(group->positions->get_Item(0).y, 2);
}
}
