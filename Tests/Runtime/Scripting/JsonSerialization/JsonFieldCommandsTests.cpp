/*
 * Checks how JSON members are read into script objects that already exist, so that the effect of a
 * missing or mistyped member on an earlier value can be seen. Text is parsed into a reader, which
 * then drives the field transfer for the object's class. Further tests cover nested class arrays,
 * references by instance ID, GUI styles and the JSON command lists in a class's cache. The IMGUI
 * module and the JSON commands are registered globally, so the tests that change them put them
 * back at their end.
 */
#include "JsonSerializationTest.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Modules/IIMGUI.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/JsonSerialization/JsonFieldCommands.h"
#include "Runtime/JsonSerialization/JsonReader.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using JsonFixture::AllFields;

// Reads the text into an existing object, as the reader kind's entry does.
void ReadInto(corvane::Object* object, const std::string& text)
{
    // The assertion below leaves only this helper. After a parse failure the calling test goes on
    // with an object that was not changed.
    std::string error;
    JsonReaderPtr reader = ParseJsonText(text.data(), text.size(), error);
    ASSERT_NE(reader, nullptr) << error;
    TransferScriptObjectFields(kTransferJsonReader, reader.get(), object, ScriptingObjectGetClass(object), nullptr);
}

class JsonFieldCommandsTest : public JsonSerializationTest
{
protected:
    // Every field holding something that a missing member must leave alone.
    static AllFields* Prefilled()
    {
        // The values differ from the class defaults, so a kept value can be told from one that was
        // written as zero. For example, whole becoming 0 from true means that 0 was stored, since
        // an ignored member would leave 77.
        auto* fields = New<AllFields>();
        fields->whole = 77;
        fields->text = corvane::String::New("keep");
        fields->numbers = corvane::Array<int32_t>::New(3);
        fields->flags = corvane::Array<bool>::New(2);
        fields->single = 9.0f;
        fields->wide = 99;
        fields->v3 = {1, 2, 3};
        fields->shortKind = static_cast<FieldFixture::ShortKind>(2);
        return fields;
    }
};

TEST_F(JsonFieldCommandsTest, MembersConvertByTheirFieldsRules)
{
    // For the 32-bit field, 3.9 is cut to 3, while the negative fraction -3.9 gives 0. A string is
    // read up to its first unfit character, so "12abc" gives 12. The integer 3000000000 wraps to
    // 3000000000 - 4294967296 = -1294967296, but the fraction 5000000000.5 ends with all 32 bits
    // set, which is -1.
    const struct
    {
        const char* json;
        std::function<void(const AllFields&)> check;
    } cases[] = {
        {"{\"whole\":3.9}", [](const AllFields& f) { EXPECT_EQ(f.whole, 3); }},
        {"{\"whole\":-3.9}", [](const AllFields& f) { EXPECT_EQ(f.whole, 0); }},
        {"{\"whole\":\"-12\"}", [](const AllFields& f) { EXPECT_EQ(f.whole, -12); }},
        {"{\"whole\":\"12abc\"}", [](const AllFields& f) { EXPECT_EQ(f.whole, 12); }},
        {"{\"whole\":true}", [](const AllFields& f) { EXPECT_EQ(f.whole, 0); }},
        {"{\"whole\":3000000000}", [](const AllFields& f) { EXPECT_EQ(f.whole, -1294967296); }},
        {"{\"whole\":5000000000.5}", [](const AllFields& f) { EXPECT_EQ(f.whole, -1); }},
        {"{\"small\":-1,\"tiny\":300}",
         [](const AllFields& f) {
             // A negative number stops at 0 in the unsigned byte, while 300 keeps only its low
             // byte in the signed one: 300 - 256 = 44.
             EXPECT_EQ(f.small, 0);
             EXPECT_EQ(f.tiny, 44);
         }},
        {"{\"letter\":65,\"ushort\":-1}",
         [](const AllFields& f) {
             // Characters are stored by their numeric code, not as one-letter strings.
             EXPECT_EQ(f.letter, u'A');
             EXPECT_EQ(f.ushort, 0);
         }},
        {"{\"single\":\"2.5e3\",\"dbl\":\"0.1\"}",
         [](const AllFields& f) {
             // The exponent in a string is not read, so "2.5e3" stops at 2.5.
             EXPECT_EQ(f.single, 2.5f);
             // A string reaches the double by way of a float, which leaves the rounding error of
             // 0.1f. The plain number 0.1 in the next case keeps full double precision.
             EXPECT_EQ(f.dbl, 0.10000000149011612);
         }},
        {"{\"single\":\"-.5\",\"dbl\":0.1}",
         [](const AllFields& f) {
             EXPECT_EQ(f.single, -0.5f);
             EXPECT_EQ(f.dbl, 0.1);
         }},
        {"{\"wide\":2.5,\"uwide\":\"7\"}",
         [](const AllFields& f) {
             // The 64-bit fields take neither fractions nor strings. The earlier 99 is replaced by
             // 0, not kept.
             EXPECT_EQ(f.wide, 0);
             EXPECT_EQ(f.uwide, 0u);
         }},
        {"{\"wide\":-1,\"uwide\":-1}",
         [](const AllFields& f) {
             // Whole numbers keep their bits here, so -1 fills the unsigned field with ones,
             // unlike the narrower unsigned fields above, where it gives 0.
             EXPECT_EQ(f.wide, -1);
             EXPECT_EQ(f.uwide, UINT64_MAX);
         }},
        {"{\"text\":1.5}", [](const AllFields& f) { EXPECT_EQ(f.text->ToUtf8(), "1.500000"); }},
        {"{\"text\":null}",
         [](const AllFields& f) {
             // Null is a found member, so it replaces "keep" with an empty string and does not
             // leave a null reference.
             ASSERT_NE(f.text, nullptr);
             EXPECT_EQ(f.text->ToUtf8(), "");
         }},
        {"{\"flag\":\"TRUE\"}", [](const AllFields& f) { EXPECT_TRUE(f.flag); }},
        {"{\"flag\":\"yes\"}", [](const AllFields& f) { EXPECT_FALSE(f.flag); }},
        {"{\"flags\":[true,false]}",
         [](const AllFields& f) {
             // Array elements are read as numbers, and true counts as 0 there just as it does for
             // whole. The next case shows the form that works, 0 and 1, which is also the form the
             // writer produces.
             ASSERT_EQ(f.flags->GetLength(), 2u);
             EXPECT_FALSE((*f.flags)[0]);
             EXPECT_FALSE((*f.flags)[1]);
         }},
        {"{\"flags\":[0,1]}",
         [](const AllFields& f) {
             ASSERT_EQ(f.flags->GetLength(), 2u);
             EXPECT_FALSE((*f.flags)[0]);
             EXPECT_TRUE((*f.flags)[1]);
         }},
        {"{\"numbers\":null}", [](const AllFields& f) { EXPECT_EQ(f.numbers->GetLength(), 0u); }},
        {"{\"numbers\":[]}", [](const AllFields& f) { EXPECT_EQ(f.numbers->GetLength(), 0u); }},
        {"{\"numbers\":5}", [](const AllFields& f) { EXPECT_EQ(f.numbers->GetLength(), 0u); }},
        {"{\"v3\":{\"y\":5}}",
         [](const AllFields& f) {
             // Members are matched one by one inside the struct too: only y is in the text, so x
             // and z keep their earlier 1 and 3.
             EXPECT_EQ(f.v3.x, 1.0f);
             EXPECT_EQ(f.v3.y, 5.0f);
             EXPECT_EQ(f.v3.z, 3.0f);
         }},
        {"{\"matrix\":{\"e12\":9}}", [](const AllFields& f) { EXPECT_EQ(f.matrix.m12, 9.0f); }},
        {"{\"mask\":{\"m_Bits\":32}}",
         [](const AllFields& f) { EXPECT_EQ(f.mask.m_Mask, static_cast<int32_t>(0xFFFF0020)); }},
        {"{\"color32\":{\"r\":300}}", [](const AllFields& f) { EXPECT_EQ(f.color32.r, 44); }},
        {"{\"masks\":[{\"m_Bits\":32},{\"serializedVersion\":2,\"m_Bits\":32}]}",
         [](const AllFields& f) {
             // 32 is 0x20, and without the version string the upper 16 bits are filled in, giving
             // 0xFFFF0020. The second element gets them as well, although it gives version 2 as a
             // number. The writer puts the version as the string "2", and in that form the bits
             // come back unchanged.
             ASSERT_EQ(f.masks->GetLength(), 2u);
             EXPECT_EQ((*f.masks)[1].m_Mask, static_cast<int32_t>(0xFFFF0020));
         }},
        {"{\"shortKind\":5,\"byteKind\":300,\"intKind\":-4}",
         [](const AllFields& f) {
             EXPECT_EQ(static_cast<int>(f.shortKind), 2) << "a 16-bit enum is not serialized";
             // Only the low byte is stored, so 300 becomes 44 even though the enum has no such
             // value.
             EXPECT_EQ(static_cast<int>(f.byteKind), 44);
             EXPECT_EQ(static_cast<int>(f.intKind), -4);
         }},
        // Missing members, a null array included, leave their fields as they were.
        {"{}",
         [](const AllFields& f) {
             EXPECT_EQ(f.whole, 77);
             EXPECT_EQ(f.text->ToUtf8(), "keep");
             EXPECT_EQ(f.numbers->GetLength(), 3u);
             // An absent array or nested class is not created either: texts and inner were null
             // before the read and stay null.
             EXPECT_EQ(f.texts, nullptr);
             EXPECT_EQ(f.single, 9.0f);
             EXPECT_EQ(f.wide, 99);
             EXPECT_EQ(f.inner, nullptr);
         }},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.json);
        // Each case starts from a new object, so no case can see what an earlier one wrote.
        AllFields* fields = Prefilled();
        ReadInto(fields, entry.json);
        entry.check(*fields);
    }
    // The console collects messages from the whole table, so adding a case that logs this message
    // changes the count.
    EXPECT_EQ(m_Console.Count("Unexpected node type."), 1);
}

// An element the array gains starts zeroed, and a nested array of the wrong kind keeps its elements.
TEST_F(JsonFieldCommandsTest, NestedClassArraysFollowTheirOwnRules)
{
    AllFields* fields = New<AllFields>();
    fields->inners = corvane::Array<JsonFixture::Inner*>::New(2);
    ReadInto(fields, "{\"inners\":5}");
    // An array of plain values is emptied by a number in its place, but an array of classes keeps
    // both of its elements.
    EXPECT_EQ(fields->inners->GetLength(), 2u);
    EXPECT_EQ(m_Console.Count("Unexpected node type."), 1);
    ReadInto(fields, "{\"inners\":[{\"n\":1},{\"label\":3},{}],\"inner\":{\"n\":4},\"pair\":{\"b\":\"1.5\"}}");
    // The array grows from two elements to the three in the text.
    ASSERT_EQ(fields->inners->GetLength(), 3u);
    EXPECT_EQ((*fields->inners)[0]->n, 1);
    // A whole number becomes text without a fraction, while 1.5 became "1.500000" in the table
    // above.
    EXPECT_EQ((*fields->inners)[1]->label->ToUtf8(), "3");
    // Even an empty object in the text yields an instance and not a null element.
    ASSERT_NE((*fields->inners)[2], nullptr);
    ASSERT_NE(fields->inner, nullptr) << "a found member gets a new instance";
    EXPECT_EQ(fields->inner->n, 4);
    EXPECT_EQ(fields->pair.b, 1.5f);
    ReadInto(fields, "{\"inners\":null,\"inner\":7}");
    // Null does empty the array, whereas the number 5 earlier left it alone.
    EXPECT_EQ(fields->inners->GetLength(), 0u);
    EXPECT_EQ(fields->inner->n, 4) << "a nested member that is no object finds none of its fields";
}

class JsonReferenceTest : public JsonFieldCommandsTest
{
protected:
    void TearDown() override
    {
        // The pointer is null when the test made no game object. The hierarchy goes before the
        // base fixture is torn down.
        if (m_GameObject != nullptr)
            DestroyGameObjectHierarchy(*m_GameObject);
        JsonFieldCommandsTest::TearDown();
    }
    Kestrum::GameObject* m_GameObject = nullptr;
};

// An instance ID from the text lands only in a field whose class can hold its object.
TEST_F(JsonReferenceTest, InstanceIDsResolveOnlyToObjectsTheFieldCanHold)
{
    m_GameObject = kestrum::test::NewGameObject("Referenced");
    const int32_t id = m_GameObject->GetInstanceID();
    auto* holder = New<JsonFixture::RefHolder>();
    const std::string text = "{\"target\":{\"m_FileID\":" + std::to_string(id) +
                             "},\"owner\":{\"m_FileID\":" + std::to_string(id) +
                             ",\"m_PathID\":0},\"owners\":[{\"m_FileID\":" + std::to_string(id) + "},{}]}";
    // The field starts with a component in it, so the null expected below proves that the
    // unsuitable ID cleared the reference.
    holder->target = static_cast<EngineApiFixture::Component*>(
        ScriptingObjectNew(&EngineApiFixture::Component::CorvaneStaticClass()));
    ReadInto(holder, text);
    EXPECT_EQ(holder->target, nullptr) << "a game object is no component";
    ASSERT_NE(holder->owner, nullptr);
    // The reference was resolved although target and the array elements leave out m_PathID; the
    // file ID alone is enough, as the first array element shows.
    EXPECT_EQ(ScriptingObjectGetInstanceID(holder->owner), id);
    ASSERT_EQ(holder->owners->GetLength(), 2u);
    // The same ID gives the same wrapper both times, not two wrappers for one object.
    EXPECT_EQ((*holder->owners)[0], holder->owner);
    EXPECT_EQ((*holder->owners)[1], nullptr);

    // Null references are written as a pair of zero IDs, so the members are present even when
    // nothing is referenced.
    EXPECT_EQ(ToJson(holder),
              "{\"target\":{\"m_FileID\":0,\"m_PathID\":0},\"owner\":{\"m_FileID\":" + std::to_string(id) +
                  ",\"m_PathID\":0},\"owners\":[{\"m_FileID\":" + std::to_string(id) +
                  ",\"m_PathID\":0},{\"m_FileID\":0,\"m_PathID\":0}]}");
    ReadInto(holder, "{\"target\":{}}");
    EXPECT_NE(holder->owner, nullptr) << "a missing member keeps the reference";
    // Here the member is present but has no ID, and that clears the field.
    ReadInto(holder, "{\"owner\":{}}");
    EXPECT_EQ(holder->owner, nullptr);
}

// Names StyleBox as the GUI style class while it is set as the IMGUI module.
class StyleModule : public IIMGUI
{
public:
    ScriptingClassPtr GetGUIStyleClass() override { return &FieldFixture::StyleBox::CorvaneStaticClass(); }
};

TEST_F(JsonFieldCommandsTest, StylesReadThroughAFreshStyleAndAreNotified)
{
    // The module lives on the stack while the global setting points to it, so the setting has to
    // be cleared before the test returns.
    StyleModule module;
    SetIMGUIModule(&module);
    auto* holder = New<FieldFixture::StyleHolder>();
    ReadInto(holder, "{\"size\":3}");
    EXPECT_EQ(holder->style, nullptr) << "an absent style stays null";
    ReadInto(holder, "{\"style\":{}}");
    ASSERT_NE(holder->style, nullptr);
    // The box is notified once for each style found in the text: the read without a style added
    // nothing, and the later read brings the count to 2.
    EXPECT_EQ(holder->style->calls, 1);
    const auto* style = static_cast<const GUIStyle*>(holder->style->m_Ptr);
    // The text set neither flag, so both come from the defaults of the fresh style and are not
    // simply zeroed.
    EXPECT_TRUE(style->m_RichText);
    EXPECT_TRUE(style->m_StretchWidth);
    ReadInto(holder, "{\"style\":{\"m_Name\":\"button\",\"m_FontSize\":14}}");
    EXPECT_EQ(static_cast<const GUIStyle*>(holder->style->m_Ptr)->m_Name, "button");
    EXPECT_EQ(holder->style->calls, 2);
    const std::string text = ToJson(holder);
    EXPECT_TRUE(text.starts_with("{\"size\":3,\"style\":{\"m_Name\":\"button\",\"m_Normal\":{")) << text;
    SetIMGUIModule(nullptr);
    FieldFixture::ClearNativeBoxes();
}

// The command cache of a class gains the two JSON lists while the module is registered.
TEST_F(JsonFieldCommandsTest, ClassCachesCarryTheJsonListsWhileRegistered)
{
    ScriptingClassPtr klass = &AllFields::CorvaneStaticClass();
    // The lists are put together when the cache is built. That is why a second cache is built
    // after unregistering, instead of looking again at this one.
    CorvaneScriptCache* cache = CorvaneScriptCache::Build(CorvaneScriptCache::MakeClassKey(klass), 1, klass, nullptr);
    for (uint16_t kind : {kTransferJsonReader, kTransferJsonWriter})
    {
        ScriptFieldCommandList* list = GetScriptCommandList(cache, kind);
        ASSERT_NE(list, nullptr);
        // The list follows declaration order, and flag is the first field of AllFields.
        EXPECT_EQ(Names(*list).front(), "flag");
    }
    cache->Release();

    UnregisterJsonFieldCommands();
    cache = CorvaneScriptCache::Build(CorvaneScriptCache::MakeClassKey(klass), 1, klass, nullptr);
    EXPECT_EQ(GetScriptCommandList(cache, kTransferJsonReader), nullptr);
    EXPECT_EQ(GetScriptCommandList(cache, kTransferJsonWriter), nullptr);
    cache->Release();
    // Registration is shared by the whole process, so it is restored for whatever runs next.
    RegisterJsonFieldCommands();
}
}
