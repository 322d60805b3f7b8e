/*
 * Tests the script-facing JSON utility from end to end: the exact text it writes, what survives a
 * round trip, and which exceptions bad input raises. Most tests fill an object, write it, read the
 * text into a new object and compare the two. Failing calls are compared by exception class and
 * full message, so a change of wording breaks them. The tests for logged errors rely on the
 * console that the fixture records.
 */
#include "JsonSerializationTest.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Serialization/JsonUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using JsonFixture::AllFields;
using JsonFixture::Inner;
using KestrumEngine::JsonUtility;
using KestrumEngine::TypeOfClass;

class JsonUtilityTest : public JsonSerializationTest
{
};

// Fills most fields with values that show sign, width or rounding errors. target, inner, list,
// masks, inners and targets stay null on purpose, so that the written text also shows the forms
// used for null.
AllFields* FilledFields()
{
    auto* fields = static_cast<AllFields*>(ScriptingObjectNew(&AllFields::CorvaneStaticClass()));
    fields->flag = true;
    fields->letter = u'A';
    fields->tiny = -5;
    fields->small = 200;
    fields->shorty = -300;
    fields->ushort = 60000;
    fields->whole = -70000;
    fields->uwhole = 4000000000u;
    // Both 64-bit values lie outside the 32-bit range, and the unsigned one is also above the
    // largest signed 64-bit number, so a detour through a narrower or signed type would show.
    fields->wide = -5000000000;
    fields->uwide = 18000000000000000000ull;
    fields->single = 0.1f;
    fields->dbl = 2.0;
    fields->text = corvane::String::New("h\xC3\xA9");
    fields->v2 = {1, 2};
    fields->v3 = {1, 2, 3};
    fields->v4 = {1, 2, 3, 4};
    fields->rotation = {0, 0, 0, 1};
    fields->rect = {1, 2, 3, 4};
    // Fills the matrix in memory order. The expected text has e10 as 1 and e01 as 4, so
    // neighbouring floats run down a column.
    float* matrix = &fields->matrix.m00;
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    // The second vector is the full size, while the text holds half of it: 0.5 appears as an
    // m_Extent of 0.25.
    fields->bounds = {{1, 2, 3}, {0.5f, 0.5f, 0.5f}};
    fields->color = {1, 0.5f, 0, 1};
    fields->color32 = {255, 128, 0, 255};
    fields->mask.m_Mask = 32;
    fields->numbers = corvane::Array<int32_t>::New(2);
    (*fields->numbers)[0] = 1;
    (*fields->numbers)[1] = 2;
    // Element 0 keeps its false and, below, the second text stays null, so the arrays also cover
    // elements that were never set.
    fields->flags = corvane::Array<bool>::New(2);
    (*fields->flags)[1] = true;
    fields->texts = corvane::Array<corvane::String*>::New(2);
    (*fields->texts)[0] = corvane::String::New("a");
    fields->colors = corvane::Array<KestrumEngine::Color32>::New(1);
    (*fields->colors)[0] = {1, 2, 3, 4};
    return fields;
}

// Every field form once, in declaration order: the enum of a 16-bit type is left out, null
// references, strings and arrays are written empty, the null nested class is created.
TEST_F(JsonUtilityTest, EveryFieldFormIsWrittenInDeclarationOrder)
{
    AllFields* fields = FilledFields();
    // Floating-point values always show a fraction, as in 2.0, and a float is written with the
    // digits of its double value, so 0.1f becomes 0.10000000149011612. A single bool is written as
    // true, but bool array elements as 0 and 1. shortKind would stand between byteKind and v2.
    EXPECT_EQ(
        ToJson(fields),
        "{\"flag\":true,\"letter\":65,\"tiny\":-5,\"small\":200,\"shorty\":-300,\"ushort\":60000,"
        "\"whole\":-70000,\"uwhole\":4000000000,\"wide\":-5000000000,\"uwide\":18000000000000000000,"
        "\"single\":0.10000000149011612,\"dbl\":2.0,\"text\":\"h\xC3\xA9\",\"intKind\":1,\"byteKind\":1,"
        "\"v2\":{\"x\":1.0,\"y\":2.0},\"v3\":{\"x\":1.0,\"y\":2.0,\"z\":3.0},"
        "\"v4\":{\"x\":1.0,\"y\":2.0,\"z\":3.0,\"w\":4.0},\"rotation\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0},"
        "\"rect\":{\"serializedVersion\":\"2\",\"x\":1.0,\"y\":2.0,\"width\":3.0,\"height\":4.0},"
        "\"matrix\":{\"e00\":0.0,\"e01\":4.0,\"e02\":8.0,\"e03\":12.0,\"e10\":1.0,\"e11\":5.0,\"e12\":9.0,"
        "\"e13\":13.0,\"e20\":2.0,\"e21\":6.0,\"e22\":10.0,\"e23\":14.0,\"e30\":3.0,\"e31\":7.0,\"e32\":11.0,"
        "\"e33\":15.0},"
        "\"bounds\":{\"m_Center\":{\"x\":1.0,\"y\":2.0,\"z\":3.0},\"m_Extent\":{\"x\":0.25,\"y\":0.25,\"z\":0.25}},"
        "\"color\":{\"r\":1.0,\"g\":0.5,\"b\":0.0,\"a\":1.0},\"color32\":{\"r\":255,\"g\":128,\"b\":0,\"a\":255},"
        "\"mask\":{\"serializedVersion\":\"2\",\"m_Bits\":32},\"target\":{\"m_FileID\":0,\"m_PathID\":0},"
        "\"inner\":{\"n\":0,\"label\":\"\"},\"pair\":{\"a\":0,\"b\":0.0},\"numbers\":[1,2],\"flags\":[0,1],"
        "\"texts\":[\"a\",\"\"],\"list\":[],\"masks\":[],\"colors\":[{\"r\":1,\"g\":2,\"b\":3,\"a\":4}],"
        "\"inners\":[],\"targets\":[]}");
    EXPECT_NE(fields->inner, nullptr) << "writing a null nested class leaves the new instance in the field";
}

TEST_F(JsonUtilityTest, PrettyTextHasOneLinePerValue)
{
    auto* numbers = New<JsonFixture::Numbers>();
    numbers->a = corvane::Array<int32_t>::New(2);
    (*numbers->a)[0] = 1;
    (*numbers->a)[1] = 2;
    // Each level is indented by four spaces, and array elements get a line each. An object without
    // fields stays on one line in either mode.
    EXPECT_EQ(ToJson(numbers, true), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
    EXPECT_EQ(ToJson(New<JsonFixture::Empty>(), true), "{}");
    EXPECT_EQ(ToJson(New<JsonFixture::Empty>(), false), "{}");
    // A null object gives empty text, not the word null.
    EXPECT_EQ(ToJson(nullptr, true), "");
}

// Non-finite numbers have no JSON form: they are written as null, so the text stays valid and
// reads back as 0.
TEST_F(JsonUtilityTest, NonFiniteNumbersAreWrittenAsNull)
{
    AllFields* fields = New<AllFields>();
    fields->single = std::numeric_limits<float>::quiet_NaN();
    fields->dbl = -std::numeric_limits<double>::infinity();
    fields->v2 = {std::numeric_limits<float>::infinity(), 1};
    const std::string text = ToJson(fields);
    // Only the affected members are searched for, so this test does not depend on how the other
    // fields are written.
    EXPECT_NE(text.find("\"single\":null,\"dbl\":null,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"v2\":{\"x\":null,\"y\":1.0}"), std::string::npos) << text;
    AllFields* read = FromJson<AllFields>(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->single, 0.0f);
    EXPECT_EQ(read->dbl, 0.0);
    EXPECT_EQ(read->v2.x, 0.0f);
}

// A float member beyond the float range reads as the largest float of its sign, so the text it
// writes back reads the same on every further round.
TEST_F(JsonUtilityTest, FloatsBeyondTheirRangeSaturateTheSameWayEveryRound)
{
    // The value for y is spelled out as a 1 with 40 zeros because an exponent inside a string is
    // not read. It is 1e40, so it exceeds the float range like the 1e39 given as a number.
    AllFields* first = FromJson<AllFields>("{\"single\":1e39,\"dbl\":1e39,\"v2\":{\"x\":-1e39,\"y\":\"1" +
                                           std::string(40, '0') + "\"}}");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->single, std::numeric_limits<float>::max());
    // The same number fits a double and is kept exactly.
    EXPECT_EQ(first->dbl, 1e39);
    EXPECT_EQ(first->v2.x, -std::numeric_limits<float>::max());
    EXPECT_EQ(first->v2.y, std::numeric_limits<float>::max());
    const std::string once = ToJson(first);
    // An infinity would have been written as null and read back as 0, so the absence of null shows
    // that the limit was stored.
    EXPECT_EQ(once.find("null"), std::string::npos) << once;
    AllFields* second = FromJson<AllFields>(once);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->single, first->single);
    EXPECT_EQ(second->v2.x, first->v2.x);
    EXPECT_EQ(ToJson(second), once);
}

TEST_F(JsonUtilityTest, NestedClassesListsMasksAndColoursRoundTrip)
{
    AllFields* fields = FilledFields();
    // Supplies the members that FilledFields leaves null, so that lists, masks and nested classes
    // take part in the round trip with real content.
    fields->list = System::Collections::Generic::List<int32_t>::New();
    fields->list->Add(7);
    fields->list->Add(8);
    fields->masks = corvane::Array<KestrumEngine::LayerMask>::New(2);
    (*fields->masks)[0].m_Mask = 32;
    (*fields->masks)[1].m_Mask = -1;
    // Element 0 is left null to show what becomes of it on the way through the text.
    fields->inners = corvane::Array<Inner*>::New(2);
    (*fields->inners)[1] = New<Inner>();
    (*fields->inners)[1]->n = 9;
    (*fields->inners)[1]->label = corvane::String::New("x");
    fields->pair = {3, 1.5f};
    const std::string text = ToJson(fields);
    AllFields* read = FromJson<AllFields>(text);
    ASSERT_NE(read, nullptr);
    // Equal texts cover all the written fields at once. The checks below pin single values, which
    // a mistake shared by reader and writer could otherwise hide.
    EXPECT_EQ(ToJson(read), text);
    ASSERT_NE(read->list, nullptr);
    ASSERT_EQ(read->list->get_Count(), 2);
    EXPECT_EQ(read->list->get_Item(1), 8);
    ASSERT_EQ(read->masks->GetLength(), 2u);
    EXPECT_EQ((*read->masks)[0].m_Mask, 32) << "version 2 keeps the bits";
    ASSERT_EQ(read->colors->GetLength(), 1u);
    EXPECT_EQ((*read->colors)[0].b, 3);
    ASSERT_EQ(read->inners->GetLength(), 2u);
    ASSERT_NE((*read->inners)[0], nullptr) << "a null element was written as a new instance";
    EXPECT_EQ((*read->inners)[1]->n, 9);
    // Unchanged although it is too large for a signed 64-bit number and for the exact integers of
    // a double.
    EXPECT_EQ(read->uwide, 18000000000000000000ull);
    EXPECT_EQ(read->wide, -5000000000);
    EXPECT_EQ(read->text->ToUtf8(), "h\xC3\xA9");
}

TEST_F(JsonUtilityTest, FailuresRaiseTheirExceptions)
{
    // Holds the type object of AllFields. It is used further down to show that null text gives
    // null even with a usable type.
    corvane::Object* stringType = TypeOfClass(AllFields::CorvaneStaticClass());
    // The first three cases fail on the text, the next three on a type that cannot be created, and
    // the last on a missing type. The full stop inside the quotes after the type name is part of
    // the expected message.
    const struct
    {
        const char* text;
        const corvane::Class* klass;
        const char* raised;
    } cases[] = {
        {"   ", &AllFields::CorvaneStaticClass(), "ArgumentException: JSON parse error: The document is empty."},
        {"[1]", &AllFields::CorvaneStaticClass(), "ArgumentException: JSON must represent an object type."},
        {"{\"a\":1} x", &AllFields::CorvaneStaticClass(),
         "ArgumentException: JSON parse error: The document root must not be followed by other values."},
        {"{}", &JsonFixture::IShape::CorvaneStaticClass(),
         "ArgumentException: Cannot deserialize JSON to new instances of type 'IShape.'"},
        {"{}", &JsonFixture::Abstract::CorvaneStaticClass(),
         "ArgumentException: Cannot deserialize JSON to new instances of type 'Abstract.'"},
        {"{}", &JsonFixture::Script::CorvaneStaticClass(),
         "ArgumentException: Cannot deserialize JSON to new instances of type 'Script.'"},
        {"{}", nullptr, "ArgumentNullException: Value cannot be null.\nParameter name: type"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        System::Type* type = entry.klass != nullptr ? TypeOfClass(*entry.klass) : nullptr;
        // Raised gives an empty string when nothing was thrown, so a missing exception fails the
        // comparison as well.
        EXPECT_EQ(Raised([&] { JsonUtility::FromJson(corvane::String::New(entry.text), type); }), entry.raised);
    }
    // Empty text is not examined further: not even the type.
    EXPECT_EQ(JsonUtility::FromJson(corvane::String::New(""), nullptr), nullptr);
    EXPECT_EQ(JsonUtility::FromJson(nullptr, static_cast<System::Type*>(stringType)), nullptr);

    // Engine types are refused when writing too, not only when reading.
    auto* transform =
        static_cast<corvane::Object*>(ScriptingObjectNew(&KestrumEngine::Transform::CorvaneStaticClass()));
    EXPECT_EQ(Raised([&] { JsonUtility::ToJson(transform); }),
              "ArgumentException: JsonUtility.ToJson does not support engine types.");
}

TEST_F(JsonUtilityTest, HostileNestingRaisesInsteadOfCrashing)
{
    // The brackets are never closed, yet the error names the depth and not the missing end.
    // Parsing therefore stops at the limit of 512 levels and does not descend through all 100000.
    std::string text = "{\"numbers\":";
    text.append(100000, '[');
    EXPECT_EQ(Raised([&] {
                  JsonUtility::FromJson(corvane::String::New(text.c_str()),
                                        TypeOfClass(AllFields::CorvaneStaticClass()));
              }),
              "ArgumentException: JSON parse error: The document is nested deeper than 512 levels.");
}

// A behaviour's text holds its script fields only; engine-side state stays out.
TEST_F(JsonUtilityTest, BehavioursWriteOnlyTheirScriptFields)
{
    // The behaviour is created directly, since FromJson refuses this class.
    auto* script = New<JsonFixture::Script>();
    script->score = 12;
    EXPECT_EQ(ToJson(script), "{\"score\":12}");
}

TEST_F(JsonUtilityTest, NewInstancesAreConstructedAndStructsComeBoxed)
{
    // x is not in the text, so its 5 can only come from the constructor. The unknown member is
    // passed over.
    auto* read = FromJson<JsonFixture::Constructed>("{\"y\":2,\"unknown\":1}");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->x, 5) << "the constructor ran";
    EXPECT_EQ(read->y, 2);

    // A constructor's exception is logged and the fields are still read.
    JsonFixture::Constructed::s_Raise = true;
    // The flag is on for this one call only, because it affects every later construction.
    read = FromJson<JsonFixture::Constructed>("{\"y\":3}");
    JsonFixture::Constructed::s_Raise = false;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->y, 3);
    // The count covers the whole test, so the unknown member in the first read logged nothing.
    EXPECT_EQ(m_Console.Entries().size(), 1u) << "the exception is logged";
    corvane::Object* boxed = FromJsonOf(&JsonFixture::Pair::CorvaneStaticClass(), "{\"a\":4,\"b\":0.5}");
    ASSERT_NE(boxed, nullptr);
    // The untyped call can return only an object, so the struct arrives in a box whose class is
    // Pair itself.
    EXPECT_EQ(&boxed->GetClass(), &JsonFixture::Pair::CorvaneStaticClass());

    // The typed call hands back the struct by value, and the caller never sees a box.
    const JsonFixture::Pair pair =
        JsonUtility::FromJson<JsonFixture::Pair>(corvane::String::New("{\"a\":4,\"b\":0.5}"));
    EXPECT_EQ(pair.a, 4);
    EXPECT_EQ(pair.b, 0.5f);
}
}
