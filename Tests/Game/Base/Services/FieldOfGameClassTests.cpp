/*
 * Checks that a field whose C++ type is only a base class can be declared, by class name, as
 * holding a more derived game class. PartSettings has two fields of the same C++ type: part goes
 * through FieldOfGameClass, while anyBehaviour does not and serves as the comparison. The death
 * test calls FindGameClass directly with names it must refuse.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Platform/Corvane/Metadata.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <gtest/gtest.h>

namespace field_of_game_class_tests
{
// A component the settings below hold without naming its C++ type.
class HeldPart : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeldPart, KestrumEngine::CorvaneBehaviour)
};

class PartSettings : public corvane::Object
{
    CORVANE_CLASS(PartSettings, corvane::Object)

    int32_t count = 0;
    // The compiler sees just a CorvaneBehaviour here; that the field holds a HeldPart is known
    // from the name in the class definition below.
    KestrumEngine::CorvaneBehaviour* part = nullptr;
    KestrumEngine::CorvaneBehaviour* anyBehaviour = nullptr;
};
}

CORVANE_DEFINE_CLASS(field_of_game_class_tests::HeldPart, GameAssembly, "", "FieldOfGameClassTestsHeldPart",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(field_of_game_class_tests::PartSettings, GameAssembly, "", "FieldOfGameClassTestsPartSettings",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(count, corvane::kFieldPublic),
                     FieldOfGameClass<"FieldOfGameClassTestsHeldPart">(CORVANE_FIELD(part, corvane::kFieldPublic)),
                     CORVANE_FIELD(anyBehaviour, corvane::kFieldPublic))

namespace field_of_game_class_tests
{
namespace
{
TEST(FieldOfGameClassTest, TheFieldIsDeclaredAsHoldingTheNamedClassInItsOwnPlace)
{
    const corvane::Class& settings = corvane::ClassOf<PartSettings>();
    const corvane::Field* part = settings.FindField("part");
    const corvane::Field* anyBehaviour = settings.FindField("anyBehaviour");
    ASSERT_NE(part, nullptr);
    ASSERT_NE(anyBehaviour, nullptr);
    EXPECT_EQ(&part->GetType().GetClass(), &corvane::ClassOf<HeldPart>());
    EXPECT_FALSE(part->GetType().IsByReference());
    // The wrapper changes the declared class, not the place: part must still end where
    // anyBehaviour begins.
    EXPECT_EQ(part->offset + sizeof(void*), anyBehaviour->offset);
    EXPECT_EQ(&anyBehaviour->GetType().GetClass(), &corvane::ClassOf<KestrumEngine::CorvaneBehaviour>())
        << "the fields declared without a name keep their C++ type";
}

TEST(FieldOfGameClassDeathTest, ANameOfNoGameClassOrOfAClassTheFieldCannotHoldEndsTheProgram)
{
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"FieldOfGameClassTestsMissing",
         "declared to hold the game class FieldOfGameClassTestsMissing, which is not registered"},
        {"FieldOfGameClassTestsPartSettings",
         "A field of type GameObject is declared to hold the game class FieldOfGameClassTestsPartSettings"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // EXPECT_DEATH runs the call in a child process and looks for the message in its error
        // output, so the loop can go on to the second case. The second name is registered, but
        // PartSettings derives from corvane::Object and not from GameObject.
        EXPECT_DEATH(FindGameClass(entry.name, corvane::ClassOf<KestrumEngine::GameObject>()), entry.message);
    }
}
}
}
