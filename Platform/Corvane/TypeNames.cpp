/*
 * Turns a reflection type name into a class by recursive descent, and writes a class back as a
 * qualified name. Parsing strips the name from the outside in: the assembly after the first
 * top-level comma, then array suffixes, then generic arguments, which go through the same parser
 * one level deeper. The bare name that remains is looked up in the images, and the generic
 * instance and arrays are built around the class found. A part that does not parse or resolve
 * makes the whole result null.
 */
#include "Platform/Corvane/TypeNames.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/Metadata.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace corvane
{
namespace
{
// Bounds the recursion through generic arguments, so a very deeply nested name gives null instead
// of exhausting the stack.
constexpr int kMaxNestingDepth = 16;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The position of the first comma outside brackets, or npos.
size_t TopLevelComma(std::string_view text)
{
    // In "List`1[[A, Asm]], Lib" the comma after A is at depth 2 and is passed over; the one
    // before Lib is returned.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']')
            --depth;
        else if (text[i] == ',' && depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// Compares from the innermost name outward, so the names Outer, Inner match a class Inner declared
// by Outer. The declaring chain has to end together with the names: the last check rejects a class
// nested deeper than the name says.
bool DeclaringChainMatches(const Class& klass, const std::vector<std::string_view>& names, size_t count)
{
    const Class* walk = &klass;
    for (size_t i = count; i-- > 0;)
    {
        if (walk == nullptr || names[i] != walk->GetName())
            return false;
        walk = walk->GetDeclaringClass();
    }
    return walk == nullptr;
}

// "Namespace.Outer+Inner" in one image.
const Class* FindInImage(const Image& image, std::string_view fullName)
{
    const size_t plus = fullName.find('+');
    const std::string_view outer = fullName.substr(0, plus);
    // Only the outermost part carries the namespace: "A.B.Outer+Inner" gives the namespace "A.B"
    // and the names Outer and Inner.
    const size_t dot = outer.rfind('.');
    const std::string_view namespaceName = dot == std::string_view::npos ? std::string_view() : outer.substr(0, dot);
    std::vector<std::string_view> names{dot == std::string_view::npos ? outer : outer.substr(dot + 1)};
    for (size_t at = plus; at != std::string_view::npos;)
    {
        const size_t next = fullName.find('+', at + 1);
        names.push_back(fullName.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        at = next;
    }
    for (const Class* klass : image.GetClasses())
    {
        // A nested class is matched on the namespace of its outermost class, the only place where
        // the name spells one.
        const Class* outermost = klass;
        while (outermost->GetDeclaringClass() != nullptr)
            outermost = outermost->GetDeclaringClass();
        if (namespaceName == outermost->GetNamespace() && DeclaringChainMatches(*klass, names, names.size()))
            return klass;
    }
    return nullptr;
}

const Class* FindNamedClass(std::string_view fullName, std::string_view assemblyName)
{
    if (!assemblyName.empty())
    {
        // An assembly given by name settles the search: if it cannot be opened or lacks the class,
        // no other is tried.
        const Assembly* assembly = OpenAssembly(std::string(assemblyName).c_str());
        return assembly != nullptr ? FindInImage(assembly->GetImage(), fullName) : nullptr;
    }
    if (const Class* core = FindInImage(CoreLibrary().GetImage(), fullName))
        return core;
    for (const Assembly* assembly : GetAssemblies())
    {
        if (const Class* found = FindInImage(assembly->GetImage(), fullName))
            return found;
    }
    return nullptr;
}

const Class* ParseTypeName(std::string_view text, int depth);

// "[[A, Asm],[B]]" or "[A,B]": the arguments of a generic instance.
bool ParseGenericArguments(std::string_view text, int depth, std::vector<const Class*>& arguments)
{
    text = text.substr(1, text.size() - 2);
    while (!text.empty())
    {
        std::string_view argument;
        if (text.front() == '[')
        {
            // Finds the bracket that closes this argument. For "[A[], X],[B]" the count runs 1, 2,
            // 1, 0, so the argument is "A[], X" and ",[B]" is left for the next round.
            size_t close = 0;
            for (int open = 0; close < text.size(); ++close)
            {
                open += text[close] == '[' ? 1 : text[close] == ']' ? -1 : 0;
                if (open == 0)
                    break;
            }
            if (close >= text.size())
                return false;
            argument = text.substr(1, close - 1);
            text.remove_prefix(close + 1);
        }
        else
        {
            // An unbracketed argument ends at its first top-level comma, so it cannot name an
            // assembly: "A, Asm" reads as two arguments.
            const size_t comma = TopLevelComma(text);
            argument = text.substr(0, comma);
            text.remove_prefix(comma == std::string_view::npos ? text.size() : comma);
        }
        const Class* klass = ParseTypeName(argument, depth + 1);
        if (klass == nullptr)
            return false;
        arguments.push_back(klass);
        text = Trim(text);
        if (!text.empty() && text.front() == ',')
            text.remove_prefix(1);
        text = Trim(text);
    }
    return true;
}

const Class* ParseTypeName(std::string_view text, int depth)
{
    if (depth > kMaxNestingDepth)
        return nullptr;
    text = Trim(text);
    const size_t comma = TopLevelComma(text);
    std::string_view typePart = Trim(text.substr(0, comma));
    std::string_view assemblyName;
    if (comma != std::string_view::npos)
    {
        const std::string_view rest = text.substr(comma + 1);
        assemblyName = Trim(rest.substr(0, rest.find(',')));
        // A comma with no assembly after it is malformed; treating it as no assembly would search
        // them all.
        if (assemblyName.empty())
            return nullptr;
    }
    // Array suffixes, innermost first when read from the right.
    std::vector<int> ranks;
    // Brackets holding nothing but commas are an array suffix: "[]" has rank 1, "[,]" rank 2.
    // Other content, as in "List`1[A]", belongs to generic arguments and ends the loop.
    while (typePart.size() >= 2 && typePart.back() == ']')
    {
        const size_t open = typePart.rfind('[');
        const std::string_view inside = typePart.substr(open + 1, typePart.size() - open - 2);
        if (inside.find_first_not_of(',') != std::string_view::npos)
            break;
        ranks.push_back(static_cast<int>(inside.size()) + 1);
        typePart = typePart.substr(0, open);
    }
    std::vector<const Class*> genericArguments;
    const size_t bracket = typePart.find('[');
    if (bracket != std::string_view::npos)
    {
        // The arguments must reach the end of the name, so text after the closing bracket fails
        // the parse.
        if (typePart.back() != ']' || !ParseGenericArguments(typePart.substr(bracket), depth, genericArguments))
            return nullptr;
        typePart = typePart.substr(0, bracket);
    }
    // Pointer and by-reference names are not supported and give null.
    if (typePart.empty() || typePart.find_first_of("&*") != std::string_view::npos)
        return nullptr;
    const Class* klass = FindNamedClass(typePart, assemblyName);
    if (klass != nullptr && !genericArguments.empty())
        klass = MakeGenericClass(*klass, genericArguments.data(), static_cast<int>(genericArguments.size()));
    // Ranks were collected from the right and are applied from the left: "A[][,]" stores 2, 1,
    // then builds A[] first and the rank 2 array of it second.
    for (auto rank = ranks.rbegin(); klass != nullptr && rank != ranks.rend(); ++rank)
        klass = &ArrayClassOf(*klass, *rank);
    return klass;
}
}

const Class* FindClassByTypeName(const char* name)
{
    return name != nullptr ? ParseTypeName(name, 0) : nullptr;
}

std::string GetAssemblyQualifiedName(const Class& klass)
{
    std::string name = klass.GetFullName();
    // The parser above splits nested names at a plus, so slashes in the full name are replaced.
    std::replace(name.begin(), name.end(), '/', '+');
    if (klass.IsGenericInstance())
    {
        name += '[';
        // Each argument gets its own brackets because its qualified name contains commas, which
        // would otherwise separate arguments.
        for (int i = 0; i < klass.GetGenericArgumentCount(); ++i)
            name.append(i > 0 ? ",[" : "[").append(GetAssemblyQualifiedName(klass.GetGenericArgument(i))).append("]");
        name += ']';
    }
    if (const Image* image = klass.GetImage())
        name.append(", ").append(image->GetName());
    return name.append(", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}
}
