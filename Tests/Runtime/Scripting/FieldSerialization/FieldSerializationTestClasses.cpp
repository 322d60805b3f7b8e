/*
 * Registers the test script classes with the scripting runtime and implements their few methods
 * that have behaviour. Each table ties a C++ member to a script name, visibility flags and
 * attributes, which is what the field filter gets to see. The box constructors create native
 * objects, park them in vectors private to this code and leave a bare pointer in the wrapper, so
 * ClearNativeBoxes may run only when no box is in use any more. The listener's callbacks write to
 * one log shared by all instances.
 */
#include "FieldSerializationTestClasses.h"

#include "Platform/Corvane/Exceptions.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"

#include <memory>

namespace FieldFixture
{
// Defines the accessor that every table below names as its owner. The file name has to equal the
// one FieldSerializationTest::SetUp loads, or these classes would not be found there.
CORVANE_ASSEMBLY(FieldTestsAssembly, "FieldSerializationTests.dll")

std::vector<std::string>& Listener::Calls()
{
    // Created on the first call and kept until the process ends, so entries from one test are
    // still there in the next unless the log is cleared.
    static std::vector<std::string> calls;
    return calls;
}

void Listener::OnBeforeSerialize()
{
    // Logged before the raise, so a failing callback still leaves its "before" entry and a test
    // can see that it was reached.
    Calls().push_back("before");
    // The flag is static and is not reset here: once set, it makes every Listener raise until the
    // test that set it turns it off.
    if (s_RaiseBefore)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "before-serialize failed");
}

namespace
{
// Holds pointers and not the curves themselves. When the vector grows it moves the pointers while
// the curves stay put, so addresses already handed to boxes remain valid; a plain vector of curves
// would leave them dangling.
std::vector<std::unique_ptr<AnimationCurve>>& Curves()
{
    static std::vector<std::unique_ptr<AnimationCurve>> curves;
    return curves;
}
// Kept apart from the curves because each unique_ptr must delete its object as the type it was
// made with, while the boxes know it merely as void*.
std::vector<std::unique_ptr<RectOffset>>& Offsets()
{
    static std::vector<std::unique_ptr<RectOffset>> offsets;
    return offsets;
}
// The style test changes the objects kept here directly, through the box's m_Ptr.
std::vector<std::unique_ptr<GUIStyle>>& Styles()
{
    static std::vector<std::unique_ptr<GUIStyle>> styles;
    return styles;
}
}

// Registered as ".ctor", so running the script class's default constructor ends up here. A second
// call on the same box points it at a new curve, and the earlier one stays in the store until it
// is cleared.
void CurveBox::Construct()
{
    // Stored first, so that the curve has an owner before its address is taken from the last
    // entry.
    Curves().push_back(std::make_unique<AnimationCurve>());
    m_Ptr = Curves().back().get();
}

// Each box gets a native of its own: an array of two constructed boxes adds two entries, and
// changing one offset does not affect the other.
void OffsetBox::Construct()
{
    Offsets().push_back(std::make_unique<RectOffset>());
    m_Ptr = Offsets().back().get();
}

// The address goes into a void* straight from a GUIStyle pointer, so a reader must cast it back to
// exactly GUIStyle, as the style test does.
void StyleBox::Construct()
{
    Styles().push_back(std::make_unique<GUIStyle>());
    m_Ptr = Styles().back().get();
}

// Destroys the natives but does not visit the boxes: their m_Ptr keeps the old address and must
// not be followed afterwards. Calling it with nothing stored does nothing.
void ClearNativeBoxes()
{
    // The three stores do not refer to each other, so the order of clearing is free.
    Curves().clear();
    Offsets().clear();
    Styles().clear();
}

// Has no raising branch, unlike its counterpart. A write followed by a read of one listener should
// therefore log "before" and then "after".
void Listener::OnAfterDeserialize()
{
    Calls().push_back("after");
}
}

using namespace FieldFixture;
using corvane::Attribute;
using corvane::ClassAttributes;
using corvane::Implements;
using corvane::kClassAbstract;
using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldInitOnly;
using corvane::kFieldNotSerialized;
using corvane::kFieldPrivate;
using corvane::kFieldPublic;

// The flags of a class whose fields may be stored inside its holder. Two tables depart from it on
// purpose: Loose has just the public flag, and Shape adds the abstract one, so each differs from
// Detail in a single respect.
constexpr uint32_t kNested = kClassPublic | kClassSerializable;

namespace FieldFixture
{
// The two enums have the same single value and differ in their underlying type, int16_t against
// int32_t, so a test can tell whether the width of an enum decides how its field is treated.
CORVANE_DEFINE_ENUM(ShortKind, FieldTestsAssembly, "Fields", "ShortKind", kClassPublic, CORVANE_ENUM_VALUE(kOne))
CORVANE_DEFINE_ENUM(IntKind, FieldTestsAssembly, "Fields", "IntKind", kClassPublic, CORVANE_ENUM_VALUE(kOne))
}

// The flags given here, not the C++ declarations, set what scripts see as private, read-only or
// not serialized. The dotted member is registered by offset, since its script name "a.b" could not
// be a C++ member name, and kConstant is a literal 3 with no storage in the object. In the tables
// that follow, order matters as well: ConvertV2 lists the fields of ConvertV1 in exact reverse, so
// a reader that went by position instead of name would fail. A method named ".ctor" is the class's
// script constructor.
CORVANE_DEFINE_CLASS(
    FilterSubject, FieldTestsAssembly, "Fields", "FilterSubject", kClassPublic, CORVANE_FIELD(publicInt, kFieldPublic),
    CORVANE_FIELD(privateInt, kFieldPrivate),
    CORVANE_FIELD(serializedPrivate, kFieldPrivate).With(Attribute<KestrumEngine::SerializeField>()),
    CORVANE_STATIC_FIELD(s_Static, kFieldPublic), CORVANE_FIELD(readonlyInt, kFieldPublic | kFieldInitOnly),
    corvane::LiteralField("kConstant", int32_t{3}, kFieldPublic),
    CORVANE_FIELD(notSerialized, kFieldPublic | kFieldNotSerialized),
    (corvane::detail::MakeValueField<int32_t, CORVANE_OFFSETOF(FilterSubject, dotted)>("a.b", kFieldPublic)),
    CORVANE_FIELD(handler, kFieldPublic), CORVANE_FIELD(shortKind, kFieldPublic), CORVANE_FIELD(intKind, kFieldPublic),
    CORVANE_FIELD(flag, kFieldPublic), CORVANE_FIELD(letter, kFieldPublic), CORVANE_FIELD(position, kFieldPublic),
    CORVANE_FIELD(target, kFieldPublic), CORVANE_FIELD(curve, kFieldPublic), CORVANE_FIELD(numbers, kFieldPublic),
    CORVANE_FIELD(flags, kFieldPublic))
CORVANE_DEFINE_CLASS(Node, FieldTestsAssembly, "Fields", "Node", kNested, CORVANE_FIELD(value, kFieldPublic),
                     CORVANE_FIELD(next, kFieldPublic))
CORVANE_DEFINE_CLASS(ObjectNode, FieldTestsAssembly, "Fields", "ObjectNode", kClassPublic,
                     CORVANE_FIELD(next, kFieldPublic))
CORVANE_DEFINE_CLASS(PrivateBag, FieldTestsAssembly, "Fields", "PrivateBag", kNested,
                     ClassAttributes<KestrumEngine::SerializePrivateVariables>(), CORVANE_FIELD(hidden, kFieldPrivate))
CORVANE_DEFINE_CLASS(Base, FieldTestsAssembly, "Fields", "Base", kClassPublic, CORVANE_FIELD(b1, kFieldPublic),
                     CORVANE_FIELD(b2, kFieldPublic))
CORVANE_DEFINE_CLASS(Derived, FieldTestsAssembly, "", "Derived", kClassPublic, CORVANE_FIELD(c1, kFieldPublic),
                     CORVANE_FIELD(c2, kFieldPublic))
CORVANE_DEFINE_CLASS(Listener, FieldTestsAssembly, "Fields", "Listener", kClassPublic,
                     Implements<KestrumEngine::ISerializationCallbackReceiver>(), CORVANE_METHOD(OnBeforeSerialize),
                     CORVANE_METHOD(OnAfterDeserialize), CORVANE_FIELD(count, kFieldPublic),
                     CORVANE_FIELD(text, kFieldPublic))
CORVANE_DEFINE_VALUE_TYPE(Point, 8, FieldTestsAssembly, "Fields", "Point", kNested, CORVANE_FIELD(x, kFieldPublic),
                          CORVANE_FIELD(y, kFieldPublic))
CORVANE_DEFINE_CLASS(Detail, FieldTestsAssembly, "Fields", "Detail", kNested, CORVANE_FIELD(level, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(Loose, FieldTestsAssembly, "Fields", "Loose", kClassPublic, CORVANE_FIELD(z, kFieldPublic))
CORVANE_DEFINE_CLASS(Shape, FieldTestsAssembly, "Fields", "Shape", kNested | kClassAbstract,
                     CORVANE_FIELD(sides, kFieldPublic))
CORVANE_DEFINE_CLASS(FieldFixture::Holder, FieldTestsAssembly, "Fields", "Holder", kClassPublic,
                     CORVANE_FIELD(count, kFieldPublic), CORVANE_FIELD(point, kFieldPublic),
                     CORVANE_FIELD(detail, kFieldPublic), CORVANE_FIELD(loose, kFieldPublic),
                     CORVANE_FIELD(shape, kFieldPublic), CORVANE_FIELD(details, kFieldPublic),
                     CORVANE_FIELD(points, kFieldPublic))
CORVANE_DEFINE_CLASS(CycleA, FieldTestsAssembly, "Fields", "CycleA", kNested, CORVANE_FIELD(a, kFieldPublic),
                     CORVANE_FIELD(b, kFieldPublic))
CORVANE_DEFINE_CLASS(CycleB, FieldTestsAssembly, "", "CycleB", kNested, CORVANE_FIELD(back, kFieldPublic))
CORVANE_DEFINE_CLASS(CycleHolder, FieldTestsAssembly, "Fields", "CycleHolder", kClassPublic,
                     CORVANE_FIELD(start, kFieldPublic))
CORVANE_DEFINE_CLASS(CurveBox, FieldTestsAssembly, "Fields", "CurveBox", kClassPublic,
                     CORVANE_FIELD(m_Ptr, kFieldPrivate), CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(OffsetBox, FieldTestsAssembly, "Fields", "OffsetBox", kClassPublic,
                     CORVANE_FIELD(m_Ptr, kFieldPrivate), CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(StyleBox, FieldTestsAssembly, "Fields", "StyleBox", kClassPublic,
                     CORVANE_FIELD(m_Ptr, kFieldPrivate), CORVANE_METHOD_NAMED(".ctor", &Self::Construct),
                     CORVANE_METHOD(InternalOnAfterDeserialize), CORVANE_FIELD(calls, kFieldPublic))
CORVANE_DEFINE_CLASS(StyleHolder, FieldTestsAssembly, "Fields", "StyleHolder", kClassPublic,
                     CORVANE_FIELD(size, kFieldPublic), CORVANE_FIELD(style, kFieldPublic))
CORVANE_DEFINE_CLASS(Linked, FieldTestsAssembly, "Fields", "Linked", kNested, CORVANE_FIELD(other, kFieldPublic))
CORVANE_DEFINE_CLASS(RemapSubject, FieldTestsAssembly, "Fields", "RemapSubject", kClassPublic,
                     CORVANE_FIELD(count, kFieldPublic), CORVANE_FIELD(target, kFieldPublic),
                     CORVANE_FIELD(targets, kFieldPublic), CORVANE_FIELD(style, kFieldPublic),
                     CORVANE_FIELD(linked, kFieldPublic))
CORVANE_DEFINE_CLASS(MyScript, FieldTestsAssembly, "Fields", "MyScript", kClassPublic)
CORVANE_DEFINE_CLASS(Item, FieldTestsAssembly, "Fields", "Item", kNested, CORVANE_FIELD(weight, kFieldPublic))
CORVANE_DEFINE_CLASS(TreeSubject, FieldTestsAssembly, "Fields", "TreeSubject", kClassPublic,
                     CORVANE_FIELD(a, kFieldPublic), CORVANE_FIELD(b, kFieldPublic), CORVANE_FIELD(text, kFieldPublic),
                     CORVANE_FIELD(bytes, kFieldPublic), CORVANE_FIELD(sbytes, kFieldPublic),
                     CORVANE_FIELD(tint, kFieldPublic), CORVANE_FIELD(matrix, kFieldPublic),
                     CORVANE_FIELD(script, kFieldPublic), CORVANE_FIELD(items, kFieldPublic))
CORVANE_DEFINE_CLASS(SwapFields, FieldTestsAssembly, "Fields", "SwapFields", kClassPublic,
                     CORVANE_FIELD(tint, kFieldPublic), CORVANE_FIELD(mask, kFieldPublic),
                     CORVANE_FIELD(tints, kFieldPublic), CORVANE_FIELD(masks, kFieldPublic))
CORVANE_DEFINE_CLASS(ConvertV1, FieldTestsAssembly, "Fields", "ConvertV1", kClassPublic,
                     CORVANE_FIELD(count, kFieldPublic), CORVANE_FIELD(ratio, kFieldPublic),
                     CORVANE_FIELD(big, kFieldPublic), CORVANE_FIELD(small, kFieldPublic),
                     CORVANE_FIELD(oldName, kFieldPublic), CORVANE_FIELD(formerScore, kFieldPublic),
                     CORVANE_FIELD(label, kFieldPublic), CORVANE_FIELD(weights, kFieldPublic),
                     CORVANE_FIELD(codes, kFieldPublic), CORVANE_FIELD(target, kFieldPublic),
                     CORVANE_FIELD(fixed, kFieldPublic), CORVANE_FIELD(linked, kFieldPublic))
CORVANE_DEFINE_CLASS(ConvertV2, FieldTestsAssembly, "Fields", "ConvertV2", kClassPublic,
                     CORVANE_FIELD(linked, kFieldPublic), CORVANE_FIELD(fixed, kFieldPublic),
                     CORVANE_FIELD(target, kFieldPublic), CORVANE_FIELD(codes, kFieldPublic),
                     CORVANE_FIELD(weights, kFieldPublic), CORVANE_FIELD(label, kFieldPublic),
                     CORVANE_FIELD(score, kFieldPublic), CORVANE_FIELD(newName, kFieldPublic),
                     CORVANE_FIELD(small, kFieldPublic), CORVANE_FIELD(big, kFieldPublic),
                     CORVANE_FIELD(ratio, kFieldPublic), CORVANE_FIELD(count, kFieldPublic))
CORVANE_DEFINE_CLASS(ListHolder, FieldTestsAssembly, "Fields", "ListHolder", kClassPublic,
                     CORVANE_FIELD(items, kFieldPublic), CORVANE_FIELD(numbers, kFieldPublic))
CORVANE_DEFINE_CLASS(StreamFields, FieldTestsAssembly, "Fields", "StreamFields", kClassPublic,
                     CORVANE_FIELD(flag, kFieldPublic), CORVANE_FIELD(small, kFieldPublic),
                     CORVANE_FIELD(whole, kFieldPublic), CORVANE_FIELD(small2, kFieldPublic),
                     CORVANE_FIELD(wide, kFieldPublic), CORVANE_FIELD(text, kFieldPublic),
                     CORVANE_FIELD(missing, kFieldPublic), CORVANE_FIELD(bytes, kFieldPublic),
                     CORVANE_FIELD(letters, kFieldPublic), CORVANE_FIELD(texts, kFieldPublic),
                     CORVANE_FIELD(numbers, kFieldPublic), CORVANE_FIELD(last, kFieldPublic))
CORVANE_DEFINE_CLASS(WrappedHolder, FieldTestsAssembly, "Fields", "WrappedHolder", kClassPublic,
                     CORVANE_FIELD(curve, kFieldPublic), CORVANE_FIELD(offsets, kFieldPublic))
