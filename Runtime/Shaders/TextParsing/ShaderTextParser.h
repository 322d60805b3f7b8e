#pragma once

#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Runtime/Shaders/TextParsing/ShaderLexer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ShaderErrors;

namespace Vellumor
{
// Reads one shader text into parser records by recursive descent with one token of lookahead.
// Render state lives on the parse stack of state records: each block that can set state works on a
// copy of the record around it. The first token that fits no production ends the parse.
class ShaderTextParser
{
public:
    ShaderTextParser(const char* text, size_t length, int32_t rendererId, ShaderErrors& errors);
    ~ShaderTextParser();
    ShaderTextParser(const ShaderTextParser&) = delete;
    ShaderTextParser& operator=(const ShaderTextParser&) = delete;

    // The shader record, or null after a syntax error (reported).
    std::unique_ptr<ParserShader> Parse();

private:
    // Thrown to abandon the parse once the failure is reported.
    struct ParseFailure
    {
    };

    // The lookahead token.
    int32_t Token() const { return m_Token; }
    void Advance();
    [[noreturn]] void Fail(const char* reason);
    void Expect(int32_t token);
    std::string ExpectString();
    std::string ExpectBracketName();
    float ExpectNumber();
    int32_t ExpectInteger();
    int32_t ExpectValued(int32_t token);
    bool Accept(int32_t token);

    ParserShaderState& State();
    void PushState();
    void PopState();

    void ParseProperties();
    void ParseProperty();
    void ParseVectorLiteral(float out[4]);
    void ParseTextureOptions();
    void ParseBody();
    void ParseBodyItem();
    void ParseSubShader();
    void ParsePass();
    void ParseGrabPass();
    void ParseTags(TagMap& into);

    bool IsStateCommand(int32_t token) const;
    void ParseStateCommand();
    void ParseBindChannels();
    void ParseMaterialBlock();
    void ParseFogBlock();
    void ParseStencilBlock();
    void ParseBlend();
    void ParseTextureStage(std::vector<ParserTextureStage>& stages);
    uint32_t ParseCombiner();
    uint32_t ParseCombinerSource();

    ParserValue ParseFloatValue();
    ParserValue ParseEnumValue(int32_t valuedToken);
    ParserValue ParseToggle();
    bool ExpectOnOff();
    ParserColor ParseColorValue();
    ParserValue PropertyValue(const std::string& name) const;

    void ParseProgram();
    void ParseSubProgram(ParserProgram& program);
    void ParseSubProgramItem(SubProgramData& subProgram);

    void Warn(const std::string& message);
    void Error(const std::string& message);

    ShaderLexer m_Lexer;
    int32_t m_Token = 0;
    int32_t m_RendererId;
    ShaderErrors& m_Errors;
    std::unique_ptr<ParserShader> m_Shader;
    std::vector<std::unique_ptr<ParserBasePass>> m_Passes;
    std::unique_ptr<ParserProgram> m_Programs[kShaderStageCount];
    int32_t m_StateDepth = 0;
    int32_t m_CategoryDepth = 0;
};
}
