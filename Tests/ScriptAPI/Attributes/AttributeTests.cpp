/*
 * Checks that script attributes keep their constructor arguments, fall back to the right defaults,
 * derive from the expected base and, for parameter defaults, compare by value. Most instances come
 * from an attribute description that the runtime turns into an object, the path taken when a
 * script asks a member for its attributes. Others are allocated directly, either to see the
 * defaults without a constructor or to construct them with a chosen value. The tests share no
 * state of their own and can run in any order.
 */
#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Attributes/InspectorAttributes.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;
using namespace KestrumEngine;
using corvane::Attribute;

namespace
{
// Adds only helpers to the base fixture: one to make an attribute and one to read a script string
// that may be null.
class ScriptAttributeTest : public ScriptMathTest
{
protected:
    // An instance made the way the runtime makes one when code asks a member for its attributes.
    template<class A>
    static A* Make(corvane::AttributeSpec description)
    {
        corvane::Object* made = corvane::CreateCustomAttribute(description);
        EXPECT_NE(made, nullptr);
        // Compares class addresses, so the object must be of exactly class A and not of one
        // derived from it. The cast below depends on this.
        EXPECT_EQ(&made->GetClass(), &corvane::ClassOf<A>());
        return static_cast<A*>(made);
    }
    // A null string reads as "<null>", so a lost argument shows up as a failed comparison instead
    // of a crash.
    static std::string Text(corvane::String* text) { return text == nullptr ? "<null>" : text->ToUtf8(); }
};

// Values are read back through a getter where the attribute has one and otherwise straight from
// its field.
TEST_F(ScriptAttributeTest, ConstructorsStoreTheirArguments)
{
    EXPECT_EQ(Text(Make<Serialization::FormerlySerializedAsAttribute>(
                       Attribute<Serialization::FormerlySerializedAsAttribute>("intArgument"))
                       ->get_oldName()),
              "intArgument");
    EXPECT_EQ(Text(Make<InspectorLabelAttribute>(Attribute<InspectorLabelAttribute>("Ark Powers"))->label),
              "Ark Powers");
    EXPECT_EQ(Make<InspectorNumberAttribute>(Attribute<InspectorNumberAttribute>(6))->number, 6);
    auto* pair = Make<InspectorNumberPairAttribute>(Attribute<InspectorNumberPairAttribute>(3, 10));
    EXPECT_EQ(pair->first, 3);
    EXPECT_EQ(pair->second, 10);
    // The arguments are a double and an int, stored as floats. Both -1.5 and 4 have an exact float
    // form, so the comparisons need no tolerance.
    auto* range = Make<NumericRangeAttribute>(Attribute<NumericRangeAttribute>(-1.5, 4));
    EXPECT_EQ(range->min, -1.5f);
    EXPECT_EQ(range->max, 4.0f);
    EXPECT_EQ(Text(Make<InspectorHintAttribute>(Attribute<InspectorHintAttribute>("Seconds"))->hint), "Seconds");
    // get_Value returns a plain object, hence the cast. The text "Vector3.up" comes back as the
    // string it was given, not as a vector.
    EXPECT_EQ(Text(static_cast<corvane::String*>(
                  Make<ParameterDefaultAttribute>(Attribute<ParameterDefaultAttribute>("Vector3.up"))->get_Value())),
              "Vector3.up");
}

// The default of 8 has to hold on both ways of making the object: through the constructor without
// arguments, and by allocation alone, where no constructor sets the field. The integer 20 in the
// last check is stored as the float 20.
TEST_F(ScriptAttributeTest, AGapIsEightHighUnlessGivenAHeight)
{
    EXPECT_EQ(Make<InspectorGapAttribute>(Attribute<InspectorGapAttribute>())->height, 8.0f);
    // Made without a script constructor, as the runtime makes an attribute without arguments.
    EXPECT_EQ(
        static_cast<InspectorGapAttribute*>(corvane::NewObject(corvane::ClassOf<InspectorGapAttribute>()))->height,
        8.0f);
    EXPECT_EQ(Make<InspectorGapAttribute>(Attribute<InspectorGapAttribute>(20))->height, 20.0f);
}

TEST_F(ScriptAttributeTest, AMenuPathHasOrderZeroUnlessGivenOne)
{
    auto* plain = Make<ComponentMenuPathAttribute>(Attribute<ComponentMenuPathAttribute>("UI/Button"));
    EXPECT_EQ(Text(plain->menuPath), "UI/Button");
    EXPECT_EQ(plain->menuOrder, 0);
    auto* ordered = Make<ComponentMenuPathAttribute>(Attribute<ComponentMenuPathAttribute>("Event/Event System", 7));
    EXPECT_EQ(Text(ordered->menuPath), "Event/Event System");
    EXPECT_EQ(ordered->menuOrder, 7);
    // A null path must stay null and not become an empty string, so the field is compared directly
    // and not through Text. The order still falls back to 0.
    auto* nullPath = Make<ComponentMenuPathAttribute>(Attribute<ComponentMenuPathAttribute>(nullptr));
    EXPECT_EQ(nullPath->menuPath, nullptr);
    EXPECT_EQ(nullPath->menuOrder, 0);
}

TEST_F(ScriptAttributeTest, ANativeCallbackTakesAnyTypeAndKeepsNothing)
{
    // The type passed is an arbitrary class, no delegate, and is accepted all the same; the next
    // check does the same with null.
    EXPECT_NE(Make<NativeCallbackAttribute>(
                  Attribute<NativeCallbackAttribute>(corvane::TypeArgument<InspectorGapAttribute>())),
              nullptr);
    EXPECT_NE(Make<NativeCallbackAttribute>(Attribute<NativeCallbackAttribute>(nullptr)), nullptr);
    // With no fields in the class, the argument has nowhere to be kept in the object, so there is
    // no value to read back.
    EXPECT_TRUE(corvane::ClassOf<NativeCallbackAttribute>().GetFields().empty());
}

// The first loop covers attributes that carry data and must derive from FieldInspectorAttribute.
// The second covers plain markers, which need only derive from System::Attribute and must have no
// fields, since their presence is all they say.
TEST_F(ScriptAttributeTest, FieldInspectorAttributesShareTheirBase)
{
    const corvane::Class& base = corvane::ClassOf<FieldInspectorAttribute>();
    for (const corvane::Class* klass :
         {&corvane::ClassOf<InspectorLabelAttribute>(), &corvane::ClassOf<InspectorNumberAttribute>(),
          &corvane::ClassOf<InspectorNumberPairAttribute>(), &corvane::ClassOf<NumericRangeAttribute>(),
          &corvane::ClassOf<InspectorGapAttribute>(), &corvane::ClassOf<InspectorHintAttribute>()})
    {
        SCOPED_TRACE(klass->GetName());
        EXPECT_TRUE(klass->IsSubclassOf(base, false));
        EXPECT_STREQ(klass->GetNamespace(), "KestrumEngine");
    }
    for (const corvane::Class* marker :
         {&corvane::ClassOf<SerializeField>(), &corvane::ClassOf<SerializePrivateVariables>(),
          &corvane::ClassOf<HideInInspector>(), &corvane::ClassOf<AssemblyIsEditorAssembly>(),
          &corvane::ClassOf<DirectInternalCallAttribute>(), &corvane::ClassOf<OmitFromDocsAttribute>()})
    {
        SCOPED_TRACE(marker->GetName());
        EXPECT_TRUE(marker->IsSubclassOf(corvane::ClassOf<System::Attribute>(), false));
        EXPECT_TRUE(marker->GetFields().empty());
    }
}

// NewObject runs no script constructor, so Construct has to follow before the value can be used.
// The value may be null.
ParameterDefaultAttribute* DefaultOf(corvane::Object* value)
{
    auto* attribute =
        static_cast<ParameterDefaultAttribute*>(corvane::NewObject(corvane::ClassOf<ParameterDefaultAttribute>()));
    attribute->Construct(value);
    return attribute;
}

TEST_F(ScriptAttributeTest, ParameterDefaultsCompareByTheirValues)
{
    corvane::String* yes = corvane::String::New("true");
    // The first row compares strings made by two separate calls, so equality has to come from
    // their contents. Null is tried on either side, as the stored value of the left object cannot
    // be asked to compare itself when it is null. In the row "another class" the other object is
    // the very string that the attribute holds, and the answer must still be false because it is
    // not an attribute.
    const struct
    {
        const char* what;
        corvane::Object* left;
        corvane::Object* right;
        bool equal;
    } cases[] = {
        {"equal strings", DefaultOf(yes), DefaultOf(corvane::String::New("true")), true},
        {"different strings", DefaultOf(yes), DefaultOf(corvane::String::New("false")), false},
        {"null and a string", DefaultOf(nullptr), DefaultOf(yes), false},
        {"a string and null", DefaultOf(yes), DefaultOf(nullptr), false},
        {"both null", DefaultOf(nullptr), DefaultOf(nullptr), true},
        {"another class", DefaultOf(yes), yes, false},
        {"null other", DefaultOf(yes), nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Called on the left object, which therefore is an attribute in every row; only the right
        // one may be null.
        EXPECT_EQ(c.left->Equals(c.right), c.equal);
    }
    // The hash is that of the stored value, so attributes that compare equal through equal strings
    // also hash alike.
    EXPECT_EQ(DefaultOf(yes)->GetHashCode(), yes->GetHashCode());
    ParameterDefaultAttribute* empty = DefaultOf(nullptr);
    // The qualified name calls the base version and bypasses the override. With a null value there
    // is nothing to hash, so both calls must give the same number.
    EXPECT_EQ(empty->GetHashCode(), empty->System::Attribute::GetHashCode());
}
}
