#include "Runtime/Scripting/FieldSerialization/ScriptFormerFieldNames.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Metadata.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace
{
constexpr const char kFormerNameAttribute[] = "KestrumEngine.Serialization.FormerlySerializedAsAttribute";

void RegisterFormerNamesOfField(const char* className, const corvane::Field& field)
{
    for (const corvane::AttributeDescription& attribute : field.attributes)
    {
        if (attribute.attributeClass == nullptr || attribute.arguments.size() != 1 ||
            attribute.arguments[0].kind != corvane::AttributeValue::Kind::kText ||
            strcmp(attribute.attributeClass().GetFullName(), kFormerNameAttribute) != 0)
            continue;
        RegisterRenamedField(className, attribute.arguments[0].text, field.name);
    }
}

// Walks every class reachable from the images through field types, array elements and generic
// arguments: generic instances that only fields name belong to no image.
class FormerNameWalk
{
public:
    void Visit(const corvane::Class* klass)
    {
        if (klass == nullptr || !m_Visited.insert(klass).second)
            return;
        Visit(klass->GetElementClass());
        for (int i = 0; i < klass->GetGenericArgumentCount(); ++i)
            Visit(&klass->GetGenericArgument(i));
        // Own and inherited fields, keyed by this class's name: readers look fields up under the
        // name of the class being read.
        for (const corvane::Class* declaring = klass; declaring != nullptr; declaring = declaring->GetParent())
        {
            for (const corvane::Field& field : declaring->GetFields())
            {
                if (field.IsStatic())
                    continue;
                RegisterFormerNamesOfField(klass->GetName(), field);
                Visit(&field.type.ResolveClass());
            }
        }
    }

private:
    std::unordered_set<const corvane::Class*> m_Visited;
};
}

void RegisterScriptFormerFieldNames()
{
    FormerNameWalk walk;
    for (corvane::Assembly* assembly : corvane::GetAssemblies())
    {
        // Copied: resolving field classes may add classes to the image being walked.
        const std::vector<const corvane::Class*> classes = assembly->GetImage().GetClasses();
        for (const corvane::Class* klass : classes)
            walk.Visit(klass);
    }
}
