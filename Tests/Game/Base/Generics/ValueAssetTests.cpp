/*
 * Checks the value and argument assets through small concrete subclasses that are declared to the
 * runtime, so that they can be created as instances and driven through the untyped calls of their
 * base classes. The tests that need assets make them with Make, pass boxed values or texts to
 * SetValue, Compare or SetArgument, and then read the typed fields or the exception name that
 * Raised returns. The fixture holds those assets in a rooted list and destroys them before the
 * base teardown. The last test makes no asset: it builds classes from generic definitions and
 * compares them with the compiled instantiations.
 */
#include "Game/Base/Generics/ArgumentAsset.h"
#include "Game/Base/Generics/ValueAsset.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The argument side of a value asset is the concrete asset's own; these take none.
#define TAKES_NO_ARGUMENT                                                                                              \
    corvane::Array<System::Type*>* GetParameterTypes() override                                                        \
    {                                                                                                                  \
        return corvane::Array<System::Type*>::New(0);                                                                  \
    }                                                                                                                  \
    System::Type* ArgumentType() override                                                                              \
    {                                                                                                                  \
        return nullptr;                                                                                                \
    }                                                                                                                  \
    bool SetArgument(corvane::Object*) override                                                                        \
    {                                                                                                                  \
        return false;                                                                                                  \
    }

namespace ValueAssetFixtures
{
// The least concrete assets: each typed comparison notes what reached it and answers equality.
using IntegerBase = SingleValueAsset<int32_t>;
// The counter lets a test tell a refusal in the untyped Compare from a typed comparison that ran
// and answered false.
class IntegerAsset : public IntegerBase
{
    CORVANE_CLASS(IntegerAsset, IntegerBase)
    void Construct() { IntegerBase::Construct(); }
    TAKES_NO_ARGUMENT
    bool CompareTyped(int32_t operand, int32_t against) override
    {
        ++compared;
        return operand == against;
    }
    int compared = 0;
};

using FloatBase = SingleValueAsset<float>;
// Exact equality is enough, since the tests store floats in this asset but do not call Compare on
// it.
class FloatAsset : public FloatBase
{
    CORVANE_CLASS(FloatAsset, FloatBase)
    void Construct() { FloatBase::Construct(); }
    TAKES_NO_ARGUMENT
    bool CompareTyped(float operand, float against) override { return operand == against; }
};

using TextBase = SingleValueAsset<corvane::String*>;
class TextAsset : public TextBase
{
    CORVANE_CLASS(TextAsset, TextBase)
    void Construct() { TextBase::Construct(); }
    TAKES_NO_ARGUMENT
    bool CompareTyped(corvane::String* operand, corvane::String* against) override
    {
        // Written anew on each call, so it describes the latest comparison only, not whether a
        // null ever arrived.
        reachedWithNull = against == nullptr;
        // Compares the two pointers, not the characters: different string objects with equal
        // contents are unequal here, while null against null is equal.
        return operand == against;
    }
    bool reachedWithNull = false;
};

using Vector3Base = VectorValueAsset<KestrumEngine::Vector3>;
class Vector3Asset : public Vector3Base
{
    CORVANE_CLASS(Vector3Asset, Vector3Base)
    void Construct() { Vector3Base::Construct(); }
    TAKES_NO_ARGUMENT
    bool CompareTyped(KestrumEngine::Vector3 operand, KestrumEngine::Vector3 against) override
    {
        // Only the lengths are compared, so vectors that point in different directions can match.
        return Approximately(operand.get_magnitude(), against.get_magnitude(), 1e-4);
    }
};

using TextArgumentBase = ArgumentAsset<corvane::String*>;
class TextArgumentAsset : public TextArgumentBase
{
    CORVANE_CLASS(TextArgumentAsset, TextArgumentBase)
    void Construct() { TextArgumentBase::Construct(); }
    bool SetTypedArgument(corvane::String* argument) override
    {
        // Stored before the answer is formed, so a null argument clears the field even though the
        // call returns false.
        taken = argument;
        return argument != nullptr;
    }
    corvane::String* taken = nullptr;
};
}

// Each fixture class has one entry, which lists its constructor under the name .ctor and the typed
// method it overrides. The entries stand at global scope and therefore spell out the fixture
// namespace.
CORVANE_DEFINE_CLASS(ValueAssetFixtures::IntegerAsset, GenericsFixtures::GenericsTestsAssembly, "Tests", "IntegerAsset",
                     corvane::kClassPublic, CORVANE_METHOD_NAMED(".ctor", &ValueAssetFixtures::IntegerAsset::Construct),
                     CORVANE_METHOD_NAMED("CompareTyped", &ValueAssetFixtures::IntegerAsset::CompareTyped))
CORVANE_DEFINE_CLASS(ValueAssetFixtures::FloatAsset, GenericsFixtures::GenericsTestsAssembly, "Tests", "FloatAsset",
                     corvane::kClassPublic, CORVANE_METHOD_NAMED(".ctor", &ValueAssetFixtures::FloatAsset::Construct),
                     CORVANE_METHOD_NAMED("CompareTyped", &ValueAssetFixtures::FloatAsset::CompareTyped))
CORVANE_DEFINE_CLASS(ValueAssetFixtures::TextAsset, GenericsFixtures::GenericsTestsAssembly, "Tests", "TextAsset",
                     corvane::kClassPublic, CORVANE_METHOD_NAMED(".ctor", &ValueAssetFixtures::TextAsset::Construct),
                     CORVANE_METHOD_NAMED("CompareTyped", &ValueAssetFixtures::TextAsset::CompareTyped))
CORVANE_DEFINE_CLASS(ValueAssetFixtures::Vector3Asset, GenericsFixtures::GenericsTestsAssembly, "Tests", "Vector3Asset",
                     corvane::kClassPublic, CORVANE_METHOD_NAMED(".ctor", &ValueAssetFixtures::Vector3Asset::Construct),
                     CORVANE_METHOD_NAMED("CompareTyped", &ValueAssetFixtures::Vector3Asset::CompareTyped))
CORVANE_DEFINE_CLASS(ValueAssetFixtures::TextArgumentAsset, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "TextArgumentAsset", corvane::kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", &ValueAssetFixtures::TextArgumentAsset::Construct),
                     CORVANE_METHOD_NAMED("SetTypedArgument", &ValueAssetFixtures::TextArgumentAsset::SetTypedArgument))

#undef TAKES_NO_ARGUMENT

namespace
{
using namespace ValueAssetFixtures;
using kestrum::test::Text;

// The class name of the script exception the call raised; empty when it raised none.
std::string Raised(const std::function<void()>& call)
{
    // Only script exceptions are caught. Any other C++ exception leaves this function, so it
    // cannot be mistaken for a call that raised nothing.
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        return thrown.GetException()->GetClass().GetName();
    }
    return "";
}

// T decides the class of the box. 2.5f is deduced as float, while integers are passed as
// Boxed<int32_t>(3) to state the width that the tests rely on.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

class ValueAssetTest : public kestrum::test::GenericsTest
{
protected:
    // The asset is recorded as soon as it exists, so teardown destroys it even when a fatal
    // assertion leaves the test early.
    template<class Asset>
    Asset* Make()
    {
        auto* asset = KestrumEngine::ScriptableObject::CreateInstance<Asset>();
        m_Assets.push_back(asset);
        return asset;
    }
    // The assets are destroyed first, while whatever the base fixture set up is still in place;
    // its own teardown has to come last.
    void TearDown() override
    {
        for (auto* asset : m_Assets)
            KestrumEngine::Object::DestroyImmediate(asset);
        GenericsTest::TearDown();
    }
    // A rooted container, so the assets stay reachable for the collector between Make and
    // TearDown.
    corvane::RootedVector<KestrumEngine::Object*> m_Assets;
};

TEST_F(ValueAssetTest, AFreshAssetHoldsTheDefaultOfItsValueType)
{
    auto* integer = Make<IntegerAsset>();
    corvane::Object* value = integer->GetValue();
    // Fatal, because the next lines dereference the box.
    ASSERT_NE(value, nullptr);
    // Classes are compared by address, which requires one class object for each type.
    EXPECT_EQ(&value->GetClass(), &corvane::ClassOf<int32_t>());
    EXPECT_EQ(*static_cast<int32_t*>(corvane::Unbox(value)), 0);
    // Two boxes with equal contents are still different objects, so values must be compared after
    // unboxing, as the next check does.
    EXPECT_NE(integer->GetDefault(), value) << "each answer is a box of its own";
    EXPECT_EQ(*static_cast<int32_t*>(corvane::Unbox(integer->GetDefault())), 0);

    // A reference type needs no box: its default comes out as null itself, not as a box around
    // null.
    auto* text = Make<TextAsset>();
    EXPECT_EQ(text->GetValue(), nullptr);
    EXPECT_EQ(text->GetDefault(), nullptr);
    EXPECT_EQ(text->m_ValueLabel->ToUtf8(), "") << "the value source's constructor ran too";
}

TEST_F(ValueAssetTest, SetValueStoresOnlyItsOwnTypeAndKeepsTheValueOnFailure)
{
    auto* number = Make<FloatAsset>();
    // 2.5 is neither the default 0 nor equal to a value tried below, so a failed call that reset
    // or overwrote the field would show.
    number->SetValue(Boxed(2.5f));
    // No conversion takes place: the boxed integer 3 is refused although a float could hold it,
    // and the text is not parsed. Null raises a different exception from a wrong type, because a
    // float has no null.
    const struct
    {
        const char* what;
        corvane::Object* value;
        const char* raised;
    } cases[] = {
        {"a boxed integer", Boxed<int32_t>(3), "InvalidCastException"},
        {"a text", Text("2"), "InvalidCastException"},
        {"null", nullptr, "NullReferenceException"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Raised([&] { number->SetValue(c.value); }), c.raised);
        EXPECT_EQ(number->value, 2.5f);
    }

    // For a reference type a wrong class is still refused, but null is an ordinary value and
    // replaces the stored text.
    auto* text = Make<TextAsset>();
    text->SetValue(Text("kept"));
    EXPECT_EQ(Raised([&] { text->SetValue(Boxed<int32_t>(1)); }), "InvalidCastException");
    EXPECT_EQ(text->value->ToUtf8(), "kept");
    text->SetValue(nullptr);
    EXPECT_EQ(text->GetValue(), nullptr) << "null is a text value";
}

TEST_F(ValueAssetTest, CompareRejectsANullValueOnlyWhereTheValueTypeHasNoNull)
{
    auto* integer = Make<IntegerAsset>();
    // The two sides fail differently: a null in the second place, the value, raises
    // ArgumentException, whereas a null in the first place, the operand, raises
    // NullReferenceException.
    EXPECT_EQ(Raised([&] { integer->Compare(Boxed<int32_t>(1), nullptr); }), "ArgumentException");
    // This check must stand before the two valid calls below, which do reach CompareTyped and
    // raise the count.
    EXPECT_EQ(integer->compared, 0) << "the typed comparison is not reached";
    EXPECT_EQ(Raised([&] { integer->Compare(nullptr, Boxed<int32_t>(1)); }), "NullReferenceException");
    EXPECT_EQ(Raised([&] { integer->Compare(Boxed(1.0f), Boxed<int32_t>(1)); }), "InvalidCastException");
    EXPECT_TRUE(integer->Compare(Boxed<int32_t>(4), Boxed<int32_t>(4)));
    EXPECT_FALSE(integer->Compare(Boxed<int32_t>(4), Boxed<int32_t>(5)));

    auto* text = Make<TextAsset>();
    // False alone would not show that the null was let through; the flag set in CompareTyped does.
    EXPECT_FALSE(text->Compare(Text("a"), nullptr));
    EXPECT_TRUE(text->reachedWithNull);
    EXPECT_TRUE(text->Compare(nullptr, nullptr));
}

TEST_F(ValueAssetTest, ApproximatelyIsStrictAndWidensSinglePrecisionDifferences)
{
    // The first row depends on comparing in double: the float difference is about 0.0000999999975,
    // just under 1e-4, but 1e-4 narrowed to float is that same number and a strict test would then
    // answer false. Equal inputs with tolerance 0 give false because 0 is not less than 0. The
    // pair -2 and 2 needs the absolute difference, as -2 - 2 = -4 would pass a signed test.
    const struct
    {
        float a, b;
        double tolerance;
        bool expected;
    } cases[] = {
        {0.00005f, -0.00005f, 1e-4, true}, // both below the tolerance, their difference not
        {1.0f, 1.00005f, 1e-4, true},      {1.0f, 1.001f, 1e-4, false}, {0.0f, 0.0f, 0.0, false},
        {1.0f, 1.0f, 0.0, false},          {-2.0f, 2.0f, 1e-4, false},  {3.0f, 3.0f, 1e-9, true},
    };
    for (const auto& c : cases)
    {
        // std::to_string prints six decimals, so the tolerance 1e-9 appears as 0.000000 in the
        // trace, just like 0.0; the operands tell those rows apart.
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.tolerance));
        EXPECT_EQ(Vector3Base::Approximately(c.a, c.b, c.tolerance), c.expected);
    }
    auto* vectors = Make<Vector3Asset>();
    // Both vectors have length 5, so the difference is 0 and they match despite their directions.
    // In the next line the lengths are 1 and 2, and their difference of 1 is far above 0.0001.
    EXPECT_TRUE(vectors->Compare(Boxed(KestrumEngine::Vector3(3, 4, 0)), Boxed(KestrumEngine::Vector3(0, 0, 5))));
    EXPECT_FALSE(vectors->Compare(Boxed(KestrumEngine::Vector3(1, 0, 0)), Boxed(KestrumEngine::Vector3(0, 2, 0))));
}

TEST_F(ValueAssetTest, TypeQueriesGiveANewArrayAtEachCall)
{
    auto* integer = Make<IntegerAsset>();
    auto* argument = Make<TextArgumentAsset>();
    using Query = std::function<corvane::Array<System::Type*>*()>;
    // The queries are stored as calls, not results, so that each row can ask twice. They capture
    // the two asset pointers by reference and must not outlive this test.
    const struct
    {
        const char* what;
        Query query;
        System::Type* type;
    } cases[] = {
        {"operand", [&] { return integer->GetOperandTypes(); }, KestrumEngine::TypeOf<int32_t>()},
        {"value", [&] { return integer->GetValueTypes(); }, KestrumEngine::TypeOf<int32_t>()},
        {"parameter", [&] { return argument->GetParameterTypes(); }, KestrumEngine::TypeOf<corvane::String>()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* first = c.query();
        auto* second = c.query();
        // Both arrays are held at once, so unequal addresses do mean two arrays. A caller can
        // therefore change the one it received without affecting a later answer.
        ASSERT_NE(first, second);
        ASSERT_EQ(first->GetLength(), 1u);
        ASSERT_EQ(second->GetLength(), 1u);
        // Unlike the arrays, the type objects are shared: both answers must hold the very same
        // pointer.
        EXPECT_EQ((*first)[0], c.type);
        EXPECT_EQ((*second)[0], c.type);
    }
    EXPECT_TRUE(integer->IsTyped());
    EXPECT_TRUE(argument->IsTyped());
    // The asset is instantiated with a string pointer, but the type it reports is the string class
    // itself; the pointer is only how C++ spells a reference.
    EXPECT_EQ(argument->ArgumentType(), KestrumEngine::TypeOf<corvane::String>());
    EXPECT_TRUE(integer->IsValueType(KestrumEngine::TypeOf<int32_t>()));
    EXPECT_FALSE(integer->IsValueType(KestrumEngine::TypeOf<corvane::String>()));
    EXPECT_EQ(Raised([&] { integer->IsValueType(nullptr); }), "NullReferenceException");
}

TEST_F(ValueAssetTest, SetArgumentPassesNullAndChecksTheArgumentsType)
{
    auto* argument = Make<TextArgumentAsset>();
    EXPECT_TRUE(argument->SetArgument(Text("go")));
    EXPECT_EQ(argument->taken->ToUtf8(), "go");
    // Null skips the type check and reaches SetTypedArgument, whose false becomes the result of
    // SetArgument.
    EXPECT_FALSE(argument->SetArgument(nullptr));
    EXPECT_EQ(argument->taken, nullptr);
    // Puts a known text back after the null, so the next check can show that a refused argument
    // never reached SetTypedArgument, which would have overwritten it.
    argument->SetArgument(Text("kept"));
    EXPECT_EQ(Raised([&] { argument->SetArgument(Boxed<int32_t>(1)); }), "InvalidCastException");
    EXPECT_EQ(argument->taken->ToUtf8(), "kept");
}

TEST_F(ValueAssetTest, EveryInstantiationTheGameUsesIsFindableByItsArguments)
{
    const corvane::Class& single = corvane::ClassOf<SingleValueAssetDefinition>();
    const corvane::Class& vector = corvane::ClassOf<VectorValueAssetDefinition>();
    const corvane::Class& pair = corvane::ClassOf<ValueAssetDefinition>();
    // The arguments are listed in the order of the definition's parameters, so the two-argument
    // row gives the renderer first and the camera second. Reference types appear as their class,
    // although the compiled instantiation is written with pointers.
    const struct
    {
        const char* what;
        const corvane::Class& definition;
        std::vector<const corvane::Class*> arguments;
        const corvane::Class& compiled;
    } cases[] = {
        {"flag", single, {&corvane::ClassOf<bool>()}, corvane::ClassOf<SingleValueAsset<bool>>()},
        {"integer", single, {&corvane::ClassOf<int32_t>()}, corvane::ClassOf<SingleValueAsset<int32_t>>()},
        {"float", single, {&corvane::ClassOf<float>()}, corvane::ClassOf<SingleValueAsset<float>>()},
        {"bounds",
         single,
         {&corvane::ClassOf<KestrumEngine::Bounds>()},
         corvane::ClassOf<SingleValueAsset<KestrumEngine::Bounds>>()},
        {"vector 2",
         vector,
         {&corvane::ClassOf<KestrumEngine::Vector2>()},
         corvane::ClassOf<VectorValueAsset<KestrumEngine::Vector2>>()},
        {"vector 4",
         vector,
         {&corvane::ClassOf<KestrumEngine::Vector4>()},
         corvane::ClassOf<VectorValueAsset<KestrumEngine::Vector4>>()},
        {"text",
         single,
         {&corvane::ClassOf<corvane::String>()},
         corvane::ClassOf<SingleValueAsset<corvane::String*>>()},
        {"transform",
         single,
         {&corvane::ClassOf<KestrumEngine::Transform>()},
         corvane::ClassOf<SingleValueAsset<KestrumEngine::Transform*>>()},
        {"visibility",
         pair,
         {&corvane::ClassOf<KestrumEngine::Renderer>(), &corvane::ClassOf<KestrumEngine::Camera>()},
         corvane::ClassOf<ValueAsset<KestrumEngine::Renderer*, KestrumEngine::Camera*>>()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Pointer equality is required: the lookup has to return the compiled class object itself,
        // not another class built from the same arguments.
        EXPECT_EQ(corvane::MakeGenericClass(c.definition, c.arguments.data(), static_cast<int>(c.arguments.size())),
                  &c.compiled);
    }
    // A single pointer serves as an argument array of length one, which is why its address is
    // passed below.
    const corvane::Class* vector3 = &corvane::ClassOf<KestrumEngine::Vector3>();
    const corvane::Class* vectorBase = corvane::MakeGenericClass(vector, &vector3, 1);
    ASSERT_NE(vectorBase, nullptr);
    // The parent is the single-value asset with the same argument, so both instantiations must
    // exist for the chain to hold.
    EXPECT_EQ(vectorBase->GetParent(), &corvane::ClassOf<SingleValueAsset<KestrumEngine::Vector3>>())
        << "the vector asset stands on the single-value asset";
}
}
