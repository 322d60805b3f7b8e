#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"

#include <cstring>

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t options)
{
    TypeTreeBuilder builder(tree, options);
    const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(object.GetDynamicClassID());
    const size_t objectSize =
        record != nullptr && record->instanceSize > 0 ? static_cast<size_t>(record->instanceSize) : 0;
    builder.SetObjectDataRange(&object, objectSize);
    object.Transfer(builder);
}

bool TypeTreeEquals(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& first = a.GetNode();
    const TypeTreeNode& second = b.GetNode();
    if (first.byteSize != second.byteSize || first.version != second.version ||
        ((first.metaFlags ^ second.metaFlags) & kMetaAlignAfter) != 0 || !TypeTreeNameEquals(a.Name(), b.Name()) ||
        !TypeTreeNameEquals(a.Type(), b.Type()))
        return false;
    TypeTreeIterator childA = a.FirstChild();
    TypeTreeIterator childB = b.FirstChild();
    while (!childA.IsNull() && !childB.IsNull())
    {
        if (!TypeTreeEquals(childA, childB))
            return false;
        childA = childA.NextSibling();
        childB = childB.NextSibling();
    }
    return childA.IsNull() && childB.IsNull();
}

bool TypeTreeEquals(const TypeTree& a, const TypeTree& b)
{
    return TypeTreeEquals(TypeTreeIterator(&a, 0), TypeTreeIterator(&b, 0));
}

TypeTreeIterator FindTypeTreeNodeByPath(const TypeTreeIterator& node, const char* path)
{
    TypeTreeIterator current = node;
    const char* component = path;
    while (!current.IsNull())
    {
        const char* dot = strchr(component, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - component) : strlen(component);
        TypeTreeIterator match;
        for (TypeTreeIterator child = current.FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            const char* name = child.Name();
            if (strncmp(name, component, length) == 0 && name[length] == '\0')
            {
                match = child;
                break;
            }
        }
        if (match.IsNull() || dot == nullptr)
            return match;
        current = match;
        component = dot + 1;
    }
    return TypeTreeIterator();
}
