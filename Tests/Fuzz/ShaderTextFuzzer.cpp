// Shader texts from outside: any bytes parse to a record or fail with a parse error, never both,
// and a record builds into a runtime shader or a reported failure without crashing.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Shaders/Building/ShaderBuilder.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Runtime/Shaders/ShaderTextFixtures.h"

#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;

namespace
{
bool HasParseError(const ShaderErrors& errors)
{
    for (const ShaderError& error : errors.GetEntries())
        if (error.message.rfind("Parse error: ", 0) == 0)
            return true;
    return false;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    ShaderErrors errors;
    const std::unique_ptr<Vellumor::ParserShader> parsed = Vellumor::ParseShader(text, size, 11, errors);
    Require((parsed == nullptr) == HasParseError(errors));

    ShaderErrors buildErrors;
    dynamic_array<int32_t> dependencies(MemoryLabel::Shader);
    std::unique_ptr<Vellumor::ParserShader> buildParsed;
    Vellumor::RuntimeShader* shader =
        Vellumor::CreateShaderFromData(text, size, dependencies, 0, buildParsed, buildErrors, 16, nullptr);
    Require(shader == nullptr || shader->GetSubShaderCount() > 0);
    if (shader != nullptr)
        KS_DELETE(shader, MemoryLabel::Shader);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    for (const kestrum::test::ShaderTextFixture& fixture : kestrum::test::kShaderTextFixtures)
    {
        const std::string text = fixture.text;
        std::string name = fixture.name;
        name.replace(name.find('/'), 1, "-");
        seeds.Add(name, Bytes(text.begin(), text.end()));
    }
    const std::string edges[] = {
        "\xEF\xBB\xBFShader \"A\" { Category { Cull Off SubShader { Pass { ZTest [_ZT] } } } }",
        "Shader \"A\" { SubShader { Pass { SetTexture [_T] { combine texture * primary + previous quad } "
        "SetTexture [_U] { combine previous lerp(texture) constant, one - texture } } } }",
        "Shader \"A\" { /* a /* b */ c */\n#line 10\n#warning w\nSubShader { Pass { Stencil { Ref 1 Comp Less } "
        "BindChannels { Bind \"Normal\", normal } } } Fallback Off }",
    };
    int index = 0;
    for (const std::string& edge : edges)
        seeds.Add("edge" + std::to_string(index++), Bytes(edge.begin(), edge.end()));
}
