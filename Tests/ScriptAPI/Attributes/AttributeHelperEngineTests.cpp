/*
 * Checks how the attribute queries for script classes walk from a class up towards
 * CorvaneBehaviour. The script classes are empty; what sets them apart is their base and the
 * attributes attached where they are defined. A test turns such a class into its System::Type,
 * asks AttributeHelperEngine about it and compares type pointers, so the checks depend on a class
 * having one type object. The cases cover where an attribute stands in the chain, its absence, the
 * behaviour class itself and null.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Attributes/AttributeHelperEngine.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace attribute_helper_tests
{
// The assembly that the test classes below are defined in, apart from the engine's own.
CORVANE_ASSEMBLY(AttributeHelperTestsAssembly, "ScriptAPIAttributeHelperTests.dll")

#define KS_TEST_SCRIPT(Name, Base)                                                                                     \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        CORVANE_CLASS(Name, Base)                                                                                      \
    };

// Requirements: right below CorvaneBehaviour, through a plain intermediate class, and spread over a
// class and its base.
KS_TEST_SCRIPT(DirectRequirement, KestrumEngine::CorvaneBehaviour)
KS_TEST_SCRIPT(Intermediate, KestrumEngine::CorvaneBehaviour)
KS_TEST_SCRIPT(RequirementThroughIntermediate, Intermediate)
KS_TEST_SCRIPT(RequiringBase, KestrumEngine::CorvaneBehaviour)
KS_TEST_SCRIPT(RequiringDerived, RequiringBase)
// Single-instance marks on a base and on the class itself; the editor mark on a base only.
KS_TEST_SCRIPT(SingleBase, KestrumEngine::CorvaneBehaviour)
KS_TEST_SCRIPT(SingleDerived, SingleBase)
KS_TEST_SCRIPT(EditorBase, KestrumEngine::CorvaneBehaviour)
KS_TEST_SCRIPT(EditorDerived, EditorBase)

using corvane::Attribute;
using corvane::ClassAttributes;
using corvane::TypeArgument;
using KestrumEngine::RequiredComponentAttribute;

// A requirement has three type slots. DirectRequirement, RequirementThroughIntermediate and
// RequiringDerived name only BoxCollider and leave the other two null. RequiringBase fills the
// first with Rigidbody and the third with SphereCollider and passes null between them, so that a
// gap in the middle is tested too. SingleBase and SingleDerived both carry the single-instance
// mark, while EditorDerived has no attribute and depends on its base.
CORVANE_DEFINE_CLASS(DirectRequirement, AttributeHelperTestsAssembly, "Tests", "DirectRequirement",
                     corvane::kClassPublic,
                     ClassAttributes(Attribute<RequiredComponentAttribute>(TypeArgument<KestrumEngine::BoxCollider>())))
CORVANE_DEFINE_CLASS(Intermediate, AttributeHelperTestsAssembly, "Tests", "Intermediate", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(RequirementThroughIntermediate, AttributeHelperTestsAssembly, "Tests",
                     "RequirementThroughIntermediate", corvane::kClassPublic,
                     ClassAttributes(Attribute<RequiredComponentAttribute>(TypeArgument<KestrumEngine::BoxCollider>())))
CORVANE_DEFINE_CLASS(
    RequiringBase, AttributeHelperTestsAssembly, "Tests", "RequiringBase", corvane::kClassPublic,
    ClassAttributes(Attribute<RequiredComponentAttribute>(TypeArgument<KestrumEngine::Rigidbody>(), nullptr,
                                                          TypeArgument<KestrumEngine::SphereCollider>())))
CORVANE_DEFINE_CLASS(RequiringDerived, AttributeHelperTestsAssembly, "Tests", "RequiringDerived", corvane::kClassPublic,
                     ClassAttributes(Attribute<RequiredComponentAttribute>(TypeArgument<KestrumEngine::BoxCollider>())))
CORVANE_DEFINE_CLASS(SingleBase, AttributeHelperTestsAssembly, "Tests", "SingleBase", corvane::kClassPublic,
                     ClassAttributes<KestrumEngine::SingleInstanceComponentAttribute>())
CORVANE_DEFINE_CLASS(SingleDerived, AttributeHelperTestsAssembly, "Tests", "SingleDerived", corvane::kClassPublic,
                     ClassAttributes<KestrumEngine::SingleInstanceComponentAttribute>())
CORVANE_DEFINE_CLASS(EditorBase, AttributeHelperTestsAssembly, "Tests", "EditorBase", corvane::kClassPublic,
                     ClassAttributes<KestrumEngine::RunInEditModeAttribute>())
CORVANE_DEFINE_CLASS(EditorDerived, AttributeHelperTestsAssembly, "Tests", "EditorDerived", corvane::kClassPublic)

using KestrumEngine::AttributeHelperEngine;

class AttributeHelperEngineTest : public kestrum::test::ScriptMathTest
{
protected:
    // Results are compared with these pointers directly, so asking twice for the same class must
    // give the same object.
    template<class T>
    static System::Type* TypeOf()
    {
        return System::Type::From(corvane::ClassOf<T>());
    }
    // The required types, null entries kept; empty for no array at all.
    static std::vector<System::Type*> Required(System::Type* type)
    {
        // A null array and an array of length zero both end up as an empty vector here. A test
        // that needs to tell them apart has to call the query itself.
        corvane::Array<System::Type*>* types = AttributeHelperEngine::GetRequiredComponents(type);
        if (types == nullptr)
            return {};
        std::vector<System::Type*> entries;
        for (size_t index = 0; index < types->GetLength(); ++index)
            entries.push_back((*types)[index]);
        return entries;
    }
};

// Two result forms are expected. A class right below CorvaneBehaviour gives the three slots as
// they stand, nulls included; with another class in between, the result is a list without nulls.
TEST_F(AttributeHelperEngineTest, RequiredComponentsKeepTheShortFormOnlyRightBelowTheBehaviourClass)
{
    System::Type* box = TypeOf<KestrumEngine::BoxCollider>();
    struct Case
    {
        const char* name;
        System::Type* type;
        std::vector<System::Type*> expected;
    };
    // In the third row the slots met are box, null, null from the class and then Rigidbody, null,
    // SphereCollider from its base. Six slots shrink to three entries, those of the class ahead of
    // those of the base. The second row has the same attribute as the first but yields one entry,
    // not three, because of the plain class between it and CorvaneBehaviour.
    const Case cases[] = {
        {"direct", TypeOf<DirectRequirement>(), {box, nullptr, nullptr}},
        {"through an intermediate class", TypeOf<RequirementThroughIntermediate>(), {box}},
        {"class, then base, nulls left out",
         TypeOf<RequiringDerived>(),
         {box, TypeOf<KestrumEngine::Rigidbody>(), TypeOf<KestrumEngine::SphereCollider>()}},
        {"nothing required", TypeOf<Intermediate>(), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Required(c.type), c.expected);
    }
    // Required turns null into an empty list, so the last row alone cannot show that the answer is
    // no array at all.
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<Intermediate>()), nullptr);
}

// Also covers the editor mark, which is looked up along the base classes as well.
TEST_F(AttributeHelperEngineTest, TheSingleInstanceQueryAnswersTheMarkedClassNearestTheBehaviourClass)
{
    // Both classes are marked, and the answer is the base: the search must not stop at the first
    // mark it meets on the way up from SingleDerived.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<SingleDerived>()),
              TypeOf<SingleBase>());
    // The class asked about counts as well, so a marked class with no marked base answers itself.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<SingleBase>()),
              TypeOf<SingleBase>());
    // DirectRequirement has an attribute, but not this one, so it gives null.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<DirectRequirement>()), nullptr);
    // EditorDerived is unmarked and qualifies through EditorBase. SingleDerived, below, has marks
    // of another kind on itself and its base, and these must not count.
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<EditorDerived>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<SingleDerived>()));
}

TEST_F(AttributeHelperEngineTest, TheBehaviourClassItselfAndNullAnswerNothing)
{
    // The cast gives both list elements the type System::Type*; with a bare nullptr the element
    // type of the braced list could not be deduced.
    for (System::Type* type : {TypeOf<KestrumEngine::CorvaneBehaviour>(), static_cast<System::Type*>(nullptr)})
    {
        SCOPED_TRACE(type != nullptr ? "CorvaneBehaviour" : "null");
        // CorvaneBehaviour is where the walk ends, so asking about it finds nothing to examine,
        // and null must give the same answers without raising.
        EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(type), nullptr);
        EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(type), nullptr);
        EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(type));
    }
}
}
