/*
 * Checks how a member of an object is read and written by name, and how a binding copies values
 * between two such members. BoundPanel is the object at both ends: what its class definition
 * lists, and with which access, decides what a path can reach. MemberPath does the lookup and the
 * conversion; ValueBinding holds a source and a target path and copies between them from the frame
 * loop or on a direct Sync. The binding tests change a panel's fields, run a frame and compare the
 * other end.
 */
#include "Game/Model/Presentation/MemberPath.h"
#include "Game/Views/Presentation/ValueBinding.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace value_binding_fixtures
{
// Members of every kind a binding meets: fields of three types, a property with both accessors, a
// read-only one, and a member the class does not declare.
class BoundPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoundPanel, KestrumEngine::CorvaneBehaviour)

public:
    // level is declared private to the runtime, so a path reaches it through these accessors as
    // Level, while a write to level itself is refused.
    int32_t get_Level() { return level; }
    void set_Level(int32_t value) { level = value; }
    corvane::String* get_Title() { return title; }
    int32_t get_Sum() { return count + level; }
    // Not declared to the runtime: bindings cannot reach it.
    void ResetAll() { count = level = 0; }

    int32_t count = 0;
    float ratio = 0.0f;
    corvane::String* title = nullptr;
    int32_t level = 0;
    int32_t hidden = 7;
};

CORVANE_ASSEMBLY(ValueBindingTestsAssembly, "GamePresentationValueBindingTests.dll")
}

// This list is what the runtime knows of the class. Adding hidden here, or making level public,
// would break the rows that expect those writes to be refused.
CORVANE_DEFINE_CLASS(value_binding_fixtures::BoundPanel, value_binding_fixtures::ValueBindingTestsAssembly, "Tests",
                     "BoundPanel", corvane::kClassPublic, CORVANE_FIELD(count, corvane::kFieldPublic),
                     CORVANE_FIELD(ratio, corvane::kFieldPublic), CORVANE_FIELD(title, corvane::kFieldPublic),
                     CORVANE_FIELD(level, corvane::kFieldPrivate), CORVANE_METHOD(get_Level), CORVANE_METHOD(set_Level),
                     CORVANE_METHOD(get_Title), CORVANE_METHOD(get_Sum))

namespace value_binding_tests
{
using KestrumEngine::GameObject;
using value_binding_fixtures::BoundPanel;

corvane::Object* BoxedInt(int32_t value)
{
    return corvane::Box(corvane::ClassOf<int32_t>(), &value);
}
corvane::Object* BoxedFloat(float value)
{
    return corvane::Box(corvane::ClassOf<float>(), &value);
}
corvane::Object* Text(const char* text)
{
    return corvane::String::New(text);
}

class ValueBindingTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        for (GameObject* made : m_Made)
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        GameFixture::TearDown();
    }
    BoundPanel* NewPanel(const char* name)
    {
        m_Made.push_back(GameObject::New(corvane::String::New(name)));
        return m_Made.back()->AddComponent<BoundPanel>();
    }
    // direction 0 copies from source to target, 1 from target to source, and 2 from whichever end
    // changed. condition 1 keeps syncing as frames run; 0 syncs once at start and then disables
    // the binding.
    ValueBinding* NewBinding(BoundPanel* from, const char* fromMember, BoundPanel* to, const char* toMember,
                             int32_t direction, int32_t condition)
    {
        m_Made.push_back(GameObject::New(corvane::String::New("Binding")));
        m_Made.back()->SetActive(false);
        auto* binding = m_Made.back()->AddComponent<ValueBinding>();
        binding->source = MemberPath::New(from, corvane::String::New(fromMember));
        binding->target = MemberPath::New(to, corvane::String::New(toMember));
        binding->direction = direction;
        binding->updateCondition = condition;
        m_Made.back()->SetActive(true);
        return binding;
    }

    std::vector<GameObject*> m_Made;
};

TEST_F(ValueBindingTest, WrittenValuesAreConvertedToTheMembersTypeOrRefusedWithOneErrorLine)
{
    struct Case
    {
        const char* what;
        const char* member;
        corvane::Object* value;
        bool written;
        const char* expected; // the member's text after the write
        int errors;
    };
    // Two kinds of refusal are told apart. A writable member whose type the value cannot become
    // logs one error, as with 4x to an int or an int to a float. A member that cannot be written
    // returns false without an error. Floats are rounded to the nearest int, not cut: 2.6 gives 3
    // and -2.6 gives -3.
    const Case cases[] = {
        {"text 42 to an int field", "count", Text("42"), true, "42", 0},
        {"text 4x to an int field", "count", Text("4x"), false, "5", 1},
        {"float 2.6 to an int field", "count", BoxedFloat(2.6f), true, "3", 0},
        {"float -2.6 to an int field", "count", BoxedFloat(-2.6f), true, "-3", 0},
        {"int to an int field", "count", BoxedInt(9), true, "9", 0},
        {"int to a float field", "ratio", BoxedInt(2), false, "0.5", 1},
        {"text to a float field", "ratio", Text("1.25"), true, "1.25", 0},
        {"float to a text field", "title", BoxedFloat(2.5f), true, "2.5", 0},
        {"int to a text field", "title", BoxedInt(12), true, "12", 0},
        {"null to a text field", "title", nullptr, true, "<null>", 0},
        // A field takes null as reflection stores it: a value-type field becomes zero.
        {"null to an int field", "count", nullptr, true, "0", 0},
        {"text to an int property", "Level", Text("8"), true, "8", 0},
        {"text to a read-only property", "Title", Text("x"), false, "start", 0},
        {"to a property without setter", "Sum", BoxedInt(1), false, "5", 0},
        {"to a member the class does not declare", "hidden", BoxedInt(1), false, "7", 0},
        {"to a private field", "level", BoxedInt(1), false, "2", 0},
        {"to a method", "ResetAll", BoxedInt(1), false, "5", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BoundPanel* panel = NewPanel("Panel");
        panel->count = 5;
        panel->ratio = 0.5f;
        panel->title = corvane::String::New("start");
        panel->level = 2;
        MemberPath* path = MemberPath::New(panel, corvane::String::New(c.member));
        const int before = ErrorsContaining(MemberPath::kCoerceErrorStart);
        EXPECT_EQ(path->WriteValue(c.value), c.written);
        EXPECT_EQ(ErrorsContaining(MemberPath::kCoerceErrorStart) - before, c.errors);
        // ratio is matched against exact values because std::to_string would print 0.5 as
        // 0.500000. Both 0.5 and 1.25 are exact in binary, so comparing with == holds.
        std::string now;
        const std::string member = c.member;
        if (member == "count")
            now = std::to_string(panel->count);
        else if (member == "ratio")
            now = panel->ratio == 0.5f ? "0.5" : (panel->ratio == 1.25f ? "1.25" : std::to_string(panel->ratio));
        else if (member == "title" || member == "Title")
            now = panel->title == nullptr ? "<null>" : panel->title->ToUtf8();
        else if (member == "Level" || member == "level")
            now = std::to_string(panel->level);
        else if (member == "Sum")
            now = std::to_string(panel->count);
        else if (member == "hidden")
            now = std::to_string(panel->hidden);
        else
            now = std::to_string(panel->count);
        EXPECT_EQ(now, c.expected);
    }
    EXPECT_EQ(ErrorsContaining(std::string(MemberPath::kCoerceErrorStart) + "System.String" +
                               MemberPath::kCoerceErrorMiddle + "System.Int32"),
              1)
        << "the line names both types";
    BoundPanel* panel = NewPanel("Reader");
    panel->count = 3;
    panel->level = 4;
    EXPECT_EQ(*static_cast<int32_t*>(corvane::Unbox(MemberPath::New(panel, corvane::String::New("Sum"))->ReadValue())),
              7);
    EXPECT_EQ(MemberPath::New(panel, corvane::String::New("hidden"))->ReadValue(), nullptr);
    EXPECT_EQ(MemberPath::New(panel, corvane::String::New("ResetAll"))->ReadValue(), nullptr);
    // ResetAll would set count to 0, so a count still at 3 shows that it was not run; the getter
    // behind Sum does run.
    EXPECT_EQ(panel->count, 3) << "no method is ever invoked";
}

TEST_F(ValueBindingTest, PathsCompareByTargetAndNameAndDescribeThemselves)
{
    BoundPanel* panel = NewPanel("Panel");
    MemberPath* path = MemberPath::New(panel, corvane::String::New("count"));
    EXPECT_TRUE(path->Equals(MemberPath::New(panel, corvane::String::New("count"))));
    EXPECT_FALSE(path->Equals(MemberPath::New(panel, corvane::String::New("ratio"))));
    EXPECT_FALSE(path->Equals(nullptr));
    EXPECT_TRUE(MemberPath::New()->Equals(nullptr)) << "an unusable path equals null";
    // A filled path and an empty one give the same hash, so the hash does not tell these paths
    // apart; Equals has to.
    EXPECT_EQ(path->GetHashCode(), MemberPath::New()->GetHashCode());
    EXPECT_EQ(path->ToString()->ToUtf8(), "BoundPanel.count");
    EXPECT_EQ(MemberPath::Describe(panel, nullptr)->ToUtf8(), std::string("BoundPanel") + MemberPath::kNoMemberSuffix);
    EXPECT_EQ(MemberPath::Describe(nullptr, corvane::String::New("count")), nullptr);
    EXPECT_TRUE(path->get_IsActive());
    panel->set_enabled(false);
    EXPECT_FALSE(path->get_IsActive());

    // Assign keeps the member found before; the setters forget it.
    ASSERT_TRUE(path->Resolve());
    // Resolve has found count by now. Assign changes the name but not that member, so the type
    // still reads as int; set_name drops it, and the next lookup finds ratio, a float.
    path->Assign(panel, corvane::String::New("ratio"));
    EXPECT_EQ(path->get_ValueType(), System::Type::From(corvane::ClassOf<int32_t>()));
    path->set_name(corvane::String::New("ratio"));
    EXPECT_EQ(path->get_ValueType(), System::Type::From(corvane::ClassOf<float>()));
    path->Clear();
    EXPECT_FALSE(path->get_IsUsable());
}

TEST_F(ValueBindingTest, OneWayBindingsCopyEachUpdateAndAOnceBindingSyncsAtStartThenSwitchesOff)
{
    BoundPanel* a = NewPanel("A");
    BoundPanel* b = NewPanel("B");
    a->count = 4;
    ValueBinding* forward = NewBinding(a, "count", b, "title", 0, 1);
    m_Loop->RunFrame();
    ASSERT_NE(b->title, nullptr);
    EXPECT_EQ(b->title->ToUtf8(), "4");
    a->count = 6;
    m_Loop->RunFrame();
    EXPECT_EQ(b->title->ToUtf8(), "6");
    forward->set_enabled(false);

    b->level = 11;
    // With direction 1 the 11 goes from b, the target, to a, the source. Since the binding then
    // disables itself, the later 12 is not copied.
    ValueBinding* once = NewBinding(a, "Level", b, "Level", 1, 0);
    m_Loop->RunFrame();
    EXPECT_EQ(a->level, 11);
    EXPECT_FALSE(once->get_enabled());
    b->level = 12;
    m_Loop->RunFrames(2);
    EXPECT_EQ(a->level, 11) << "synced once only";
}

TEST_F(ValueBindingTest, TwoWayBindingsCopyWhicheverEndChangedAndNothingWhenNeitherDid)
{
    BoundPanel* a = NewPanel("A");
    BoundPanel* b = NewPanel("B");
    a->count = 1;
    b->count = 2;
    ValueBinding* both = NewBinding(a, "count", b, "count", 2, 1);
    m_Loop->RunFrame();
    EXPECT_EQ(b->count, 1) << "the first sync copies source to target";
    // After the first sync both ends hold 1. The 9 makes the target differ from its last synced
    // value while the source does not, so it is copied back; the 5 set later at the source goes
    // forward in the same way.
    b->count = 9;
    m_Loop->RunFrame();
    EXPECT_EQ(a->count, 9) << "the target changed: copied to the source";
    a->count = 5;
    m_Loop->RunFrame();
    EXPECT_EQ(b->count, 5);
    const int errors = ErrorsContaining("");
    m_Loop->RunFrames(3);
    EXPECT_EQ(a->count, 5);
    EXPECT_EQ(b->count, 5);
    EXPECT_EQ(ErrorsContaining(""), errors);

    // Ends of different types are left alone.
    both->target = MemberPath::New(b, corvane::String::New("title"));
    b->title = nullptr;
    both->Sync();
    EXPECT_EQ(b->title, nullptr);
    // An end that is not usable stops the sync.
    both->target = MemberPath::New(b, nullptr);
    // No expectation follows these two calls: the test passes if Sync returns with a nameless
    // target and then with a null source.
    both->Sync();
    both->source = nullptr;
    both->Sync();
}

TEST_F(ValueBindingTest, StaticConversionFormsFollowTheTypesAlone)
{
    System::Type* intType = System::Type::From(corvane::ClassOf<int32_t>());
    System::Type* textType = System::Type::From(corvane::ClassOf<corvane::String>());
    // This form has no value to look at and answers for a null one: null can become text, but a
    // null text cannot become an int.
    EXPECT_TRUE(MemberPath::Coerce(intType, intType));
    EXPECT_TRUE(MemberPath::Coerce(intType, textType)) << "null becomes the null text";
    EXPECT_FALSE(MemberPath::Coerce(textType, intType));
    EXPECT_TRUE(MemberPath::Coerce(Text("17"), intType));
    EXPECT_FALSE(MemberPath::Coerce(Text("1.5"), intType));
    // The form used here replaces the value in place: a null int becomes the text kNullText.
    // WriteValue differs, since null written to a text field is stored as null.
    corvane::Object* value = nullptr;
    EXPECT_TRUE(MemberPath::Coerce(value, intType, textType));
    EXPECT_EQ(static_cast<corvane::String*>(value)->ToUtf8(), MemberPath::kNullText);
    EXPECT_TRUE(MemberPath::ValuesEqual(BoxedInt(3), BoxedInt(3)));
    // Types must match as well as values, so an int 3 and a float 3 differ; texts are compared by
    // content.
    EXPECT_FALSE(MemberPath::ValuesEqual(BoxedInt(3), BoxedFloat(3)));
    EXPECT_TRUE(MemberPath::ValuesEqual(Text("a"), Text("a")));
}
}
