/*
 * Checks how links and commands reach the route registered under their name. A URL, a command from
 * game code or a kept call is turned into a list of lower-case parts whose first entry names the
 * route, and the whole list, name included, goes to that route. Two noting routes record what they
 * receive, and whatever cannot be delivered is expected to leave an error and no call. The
 * registry is static, so the fixture clears it before and after each test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Routes/RouteCall.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace route_registry_tests
{
// Passes null on as null, so a table of cases can hold null arguments next to empty ones.
corvane::String* Str(const char* text)
{
    return text != nullptr ? corvane::String::New(text) : nullptr;
}

// A route that keeps every part list it is given.
class NotingRoute : public Route
{
    CORVANE_CLASS(NotingRoute, Route)

public:
    static NotingRoute* Make(const char* name)
    {
        auto* route = static_cast<NotingRoute*>(corvane::NewObject(corvane::ClassOf<NotingRoute>()));
        route->name = Str(name);
        return route;
    }
    corvane::String* GetName() override { return name; }
    // Keeps the array it was given, without copying it; the texts are read out when Calls is
    // asked.
    void Execute(corvane::Array<corvane::String*>* parts) override { calls->Add(parts); }
    // Every call's parts, in order.
    std::vector<std::vector<std::string>> Calls()
    {
        std::vector<std::vector<std::string>> texts;
        for (corvane::Array<corvane::String*>* call : *calls)
        {
            texts.emplace_back();
            for (corvane::String* part : *call)
                texts.back().push_back(part->ToUtf8());
        }
        return texts;
    }

    corvane::String* name = nullptr;
    // Managed, as the object is never destroyed.
    System::Collections::Generic::List<corvane::Array<corvane::String*>*>* calls =
        System::Collections::Generic::List<corvane::Array<corvane::String*>*>::New();
};

class RouteRegistryTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        RouteRegistry::Clear();
        // The names differ in case on purpose: "Shop" has a capital letter and must still be found
        // by lower-case parts.
        m_Shop = NotingRoute::Make("Shop");
        m_Map = NotingRoute::Make("map");
        RouteRegistry::Register(m_Shop);
        RouteRegistry::Register(m_Map);
    }
    void TearDown() override
    {
        RouteRegistry::Clear();
        GameFixture::TearDown();
    }
    static corvane::Array<corvane::String*>* Arguments(std::vector<const char*> texts)
    {
        auto* array = corvane::Array<corvane::String*>::New(static_cast<int64_t>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i)
            (*array)[i] = Str(texts[i]);
        return array;
    }

    NotingRoute* m_Shop = nullptr;
    NotingRoute* m_Map = nullptr;
};

TEST_F(RouteRegistryTest, LinksReachTheirRouteWithTheLowerCasePartsOrAreLoggedAndDropped)
{
    // One character over the limit, the shortest segment that must be refused.
    std::string longSegment(RouteRegistry::kMaxSegmentLength + 1, 'a');
    // With the lone slash in front, the twenty segments make 21, over the limit that the link with
    // 16 just meets.
    std::string twentySegments = "kestrum://shop";
    for (int i = 0; i < 20; ++i)
        twentySegments += "/s" + std::to_string(i);
    std::string sixteenSegments = "kestrum://map";
    for (int i = 0; i < 15; ++i)
        sixteenSegments += "/" + std::to_string(i);
    const struct
    {
        std::string url;
        NotingRoute* route;
        // The host part of the URL is the command. Empty segments from doubled or trailing slashes
        // vanish, so "map//a//b" gives map, a, b. An empty list here does not mean that no parts
        // are expected: it asks for the count of 16 to be checked instead.
        std::vector<std::string> parts;
        const char* error;
    } cases[] = {
        {"kestrum://Shop/Item/42/", m_Shop, {"shop", "item", "42"}, nullptr},
        {"kestrum://MAP", m_Map, {"map"}, nullptr},
        {"kestrum://map/", m_Map, {"map"}, nullptr},
        {"kestrum://map//a//b", m_Map, {"map", "a", "b"}, nullptr},
        {sixteenSegments, m_Map, {}, nullptr}, // the first segment is the lone slash: 16 in all
        {"kestrum://forge/1", nullptr, {}, "Routes: no route answers the command \"forge\""},
        {"not a url", nullptr, {}, "Routes: malformed URL \"not a url\": "},
        {"kestrum://shop/" + longSegment, nullptr, {}, "has too many or too long path segments"},
        {twentySegments, nullptr, {}, "has too many or too long path segments"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        // Calls and errors pile up over the cases, and the last two share their message, so the
        // counts are taken before the URL is handled and compared afterwards.
        const size_t shopCalls = m_Shop->Calls().size();
        const size_t mapCalls = m_Map->Calls().size();
        const int errors = ErrorsContaining("Routes: ");
        const int sameErrors = c.error != nullptr ? ErrorsContaining(c.error) : 0;
        RouteRegistry::HandleUrl(Str(c.url.c_str()));
        if (c.route == nullptr)
        {
            EXPECT_EQ(m_Shop->Calls().size() + m_Map->Calls().size(), shopCalls + mapCalls) << "dropped";
            EXPECT_EQ(ErrorsContaining(c.error), sameErrors + 1);
            // The wider search makes sure that the expected error came alone, with no second one
            // from a later step.
            EXPECT_EQ(ErrorsContaining("Routes: "), errors + 1) << "one error";
            continue;
        }
        EXPECT_EQ(ErrorsContaining("Routes: "), errors);
        ASSERT_FALSE(c.route->Calls().empty());
        if (!c.parts.empty())
        {
            EXPECT_EQ(c.route->Calls().back(), c.parts);
        }
        else
            EXPECT_EQ(c.route->Calls().back().size(), 16u);
    }
}

TEST_F(RouteRegistryTest, CommandsFromGameCodeTrimSlashesAndAnEmptyPathIsLogged)
{
    // "/Item/" loses its slashes and becomes item, while the null and the empty argument are left
    // out and cause no error.
    RouteRegistry::Execute(Str("SHOP"), Arguments({"/Item/", nullptr, "", "7"}));
    ASSERT_EQ(m_Shop->Calls().size(), 1u);
    EXPECT_EQ(m_Shop->Calls()[0], (std::vector<std::string>{"shop", "item", "7"}));
    // Slashes alone trim down to nothing, so this counts as an empty path just like the call with
    // two nulls after it: two errors in all.
    RouteRegistry::Execute(Str(""), Arguments({"/", "//"}));
    RouteRegistry::Execute(nullptr, nullptr);
    EXPECT_EQ(ErrorsContaining(RouteRegistry::kEmptyPathError), 2);
    // A missing command is skipped, and the first part that remains, map, takes its place.
    RouteRegistry::Execute(nullptr, Arguments({"/map/", "x"}));
    ASSERT_EQ(m_Map->Calls().size(), 1u) << "the first argument may name the command";
    EXPECT_EQ(m_Map->Calls()[0], (std::vector<std::string>{"map", "x"}));
}

TEST_F(RouteRegistryTest, ANameDifferingOnlyInCaseIsALoggedDuplicateAndTheFirstStays)
{
    NotingRoute* second = NotingRoute::Make("SHOP");
    // Names are compared without regard to case, so this clashes with "Shop". The error is logged,
    // and the route registered first goes on answering, as the call further down shows.
    RouteRegistry::Register(second);
    EXPECT_EQ(ErrorsContaining("Routes: the command \"shop\" has a route already"), 1);
    RouteRegistry::Register(nullptr);
    EXPECT_EQ(ErrorsContaining(RouteRegistry::kNullRouteError), 1);
    RouteRegistry::Execute(Str("shop"), nullptr);
    EXPECT_EQ(m_Shop->Calls().size(), 1u);
    EXPECT_TRUE(second->Calls().empty());
}

TEST_F(RouteRegistryTest, OpeningARouteAnswersWhetherARouteTookTheCommand)
{
    struct Case
    {
        const char* command;
        // An empty list is a valid case, a command without arguments, and is taken as long as the
        // name is known.
        std::vector<const char*> arguments;
        bool taken;
    };
    const Case cases[] = {
        {"Map", {"warp"}, true},
        {"shop", {}, true},
        {"unknown", {"x"}, false},
        {"", {"/"}, false},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(RouteRegistry::OpenRoute(Str(row.command), Arguments(row.arguments)), row.taken);
    }
    EXPECT_EQ(m_Map->Calls(), (std::vector<std::vector<std::string>>{{"map", "warp"}}));
    // One error of each sort: "unknown" has no route, and the empty command with a lone slash has
    // no path. Both answer false.
    EXPECT_EQ(ErrorsContaining(RouteRegistry::kUnknownBefore), 1);
    EXPECT_EQ(ErrorsContaining(RouteRegistry::kEmptyPathError), 1);
}

TEST_F(RouteRegistryTest, AKeptCallRunsItsCommandWhenRunAndEveryTimeItIsRun)
{
    // The call holds command and arguments and looks for its route when run, so creating it
    // touches neither the route nor the log.
    RouteCall* call = RouteCall::New(Str("Map"), Arguments({"zone", "3"}));
    EXPECT_TRUE(m_Map->Calls().empty()) << "nothing runs while it is kept";
    call->Run();
    call->Run();
    EXPECT_EQ(m_Map->Calls(), (std::vector<std::vector<std::string>>{{"map", "zone", "3"}, {"map", "zone", "3"}}));
    // Even a command without a route can be kept; the error appears once it is run.
    RouteCall::New(Str("unknown"), nullptr)->Run();
    EXPECT_EQ(ErrorsContaining(RouteRegistry::kUnknownBefore), 1);
}
}

CORVANE_DEFINE_CLASS(route_registry_tests::NotingRoute, GameAssembly, "Tests", "NotingRoute", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPublic))
