#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using BackendFixtures::BackendTest;

namespace
{
class BackendListParsingTest : public BackendTest
{
protected:
    // The items' texts, each converted by the member text reader (which raises on a null item,
    // a number that is not a text is taken as its decimal text).
    std::vector<std::string> Parse(int status, const std::string& body, const char* key = "items")
    {
        BackendResponse* response = BackendResponse::New(Text("http://b/api/lists?token=t-9"), status, Text(body),
                                                         status == 200 ? nullptr : Text("failed"), nullptr);
        auto* list = BackendClient::ParseList<corvane::String*>(response, Text(key), [](corvane::Object* item) {
            auto* text = BackendJson::AsObject(item)->get_Item(corvane::String::New("v"));
            if (text != nullptr && text->GetClass().GetName() == std::string("String") &&
                static_cast<corvane::String*>(text)->ToUtf8() == "bad")
                corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException", "bad item");
            return System::Convert::ToString(&corvane::Required(text));
        });
        std::vector<std::string> texts;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            texts.push_back(list->get_Item(i)->ToUtf8());
        return texts;
    }
};

TEST_F(BackendListParsingTest, ItemsThatFailAreLeftOutAfterThreeEntriesAndOtherFailuresGiveTheEmptyList)
{
    std::string deep(10000, '[');
    deep += std::string(10000, ']');
    const struct
    {
        const char* name;
        int status;
        std::string body;
        std::vector<std::string> items;
        int errors;
        const char* indexText;
    } rows[] = {
        {"b fails", 200, R"({"status":100,"items":[{"v":"a"},{"v":"bad"},{"v":"c"}]})", {"a", "c"}, 2, " at index 1 "},
        {"numbers and a null item",
         200,
         R"({"status":100,"items":[{"v":12},null,{"v":"z"}]})",
         {"12", "z"},
         2,
         " at index 1 "},
        {"status 101", 200, R"({"status":101,"items":[{"v":"a"}]})", {}, 0, nullptr},
        {"no status", 200, R"({"items":[{"v":"a"}]})", {}, 0, nullptr},
        {"a failed answer", 500, R"({"status":100,"items":[{"v":"a"}]})", {}, 0, nullptr},
        {"an array body", 200, "[1,2,3]", {}, 2, nullptr},
        {"a missing key", 200, R"({"status":100})", {}, 2, nullptr},
        {"items that are no list", 200, R"({"status":100,"items":{"v":"a"}})", {}, 2, nullptr},
        {"nested far too deep", 200, deep, {}, 2, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const int errorsBefore = ErrorsContaining("Backend list");
        const int indexBefore = row.indexText != nullptr ? ErrorsContaining(row.indexText) : 0;
        const int bodiesBefore = EntriesContaining("Backend answer: ");
        EXPECT_EQ(Parse(row.status, row.body), row.items);
        EXPECT_EQ(ErrorsContaining("Backend list") - errorsBefore, row.errors)
            << "the error naming the key and the exception report";
        EXPECT_EQ(EntriesContaining("Backend answer: ") - bodiesBefore, row.errors / 2) << "one warning with the body";
        if (row.indexText != nullptr)
        {
            EXPECT_EQ(ErrorsContaining(row.indexText) - indexBefore, 1);
        }
    }
    EXPECT_EQ(EntriesContaining("t-9"), 0) << "the URL is logged redacted";
}

TEST_F(BackendListParsingTest, WithoutAConverterEveryItemFailsAlone)
{
    BackendResponse* response =
        BackendResponse::New(Text("u"), 200, Text(R"({"status":100,"items":[1,2,3]})"), nullptr);
    corvane::Object* (*none)(corvane::Object*) = nullptr;
    auto* list = BackendClient::ParseList<corvane::Object*>(response, Text("items"), none);
    EXPECT_EQ(list->get_Count(), 0);
    for (const char* index : {" at index 0 ", " at index 1 ", " at index 2 "})
        EXPECT_EQ(ErrorsContaining(index), 1) << index;
}
}
