// Shader texts from outside: any bytes parse to a record or fail with a parse error, never both,
// and a record builds into a runtime shader or a reported failure without crashing, also as a
// listed shader asset whose fallback and use-passes may name itself.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Shaders/Building/ShaderBuilder.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Runtime/Shaders/ShaderTextFixtures.h"

#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;
using kestrum::fuzz::ScopedObject;

namespace
{
bool HasParseError(const ShaderErrors& errors)
{
    for (const ShaderError& error : errors.GetEntries())
        if (error.message.rfind("Parse error: ", 0) == 0)
            return true;
    return false;
}

// The text as a shader asset listed under the name it declares, so that its lookups find it.
void BuildAsListedShader(const char* text, size_t size)
{
    // As the player's start-up does: shaders being built look the others up in the table.
    static const bool lookupInstalled = (ScriptMapper::InitializeClass(), true);
    Require(lookupInstalled);
    ScopedObject mapperObject(ScriptMapper::kClassID);
    ScopedObject shaderObject(Shader::kClassID);
    auto* mapper = static_cast<ScriptMapper*>(mapperObject.Get());
    auto* shader = static_cast<Shader*>(shaderObject.Get());
    Require(mapper != nullptr && shader != nullptr);
    SetManagerInSlot(kScriptMapperSlot, mapper);
    const CoreString script(text, size);
    shader->SetScript(script);
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader->GetInstanceID())] = shader->GetParsedName();
    mapper->m_Shaders.RebuildNameToObject();
    shader->SetScript(script);
    Require(!shader->IsBeingParsed());
    SetManagerInSlot(kScriptMapperSlot, nullptr);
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
    BuildAsListedShader(text, size);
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
        "Shader \"A\" { SubShader { Pass { Name \"P\" } } Fallback \"B\" }",
    };
    int index = 0;
    for (const std::string& edge : edges)
        seeds.Add("edge" + std::to_string(index++), Bytes(edge.begin(), edge.end()));
}
