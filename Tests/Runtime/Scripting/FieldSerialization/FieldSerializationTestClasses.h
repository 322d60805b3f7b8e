#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/CoreServices/Modules/IIMGUI.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Vector3.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"

#include <cstdint>
#include <string>
#include <vector>

// Script classes of the game's own kind, in the assembly "FieldSerializationTests.dll", for the
// tests of script field command lists.
namespace FieldFixture
{
corvane::Assembly& FieldTestsAssembly();

enum class ShortKind : int16_t
{
    kOne = 1
};
enum class IntKind : int32_t
{
    kOne = 1
};
CORVANE_DECLARE_ENUM(ShortKind)
CORVANE_DECLARE_ENUM(IntKind)

// One field of every sort the filter and the chooser tell apart, in declaration order.
class FilterSubject : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(FilterSubject, EngineApiFixture::CorvaneBehaviour)
    int32_t publicInt = 0;
    int32_t privateInt = 0;
    float serializedPrivate = 0;
    static inline int32_t s_Static = 0;
    int32_t readonlyInt = 0;
    int32_t notSerialized = 0;
    int32_t dotted = 0;
    System::UnhandledExceptionEventHandler* handler = nullptr;
    ShortKind shortKind = ShortKind::kOne;
    IntKind intKind = IntKind::kOne;
    bool flag = false;
    char16_t letter = 0;
    KestrumEngine::Vector3 position;
    EngineApiFixture::Component* target = nullptr;
    KestrumEngine::AnimationCurve* curve = nullptr;
    corvane::Array<int32_t>* numbers = nullptr;
    corvane::Array<bool>* flags = nullptr;
};

// A serializable class that refers to itself, and one that is an engine object.
class Node : public corvane::Object
{
    CORVANE_CLASS(Node, corvane::Object)
    int32_t value = 0;
    Node* next = nullptr;
};
class ObjectNode : public EngineApiFixture::Object
{
    CORVANE_CLASS(ObjectNode, EngineApiFixture::Object)
    ObjectNode* next = nullptr;
};
// Every field serialized, private ones included.
class PrivateBag : public corvane::Object
{
    CORVANE_CLASS(PrivateBag, corvane::Object)
    int32_t hidden = 0;
};

class Base : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Base, EngineApiFixture::CorvaneBehaviour)
    int32_t b1 = 0;
    int32_t b2 = 0;
};
class Derived : public Base
{
    CORVANE_CLASS(Derived, Base)
    int32_t c1 = 0;
    int32_t c2 = 0;
};

// Records its callbacks; the before-serialize callback raises while asked to.
class Listener : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Listener, EngineApiFixture::CorvaneBehaviour)
    void OnBeforeSerialize();
    void OnAfterDeserialize();
    int32_t count = 0;
    corvane::String* text = nullptr;
    static std::vector<std::string>& Calls();
    static inline bool s_RaiseBefore = false;
};

struct Point
{
    CORVANE_VALUE_TYPE(Point)
    int32_t x;
    int32_t y;
};
class Detail : public corvane::Object
{
    CORVANE_CLASS(Detail, corvane::Object)
    int32_t level = 0;
    // The script constructor: level 7.
    void Construct()
    {
        level = 7;
        ++s_Constructed;
    }
    static inline int s_Constructed = 0;
};
// Not marked serializable, and abstract: never nested.
class Loose : public corvane::Object
{
    CORVANE_CLASS(Loose, corvane::Object)
    int32_t z = 0;
};
class Shape : public corvane::Object
{
    CORVANE_CLASS(Shape, corvane::Object)
    int32_t sides = 0;
};

// An int, a struct, a class, then fields that get no commands, then an array of nested classes.
class Holder : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Holder, EngineApiFixture::CorvaneBehaviour)
    int32_t count = 0;
    Point point = {};
    Detail* detail = nullptr;
    Loose* loose = nullptr;
    Shape* shape = nullptr;
    corvane::Array<Detail*>* details = nullptr;
    corvane::Array<Point>* points = nullptr;
};

// Wrappers of engine objects as the script API makes them: the native object's address first,
// made by the constructor. The natives stay with the test that made them (NativeBoxes).
class CurveBox : public corvane::Object
{
    CORVANE_CLASS(CurveBox, corvane::Object)
    void* m_Ptr = nullptr;
    void Construct();
};
class OffsetBox : public corvane::Object
{
    CORVANE_CLASS(OffsetBox, corvane::Object)
    void* m_Ptr = nullptr;
    void Construct();
};
// Owns the natives the boxes above made; frees them when cleared.
void ClearNativeBoxes();

// Stands for the GUI style class; counts its after-deserialize calls.
class StyleBox : public corvane::Object
{
    CORVANE_CLASS(StyleBox, corvane::Object)
    void* m_Ptr = nullptr;
    void Construct();
    void InternalOnAfterDeserialize() { ++calls; }
    int32_t calls = 0;
};
// The GUI module as script serialization sees it: StyleBox is its style class.
class StyleModule : public IIMGUI
{
public:
    ScriptingClassPtr GetGUIStyleClass() override { return &StyleBox::CorvaneStaticClass(); }
};
// The style module installed for one test.
struct StyleModuleScope
{
    StyleModuleScope() { SetIMGUIModule(&module); }
    ~StyleModuleScope() { SetIMGUIModule(nullptr); }
    StyleModuleScope(const StyleModuleScope&) = delete;
    StyleModuleScope& operator=(const StyleModuleScope&) = delete;
    StyleModule module;
};
class WrappedHolder : public corvane::Object
{
    CORVANE_CLASS(WrappedHolder, corvane::Object)
    CurveBox* curve = nullptr;
    corvane::Array<OffsetBox*>* offsets = nullptr;
};
class StyleHolder : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(StyleHolder, EngineApiFixture::CorvaneBehaviour)
    int32_t size = 0;
    StyleBox* style = nullptr;
};

// A reference inside a nested class.
class Linked : public corvane::Object
{
    CORVANE_CLASS(Linked, corvane::Object)
    EngineApiFixture::Component* other = nullptr;
};
// Every place a reference can sit, and an int that holds none.
class RemapSubject : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(RemapSubject, EngineApiFixture::CorvaneBehaviour)
    int32_t count = 0;
    EngineApiFixture::Component* target = nullptr;
    corvane::Array<EngineApiFixture::Component*>* targets = nullptr;
    StyleBox* style = nullptr;
    Linked* linked = nullptr;
};

// A behaviour class that other scripts refer to, and a nested class kept in a list.
class MyScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(MyScript, EngineApiFixture::CorvaneBehaviour)
};
class Item : public corvane::Object
{
    CORVANE_CLASS(Item, corvane::Object)
    int32_t weight = 0;
};
// One field of each form the type-tree dump shows.
class TreeSubject : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(TreeSubject, EngineApiFixture::CorvaneBehaviour)
    int32_t a = 0;
    bool b = false;
    corvane::String* text = nullptr;
    corvane::Array<uint8_t>* bytes = nullptr;
    corvane::Array<int8_t>* sbytes = nullptr;
    KestrumEngine::Color32 tint = {};
    KestrumEngine::Matrix4x4 matrix = {};
    MyScript* script = nullptr;
    System::Collections::Generic::List<Item*>* items = nullptr;
};

// Values whose bytes keep their order under the other byte order's reader (the colour) or are
// reversed as one word (the mask).
class SwapFields : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(SwapFields, EngineApiFixture::CorvaneBehaviour)
    KestrumEngine::Color32 tint = {};
    KestrumEngine::LayerMask mask = {};
    corvane::Array<KestrumEngine::Color32>* tints = nullptr;
    corvane::Array<KestrumEngine::LayerMask>* masks = nullptr;
};

// A class as it was written, and as it is now: retyped, renamed and reordered fields.
class ConvertV1 : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ConvertV1, EngineApiFixture::CorvaneBehaviour)
    int32_t count = 0;
    float ratio = 0;
    int64_t big = 0;
    int32_t small = 0;
    int32_t oldName = 0;
    int32_t formerScore = 0;
    int32_t label = 0;
    corvane::Array<float>* weights = nullptr;
    corvane::Array<int32_t>* codes = nullptr;
    EngineApiFixture::Component* target = nullptr;
    corvane::Array<int32_t>* fixed = nullptr;
    Linked* linked = nullptr;
};
class ConvertV2 : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ConvertV2, EngineApiFixture::CorvaneBehaviour)
    Linked* linked = nullptr;
    corvane::Array<int32_t>* fixed = nullptr;
    EngineApiFixture::Component* target = nullptr;
    corvane::Array<corvane::String*>* codes = nullptr;
    corvane::Array<double>* weights = nullptr;
    corvane::String* label = nullptr;
    int32_t score = 0;
    int32_t newName = 0;
    int64_t small = 0;
    int32_t big = 0;
    int32_t ratio = 0;
    float count = 0;
};

// An array field and a list field.
class ListHolder : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ListHolder, EngineApiFixture::CorvaneBehaviour)
    System::Collections::Generic::List<int32_t>* items = nullptr;
    corvane::Array<int32_t>* numbers = nullptr;
};

// Field forms of the binary stream layout, in this order.
class StreamFields : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(StreamFields, EngineApiFixture::CorvaneBehaviour)
    bool flag = false;
    uint8_t small = 0;
    int32_t whole = 0;
    uint8_t small2 = 0;
    int64_t wide = 0;
    corvane::String* text = nullptr;
    corvane::String* missing = nullptr;
    corvane::Array<uint8_t>* bytes = nullptr;
    corvane::Array<char16_t>* letters = nullptr;
    corvane::Array<corvane::String*>* texts = nullptr;
    corvane::Array<int32_t>* numbers = nullptr;
    int32_t last = 0;
};

// Serializable classes that hold each other.
class CycleB;
class CycleA : public corvane::Object
{
    CORVANE_CLASS(CycleA, corvane::Object)
    int32_t a = 0;
    CycleB* b = nullptr;
};
class CycleB : public corvane::Object
{
    CORVANE_CLASS(CycleB, corvane::Object)
    CycleA* back = nullptr;
};
class CycleHolder : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(CycleHolder, EngineApiFixture::CorvaneBehaviour)
    CycleA* start = nullptr;
};
}
