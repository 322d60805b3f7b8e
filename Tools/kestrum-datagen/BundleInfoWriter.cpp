/*
 * Turns the bundle's keys and values into property list text. WriteBundleInfo walks the dictionary
 * in its own iteration order and std::visit picks the ValueWriter overload for the type a value
 * holds; keys and strings pass through Escaped on the way.
 */
#include "Tools/kestrum-datagen/BundleInfoWriter.h"

namespace
{
std::string Escaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        // The text is read once, character by character, so the ampersand of an entity added here
        // is not escaped a second time.
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

std::string StringElement(const std::string& text)
{
    return "<string>" + Escaped(text) + "</string>";
}

struct ValueWriter
{
    std::string operator()(bool value) const { return value ? "<true/>" : "<false/>"; }
    std::string operator()(int64_t value) const { return "<integer>" + std::to_string(value) + "</integer>"; }
    std::string operator()(const std::string& value) const { return StringElement(value); }
    std::string operator()(const std::vector<std::string>& values) const
    {
        // An empty list still gives the opening and the closing tag, on lines of their own.
        std::string array = "<array>\n";
        for (const std::string& value : values)
            array += "\t\t" + StringElement(value) + "\n";
        return array + "\t</array>";
    }
};
}

std::string WriteBundleInfo(const BundleInfoDictionary& info)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : info)
        text += "\t<key>" + Escaped(key) + "</key>\n\t" + std::visit(ValueWriter(), value) + "\n";
    return text + "</dict>\n</plist>\n";
}
