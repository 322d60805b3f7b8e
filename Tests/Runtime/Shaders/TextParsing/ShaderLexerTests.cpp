/*
 * Runs ShaderLexer over short texts and checks the tokens, the closing state, the line count and
 * the reported errors. LexAll drives a lexer from a chosen start state to its end token, and
 * Describe turns the token at hand into a readable string, so whole token lists can be compared at
 * once. Expected lists are built with the same Kw and Cls helpers, which keeps them independent of
 * the numbers behind the token constants. The last test also calls the lexer directly, to give it
 * a length shorter than its buffer.
 */
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ShaderLexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::string Kw(int32_t token)
{
    return "kw" + std::to_string(token);
}

// The value is part of the string, so ColorMask RGB and ColorMask 0 stay apart (14 against 0)
// although both give the same token.
std::string Cls(int32_t token, int32_t value)
{
    return "cls" + std::to_string(token) + ":" + std::to_string(value);
}

// Text, number and value are read from the lexer, not from the token, so this must run before
// NextToken is called again.
std::string Describe(int32_t token, const ShaderLexer& lexer)
{
    char number[32];
    switch (token)
    {
    case kTokenIdent: return "id:" + lexer.GetText();
    case kTokenString: return "str:" + lexer.GetText();
    case kTokenBracketName: return "br:" + lexer.GetText();
    case kTokenNumber: std::snprintf(number, sizeof(number), "num:%g", lexer.GetNumber()); return number;
    default: break;
    }
    // This range goes first because the keyword test below has no upper bound: a value token
    // numbered above kTokenShader would otherwise lose its value.
    if (token >= kTokenOn && token <= kTokenLast)
        return Cls(token, lexer.GetValue());
    if (token >= kTokenShader)
        return Kw(token);
    // What is left is a single character returned as its own code, so an opening brace gives '{'
    // in quotes.
    return "'" + std::string(1, static_cast<char>(token)) + "'";
}

struct LexResult
{
    std::vector<std::string> tokens;
    ShaderLexerState state;
    int32_t line;
};

LexResult LexAll(const std::string& text, ShaderLexerState start, ShaderErrors* errors = nullptr)
{
    ShaderLexer lexer(text.data(), text.size(), errors);
    lexer.SetState(start);
    LexResult result;
    for (int32_t token = lexer.NextToken(); token != kTokenEnd; token = lexer.NextToken())
        result.tokens.push_back(Describe(token, lexer));
    // Read after the end token, so a line break behind the last token still counts.
    result.state = lexer.GetState();
    result.line = lexer.GetLine();
    return result;
}

struct LexCase
{
    ShaderLexerState start;
    std::string input;
    std::vector<std::string> tokens;
    ShaderLexerState end;
    int32_t line;
};

typedef ShaderLexerState S;

TEST(ShaderLexerTests, TokensValuesStatesAndLinesFollowTheCurrentState)
{
    const LexCase cases[] = {
        {S::kInitial,
         "SubShader SUBSHADER subshader SubShaderX",
         {Kw(kTokenSubShader), Kw(kTokenSubShader), Kw(kTokenSubShader), "id:SubShaderX"},
         S::kInitial,
         1},
        {S::kInitial, "Pass Passes", {Kw(kTokenPass), "id:Passes"}, S::kInitial, 1},
        {S::kInitial, "-.5 3. 1e5 -x", {"num:-0.5", "num:3", "num:1", "id:e5", "'-'", "id:x"}, S::kInitial, 1},
        {S::kInitial,
         "[_MainTex] [_A (x)] [1x]",
         {"br:_MainTex", "br:_A (x)", "'['", "num:1", "id:x", "']'"},
         S::kInitial,
         1},
        {S::kInitial, "ColorMask RGB", {Kw(kTokenColorMask), Cls(kTokenColorMaskValue, 14)}, S::kInitial, 1},
        {S::kInitial, "ColorMask 0", {Kw(kTokenColorMask), Cls(kTokenColorMaskValue, 0)}, S::kInitial, 1},
        {S::kInitial, "ColorMask RGBX", {Kw(kTokenColorMask), "id:RGBX"}, S::kColorMask, 1},
        {S::kInitial, "ZTest Less", {Kw(kTokenZTest), Cls(kTokenCmpFunc, 2)}, S::kInitial, 1},
        {S::kInitial, "Less", {"id:Less"}, S::kInitial, 1},
        {S::kInitial, "/* a /* b */ c */ x", {"id:x"}, S::kInitial, 1},
        {S::kInitial, "#line 10\nx", {"id:x"}, S::kInitial, 10},
        {S::kInitial, "\"a\nb\nc\"", {"str:a\nb\nc"}, S::kInitial, 3},
        {S::kInitial, "a\r\nb\n\rc\rd\ne // x\n", {"id:a", "id:b", "id:c", "id:d", "id:e"}, S::kInitial, 6},
        {S::kColorMaterial, "xx\n\nAmbientAndDiffuse y", {Cls(kTokenColorMaterialMode, 2), "id:y"}, S::kInitial, 1},
        {S::kInitial,
         "Fog { Mode Off Color }",
         {Kw(kTokenFog), "'{'", Kw(kTokenMode), Cls(kTokenFogMode, 0), Kw(kTokenColor), "'}'"},
         S::kInitial,
         1},
        {S::kInitial,
         "Stencil { Pass Zero Comp Less }",
         {Kw(kTokenStencil), "'{'", Kw(kTokenStencilPass), Cls(kTokenStencilOp, 1), Kw(kTokenComp),
          Cls(kTokenCmpFunc, 2), "'}'"},
         S::kInitial,
         1},
        {S::kInitial,
         "Bind \"a\", texcoord7",
         {Kw(kTokenBind), "str:a", "','", Cls(kTokenBindChannel, 11)},
         S::kInitial,
         1},
        {S::kInitial,
         "SetTexture [_T] { combine texture alpha * one - Previous double }",
         {Kw(kTokenSetTexture), "br:_T", "'{'", Kw(kTokenCombine), Cls(kTokenCombinerSource, 5), "'*'", Kw(kTokenOne),
          "'-'", Cls(kTokenCombinerSource, 0), Kw(kTokenDouble), "'}'"},
         S::kInitial,
         1},
        {S::kInitial, "2D 3d", {Cls(kTokenTexDim, 2), Cls(kTokenTexDim, 3)}, S::kTexture, 1},
        {S::kTexture, "Color Range", {"id:Color", "id:Range"}, S::kTexture, 1},
        {S::kTexture, "texgen SphereMap", {Kw(kTokenTexGen), Cls(kTokenTexGenMode, 0)}, S::kTexture, 1},
        {S::kInitial,
         "Blend One OneMinusSrcAlpha",
         {Kw(kTokenBlend), Cls(kTokenBlendFactor, 1), Cls(kTokenBlendFactor, 10)},
         S::kInitial,
         1},
        {S::kInitial, "#foo", {"id:#foo"}, S::kInitial, 1},
    };
    for (const LexCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        const LexResult result = LexAll(c.input, c.start);
        EXPECT_EQ(result.tokens, c.tokens);
        EXPECT_EQ(result.state, c.end);
        EXPECT_EQ(result.line, c.line);
    }
}

TEST(ShaderLexerTests, OpenCommentsAndDirectivesEndTheTextWithAParseError)
{
    const struct
    {
        std::string input;
        std::string message;
    } cases[] = {
        {"a /* b /* c */", "Parse error: Block comment not closed (EOF in comment)"},
        {"a #warning   \nb", "Parse error: #warning not terminated"},
        {"a #error", "Parse error: #error not terminated"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.input);
        ShaderErrors errors;
        const LexResult result = LexAll(c.input, S::kInitial, &errors);
        // In the second case b follows the broken directive and is still not returned: the error
        // ends the scan, not just the line.
        EXPECT_EQ(result.tokens, std::vector<std::string>{"id:a"});
        ASSERT_EQ(errors.GetEntries().size(), 1u);
        EXPECT_EQ(errors.GetEntries().begin()->message, c.message);
        // An empty #warning is reported as an error too, since the directive itself is malformed.
        EXPECT_FALSE(errors.GetEntries().begin()->warning);
    }
}

TEST(ShaderLexerTests, MessageDirectivesReportTheirTextAndScanningGoesOn)
{
    ShaderErrors errors;
    const LexResult result = LexAll("a\n#warning  look here\n#error broken\nb", S::kInitial, &errors);
    EXPECT_EQ(result.tokens, (std::vector<std::string>{"id:a", "id:b"}));
    // The directive's own line break is not counted.
    EXPECT_EQ(result.line, 2);
    ASSERT_EQ(errors.GetEntries().size(), 2u);
    // The expected text is picked by the warning flag, so the check does not depend on the order
    // of the entries.
    for (const ShaderError& error : errors.GetEntries())
    {
        EXPECT_EQ(error.line, 2);
        EXPECT_EQ(error.message, error.warning ? "look here" : "broken");
    }
    EXPECT_TRUE(errors.HasErrors());
}

TEST(ShaderLexerTests, AZeroByteIsAnOrdinaryCharacterAndTheTextEndsAtItsLength)
{
    // The explicit length keeps the zero byte and the b; built from the literal alone, the string
    // would stop after a.
    const std::string text("a\0b", 3);
    const LexResult result = LexAll(text, S::kInitial);
    ASSERT_EQ(result.tokens.size(), 3u);
    EXPECT_EQ(result.tokens[0], "id:a");
    EXPECT_EQ(result.tokens[2], "id:b");

    // A string without its closing quote inside the length reads no further.
    const std::string cut = "\"abc\"";
    // Three bytes cover the opening quote, a and b. With no closing quote in reach, the quote is
    // returned as a plain character and ab as an identifier.
    ShaderLexer lexer(cut.data(), 3, nullptr);
    EXPECT_EQ(lexer.NextToken(), '"');
    EXPECT_EQ(lexer.NextToken(), kTokenIdent);
    EXPECT_EQ(lexer.GetText(), "ab");
    EXPECT_EQ(lexer.NextToken(), kTokenEnd);
    // Asking again after the end gives the end token again.
    EXPECT_EQ(lexer.NextToken(), kTokenEnd);
}
}
