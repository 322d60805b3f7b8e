/*
 * Checks how NodeMapper turns script objects into JSON text and back, and which inputs it refuses.
 * Profile holds most of the field kinds, while Letter, Scoreboard and Sealed isolate cases that
 * need a class of their own. The tests compare exact JSON text when writing and single fields when
 * reading, since the two directions are not mirror images: dotted names, skipped fields and nulls
 * behave differently in each. JsonDocument is used as well, for filtering fields by marker and for
 * storing an object under a dotted path.
 */
#include "Game/Base/Json/JsonDocument.h"
#include "Game/Base/Json/JsonMarkers.h"
#include "Game/Base/Json/NodeMapper.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Game/Base/Json/JsonTreeTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace NodeMapperFixtures
{
CORVANE_ASSEMBLY(NodeMapperTestsAssembly, "GameNodeMapperTests.dll")

enum class Mood : int32_t
{
    Calm = 0,
    // The value is 2 although this is the second entry, so position and value differ. JSON carries
    // the registered name, "Angry", and not the number.
    Angry = 2,
};
CORVANE_DECLARE_ENUM(Mood)

class Badge : public corvane::Object
{
    CORVANE_CLASS(Badge, corvane::Object)
    void Construct() { m_Level = 1; }
    // The constructor raises this from 0 to 1, so a "1" in the JSON of a fresh Badge shows that
    // CreateInstance ran the registered constructor.
    int32_t m_Level = 0;
};

// One field of every kind the mapper takes, and each marker.
class Profile : public corvane::Object
{
    CORVANE_CLASS(Profile, corvane::Object)
    void Construct() { m_Nested = 11; }
    int32_t m_Count = 0;
    // The one field registered as private. The expected text still contains it, so access does not
    // keep a field out of the JSON.
    int16_t m_Small = 0;
    int64_t m_Big = 0;
    bool m_Flag = false;
    float m_Ratio = 0.0f;
    double m_Precise = 0.0;
    // Registered with the JSON name "name", which replaces the field's own name both in writing
    // and in reading.
    corvane::String* m_Name = nullptr;
    Badge* m_Badge = nullptr;
    Mood m_Mood = Mood::Calm;
    System::Collections::Generic::List<int32_t>* m_Numbers = nullptr;
    corvane::Array<corvane::String*>* m_Tags = nullptr;
    // Registered under the dotted name "a.b". The constructor sets it to 11, so an 11 after
    // reading means that the text did not reach the field.
    int32_t m_Nested = 0;
    // Carries the skip marker: ToNode leaves it out, and FromText ignores a member of this name.
    int32_t m_Secret = 0;
};

class Letter : public corvane::Object
{
    CORVANE_CLASS(Letter, corvane::Object)
    void Construct() {}
    // A kind that can be read but not written: FromText fills it from a text, while ToNode raises
    // on it.
    char16_t m_Letter = u'\0';
};

class Scoreboard : public corvane::Object
{
    CORVANE_CLASS(Scoreboard, corvane::Object)
    void Construct() {}
    System::Collections::Generic::Dictionary<corvane::String*, int32_t>* m_Scores = nullptr;
    System::Collections::Generic::Dictionary<corvane::String*, Badge*>* m_Badges = nullptr;
    // Held by value, so unlike the two dictionaries it cannot be null.
    System::DateTime m_Updated{};
};

// No public parameterless constructor.
class Sealed : public corvane::Object
{
    // Its registration lists no ".ctor", unlike the other classes here, so the mapper cannot
    // create one and raises.
    CORVANE_CLASS(Sealed, corvane::Object)
    int32_t m_Value = 0;
};
}

namespace NodeMapperFixtures
{
CORVANE_DEFINE_ENUM(Mood, NodeMapperTestsAssembly, "Tests", "Mood", corvane::kClassPublic, CORVANE_ENUM_VALUE(Calm),
                    CORVANE_ENUM_VALUE(Angry))
}
// The registered field names become the JSON keys unless a name marker replaces them, and the
// expected texts list the members in registration order. Renaming or moving a field here changes
// those texts.
CORVANE_DEFINE_CLASS(NodeMapperFixtures::Badge, NodeMapperFixtures::NodeMapperTestsAssembly, "Tests", "Badge",
                     corvane::kClassPublic, CORVANE_FIELD(m_Level, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(NodeMapperFixtures::Profile, NodeMapperFixtures::NodeMapperTestsAssembly, "Tests", "Profile",
                     corvane::kClassPublic, CORVANE_FIELD(m_Count, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Small, corvane::kFieldPrivate), CORVANE_FIELD(m_Big, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Flag, corvane::kFieldPublic), CORVANE_FIELD(m_Ratio, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Precise, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Name, corvane::kFieldPublic).With(corvane::Attribute<JsonNameAttribute>("name")),
                     CORVANE_FIELD(m_Badge, corvane::kFieldPublic), CORVANE_FIELD(m_Mood, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Numbers, corvane::kFieldPublic), CORVANE_FIELD(m_Tags, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Nested, corvane::kFieldPublic).With(corvane::Attribute<JsonNameAttribute>("a.b")),
                     CORVANE_FIELD(m_Secret, corvane::kFieldPublic).With(corvane::Attribute<JsonSkipAttribute>()),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(NodeMapperFixtures::Letter, NodeMapperFixtures::NodeMapperTestsAssembly, "Tests", "Letter",
                     corvane::kClassPublic, CORVANE_FIELD(m_Letter, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(NodeMapperFixtures::Scoreboard, NodeMapperFixtures::NodeMapperTestsAssembly, "Tests", "Scoreboard",
                     corvane::kClassPublic, CORVANE_FIELD(m_Scores, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Badges, corvane::kFieldPublic), CORVANE_FIELD(m_Updated, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(NodeMapperFixtures::Sealed, NodeMapperFixtures::NodeMapperTestsAssembly, "Tests", "Sealed",
                     corvane::kClassPublic, CORVANE_FIELD(m_Value, corvane::kFieldPublic))

namespace
{
using JsonTreeTesting::Text;
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using NodeMapperFixtures::Badge;
using NodeMapperFixtures::Letter;
using NodeMapperFixtures::Mood;
using NodeMapperFixtures::Profile;

class NodeMapperTest : public kestrum::test::ScriptMathTest
{
protected:
    // Gives every field a value other than the one the constructor leaves, so a field lost on the
    // way to text or back shows up. Only the nested badge keeps its constructed level of 1.
    Profile* FullProfile()
    {
        auto* profile = static_cast<Profile*>(NodeMapper::CreateInstance(corvane::ClassOf<Profile>()));
        profile->m_Count = -3;
        profile->m_Small = 300;
        profile->m_Big = 5;
        profile->m_Flag = true;
        profile->m_Ratio = 0.1f;
        // A third has no finite decimal form. It is written with 15 digits, so reading it back
        // gives a slightly smaller number.
        profile->m_Precise = 1.0 / 3.0;
        profile->m_Name = Text("Ada");
        profile->m_Badge = static_cast<Badge*>(NodeMapper::CreateInstance(corvane::ClassOf<Badge>()));
        profile->m_Mood = Mood::Angry;
        profile->m_Numbers = System::Collections::Generic::List<int32_t>::New();
        profile->m_Numbers->Add(4);
        profile->m_Numbers->Add(-1);
        profile->m_Tags = corvane::Array<corvane::String*>::New(1);
        (*profile->m_Tags)[0] = Text("t");
        profile->m_Nested = 5;
        // Set only to show that it stays out: no m_Secret appears in the expected text.
        profile->m_Secret = 7;
        return profile;
    }
};

// Numbers, booleans and enum names are all quoted text, also inside lists. The dotted name "a.b"
// comes out as an object "a" with a member "b".
constexpr const char* kFullProfileText =
    R"({"m_Count":"-3","m_Small":"300","m_Big":"5","m_Flag":"true","m_Ratio":"0.1","m_Precise":"0.333333333333333",)"
    R"("name":"Ada","m_Badge":{"m_Level":"1"},"m_Mood":"Angry","m_Numbers":["4","-1"],"m_Tags":["t"],"a":{"b":"5"}})";

TEST_F(NodeMapperTest, EveryFieldKindIsWrittenAndReadBack)
{
    Profile* profile = FullProfile();
    EXPECT_EQ(NodeMapper::ToNode(profile)->ToText()->ToUtf8(), kFullProfileText);

    auto* back = static_cast<Profile*>(NodeMapper::FromText(Text(kFullProfileText), corvane::ClassOf<Profile>()));
    EXPECT_EQ(back->m_Count, -3);
    EXPECT_EQ(back->m_Small, 300);
    EXPECT_EQ(back->m_Big, 5);
    EXPECT_TRUE(back->m_Flag);
    EXPECT_FLOAT_EQ(back->m_Ratio, 0.1f);
    // Compared with the 15-digit value and not with 1.0 / 3.0, which lies about six representable
    // doubles away, more than the four that EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(back->m_Precise, 0.333333333333333);
    EXPECT_EQ(back->m_Name->ToUtf8(), "Ada");
    ASSERT_NE(back->m_Badge, nullptr);
    EXPECT_EQ(back->m_Badge->m_Level, 1);
    EXPECT_EQ(back->m_Mood, Mood::Angry);
    ASSERT_NE(back->m_Numbers, nullptr);
    ASSERT_EQ(back->m_Numbers->get_Count(), 2);
    EXPECT_EQ(back->m_Numbers->get_Item(0), 4);
    EXPECT_EQ(back->m_Numbers->get_Item(1), -1);
    ASSERT_NE(back->m_Tags, nullptr);
    ASSERT_EQ(back->m_Tags->GetLength(), 1u);
    EXPECT_EQ((*back->m_Tags)[0]->ToUtf8(), "t");
    // A dotted name is written nested but read as one key, so the field keeps its constructed value.
    EXPECT_EQ(back->m_Nested, 11);
    // The text has no m_Secret, so this is the initial 0 and not the 7 of the source object.
    EXPECT_EQ(back->m_Secret, 0);
}

TEST_F(NodeMapperTest, MembersReadAsTheirFieldsKindsSay)
{
    struct Case
    {
        const char* text;
        std::function<void(Profile*)> check;
    };
    // The number rows pin the ranges: 4294967296 is 2^32 and reads as 0 although the field has 64
    // bits, and 70000 wraps to 70000 - 65536 = 4464 in the 16-bit field. Enum names match without
    // regard to case.
    const Case cases[] = {
        {R"({"m_Big":"4294967296"})", [](Profile* p) { EXPECT_EQ(p->m_Big, 0); }},
        {R"({"m_Big":"-7"})", [](Profile* p) { EXPECT_EQ(p->m_Big, -7); }},
        {R"({"m_Small":"70000"})", [](Profile* p) { EXPECT_EQ(p->m_Small, static_cast<int16_t>(70000)); }},
        {R"({"m_Mood":"aNgRy"})", [](Profile* p) { EXPECT_EQ(p->m_Mood, Mood::Angry); }},
        {R"({"name":null,"m_Badge":null})",
         [](Profile* p) {
             // A JSON null gives a text field an empty string, but an object field a null pointer.
             EXPECT_EQ(p->m_Name->ToUtf8(), "");
             EXPECT_EQ(p->m_Badge, nullptr);
         }},
        {R"({"a.b":"3","m_Secret":"9"})",
         [](Profile* p) {
             // Reading takes "a.b" as one flat key, so this form reaches the field where the
             // nested form that ToNode writes does not.
             EXPECT_EQ(p->m_Nested, 3);
             EXPECT_EQ(p->m_Secret, 0);
         }},
        {R"({"m_Count":"x","m_Flag":"no","unknown":"1"})",
         [](Profile* p) {
             // Text that is no number reads as 0 without raising, "no" reads as true, and a member
             // that matches no field is passed over.
             EXPECT_EQ(p->m_Count, 0);
             EXPECT_TRUE(p->m_Flag);
         }},
    };
    for (const Case& c : cases)
    {
        // Adds the row's JSON to a failure message, since all rows share the same loop.
        SCOPED_TRACE(c.text);
        c.check(static_cast<Profile*>(NodeMapper::FromText(Text(c.text), corvane::ClassOf<Profile>())));
    }
    // Of a longer text only the first character is kept.
    auto* letter = static_cast<Letter*>(NodeMapper::FromText(Text(R"({"m_Letter":"xy"})"), corvane::ClassOf<Letter>()));
    EXPECT_EQ(letter->m_Letter, u'x');
}

TEST_F(NodeMapperTest, NullsAndMarkersShapeWhatIsWritten)
{
    // Nothing is set after construction, so null references come out as JSON null, zero floats as
    // a bare "0", and m_Nested as the 11 from the constructor.
    auto* profile = static_cast<Profile*>(NodeMapper::CreateInstance(corvane::ClassOf<Profile>()));
    EXPECT_EQ(NodeMapper::ToNode(profile)->ToText()->ToUtf8(),
              R"({"m_Count":"0","m_Small":"0","m_Big":"0","m_Flag":"false","m_Ratio":"0","m_Precise":"0",)"
              R"("name":null,"m_Badge":null,"m_Mood":"Calm","m_Numbers":null,"m_Tags":null,"a":{"b":"11"}})");
    profile->m_Secret = 4;
    // Without marker arguments FromObject keeps the skipped field, unlike ToNode. Passing the skip
    // marker as the third argument is what leaves it out.
    EXPECT_EQ(JsonDocument::FromObject(profile)->GetInt(Text("m_Secret")), 4);
    EXPECT_FALSE(
        JsonDocument::FromObject(profile, nullptr, &corvane::ClassOf<JsonSkipAttribute>())->Has(Text("m_Secret")));
    // The second argument works the other way round and keeps only fields that carry the marker.
    // Just m_Name and m_Nested have a JSON name, so only "name" and "a" remain.
    EXPECT_EQ(JsonDocument::FromObject(profile, &corvane::ClassOf<JsonNameAttribute>(), nullptr)->ToText()->ToUtf8(),
              R"({"name":null,"a":{"b":"11"}})");
    // Writing a null object gives a node that stands for JSON null, not a null pointer, so the
    // result can still be asked for its class.
    EXPECT_EQ(NodeMapper::ToNode(nullptr)->GetClass().GetName(), std::string("JsonTreeNull"));

    JsonDocument* document = JsonDocument::New();
    // The missing parent "p" is created on the way to "badge".
    document->SetObject(Text("p.badge"), NodeMapper::CreateInstance(corvane::ClassOf<Badge>()));
    EXPECT_EQ(document->ToText()->ToUtf8(), R"({"p":{"badge":{"m_Level":"1"}}})");
}

TEST_F(NodeMapperTest, DictionariesWithTextKeysAndDateTimesRoundTrip)
{
    using NodeMapperFixtures::Scoreboard;
    // The fraction of a second has seven digits, so 250 milliseconds appear as .2500000. The same
    // text is the expected output below, so it must match the mapper's own format exactly.
    const char* text = R"({"m_Scores":{"ann":"3","bo":"-1"},"m_Badges":{"gold":{"m_Level":"4"},"none":null},)"
                       R"("m_Updated":"2026-12-29T05:58:30.2500000"})";
    auto* board = static_cast<Scoreboard*>(NodeMapper::FromText(Text(text), corvane::ClassOf<Scoreboard>()));
    ASSERT_NE(board->m_Scores, nullptr);
    EXPECT_EQ(board->m_Scores->get_Count(), 2);
    EXPECT_EQ(board->m_Scores->get_Item(Text("bo")), -1);
    ASSERT_NE(board->m_Badges, nullptr);
    EXPECT_EQ(board->m_Badges->get_Item(Text("gold"))->m_Level, 4);
    // A null member is kept as an entry with a null value and not dropped, so it also survives
    // being written back.
    EXPECT_EQ(board->m_Badges->get_Item(Text("none")), nullptr);
    EXPECT_EQ(board->m_Updated, System::DateTime::Create(2026, 12, 29, 5, 58, 30, 250));
    EXPECT_EQ(NodeMapper::ToNode(board)->ToText()->ToUtf8(), text);
    // Anything but an object reads as an empty dictionary.
    auto* empty =
        static_cast<Scoreboard*>(NodeMapper::FromText(Text(R"({"m_Scores":[1]})"), corvane::ClassOf<Scoreboard>()));
    ASSERT_NE(empty->m_Scores, nullptr);
    EXPECT_EQ(empty->m_Scores->get_Count(), 0);

    // JSON keys are text, and the mapper does not convert integer keys but raises.
    auto* numbered = System::Collections::Generic::Dictionary<int32_t, int32_t>::New();
    numbered->Add(1, 2);
    EXPECT_EQ(RaisedExceptionName([&] { NodeMapper::ToNode(numbered); }), "NodeMapError");
}

TEST_F(NodeMapperTest, WhatCannotBeMappedRaisesNodeMapError)
{
    auto* letter = static_cast<Letter*>(NodeMapper::CreateInstance(corvane::ClassOf<Letter>()));
    const corvane::Class& profile = corvane::ClassOf<Profile>();
    // The message names the type of the field, System.Char, and not the Letter class that holds
    // it.
    EXPECT_EQ(RaisedExceptionText([&] { NodeMapper::ToNode(letter); }),
              "NodeMapError: A value of this kind cannot be written as JSON: System.Char");
    EXPECT_EQ(RaisedExceptionName([&] { NodeMapper::FromText(Text("[1]"), profile); }), "NodeMapError");
    // A text where an object is expected raises, although a null in the same place is accepted.
    EXPECT_EQ(RaisedExceptionName([&] { NodeMapper::FromText(Text(R"({"m_Badge":"5"})"), profile); }), "NodeMapError");
    EXPECT_EQ(
        RaisedExceptionName([] { NodeMapper::FromText(Text("{}"), corvane::ClassOf<NodeMapperFixtures::Sealed>()); }),
        "NodeMapError");
    // An unknown enum name surfaces as ArgumentException, so code that catches only NodeMapError
    // will not see it.
    EXPECT_EQ(RaisedExceptionName([&] { NodeMapper::FromText(Text(R"({"m_Mood":"Sad"})"), profile); }),
              "ArgumentException");
    // A list maps to an array, which no document holds.
    EXPECT_EQ(RaisedExceptionName([] { JsonDocument::FromObject(System::Collections::Generic::List<int32_t>::New()); }),
              "NodeMapError");
}
}
