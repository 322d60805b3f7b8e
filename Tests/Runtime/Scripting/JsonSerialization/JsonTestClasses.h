/*
 * Declares the script classes that the JSON tests read and write. One class gathers the field
 * forms the serializer treats differently, and the small ones each serve a particular case, such
 * as a constructor that fails, a type that cannot be created or a reference of the wrong class.
 * The members here must match the field lists given where the classes are defined.
 */
#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"
#include "Tests/Runtime/Scripting/FieldSerialization/FieldSerializationTestClasses.h"

#include <cstdint>

// Script classes of the JSON tests, in the field fixture's assembly.
namespace JsonFixture
{
// Its 8-bit base matters: this enum is serialized, while the 16-bit ShortKind is skipped.
enum class ByteKind : uint8_t
{
    kOne = 1
};
CORVANE_DECLARE_ENUM(ByteKind)

class Inner : public corvane::Object
{
    CORVANE_CLASS(Inner, corvane::Object)
    int32_t n = 0;
    corvane::String* label = nullptr;
};
struct Pair
{
    // The members have no initial values of their own; AllFields zeroes its Pair with an empty
    // initializer.
    CORVANE_VALUE_TYPE(Pair)
    int32_t a;
    float b;
};

// One field of every form the JSON kinds tell apart, in declaration order.
class AllFields : public corvane::Object
{
    CORVANE_CLASS(AllFields, corvane::Object)
    bool flag = false;
    char16_t letter = 0;
    int8_t tiny = 0;
    uint8_t small = 0;
    int16_t shorty = 0;
    uint16_t ushort = 0;
    int32_t whole = 0;
    uint32_t uwhole = 0;
    int64_t wide = 0;
    uint64_t uwide = 0;
    float single = 0;
    double dbl = 0;
    corvane::String* text = nullptr;
    // The enums start at kOne, so an object nobody filled in writes 1 for them and not 0.
    FieldFixture::IntKind intKind = FieldFixture::IntKind::kOne;
    ByteKind byteKind = ByteKind::kOne;
    FieldFixture::ShortKind shortKind = FieldFixture::ShortKind::kOne;
    KestrumEngine::Vector2 v2 = {};
    KestrumEngine::Vector3 v3 = {};
    KestrumEngine::Vector4 v4 = {};
    KestrumEngine::Quaternion rotation = {};
    KestrumEngine::Rect rect = {};
    KestrumEngine::Matrix4x4 matrix = {};
    KestrumEngine::Bounds bounds = {};
    KestrumEngine::Color color = {};
    KestrumEngine::Color32 color32 = {};
    KestrumEngine::LayerMask mask = {};
    EngineApiFixture::Component* target = nullptr;
    // Stays null until a read finds the member or a write creates an instance for it.
    Inner* inner = nullptr;
    Pair pair = {};
    corvane::Array<int32_t>* numbers = nullptr;
    corvane::Array<bool>* flags = nullptr;
    corvane::Array<corvane::String*>* texts = nullptr;
    System::Collections::Generic::List<int32_t>* list = nullptr;
    corvane::Array<KestrumEngine::LayerMask>* masks = nullptr;
    corvane::Array<KestrumEngine::Color32>* colors = nullptr;
    corvane::Array<Inner*>* inners = nullptr;
    corvane::Array<EngineApiFixture::Component*>* targets = nullptr;
};

// The shapes of the utility's own cases.
class Empty : public corvane::Object
{
    CORVANE_CLASS(Empty, corvane::Object)
};
class Numbers : public corvane::Object
{
    CORVANE_CLASS(Numbers, corvane::Object)
    corvane::Array<int32_t>* a = nullptr;
};
// Its constructor sets a field and raises while asked to.
class Constructed : public corvane::Object
{
    CORVANE_CLASS(Constructed, corvane::Object)
    void Construct();
    // Set by the constructor and absent from the test texts, so its value shows whether the
    // constructor ran. y comes from the text.
    int32_t x = 0;
    int32_t y = 0;
    // Shared by all instances, so a test that sets it must reset it before anything else is
    // constructed.
    static inline bool s_Raise = false;
};
class Abstract : public corvane::Object
{
    CORVANE_CLASS(Abstract, corvane::Object)
};
class IShape
{
    CORVANE_INTERFACE(IShape)
};
// References of two engine classes.
class RefHolder : public corvane::Object
{
    CORVANE_CLASS(RefHolder, corvane::Object)
    EngineApiFixture::Component* target = nullptr;
    EngineApiFixture::GameObject* owner = nullptr;
    corvane::Array<EngineApiFixture::GameObject*>* owners = nullptr;
};
// A behaviour can be written, but the utility refuses to create one from text.
class Script : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Script, EngineApiFixture::CorvaneBehaviour)
    int32_t score = 0;
};
}
