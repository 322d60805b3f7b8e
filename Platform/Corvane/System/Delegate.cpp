#include "Platform/Corvane/System/Delegate.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/RootedContainers.h"

#include <cstring>

namespace System
{
namespace
{
using corvane::Object;
using Singles = corvane::RootedVector<MulticastDelegate*>;

void AppendSingles(MulticastDelegate* source, corvane::Array<MulticastDelegate*>* list, Singles& out)
{
    if (source == nullptr)
        return;
    if (list == nullptr)
    {
        out.push_back(source);
        return;
    }
    for (MulticastDelegate* single : *list)
        out.push_back(single);
}

bool SameSingle(MulticastDelegate* first, MulticastDelegate* second)
{
    return first->get_Target() == second->get_Target() && first->GetMethod() == second->GetMethod();
}
}

MulticastDelegate* MulticastDelegate::New(const corvane::Class& delegateClass, Object* target,
                                          const corvane::Method& method)
{
    auto* created = static_cast<MulticastDelegate*>(corvane::NewObject(delegateClass));
    created->m_Target = method.IsStatic() ? nullptr : target;
    created->m_Method = &method;
    return created;
}

namespace
{
MulticastDelegate* FromSingles(const corvane::Class& delegateClass, const Singles& singles);
}

MulticastDelegate* MulticastDelegate::Combine(MulticastDelegate* first, MulticastDelegate* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    if (&first->GetClass() != &second->GetClass())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Delegates must be of the same type.");
    Singles singles;
    AppendSingles(first, first->m_InvocationList, singles);
    AppendSingles(second, second->m_InvocationList, singles);
    return FromSingles(first->GetClass(), singles);
}

MulticastDelegate* MulticastDelegate::Remove(MulticastDelegate* source, MulticastDelegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    Singles all;
    Singles removed;
    AppendSingles(source, source->m_InvocationList, all);
    AppendSingles(value, value->m_InvocationList, removed);
    // The last occurrence of the whole removed sequence goes.
    for (size_t start = all.size() >= removed.size() ? all.size() - removed.size() + 1 : 0; start-- > 0;)
    {
        bool matches = true;
        for (size_t i = 0; i < removed.size() && matches; ++i)
            matches = SameSingle(all[start + i], removed[i]);
        if (matches)
        {
            all.erase(all.begin() + static_cast<ptrdiff_t>(start),
                      all.begin() + static_cast<ptrdiff_t>(start + removed.size()));
            return all.empty() ? nullptr : FromSingles(source->GetClass(), all);
        }
    }
    return source;
}

namespace
{
MulticastDelegate* FromSingles(const corvane::Class& delegateClass, const Singles& singles)
{
    if (singles.size() == 1)
        return singles[0];
    auto* list = corvane::Array<MulticastDelegate*>::New(static_cast<int64_t>(singles.size()));
    memcpy(list->Data(), singles.data(), singles.size() * sizeof(MulticastDelegate*));
    MulticastDelegate* last = singles.back();
    MulticastDelegate* combined = MulticastDelegate::New(delegateClass, last->get_Target(), *last->GetMethod());
    combined->SetInvocationList(list);
    return combined;
}
}

corvane::Array<MulticastDelegate*>* MulticastDelegate::GetInvocationList()
{
    Singles singles;
    AppendSingles(this, m_InvocationList, singles);
    auto* list = corvane::Array<MulticastDelegate*>::New(static_cast<int64_t>(singles.size()));
    memcpy(list->Data(), singles.data(), singles.size() * sizeof(MulticastDelegate*));
    return list;
}

void MulticastDelegate::InvokeInto(void** arguments, void* result)
{
    if (m_InvocationList == nullptr)
    {
        corvane::InvokeMethod(*m_Method, m_Target, arguments, result);
        return;
    }
    for (MulticastDelegate* single : *m_InvocationList)
        single->InvokeInto(arguments, result);
}

Object* MulticastDelegate::Invoke(void** arguments)
{
    if (m_InvocationList == nullptr)
        return corvane::InvokeMethodBoxed(*m_Method, m_Target, arguments);
    Object* result = nullptr;
    for (MulticastDelegate* single : *m_InvocationList)
        result = single->Invoke(arguments);
    return result;
}

bool MulticastDelegate::Equals(Object* other)
{
    if (other == nullptr || &other->GetClass() != &GetClass())
        return false;
    Singles mine;
    Singles theirs;
    auto* delegate = static_cast<MulticastDelegate*>(other);
    AppendSingles(this, m_InvocationList, mine);
    AppendSingles(delegate, delegate->m_InvocationList, theirs);
    if (mine.size() != theirs.size())
        return false;
    for (size_t i = 0; i < mine.size(); ++i)
    {
        if (!SameSingle(mine[i], theirs[i]))
            return false;
    }
    return true;
}
}

CORVANE_DEFINE_CLASS(System::MulticastDelegate, corvane::CoreLibrary, "System", "MulticastDelegate",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Target, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_InvocationList, corvane::kFieldPrivate), CORVANE_METHOD(get_Target),
                     CORVANE_METHOD(Combine), CORVANE_METHOD(Remove))
