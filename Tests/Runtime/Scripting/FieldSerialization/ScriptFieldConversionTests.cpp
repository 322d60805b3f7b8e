/*
 * Checks the conversions between script arrays or objects and the native values that serialization
 * works on: numbers, strings, object references and wrapped engine values. Most tests put a script
 * array and a count into a ScriptArrayHolder, convert it to a NativeElementVector or back, and
 * then compare pointers to see whether the array and its objects were kept or replaced. The
 * wrapper tests use boxes whose m_Ptr leads to the native value. The style tests also depend on
 * the registered GUI module, which is shared state that they set and reset themselves.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/Modules/IIMGUI.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldConversion.h"

#include <gtest/gtest.h>

namespace
{
using FieldFixture::CurveBox;
using FieldFixture::OffsetBox;
using FieldFixture::StyleBox;

class ScriptFieldConversionTest : public FieldSerializationTest
{
protected:
    void TearDown() override
    {
        // The boxes are cleared first, while the state of the base fixture is still in place.
        FieldFixture::ClearNativeBoxes();
        FieldSerializationTest::TearDown();
    }

    static ScriptingClassPtr Int32Class() { return &corvane::ClassOf<int32_t>(); }
    static ScriptingClassPtr StringClass()
    {
        return ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System", "String");
    }
};

// A list holds its size, not its item array's length; reading back the same count keeps the item
// array, another count replaces it.
TEST_F(ScriptFieldConversionTest, AListConvertsItsSizeAndKeepsItsItemArrayForTheSameCount)
{
    auto* items = corvane::Array<int32_t>::New(8);
    for (int i = 0; i < 8; ++i)
        (*items)[i] = i + 10;
    // The array has eight slots but the holder counts three, so only 10, 11 and 12 may be
    // converted. Slots 3 to 7 hold 13 to 17, which must not show up in the native elements.
    ScriptArrayHolder holder = {items, 3};
    NativeElementVector<int32_t> native;
    ConvertScriptArrayToNative(native, holder);
    EXPECT_EQ(native.elements, (std::vector<int32_t>{10, 11, 12}));

    // Three elements equal the holder's count, so the values go into the existing array: slot 0
    // turns from 10 to 1, while slot 3 keeps 3 + 10 = 13.
    native.elements = {1, 2, 3};
    ConvertNativeToScriptArray(native, holder, Int32Class());
    EXPECT_EQ(holder.array, items);
    EXPECT_EQ((*items)[0], 1);
    EXPECT_EQ((*items)[3], 13) << "beyond the size nothing changes";

    // Five elements would fit into the eight slots, yet the count differs from 3, so the holder
    // gets a new array of exactly five. The count decides, not the room in the array.
    native.elements = {5, 6, 7, 8, 9};
    ConvertNativeToScriptArray(native, holder, Int32Class());
    ASSERT_NE(holder.array, items);
    EXPECT_EQ(holder.count, 5);
    EXPECT_EQ(ScriptingArrayLength(holder.array), 5u);
    EXPECT_EQ((*static_cast<corvane::Array<int32_t>*>(holder.array))[4], 9);

    // A null array with a count of -1 converts to no elements. The vector still holds the five
    // values from above, so this also shows that old elements are dropped.
    ScriptArrayHolder null = {nullptr, -1};
    ConvertScriptArrayToNative(native, null);
    EXPECT_TRUE(native.elements.empty());
}

TEST_F(ScriptFieldConversionTest, StringsConvertLenientlyAndNullBecomesEmpty)
{
    auto* texts = corvane::Array<corvane::String*>::New(3);
    // 0xD800 is a high surrogate with no low surrogate after it, so this is not well-formed
    // UTF-16. The array has no terminator, which is why the length is passed along with it.
    const char16_t loneSurrogate[] = {0xD800, u'A'};
    (*texts)[0] = corvane::String::New("tap");
    (*texts)[1] = nullptr;
    (*texts)[2] = corvane::String::NewUtf16(loneSurrogate, 2);
    ScriptArrayHolder holder = {texts, 3};
    NativeElementVector<std::string> native;
    ConvertScriptArrayToNative(native, holder);
    // The lone surrogate keeps its value in the three-byte UTF-8 pattern: 0xD800 splits into the
    // bits 1101, 100000 and 000000, which gives ED A0 80. The literal is split before the A
    // because the hex escape would otherwise take that letter as another digit.
    EXPECT_EQ(native.elements, (std::vector<std::string>{"tap", "",
                                                         "\xED\xA0\x80"
                                                         "A"}));

    // The count is still 3, so the array stays and its slots can be read through the old pointer.
    // Null was turned into an empty text on the way out, so the round trip does not bring the null
    // back.
    ConvertNativeToScriptArray(native, holder, StringClass());
    EXPECT_EQ(holder.array, texts);
    ASSERT_NE((*texts)[1], nullptr) << "an empty text, not null";
    EXPECT_EQ((*texts)[1]->GetLength(), 0);
    EXPECT_EQ((*texts)[0]->ToUtf8(), "tap");
}

TEST_F(ScriptFieldConversionTest, ReferenceElementsBecomeInstanceIDsAndZeroBecomesNull)
{
    ScriptingClassPtr objectClass = &EngineApiFixture::Object::CorvaneStaticClass();
    // Slot 1 is never assigned; the check for instance ID 0 relies on a new array starting out
    // with null references.
    auto* objects = corvane::Array<EngineApiFixture::Object*>::New(2);
    (*objects)[0] = static_cast<EngineApiFixture::Object*>(ScriptingObjectNew(objectClass));
    (*objects)[0]->m_InstanceID = 42;
    ScriptArrayHolder holder = {objects, 2};
    NativeElementVector<ScriptReferenceRecord> native;
    ConvertScriptArrayToNative(native, holder);
    ASSERT_EQ(native.elements.size(), 2u);
    EXPECT_EQ(native.elements[0].instanceID, 42);
    EXPECT_EQ(native.elements[1].instanceID, 0);

    // One element against a count of 2 also takes the path where the count changes, so the result
    // is read through the holder and not through the old array pointer. ID 0 is what null was
    // converted to above, and it has to turn into null again.
    native.elements.resize(1);
    native.elements[0].instanceID = 0;
    ConvertNativeToScriptArray(native, holder, objectClass, 0);
    ASSERT_EQ(holder.count, 1);
    EXPECT_EQ(ScriptingArrayGetObject(holder.array, 0), nullptr);
}

// A text that would not fit is a fault, never a shorter finished text.
TEST_F(ScriptFieldConversionTest, Utf16TextConversionRefusesAShortBuffer)
{
    // The first unit is a lone surrogate and the last two form a pair: 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600, which takes the four bytes F0 9F 98 80.
    const uint16_t units[] = {0xD800, 'A', 0xD83D, 0xDE00};
    char output[16];
    // Starts at a number that neither call should report, so the checks prove that it is set on
    // success and on failure.
    size_t bytes = 99;
    ASSERT_TRUE(ConvertUTF16toUTF8Text(units, 4, output, sizeof(output), bytes));
    EXPECT_EQ(std::string(output, bytes), "\xED\xA0\x80"
                                          "A\xF0\x9F\x98\x80");
    // The whole text needs 3 + 1 + 4 = 8 bytes. Five bytes have room for the first two units but
    // not for the pair, and the call then reports 0 bytes, not the 4 that would have fitted.
    EXPECT_FALSE(ConvertUTF16toUTF8Text(units, 4, output, 5, bytes));
    EXPECT_EQ(bytes, 0u);
}

// Writing fills a null curve field with a new curve; a null array element is written as the
// default curve and stays null.
TEST_F(ScriptFieldConversionTest, NullWrappedValuesAreCreatedForFieldsAndDefaultedForElements)
{
    ScriptingClassPtr curveClass = &CurveBox::CorvaneStaticClass();
    ScriptingObjectPtr field = nullptr;
    AnimationCurve written;
    written.AddKey(AnimationCurve::KeyframeType(1.0f, 2.0f));
    // The field is passed by address so that a new curve object can be stored in it. The native
    // curve starts with one key, so a key count of zero afterwards proves that it was overwritten.
    ConvertScriptObjectToNative(curveClass, &field, written);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(written.GetKeys().size(), 0u) << "the new curve's keys were written";

    auto* curves = corvane::Array<CurveBox*>::New(2);
    ScriptArrayHolder holder = {curves, 2};
    NativeElementVector<AnimationCurve> native;
    ConvertWrappedArrayToNative(native, holder);
    ASSERT_EQ(native.elements.size(), 2u);
    EXPECT_EQ(native.elements[0].GetKeys().size(), 0u);
    // Having no keys is not enough to be a default curve, so a setting outside the keys is
    // compared with a fresh AnimationCurve as well.
    EXPECT_EQ(native.elements[0].GetPreInfinityInternal(), AnimationCurve().GetPreInfinityInternal());
    EXPECT_EQ((*curves)[0], nullptr);

    // The count of 2 is unchanged, so the array itself stays and its null slots are filled with
    // new wrappers.
    native.elements[1].AddKey(AnimationCurve::KeyframeType(3.0f, 4.0f));
    ConvertNativeToWrappedArray(native, holder, curveClass);
    ASSERT_NE((*curves)[1], nullptr) << "reading creates the missing wrappers";
    EXPECT_EQ(static_cast<AnimationCurve*>((*curves)[1]->m_Ptr)->GetKeys().size(), 1u);
}

// Reading into an array of the same length updates the existing wrappers in place.
TEST_F(ScriptFieldConversionTest, ReadingUpdatesExistingWrappersInPlace)
{
    ScriptingClassPtr offsetClass = &OffsetBox::CorvaneStaticClass();
    auto* offsets = corvane::Array<OffsetBox*>::New(3);
    std::vector<OffsetBox*> originals;
    for (int i = 0; i < 3; ++i)
    {
        (*offsets)[i] = static_cast<OffsetBox*>(ScriptingObjectNew(offsetClass));
        ScriptingObjectInvokeDefaultConstructor((*offsets)[i]);
        // Keeps the address of each box, so that the pointer comparison below can tell an updated
        // box from a replaced one.
        originals.push_back((*offsets)[i]);
    }
    NativeElementVector<RectOffset> native;
    // The left value of element i is 1 + 4 * i, so 1, 5 and 9. Every box expects a different
    // number, and a mix-up between elements would show.
    native.elements = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    ScriptArrayHolder holder = {offsets, 3};
    ConvertNativeToWrappedArray(native, holder, offsetClass);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ((*offsets)[i], originals[i]);
        EXPECT_EQ(static_cast<RectOffset*>(originals[i]->m_Ptr)->left, 1 + 4 * i);
    }
    NativeElementVector<RectOffset> back;
    ConvertWrappedArrayToNative(back, holder);
    EXPECT_EQ(back.elements[2].bottom, 12);
}

using FieldFixture::StyleModule;

// With a GUI module registered, style fields are chosen as styles (which hold references).
TEST_F(ScriptFieldConversionTest, GUIStyleFieldsAreChosenOnlyWithAGUIModule)
{
    StyleModule module;
    RecordingKind::Scope recording({7}, nullptr);
    // The same class is built twice with the same transfer kind; the module is the only thing that
    // differs, so it alone accounts for the style field appearing.
    EXPECT_TRUE(Names(Build(&FieldFixture::StyleHolder::CorvaneStaticClass(), kTransferPPtrRemapper)).empty());
    SetIMGUIModule(&module);
    EXPECT_EQ(Names(Build(&FieldFixture::StyleHolder::CorvaneStaticClass(), kTransferPPtrRemapper)),
              (std::vector<std::string>{"style"}));
    // The registered pointer leads to a local object, so it has to be withdrawn before that object
    // goes out of scope.
    SetIMGUIModule(nullptr);
}

// Three styles read into an array of three: the style objects stay, their natives are copied whole
// (the name included), and each hears "InternalOnAfterDeserialize".
TEST_F(ScriptFieldConversionTest, StylesReadIntoAnArrayAreUpdatedInPlaceAndNotified)
{
    StyleModule module;
    SetIMGUIModule(&module);
    ScriptingClassPtr styleClass = &StyleBox::CorvaneStaticClass();
    auto* styles = corvane::Array<StyleBox*>::New(3);
    std::vector<StyleBox*> originals;
    for (int i = 0; i < 3; ++i)
    {
        (*styles)[i] = static_cast<StyleBox*>(ScriptingObjectNew(styleClass));
        ScriptingObjectInvokeDefaultConstructor((*styles)[i]);
        originals.push_back((*styles)[i]);
    }
    NativeElementVector<GUIStyle> native;
    native.elements.resize(3);
    for (int i = 0; i < 3; ++i)
    {
        // Only the name and the left padding are set here. The check of m_RichText further down
        // therefore rests on its default being copied along with the rest of the style.
        native.elements[i].m_Name = "style" + std::to_string(i);
        native.elements[i].m_Padding.left = i;
    }
    ScriptArrayHolder holder = {styles, 3};
    ConvertNativeToWrappedArray(native, holder, styleClass);
    // Each style is notified once here and its call count is expected to be 1, so the conversion
    // above must not notify by itself.
    for (int i = 0; i < 3; ++i)
        InvokeGUIStyleAfterDeserialize(ScriptingArrayGetObject(holder.array, static_cast<size_t>(i)));
    // A null style has to be accepted without a failure.
    InvokeGUIStyleAfterDeserialize(nullptr);
    SetIMGUIModule(nullptr);
    // With the module withdrawn, this call must have no effect: the first style's call count stays
    // at 1 instead of reaching 2.
    InvokeGUIStyleAfterDeserialize(originals[0]);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ((*styles)[i], originals[i]);
        const GUIStyle& stored = *static_cast<GUIStyle*>(originals[i]->m_Ptr);
        EXPECT_EQ(stored.m_Name, "style" + std::to_string(i));
        EXPECT_EQ(stored.m_Padding.left, i);
        EXPECT_TRUE(stored.m_RichText);
        EXPECT_EQ(originals[i]->calls, 1);
    }
}
}
