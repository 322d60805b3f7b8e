#pragma once

#include <typeinfo>
#include <vector>

// dynamic_cast to an interface, remembering the dynamic types found not to implement it: a cast
// across the hierarchy walks the object's whole base graph, and each rebuild of a graphic asks it of
// every component beside the graphic. The answer depends on the dynamic type alone. Main thread only.
template<class Interface, class Object>
Interface* InterfaceCast(Object* object)
{
    if (object == nullptr)
        return nullptr;
    static std::vector<const std::type_info*> s_TypesWithout;
    const std::type_info* type = &typeid(*object);
    for (const std::type_info* without : s_TypesWithout)
    {
        if (without == type)
            return nullptr;
    }
    Interface* found = dynamic_cast<Interface*>(object);
    if (found == nullptr)
        s_TypesWithout.push_back(type);
    return found;
}
