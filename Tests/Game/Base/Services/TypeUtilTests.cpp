/*
 * Exercises TypeUtil's two jobs: calling a generic method by reflection, and casting an object to
 * a requested type. Labeller registers a few compiled instantiations with the script type system,
 * and what it returns or records tells which of them a call reached. Small helpers build the type
 * arrays, argument arrays and names that the calls take. Failures surface as script exceptions and
 * are compared by exception name.
 */
#include "Game/Base/Services/TypeUtil.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TypeUtilFixtures
{
CORVANE_ASSEMBLY(TypeUtilAssembly, "GameTypeUtilTests.dll")

// Generic methods called through TypeUtil: each says which instantiation ran.
class Labeller : public corvane::Object
{
    CORVANE_CLASS(Labeller, corvane::Object)
    template<class T>
    corvane::String* Label(T value)
    {
        // The name comes from T and not from the value, so a string passed as Object is labelled
        // "Object". With the prefix "L/" and the integer 7 the whole text is "L/Int32:7".
        std::string text = m_Prefix + std::string(corvane::ClassOf<T>().GetName()) + ":";
        // The choice must be made at compile time: std::to_string takes no object pointer, and an
        // integer has no GetClass to call. A reference shows its text only if its class is exactly
        // String; a null or anything else reads "object".
        if constexpr (std::is_pointer_v<T>)
            text += value != nullptr && &value->GetClass() == &corvane::ClassOf<corvane::String>()
                        ? static_cast<corvane::String*>(value)->ToUtf8()
                        : "object";
        else
            text += std::to_string(value);
        return corvane::String::New(text.c_str());
    }
    // An overload that is not generic, told apart by its parameter types.
    corvane::String* Label(int32_t first, int32_t second)
    {
        // The bare sum carries neither prefix nor type name, so a call that landed here by mistake
        // could not produce a text the tests expect.
        return corvane::String::New(std::to_string(first + second).c_str());
    }
    template<class T>
    static void Fail()
    {
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "inner");
    }
    // Returns nothing and is static, so the recorded name is the only trace that it ran.
    template<class T>
    static void Record()
    {
        s_Recorded = corvane::ClassOf<T>().GetName();
    }
    static inline std::string s_Recorded;
    std::string m_Prefix = "";
};
}

// Each generic name is registered as an open definition, followed by the instantiations that exist
// for it. Only int32_t and Object* are compiled for Label, and only Object* for Fail and Record,
// so a call closed over String has to end in the Object* one. The number given to a definition
// matches its parameter count: 1 for Label, 0 for the other two. The static_cast picks the
// two-integer overload, whose address would otherwise be ambiguous.
CORVANE_DEFINE_CLASS(
    TypeUtilFixtures::Labeller, TypeUtilFixtures::TypeUtilAssembly, "Tests", "Labeller", corvane::kClassPublic,
    corvane::GenericMethodDefinition("Label", 1),
    CORVANE_METHOD_NAMED("Label", &Self::Label<int32_t>).AsGenericInstance<int32_t>(),
    CORVANE_METHOD_NAMED("Label", &Self::Label<corvane::Object*>).AsGenericInstance<corvane::Object*>(),
    CORVANE_METHOD_NAMED("Label", static_cast<corvane::String* (Self::*)(int32_t, int32_t)>(&Self::Label)),
    corvane::GenericMethodDefinition("Fail", 0, corvane::kMethodPublic | corvane::kMethodStatic),
    CORVANE_METHOD_NAMED("Fail", &Self::Fail<corvane::Object*>).AsGenericInstance<corvane::Object*>(),
    corvane::GenericMethodDefinition("Record", 0, corvane::kMethodPublic | corvane::kMethodStatic),
    CORVANE_METHOD_NAMED("Record", &Self::Record<corvane::Object*>).AsGenericInstance<corvane::Object*>())

namespace
{
using TypeUtilFixtures::Labeller;
using TypeUtilTest = kestrum::test::ScriptMathTest;

System::Type* TypeOf(const corvane::Class& klass)
{
    return System::Type::From(klass);
}

// Takes pointers because an initializer_list cannot hold references.
corvane::Array<System::Type*>* Types(std::initializer_list<const corvane::Class*> classes)
{
    // The array gets the length of the list, which keeps the unchecked writes below in range.
    auto* types = corvane::Array<System::Type*>::New(classes.size());
    size_t i = 0;
    for (const corvane::Class* klass : classes)
        types->UncheckedAt(i++) = TypeOf(*klass);
    return types;
}

corvane::Array<corvane::Object*>* Arguments(std::initializer_list<corvane::Object*> values)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(values.size());
    size_t i = 0;
    for (corvane::Object* value : values)
        arguments->UncheckedAt(i++) = value;
    return arguments;
}

// The cast is not checked, so the value must be a String or null. A null becomes a visible text,
// and a missing result then fails as a plain mismatch.
std::string Text(corvane::Object* value)
{
    return value != nullptr ? static_cast<corvane::String*>(value)->ToUtf8() : "<null>";
}

corvane::String* Name(const char* text)
{
    return corvane::String::New(text);
}

TEST_F(TypeUtilTest, TheMethodIsClosedOverTheTypeArgumentsAndInvokedOnTheTarget)
{
    auto* labeller = static_cast<Labeller*>(corvane::NewObject(corvane::ClassOf<Labeller>()));
    // The prefix belongs to this one instance, so finding it in the result proves that the call
    // ran on the given target.
    labeller->m_Prefix = "L/";
    int32_t seven = 7;
    // Arguments travel as an array of objects, so the integer has to be boxed first.
    corvane::Object* boxed = corvane::Box(corvane::ClassOf<int32_t>(), &seven);
    corvane::Object* text = corvane::String::New("hi");
    struct Case
    {
        const char* name;
        corvane::Array<System::Type*>* parameterTypes;
        const corvane::Class* typeArgument;
        corvane::Object* argument;
        std::string expected;
    };
    // The parameter type Object stands for the open parameter and selects the generic Label over
    // the overload with two integers. Closing it over Int32 reaches the int32_t code and gives
    // "L/Int32:7". Closing it over String reaches the shared Object* code, hence "L/Object:hi".
    const Case cases[] = {
        {"compiled value instantiation", Types({&corvane::ClassOf<corvane::Object>()}), &corvane::ClassOf<int32_t>(),
         boxed, "L/Int32:7"},
        {"shared reference instantiation", Types({&corvane::ClassOf<corvane::Object>()}),
         &corvane::ClassOf<corvane::String>(), text, "L/Object:hi"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvane::Object* result =
            TypeUtil::InvokeGenericMethod(TypeOf(corvane::ClassOf<Labeller>()), Name("Label"), c.parameterTypes,
                                          labeller, Types({c.typeArgument}), Arguments({c.argument}));
        EXPECT_EQ(Text(result), c.expected);
    }
}

TEST_F(TypeUtilTest, TheFormWithoutParameterTypesInvokesTheMethodByItsName)
{
    // The field is static and keeps its value between tests; a name left over could pass for a
    // fresh call.
    Labeller::s_Recorded.clear();
    // The first null asks for a lookup by name alone. The last one stands for the arguments, of
    // which Record takes none.
    TypeUtil::InvokeGenericMethod(TypeOf(corvane::ClassOf<Labeller>()), Name("Record"), nullptr,
                                  Types({&corvane::ClassOf<corvane::String>()}), nullptr);
    EXPECT_EQ(Labeller::s_Recorded, "Object") << "reference types share one instantiation";
}

TEST_F(TypeUtilTest, AMissingMethodRaisesNullReferenceAndAnInnerFailurePropagates)
{
    System::Type* labeller = TypeOf(corvane::ClassOf<Labeller>());
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* raised;
    };
    // The first three cases fail before any method runs and end in the same exception. The last
    // one gets into Fail, whose own exception must come out under its own name and not inside a
    // wrapper.
    const Case cases[] = {
        {"unknown name",
         [&] {
             TypeUtil::InvokeGenericMethod(labeller, Name("Missing"), nullptr,
                                           Types({&corvane::ClassOf<corvane::Object>()}), nullptr);
         },
         "NullReferenceException"},
        {"no overload with these parameter types",
         [&] {
             // Label exists with one and with two parameters, so three parameter types match
             // neither, although the name is known.
             TypeUtil::InvokeGenericMethod(
                 labeller, Name("Label"),
                 Types({&corvane::ClassOf<int32_t>(), &corvane::ClassOf<int32_t>(), &corvane::ClassOf<int32_t>()}),
                 nullptr, Types({&corvane::ClassOf<corvane::Object>()}), nullptr);
         },
         "NullReferenceException"},
        {"null type",
         [&] {
             TypeUtil::InvokeGenericMethod(nullptr, Name("Label"), nullptr,
                                           Types({&corvane::ClassOf<corvane::Object>()}), nullptr);
         },
         "NullReferenceException"},
        {"failure inside",
         [&] {
             TypeUtil::InvokeGenericMethod(labeller, Name("Fail"), nullptr,
                                           Types({&corvane::ClassOf<corvane::Object>()}), nullptr);
         },
         "InvalidOperationException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kestrum::test::RaisedExceptionName(c.call), c.raised);
    }
}

TEST_F(TypeUtilTest, CastToUnboxesValuesAndChecksReferences)
{
    int32_t seven = 7;
    corvane::Object* boxed = corvane::Box(corvane::ClassOf<int32_t>(), &seven);
    corvane::String* text = corvane::String::New("hi");
    EXPECT_EQ(TypeUtil::CastTo<int32_t>(boxed), 7);
    EXPECT_EQ(TypeUtil::CastTo<corvane::String*>(text), text);
    // Null is a valid reference of any class, but it cannot be unboxed: the same null raises when
    // the target is int32_t.
    EXPECT_EQ(TypeUtil::CastTo<corvane::String*>(nullptr), nullptr);
    EXPECT_EQ(TypeUtil::CastTo<corvane::Object*>(text), text) << "a subclass passes";
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { TypeUtil::CastTo<int32_t>(nullptr); }), "NullReferenceException");
    // Unboxing needs the exact type. An Int32 box is not widened to double, as a plain C++
    // conversion would do.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { TypeUtil::CastTo<double>(boxed); }), "InvalidCastException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { TypeUtil::CastTo<corvane::String*>(boxed); }),
              "InvalidCastException");
    // RaisedExceptionName gives only the name, so the exception is caught by hand here to read its
    // message, which must name both the actual and the requested type.
    try
    {
        TypeUtil::CastTo<double>(boxed);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        const std::string message = thrown.GetException()->get_Message()->ToUtf8();
        EXPECT_NE(message.find("System.Int32"), std::string::npos) << message;
        EXPECT_NE(message.find("System.Double"), std::string::npos) << message;
    }
}
}
