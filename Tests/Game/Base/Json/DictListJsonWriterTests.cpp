/*
 * Pins down the exact text that the writer gives for single values, containers and nested trees,
 * and the inputs it refuses. Small helpers build the trees and Written turns the writer's result
 * into UTF-8 for comparison. One test sends texts through the parser and back, so that reader and
 * writer are checked against each other. Nesting beyond the bound and values that contain
 * themselves are checked by the name of the exception raised.
 */
#include "Game/Base/Json/DictListJson.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Collections.h"
#include "Tests/Support/DictListJsonTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
using kestrum::test::BoxedValue;
using kestrum::test::DescribeJsonValue;
using kestrum::test::JsonValueDictionary;
using kestrum::test::JsonValueList;
using kestrum::test::RaisedExceptionName;
using kestrum::test::Utf8Text;

class DictListJsonWriterTest : public kestrum::test::CorvaneTest
{
};

std::string Written(corvane::Object* value)
{
    return DictListJson::Serialize(value)->ToUtf8();
}

// Takes raw UTF-16 units, for texts that UTF-8 cannot carry, such as half of a surrogate pair.
corvane::String* Units(std::u16string_view units)
{
    return corvane::String::NewUtf16(units.data(), units.size());
}

// A null pointer is a valid item and becomes a null element, which the nesting test uses for its
// innermost list.
JsonValueList* ListOf(std::initializer_list<corvane::Object*> items)
{
    JsonValueList* list = JsonValueList::New();
    for (corvane::Object* item : items)
        list->Add(item);
    return list;
}

TEST_F(DictListJsonWriterTest, WritesEachKindOfValue)
{
    const struct
    {
        const char* name;
        // A function rather than a finished object, so each tree is built only when its row is
        // reached, under the trace that names the row.
        std::function<corvane::Object*()> value;
        const char* json;
    } cases[] = {
        {"null", [] { return nullptr; }, "null"},
        {"mixed list",
         [] {
             return ListOf({BoxedValue<int32_t>(1), Utf8Text("x"), nullptr, BoxedValue(true)});
         },
         "[1,\"x\",null,true]"},
        {"false", [] { return BoxedValue(false); }, "false"},
        {"empty list", [] { return JsonValueList::New(); }, "[]"},
        {"empty dictionary", [] { return JsonValueDictionary::New(); }, "{}"},
        {"escapes", [] { return Utf8Text("\b\t\n\f\r\"\\"); }, "\"\\b\\t\\n\\f\\r\\\"\\\\\""},
        {"e acute", [] { return Utf8Text("caf\u00e9"); }, "\"caf\\u00e9\""},
        {"slash", [] { return Utf8Text("a/b"); }, "\"a/b\""},
        {"vertical tab, other controls, delete", [] { return Units(u"\v\x01\x1f\x7f ~"); },
         "\"\\u000b\\u0001\\u001f\\u007f ~\""},
        {"surrogate halves", [] { return Units(u"\U0001F600"); }, "\"\\ud83d\\ude00\""},
        {"lone surrogate", [] { return Units(u"\xd800"); }, "\"\\ud800\""},
        {"character", [] { return BoxedValue<char16_t>(u'\u00e9'); }, "\"\\u00e9\""},
        {"signed integers",
         [] {
             // The smallest value of each width: 9223372036854775808, the magnitude of the last
             // one, does not fit an int64, so its sign cannot simply be stripped first.
             return ListOf({BoxedValue<int8_t>(-128), BoxedValue<int16_t>(-32768), BoxedValue<int32_t>(-7),
                            BoxedValue(std::numeric_limits<int64_t>::min())});
         },
         "[-128,-32768,-7,-9223372036854775808]"},
        {"unsigned integers",
         [] {
             // The largest uint64 lies beyond the int64 range and would come out as -1 if it
             // passed through a signed type.
             return ListOf({BoxedValue<uint8_t>(255), BoxedValue<uint16_t>(65535), BoxedValue<uint32_t>(4294967295u),
                            BoxedValue(std::numeric_limits<uint64_t>::max())});
         },
         "[255,65535,4294967295,18446744073709551615]"},
        {"reals in round-trip texts",
         [] {
             // The float 0.1 keeps its short text instead of the longer digits of its double
             // value, while one third needs 17 digits. Whole reals keep a fraction, as in 1000.0
             // and 1.0E+300, because the reader takes a number without a point for an integer.
             // Negative zero loses its sign.
             return ListOf({BoxedValue(0.5), BoxedValue(1.0 / 3.0), BoxedValue(0.1f), BoxedValue(1e300),
                            BoxedValue(-2.5e-7), BoxedValue(1000.0), BoxedValue(-0.0)});
         },
         "[0.5,0.33333333333333331,0.1,1.0E+300,-2.5E-07,1000.0,0.0]"},
        {"non-finite reals",
         [] {
             // JSON has no spelling for these, so they become null and would read back as null,
             // not as reals.
             return ListOf({BoxedValue(std::nan("")), BoxedValue(INFINITY), BoxedValue(-INFINITY),
                            BoxedValue(std::numeric_limits<float>::quiet_NaN())});
         },
         "[null,null,null,null]"},
        {"enum by its name", [] { return BoxedValue(JsonToken::Colon); }, "\"Colon\""},
        {"nested dictionary in insertion order",
         [] {
             // The key z goes in before a, so sorted output would fail, and the quote inside the
             // outer key shows that keys are escaped like other texts.
             JsonValueDictionary* inner = JsonValueDictionary::New();
             inner->set_Item(Utf8Text("z"), BoxedValue(true));
             inner->set_Item(Utf8Text("a"), ListOf({}));
             JsonValueDictionary* outer = JsonValueDictionary::New();
             outer->set_Item(Utf8Text("k\"ey"), inner);
             outer->set_Item(Utf8Text("n"), nullptr);
             return outer;
         },
         "{\"k\\\"ey\":{\"z\":true,\"a\":[]},\"n\":null}"},
        {"dictionary after a removal",
         [] {
             JsonValueDictionary* members = JsonValueDictionary::New();
             members->Add(Utf8Text("a"), BoxedValue<int32_t>(1));
             members->Add(Utf8Text("b"), BoxedValue<int32_t>(2));
             members->Add(Utf8Text("c"), BoxedValue<int32_t>(3));
             // Takes out the middle member: neither an empty member nor a second comma may remain
             // in its place.
             members->Remove(Utf8Text("b"));
             return members;
         },
         "{\"a\":1,\"c\":3}"},
        {"dictionary of other key and value types",
         [] {
             // Names in JSON must be strings, so the integer keys are written in quotes while the
             // values stay numbers.
             auto* members = System::Collections::Generic::Dictionary<int32_t, double>::New();
             members->Add(7, 0.25);
             members->Add(-1, 2.0);
             return members;
         },
         "{\"7\":0.25,\"-1\":2.0}"},
        {"dictionary of texts",
         [] {
             auto* headers = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>::New();
             headers->Add(Utf8Text("Authorization"), Utf8Text("id/1"));
             return headers;
         },
         "{\"Authorization\":\"id/1\"}"},
        {"hash table",
         [] {
             // A single member, because a hash table promises no order and two could come out
             // either way round.
             auto* table = static_cast<System::Collections::Hashtable*>(
                 corvane::NewObject(corvane::ClassOf<System::Collections::Hashtable>()));
             table->Add(Utf8Text("only"), BoxedValue<int64_t>(5));
             return table;
         },
         "{\"only\":5}"},
        {"array of values",
         [] {
             // The middle element is never assigned and must appear as the default 0, not be left
             // out.
             auto* numbers = corvane::Array<int32_t>::New(3);
             (*numbers)[0] = 1;
             (*numbers)[2] = -3;
             return numbers;
         },
         "[1,0,-3]"},
        {"array of texts",
         [] {
             // The second element stays unassigned, which for a reference type means null.
             auto* texts = corvane::Array<corvane::String*>::New(2);
             (*texts)[0] = Utf8Text("a");
             return texts;
         },
         "[\"a\",null]"},
        {"list of values",
         [] {
             auto* list = System::Collections::Generic::List<bool>::New();
             list->Add(true);
             list->Add(false);
             return list;
         },
         "[true,false]"},
        {"array list",
         [] {
             auto* list = static_cast<System::Collections::ArrayList*>(
                 corvane::NewObject(corvane::ClassOf<System::Collections::ArrayList>()));
             list->Add(Utf8Text("x"));
             list->Add(BoxedValue(1.5));
             return list;
         },
         "[\"x\",1.5]"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(Written(each.value()), each.json);
    }
}

TEST_F(DictListJsonWriterTest, WhatItWritesReadsBackAsTheSameTree)
{
    // These are already in the writer's own form, with no spaces, lower-case hex digits, an
    // unescaped slash and a capital E with a signed exponent. Other valid spellings could give the
    // same tree but would not return character for character.
    const char* documents[] = {
        "{\"id\":\"u1\",\"n\":[1,2.5,{\"ok\":true}],\"x\":null}",
        "[\"\\u00e9/\\\\\\\"\\u000b\",-9223372036854775808,0.33333333333333331,1.0E+300,[[[]]],{}]",
        "{\"\\ud83d\\ude00\":[false,\"\\ud800\"]}",
    };
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        corvane::Object* tree = DictListJson::Parse(Utf8Text(document));
        const std::string written = Written(tree);
        EXPECT_EQ(written, document);
        // This still runs when the texts differ, and then tells whether the content changed or
        // only its spelling.
        EXPECT_EQ(DescribeJsonValue(DictListJson::Parse(Utf8Text(written.c_str()))), DescribeJsonValue(tree));
    }
}

TEST_F(DictListJsonWriterTest, NestingBeyondTheBoundRaisesAnArgumentError)
{
    // Starts from null, which adds no level of its own, so the loop ends with exactly kMaxDepth
    // lists.
    corvane::Object* deepest = nullptr;
    for (int i = 0; i < DictListJson::kMaxDepth; ++i)
        deepest = ListOf({deepest});
    // Each list adds two brackets and the innermost null adds four characters: three levels would
    // give [[[null]]], which is 3 * 2 + 4 = 10.
    EXPECT_EQ(Written(deepest).size(), static_cast<size_t>(DictListJson::kMaxDepth) * 2 + 4);
    // One more list passes the bound. The writer raises here, whereas the reader answers null for
    // a text nested too deeply.
    EXPECT_EQ(RaisedExceptionName([&] { DictListJson::Serialize(ListOf({deepest})); }), "ArgumentException");

    // The empty dictionary is itself a level, so wrapping it kMaxDepth times gives kMaxDepth + 1
    // levels, one too many.
    JsonValueDictionary* member = JsonValueDictionary::New();
    for (int i = 0; i < DictListJson::kMaxDepth; ++i)
    {
        JsonValueDictionary* outer = JsonValueDictionary::New();
        outer->Add(Utf8Text("a"), member);
        member = outer;
    }
    EXPECT_EQ(RaisedExceptionName([&] { DictListJson::Serialize(member); }), "ArgumentException");
}

TEST_F(DictListJsonWriterTest, AValueThatContainsItselfRaisesAnArgumentError)
{
    JsonValueList* list = ListOf({BoxedValue<int32_t>(1)});
    // The list is now its own second element, so following its items would never end without the
    // error.
    list->Add(list);
    EXPECT_EQ(RaisedExceptionName([&] { DictListJson::Serialize(list); }), "ArgumentException");

    JsonValueDictionary* members = JsonValueDictionary::New();
    // Here the cycle runs through a list in between, so comparing a value only with its direct
    // container would not find it.
    members->Add(Utf8Text("self"), ListOf({members}));
    EXPECT_EQ(RaisedExceptionName([&] { DictListJson::Serialize(members); }), "ArgumentException");
}
}
