/*
 * Answers three questions about a script component class by walking from it through its base types
 * and reading the attributes each class carries itself. The walks share one stop test, EndsWalk,
 * and differ in when they finish: the single-instance query goes on to the top, the edit-mode
 * query ends at the first mark, and the requirement query gathers types along the way. Each query
 * first makes sure that the class initialiser has run.
 */
#include "ScriptAPI/Attributes/AttributeHelperEngine.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace KestrumEngine
{
namespace
{
// Walks stop before CorvaneBehaviour, which is never examined, or at the end of the chain.
bool EndsWalk(System::Type* type)
{
    // The null test has to come first, since the second test calls a method on the type.
    return type == nullptr || type->GetDescribedClass() == &corvane::ClassOf<CorvaneBehaviour>();
}

template<class Attribute>
bool HasOwn(System::Type* type)
{
    // The false leaves inherited attributes out, so a mark counts for the class that carries it
    // and not again for each class derived from it.
    return type->IsDefined(System::Type::From(corvane::ClassOf<Attribute>()), false);
}

void EnsureInitialized()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<AttributeHelperEngine>());
}
}

void AttributeHelperEngine::Initialize()
{
    // Reached through WithInitializer in the class definition below, not by a direct call from the
    // queries.
    s_SingleInstanceAttributes = corvane::Array<SingleInstanceComponentAttribute*>::New(1);
    s_RunInEditModeAttributes = corvane::Array<RunInEditModeAttribute*>::New(1);
    s_RequiredComponentAttributes = corvane::Array<RequiredComponentAttribute*>::New(1);
}

System::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type)
{
    EnsureInitialized();
    // The last one found on the way up is the one nearest to CorvaneBehaviour.
    System::Type* nearest = nullptr;
    // With C deriving from B, B from A and A from CorvaneBehaviour, and both A and B marked,
    // nearest is first B and then A, so A is returned. Leaving at the first hit would give B.
    for (System::Type* walk = type; !EndsWalk(walk); walk = walk->get_BaseType())
    {
        if (HasOwn<SingleInstanceComponentAttribute>(walk))
            nearest = walk;
    }
    return nearest;
}

corvane::Array<System::Type*>* AttributeHelperEngine::GetRequiredComponents(System::Type* klass)
{
    EnsureInitialized();
    using TypeList = System::Collections::Generic::List<corvane::Object*>;
    // Stays null until an attribute is met, which both the shortcut below and the final null
    // result rely on.
    TypeList* required = nullptr;
    System::Type* attributeType = System::Type::From(corvane::ClassOf<RequiredComponentAttribute>());
    for (System::Type* walk = klass; !EndsWalk(walk);)
    {
        corvane::Array<corvane::Object*>* attributes = walk->GetCustomAttributes(attributeType, false);
        // Fetched before the attributes are handled, because it serves the shortcut test as well
        // as the step to the next class.
        System::Type* base = walk->get_BaseType();
        // A chain that simply runs out has a null base and does not count as lying below
        // CorvaneBehaviour.
        const bool directlyBelowStop = base != nullptr && EndsWalk(base);
        for (size_t index = 0; index < attributes->GetLength(); ++index)
        {
            auto* attribute = StrictCast<RequiredComponentAttribute>((*attributes)[index]);
            // The shortcut also applies to a base reached later in the walk, provided no class
            // before it had a requirement. One attribute naming only T then gives the three
            // elements T, null, null, so callers must expect nulls.
            if (required == nullptr && attributes->GetLength() == 1 && directlyBelowStop)
            {
                auto* types = corvane::Array<System::Type*>::New(3);
                (*types)[0] = attribute->m_Type0;
                (*types)[1] = attribute->m_Type1;
                (*types)[2] = attribute->m_Type2;
                return types;
            }
            // Made for the attribute itself, before its types are looked at: if all the types
            // named are null, the result is an empty array and not null.
            if (required == nullptr)
                required = TypeList::New();
            // Types are added in field order without a check for duplicates. A class requiring T,
            // whose base requires T and U, yields T, T, U.
            for (System::Type* type : {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2})
            {
                if (type != nullptr)
                    required->Add(type);
            }
        }
        walk = base;
    }
    if (required == nullptr)
        return nullptr;
    auto* types = corvane::Array<System::Type*>::New(required->get_Count());
    // The list is typed for plain objects but received only Type pointers above, which the
    // unchecked cast depends on.
    for (int32_t index = 0; index < required->get_Count(); ++index)
        (*types)[static_cast<size_t>(index)] = static_cast<System::Type*>(required->get_Item(index));
    return types;
}

bool AttributeHelperEngine::CheckIsEditorScript(System::Type* klass)
{
    EnsureInitialized();
    // Any mark is enough, so the order of the walk does not matter here; a null class gives false.
    for (System::Type* walk = klass; !EndsWalk(walk); walk = walk->get_BaseType())
    {
        if (HasOwn<RunInEditModeAttribute>(walk))
            return true;
    }
    return false;
}

CORVANE_DEFINE_CLASS(AttributeHelperEngine, KestrumEngineAssembly, "KestrumEngine", "AttributeHelperEngine",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::WithInitializer(&AttributeHelperEngine::Initialize),
                     CORVANE_STATIC_FIELD(s_SingleInstanceAttributes, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_RunInEditModeAttributes, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_RequiredComponentAttributes, corvane::kFieldPrivate),
                     CORVANE_METHOD(GetParentTypeDisallowingMultipleInclusion), CORVANE_METHOD(GetRequiredComponents),
                     CORVANE_METHOD(CheckIsEditorScript))
}
