/*
 * Maps tag texts to small integer ids and back, with a map for lookup and a vector whose index is
 * the id. The table is built on first use, and Register adds to both containers together so they
 * stay in step.
 */
#include "Runtime/Shaders/ShaderTagRegistry.h"

#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <map>
#include <memory>
#include <vector>

namespace
{
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const { return StrICmp(a.c_str(), b.c_str()) < 0; }
};

struct TagTable
{
    std::map<std::string, int32_t, CaseInsensitiveLess> ids;
    // The text of each id, in id order.
    std::vector<std::string> names;
};

// The position is the id, so the order must match BuiltinTag: "true" sits at index 6, which is
// kTrue.
constexpr const char* kBuiltinTags[] = {
    "LIGHTMODE", "SHADOWCASTER",   "SHADOWCOLLECTOR",      "Vertex",          "VertexLM",      "VertexLMRGBM", "true",
    "QUEUE",     "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT",
};

std::unique_ptr<TagTable> s_Table;

int32_t Register(TagTable& table, const char* text)
{
    // A text differing only in case finds the earlier entry: "Queue" gives 7, and the stored
    // spelling stays "QUEUE".
    const auto found = table.ids.find(text);
    if (found != table.ids.end())
        return found->second;
    const int32_t id = static_cast<int32_t>(table.names.size());
    table.ids.emplace(text, id);
    table.names.emplace_back(text);
    return id;
}

TagTable& GetTable()
{
    if (s_Table == nullptr)
    {
        s_Table = std::make_unique<TagTable>();
        for (const char* text : kBuiltinTags)
            Register(*s_Table, text);
    }
    return *s_Table;
}
}

namespace ShaderTagRegistry
{
void Initialize()
{
    GetTable();
}

void Cleanup()
{
    // Ids of texts beyond the built-in ones may differ afterwards, as they follow the new order of
    // registration.
    s_Table.reset();
}

int32_t GetTagID(const char* text)
{
    return Register(GetTable(), text);
}

std::string GetTagName(int32_t id)
{
    const TagTable& table = GetTable();
    if (id < 0 || static_cast<size_t>(id) >= table.names.size())
        return "<unknown tag>";
    return table.names[static_cast<size_t>(id)];
}
}
