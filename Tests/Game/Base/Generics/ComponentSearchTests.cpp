/*
 * Checks two separate things: the component searches that fill a caller's list, and the type check
 * made on an event listener's argument. The searches run over one small tree of game objects, and
 * results are compared as object names, so an expected list shows both what is found and in which
 * order. The argument check runs against null, boxed and component values, with its exception
 * turned into text for comparison. Both tests are tables of callables, each run inside the loop
 * under its own trace label.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Events/EventListenerCalls.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ComponentSearchFixtures
{
// The component the searches look for; found lists read as the names of their objects.
class SearchMark : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SearchMark, KestrumEngine::CorvaneBehaviour)
};
}

CORVANE_DEFINE_CLASS(ComponentSearchFixtures::SearchMark, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "SearchMark", corvane::kClassPublic)

namespace
{
using ComponentSearchFixtures::SearchMark;
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using MarkList = System::Collections::Generic::List<SearchMark*>;
using kestrum::test::Text;

// Root (two marks) > Middle (mark) > Leaf (mark); Root > Hidden (inactive, mark); Root > Bare.
class ComponentSearchTest : public kestrum::test::GenericsTest
{
protected:
    // Creation order sets the sibling order the expected lists rely on: Middle, Hidden, Bare under
    // Root. The two marks on Root show that a search returns every match on an object, not just
    // the first.
    void SetUp() override
    {
        GenericsTest::SetUp();
        m_Root = Made("Root", nullptr, 2);
        m_Middle = Made("Middle", m_Root, 1);
        m_Leaf = Made("Leaf", m_Middle, 1);
        m_Hidden = Made("Hidden", m_Root, 1);
        // Switched off after its mark is added, so the object is inactive but still carries the
        // component.
        m_Hidden->SetActive(false);
        m_Bare = Made("Bare", m_Root, 0);
    }
    void TearDown() override
    {
        // The other objects all sit below Root and are destroyed with it.
        Object::DestroyImmediate(m_Root);
        GenericsTest::TearDown();
    }
    static GameObject* Made(const char* name, GameObject* parent, int marks)
    {
        GameObject* made = GameObject::New(Text(name));
        if (parent != nullptr)
            made->get_transform()->SetParent(parent->get_transform(), false);
        for (int i = 0; i < marks; ++i)
            made->AddComponent<SearchMark>();
        return made;
    }
    // The names of the found components' objects, in list order.
    static std::vector<std::string> Names(MarkList* found)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < found->get_Count(); ++i)
            names.push_back(found->get_Item(i)->get_gameObject()->get_name()->ToUtf8());
        return names;
    }
    // A list holding something already, which every search replaces.
    static MarkList* Stale(SearchMark* left)
    {
        // Three old entries outnumber results such as the single Leaf, so a search that only
        // overwrote the front of the list would leave some behind.
        MarkList* list = MarkList::New();
        list->Add(left);
        list->Add(left);
        list->Add(left);
        return list;
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Middle = nullptr;
    GameObject* m_Leaf = nullptr;
    GameObject* m_Hidden = nullptr;
    GameObject* m_Bare = nullptr;
};

TEST_F(ComponentSearchTest, EachSearchReplacesTheListWithWhatItFindsInSearchOrder)
{
    SearchMark* leafMark = m_Leaf->GetComponent<SearchMark>();
    SearchMark* hiddenMark = m_Hidden->GetComponent<SearchMark>();
    using Search = std::function<void(MarkList*)>;
    // A search of an object's own components ignores whether it is active. Children come depth
    // first, so Leaf, below Middle, precedes Hidden, which appears only when inactive objects are
    // asked for. Parent searches start at the object itself and climb: from Leaf they give Leaf,
    // Middle, then Root twice.
    const struct
    {
        const char* what;
        Search search;
        std::vector<std::string> expected;
    } cases[] = {
        {"object's own", [&](MarkList* l) { m_Root->GetComponents<SearchMark>(l); }, {"Root", "Root"}},
        {"component's own", [&](MarkList* l) { leafMark->GetComponents<SearchMark>(l); }, {"Leaf"}},
        {"own, inactive object", [&](MarkList* l) { m_Hidden->GetComponents<SearchMark>(l); }, {"Hidden"}},
        {"own, inactive, component", [&](MarkList* l) { hiddenMark->GetComponents<SearchMark>(l); }, {"Hidden"}},
        {"children, active only",
         [&](MarkList* l) { m_Root->GetComponent<SearchMark>()->GetComponentsInChildren<SearchMark>(l); },
         {"Root", "Root", "Middle", "Leaf"}},
        {"children, inactive too",
         [&](MarkList* l) { m_Root->GetComponent<SearchMark>()->GetComponentsInChildren<SearchMark>(true, l); },
         {"Root", "Root", "Middle", "Leaf", "Hidden"}},
        {"object's children, inactive too",
         [&](MarkList* l) { m_Root->GetComponentsInChildren<SearchMark>(true, l); },
         {"Root", "Root", "Middle", "Leaf", "Hidden"}},
        {"parents, own first",
         [&](MarkList* l) { leafMark->GetComponentsInParent<SearchMark>(false, l); },
         {"Leaf", "Middle", "Root", "Root"}},
        {"object's parents",
         [&](MarkList* l) { m_Middle->GetComponentsInParent<SearchMark>(false, l); },
         {"Middle", "Root", "Root"}},
        {"parents of an inactive object, inactive too",
         [&](MarkList* l) { m_Hidden->GetComponentsInParent<SearchMark>(true, l); },
         {"Hidden", "Root", "Root"}},
        {"finds nothing", [&](MarkList* l) { m_Bare->GetComponentsInChildren<SearchMark>(true, l); }, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Filled with the hidden object's mark, so a leftover shows up as an extra Hidden in the
        // names.
        MarkList* list = Stale(hiddenMark);
        c.search(list);
        EXPECT_EQ(Names(list), c.expected);
    }
}

TEST_F(ComponentSearchTest, TheEventArgumentCheckPassesNullAndInstancesAndRejectsOtherTypes)
{
    using KestrumEngine::EventListenerCallBase;
    using Check = std::function<void()>;
    // Turns a raised exception into its class name and message joined by a colon, so one
    // comparison checks both.
    const auto raised = [](const Check& check) -> std::string {
        try
        {
            check();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
                   thrown.GetException()->get_Message()->ToUtf8();
        }
        return "";
    };
    int32_t one = 1;
    // One boxed value serves two cases: accepted as an int and refused as a float, which shows
    // that the check does not convert between number types.
    corvane::Object* boxedInt = corvane::Box(corvane::ClassOf<int32_t>(), &one);
    // Passes where its base class Component is wanted and is refused as a text.
    SearchMark* mark = m_Root->GetComponent<SearchMark>();
    // Null passes for value types such as bool and the colour as well as for the text. A refusal
    // names the type passed first and the type wanted second, as in System.Int32 against
    // System.Single.
    const struct
    {
        const char* what;
        // Kept as a callable so that the check runs inside the helper's try block and not while
        // the table is being built.
        Check check;
        std::string expected;
    } cases[] = {
        {"null bool", [] { EventListenerCallBase::CheckArgumentType<bool>(nullptr); }, ""},
        {"null int", [] { EventListenerCallBase::CheckArgumentType<int32_t>(nullptr); }, ""},
        {"null float", [] { EventListenerCallBase::CheckArgumentType<float>(nullptr); }, ""},
        {"null colour", [] { EventListenerCallBase::CheckArgumentType<KestrumEngine::Color>(nullptr); }, ""},
        {"null vector", [] { EventListenerCallBase::CheckArgumentType<KestrumEngine::Vector2>(nullptr); }, ""},
        {"null text", [] { EventListenerCallBase::CheckArgumentType<corvane::String>(nullptr); }, ""},
        {"boxed int for int", [&] { EventListenerCallBase::CheckArgumentType<int32_t>(boxedInt); }, ""},
        {"derived for its base", [&] { EventListenerCallBase::CheckArgumentType<KestrumEngine::Component>(mark); }, ""},
        {"boxed int for float", [&] { EventListenerCallBase::CheckArgumentType<float>(boxedInt); },
         "ArgumentException: Passed argument 'args[0]' is of the wrong type. Type:System.Int32 Expected:System.Single"},
        {"component for text", [&] { EventListenerCallBase::CheckArgumentType<corvane::String>(mark); },
         "ArgumentException: Passed argument 'args[0]' is of the wrong type. Type:Tests.SearchMark "
         "Expected:System.String"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raised(c.check), c.expected);
    }
}
}
