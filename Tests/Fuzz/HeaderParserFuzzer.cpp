// Header fields from outside: the raw header block of a response, and fields that script code puts
// on a request. A parsed block flattens to text that parses back to the same fields; a field that
// passes the request checks is valid by both rules; an unfolded field holds no line break.
//
// Input: one byte giving the length of a field name, the name, then the field value. The whole
// input is also parsed as a header block.

#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cstdlib>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;

namespace
{
void Check(bool condition)
{
    if (!condition)
        abort();
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

void CheckParsedBlock(const uint8_t* data, size_t size)
{
    HeaderHelper parsed;
    parsed.ParseHeaders(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, value] : parsed.GetEntries())
    {
        Check(name.find(':') == std::string::npos && !HasLineBreak(name));
        Check(!HasLineBreak(value));
        Check(value.empty() || (value[0] != ' ' && value[0] != '\t'));
    }
    const std::string flattened = parsed.ToString();
    HeaderHelper again;
    again.ParseHeaders(flattened.data(), flattened.size());
    Check(again.GetEntries().size() == parsed.GetEntries().size());
    auto other = again.GetEntries().begin();
    for (const auto& [name, value] : parsed.GetEntries())
    {
        Check(other->first == name && other->second == value);
        ++other;
    }
}

void CheckField(const std::string& name, const std::string& value)
{
    HeaderHelper request;
    if (request.SetHeader(name, value) == 0)
    {
        Check(!name.empty() && IsValidHeaderName(name) && IsValidHeaderValue(value, false));
        Check(IsValidHeaderValue(value, true));
        Check(request.Get(name) != nullptr && *request.Get(name) == value);
    }
    else
    {
        Check(request.Size() == 0);
    }

    std::string unfoldedName = name;
    std::string unfoldedValue = value;
    if (UnfoldHeaderField(unfoldedName, unfoldedValue))
    {
        Check(unfoldedName == name);
        Check(!HasLineBreak(unfoldedValue) && unfoldedValue.find('\0') == std::string::npos);
        Check(unfoldedValue.size() <= value.size());
    }
    else
    {
        Check(unfoldedName == name && unfoldedValue == value);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckParsedBlock(data, size);
    InputReader reader(data, size);
    const Bytes name = reader.TakeBytes(reader.Take<uint8_t>());
    const Bytes value = reader.TakeRest();
    CheckField(std::string(name.begin(), name.end()), std::string(value.begin(), value.end()));
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const std::pair<std::string, std::string> fields[] = {
        {"Content-Type", "text/plain; charset=utf-8"},
        {"X-Folded", "first\r\n second"},
        {"X-Quoted", "\"a \\\" b (c)\""},
        {"Accept", "a\r\nInjected: yes"},
        {"Status", "HTTP/1.1 200 OK\nLocation:   /next  \n\nEmpty:\n"},
    };
    int index = 0;
    for (const auto& [name, value] : fields)
    {
        InputBuilder input;
        input.Put(static_cast<uint8_t>(name.size()));
        input.PutBytes(Bytes(name.begin(), name.end()));
        input.PutBytes(Bytes(value.begin(), value.end()));
        seeds.Add("field" + std::to_string(index++), input.Get());
    }
}
