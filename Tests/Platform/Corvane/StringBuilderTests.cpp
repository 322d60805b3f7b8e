/*
 * Drives a StringBuilder through chained calls and compares its text, as UTF-8, with literals. The
 * editing calls return the builder, which is what lets them be chained, so a check sees the sum of
 * the edits before it and the steps inside a test can't be reordered. The last test gives bad
 * sizes and positions to one shared builder, matches the class of exception raised, and then
 * confirms that the text survived.
 */
#include "Platform/Corvane/System/StringBuilder.h"
#include "Tests/Platform/Corvane/ClassLibraryTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <climits>
#include <functional>

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using kestrum::test::S;
using kestrum::test::Utf8;
using System::Text::StringBuilder;

class StringBuilding : public CorvaneTest
{
};

TEST_F(StringBuilding, AppendsEveryPrimitiveAsInvariantText)
{
    StringBuilder* builder = StringBuilder::New();
    builder->Append(S("coins="))->Append(int32_t{-42})->Append(u',')->Append(int64_t{9000000000})->Append(u',');
    // As a double, 0.1 + 0.2 is 0.30000000000000004; the default text rounds it to 0.3.
    builder->Append(uint32_t{7})->Append(u',')->Append(true)->Append(u',')->Append(0.1 + 0.2)->Append(u',');
    builder->Append(1.5f)->Append(u',')->Append(1e300)->Append(u',')->Append(uint8_t{255})->Append(u',');
    // The casts choose the overload for each null; both add nothing, so the x run follows the last
    // comma directly.
    builder->Append(static_cast<String*>(nullptr))->Append(static_cast<Object*>(nullptr))->Append(u'x', 3);
    EXPECT_EQ(Utf8(builder->ToString()), "coins=-42,9000000000,7,True,0.3,1.5,1E+300,255,xxx");

    int32_t value = 12;
    builder->Clear()->AppendFormat(S("[{0,4}]"), Box(ClassOf<int32_t>(), &value))->AppendLine(S("!"));
    // Appended to itself as an object, the builder contributes its current text, so the one line
    // comes out twice.
    builder->Append(static_cast<Object*>(builder));
    EXPECT_EQ(Utf8(builder->ToString()), "[  12]!\n[  12]!\n");
}

TEST_F(StringBuilding, EditsInPlace)
{
    StringBuilder* builder = StringBuilder::New(S("tap tap"));
    // The second position is read after the first insert has run, so it is 8, not 7, and "<" lands
    // behind the last letter.
    builder->Insert(0, S(">"))->Insert(builder->get_Length(), S("<"));
    EXPECT_EQ(Utf8(builder->ToString()), ">tap tap<");
    builder->Remove(1, 4);
    EXPECT_EQ(Utf8(builder->ToString()), ">tap<");
    // The new text contains the text searched for, so what was just inserted must not be searched
    // again.
    builder->Replace(S("tap"), S("double tap"))->Replace(u'<', u']');
    EXPECT_EQ(Utf8(builder->ToString()), ">double tap]");
    builder->set_Length(3);
    EXPECT_EQ(Utf8(builder->ToString()), ">do");
    // Growing the length pads with NUL characters: ">do" gains two, at indexes 3 and 4.
    builder->set_Length(5);
    EXPECT_EQ(builder->get_Length(), 5);
    EXPECT_EQ(builder->get_Chars(4), u'\0');
    for (int i = 0; i < 1000; ++i) // grows past many doublings
        builder->Append(u'a');
    EXPECT_EQ(builder->get_Length(), 1005);
    EXPECT_GE(builder->get_Capacity(), 1005);
}

TEST_F(StringBuilding, RaisesInsteadOfAllocatingForBadSizes)
{
    StringBuilder* builder = StringBuilder::New(S("abc"));
    struct Case
    {
        const char* name;
        std::function<void()> body;
        const char* raised;
    };
    // The text has 3 characters. Inserting at the length itself is allowed, so 4 is the first bad
    // position; Remove(2, 2) would end at 4.
    const Case cases[] = {
        {"negative capacity", [] { StringBuilder::New(-1); }, "ArgumentOutOfRangeException"},
        {"capacity no string can have", [] { StringBuilder::New(INT_MAX); }, "OutOfMemoryException"},
        {"negative length", [&] { builder->set_Length(-1); }, "ArgumentOutOfRangeException"},
        {"length no string can have", [&] { builder->set_Length(INT_MAX); }, "OutOfMemoryException"},
        {"repeat no string can hold", [&] { builder->Append(u'x', INT_MAX); }, "OutOfMemoryException"},
        {"negative repeat", [&] { builder->Append(u'x', -1); }, "ArgumentOutOfRangeException"},
        {"insert past the end", [&] { builder->Insert(4, S("x")); }, "ArgumentOutOfRangeException"},
        {"remove past the end", [&] { builder->Remove(2, 2); }, "ArgumentOutOfRangeException"},
        {"replace of empty", [&] { builder->Replace(S(""), S("x")); }, "ArgumentException"},
        {"char past the end", [&] { builder->get_Chars(3); }, "IndexOutOfRangeException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedClass(c.body), c.raised);
    }
    // The rows share one builder, so a refused call that had changed anything would show here.
    EXPECT_EQ(Utf8(builder->ToString()), "abc");
}
}
