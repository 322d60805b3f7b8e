/*
 * Turns the text of one shader into a ParserShader record, or null when the text breaks the
 * grammar. ParseShader takes a lock, builds a parser and calls Parse, which works down from the
 * shader to its subshaders, passes, programs and subprograms, each method deciding on the single
 * token in m_Token and leaving the token after its construct there. Finished passes and programs
 * wait in m_Passes and m_Programs until the block around them closes and takes them. Render state
 * sits on a process-wide stack, so pushes and pops must pair up. A syntax error is reported, then
 * thrown up to Parse.
 */
#include "Runtime/Shaders/TextParsing/ShaderTextParser.h"

#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/SubProgramPlatform.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace Vellumor
{
namespace
{
// A table-driven parser would hold about four stack entries per open category (keyword, brace and
// the two lists); nesting is limited as its 10000-entry stack would be.
constexpr int32_t kParserStackLimit = 10000;
constexpr int32_t kStackEntriesPerCategory = 4;
constexpr int32_t kStackEntriesAroundBody = 6;

// The parse stack and the current shader name are process-wide: one parse at a time.
std::mutex s_ParseMutex;

// The stage slot of a program type, 0 for an unknown type.
int32_t ProgramSlot(const std::string& type)
{
    // The slot is the index in this list plus one, so "fp" gives 2 and "dp" gives 5. The match is
    // case-sensitive. ParseProgram indexes m_Programs with the result, so kShaderStageCount must
    // be at least 6.
    static const char* const kTypes[] = {"vp", "fp", "gp", "hp", "dp"};
    for (int32_t i = 0; i < 5; ++i)
        if (type == kTypes[i])
            return i + 1;
    return 0;
}
}

// Pushes a base state record, because State and PushState both read the top of the stack and need
// one to be there before the first block opens. The errors object is held by reference and must
// outlive the parser.
ShaderTextParser::ShaderTextParser(const char* text, size_t length, int32_t rendererId, ShaderErrors& errors)
    : m_Lexer(text, length, &errors),
      m_RendererId(rendererId),
      m_Errors(errors),
      m_Shader(std::make_unique<ParserShader>())
{
    ShaderParseStack::Push(new ParserShaderState());
    m_StateDepth = 1;
}

ShaderTextParser::~ShaderTextParser()
{
    // After a syntax error the blocks that were open have not popped their records. m_StateDepth
    // counts what this parser pushed, so the loop frees those as well as the base record.
    while (m_StateDepth > 0)
        PopState();
    // Frees the stack's storage too: nothing of a parse outlives it but the shader name.
    ShaderParseStack::Clear();
}

// The innermost open block's record. PopState deletes it, so a reference must not be kept past the
// end of its block.
ParserShaderState& ShaderTextParser::State()
{
    return *static_cast<ParserShaderState*>(ShaderParseStack::Top());
}

// Opens a scope: the new record starts as a copy of the current one, so later changes stay inside
// the block. The stack holds raw pointers, and PopState is what deletes them.
void ShaderTextParser::PushState()
{
    ShaderParseStack::Push(new ParserShaderState(State()));
    ++m_StateDepth;
}

void ShaderTextParser::PopState()
{
    delete static_cast<ParserShaderState*>(ShaderParseStack::Pop());
    --m_StateDepth;
}

// Moves the lookahead on by one token. The lexer's text, number and value go with the current
// token, so callers take what they need from it before calling this.
void ShaderTextParser::Advance()
{
    m_Token = m_Lexer.NextToken();
}

// Adds the error at the lexer's current line, then throws. Only Parse catches ParseFailure, so no
// caller has to check for a failed step.
void ShaderTextParser::Fail(const char* reason)
{
    m_Errors.AddError(std::string("Parse error: ") + reason, m_Lexer.GetLine(), false);
    throw ParseFailure();
}

void ShaderTextParser::Expect(int32_t token)
{
    if (m_Token != token)
        Fail("syntax error");
    Advance();
}

// Consumes the token only on a match, which makes it the test for optional parts. A mismatch
// changes nothing and reports nothing.
bool ShaderTextParser::Accept(int32_t token)
{
    if (m_Token != token)
        return false;
    Advance();
    return true;
}

std::string ShaderTextParser::ExpectString()
{
    if (m_Token != kTokenString)
        Fail("syntax error");
    std::string text = m_Lexer.GetText();
    Advance();
    return text;
}

std::string ShaderTextParser::ExpectBracketName()
{
    if (m_Token != kTokenBracketName)
        Fail("syntax error");
    std::string text = m_Lexer.GetText();
    Advance();
    return text;
}

float ShaderTextParser::ExpectNumber()
{
    if (m_Token != kTokenNumber)
        Fail("syntax error");
    const float value = m_Lexer.GetNumber();
    Advance();
    return value;
}

// Numbers come from the lexer as floats, so whole numbers are exact up to 16777216 before they are
// converted here.
int32_t ShaderTextParser::ExpectInteger()
{
    return ShaderState::TruncateValue(ExpectNumber());
}

// For token kinds that stand for a family of words, such as texture dimensions: the token says
// which family, and the lexer's value says which member.
int32_t ShaderTextParser::ExpectValued(int32_t token)
{
    if (m_Token != token)
        Fail("syntax error");
    const int32_t value = m_Lexer.GetValue();
    Advance();
    return value;
}

void ShaderTextParser::Warn(const std::string& message)
{
    m_Errors.AddError(message, m_Lexer.GetLine(), true);
}

// Unlike Fail, this does not throw. Parsing goes on, and Parse can still return a record although
// an error was added.
void ShaderTextParser::Error(const std::string& message)
{
    m_Errors.AddError(message, m_Lexer.GetLine(), false);
}

std::unique_ptr<ParserShader> ShaderTextParser::Parse()
{
    try
    {
        // Loads the first token; every method after this assumes that m_Token is already filled.
        Advance();
        Expect(kTokenShader);
        m_Shader->name = ExpectString();
        SetCurrentShaderName(m_Shader->name);
        Expect('{');
        // The property block is optional and has its place only here, before the body; ParseBody
        // does not accept it later.
        if (m_Token == kTokenProperties)
            ParseProperties();
        ParseBody();
        Expect('}');
        // Text after the shader's closing brace is a syntax error, so one text holds exactly one
        // shader.
        if (m_Token != kTokenEnd)
            Fail("syntax error");
    }
    catch (const ParseFailure&)
    {
        return nullptr;
    }
    // A lexer failure does not have to break the grammar, so a text that parsed to the end can
    // still be rejected here.
    if (m_Lexer.HasFailed())
        return nullptr;
    // Hands the record to the caller and leaves m_Shader null, so Parse can run only once per
    // parser.
    return std::move(m_Shader);
}

void ShaderTextParser::ParseProperties()
{
    Advance();
    Expect('{');
    // An unclosed block still ends: the end token cannot start a property, so ParseProperty fails
    // on it.
    while (m_Token != '}')
        ParseProperty();
    Advance();
}

void ShaderTextParser::ParseProperty()
{
    ParserProperty property;
    while (m_Token == kTokenBracketName)
        property.AddAttribute(ExpectBracketName());
    if (m_Token != kTokenIdent)
        Fail("syntax error");
    property.name = m_Lexer.GetText();
    Advance();
    Expect('(');
    property.description = ExpectString();
    Expect(',');
    const int32_t typeToken = m_Token;
    switch (typeToken)
    {
    case kTokenColor:
    case kTokenVector:
        Advance();
        Expect(')');
        Expect('=');
        property.type = typeToken == kTokenColor ? kParserPropertyColor : kParserPropertyVector;
        ParseVectorLiteral(property.defaults);
        break;
    case kTokenFloat:
        Advance();
        Expect(')');
        Expect('=');
        // A Float declared with a parenthesised default is stored as a vector property, so the
        // stored type can differ from the declared one.
        if (m_Token == '(')
        {
            property.type = kParserPropertyVector;
            ParseVectorLiteral(property.defaults);
        }
        else
        {
            property.type = kParserPropertyFloat;
            property.defaults[0] = ExpectNumber();
        }
        break;
    case kTokenRange:
        Advance();
        Expect('(');
        // The limits go in slots 1 and 2 and the default in slot 0. Range(0, 10) with the default
        // 5 is stored as 5, 0, 10.
        property.defaults[1] = ExpectNumber();
        Expect(',');
        property.defaults[2] = ExpectNumber();
        Expect(')');
        // The first parenthesis closes the range limits, the second the property's declaration.
        Expect(')');
        Expect('=');
        property.type = kParserPropertyRange;
        property.defaults[0] = ExpectNumber();
        break;
    case kTokenTexDim:
        property.type = kParserPropertyTexture;
        property.textureDimension = ExpectValued(kTokenTexDim);
        Expect(')');
        Expect('=');
        property.defaultTexture = ExpectString();
        if (m_Token == '{')
            ParseTextureOptions();
        break;
    default: Fail("syntax error");
    }
    m_Shader->properties.push_back(std::move(property));
}

void ShaderTextParser::ParseVectorLiteral(float out[4])
{
    Expect('(');
    out[0] = ExpectNumber();
    Expect(',');
    out[1] = ExpectNumber();
    Expect(',');
    out[2] = ExpectNumber();
    // The fourth component is optional and defaults to 1: (0.5, 0, 0) becomes 0.5, 0, 0, 1.
    out[3] = 1.0f;
    if (Accept(','))
        out[3] = ExpectNumber();
    Expect(')');
}

// Reads the option block after a texture default without storing any of it; the options are
// checked for syntax, and two of them add a warning.
void ShaderTextParser::ParseTextureOptions()
{
    Advance();
    while (m_Token != '}')
    {
        switch (m_Token)
        {
        case kTokenTexDim:
        case kTokenLightmapMode:
            // A dimension here does not change the declared one.
            Advance();
            break;
        case kTokenTexGen:
            Advance();
            ExpectValued(kTokenTexGenMode);
            Warn("Fixed function TexGen used; it doesn't do anything now");
            break;
        case kTokenMatrix:
        {
            Advance();
            const std::string name = ExpectBracketName();
            Warn("Fixed function texture matrix '" + name + "' used; they don't do anything now");
            break;
        }
        default: Fail("syntax error");
        }
    }
    Advance();
}

void ShaderTextParser::ParseBody()
{
    // Categories nest without recursion: each open one is a level of state and a flag saying
    // whether its state commands (which must come first) may still appear.
    std::vector<bool> commandsAllowed;
    for (;;)
    {
        if (m_Token == '}')
        {
            // With no category open, this brace is the shader's own. It is left unread because
            // Parse expects it.
            if (commandsAllowed.empty())
                return;
            Advance();
            PopState();
            commandsAllowed.pop_back();
            --m_CategoryDepth;
            continue;
        }
        if (m_Token == kTokenCategory)
        {
            Advance();
            Expect('{');
            // With 6 entries around the body and 4 per category, 2498 nested categories need 9998
            // entries and pass; one more needs 10002 and fails.
            if (kStackEntriesAroundBody + (m_CategoryDepth + 1) * kStackEntriesPerCategory > kParserStackLimit)
                Fail("memory exhausted");
            PushState();
            ++m_CategoryDepth;
            commandsAllowed.push_back(true);
            continue;
        }
        // Outside a category this test fails, so a state command directly in the shader body
        // reaches ParseBodyItem and is a syntax error.
        if (!commandsAllowed.empty() && commandsAllowed.back() && IsStateCommand(m_Token))
        {
            ParseStateCommand();
            continue;
        }
        ParseBodyItem();
        if (!commandsAllowed.empty())
            commandsAllowed.back() = false;
    }
}

void ShaderTextParser::ParseBodyItem()
{
    switch (m_Token)
    {
    case kTokenSubShader: ParseSubShader(); break;
    case kTokenFallback:
        Advance();
        if (Accept(kTokenOff))
        {
            m_Shader->fallbackOff = true;
            break;
        }
        m_Shader->fallbackName = ExpectString();
        // The number after the fallback name is accepted and dropped.
        if (Accept(','))
            ExpectNumber();
        break;
    case kTokenDependency:
    {
        Advance();
        std::string name = ExpectString();
        Expect('=');
        std::string shaderName = ExpectString();
        m_Shader->dependencies.emplace_back(std::move(name), std::move(shaderName));
        break;
    }
    case kTokenCustomEditor:
        Advance();
        m_Shader->customEditorName = ExpectString();
        break;
    default: Fail("syntax error");
    }
}

void ShaderTextParser::ParseSubShader()
{
    Advance();
    Expect('{');
    PushState();
    m_Passes.clear();
    // One or more runs of state commands each ended by a pass; nothing after the last pass.
    for (;;)
    {
        // Tells whether state commands were read since the last pass. The closing brace is
        // accepted only when there were none and at least one pass exists, so an empty subshader
        // and one that ends in state commands both fail.
        bool commands = false;
        while (IsStateCommand(m_Token))
        {
            ParseStateCommand();
            commands = true;
        }
        if (m_Token == kTokenPass)
            ParsePass();
        else if (m_Token == kTokenGrabPass)
            ParseGrabPass();
        else if (m_Token == kTokenUsePass)
        {
            Advance();
            m_Passes.push_back(std::make_unique<ParserUsePass>(ExpectString()));
        }
        else if (m_Token == '}' && !commands && !m_Passes.empty())
            break;
        else
            Fail("syntax error");
    }
    Advance();
    auto subShader = std::make_unique<ParserSubShader>();
    // Tags and lod were gathered in the record pushed for this block, so they must be copied out
    // before PopState deletes it.
    subShader->tags = State().tags;
    subShader->lod = State().lod;
    subShader->passes = std::move(m_Passes);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly for the next
    // subshader.
    m_Passes.clear();
    m_Shader->subShaders.push_back(std::move(subShader));
    PopState();
}

void ShaderTextParser::ParsePass()
{
    Advance();
    Expect('{');
    PushState();
    // Empties the slots so that the pass takes only programs read inside its own braces, and so
    // that the duplicate check in ParseProgram works within one pass.
    for (auto& program : m_Programs)
        program.reset();
    while (IsStateCommand(m_Token))
        ParseStateCommand();
    std::vector<ParserTextureStage> stages;
    // Texture stages come last in a pass: a state command after the first one meets the closing
    // brace check and fails.
    while (m_Token == kTokenSetTexture)
        ParseTextureStage(stages);
    Expect('}');
    // The pass is built from the state as it stands at the closing brace, with everything
    // inherited from the blocks around it, so this must come before PopState.
    auto pass = std::make_unique<ParserPass>(State());
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        pass->programs[stage] = std::move(m_Programs[stage]);
    pass->textureStages = std::move(stages);
    m_Passes.push_back(std::move(pass));
    PopState();
}

void ShaderTextParser::ParseGrabPass()
{
    Advance();
    Expect('{');
    auto pass = std::make_unique<ParserGrabPass>();
    while (m_Token != '}')
    {
        // Tags go straight into the pass's own map, as a grab pass pushes no state record.
        // Anything that is neither tags nor a name must be a string, and the last such string
        // becomes the texture name.
        if (m_Token == kTokenTags)
            ParseTags(pass->tags);
        else if (Accept(kTokenName))
            pass->name = PassNameFromText(ExpectString());
        else
            pass->textureName = ExpectString();
    }
    Advance();
    m_Passes.push_back(std::move(pass));
}

void ShaderTextParser::ParseTags(TagMap& into)
{
    Advance();
    Expect('{');
    // Within one block a later pair replaces an earlier one with the same key (keys compare as the
    // tag registry does, ignoring case); the target keeps values it already has.
    std::vector<std::pair<std::string, std::string>> pairs;
    while (m_Token != '}')
    {
        const int32_t form = m_Token;
        if (form != kTokenIdent && form != kTokenString)
            Fail("syntax error");
        std::string key = m_Lexer.GetText();
        Advance();
        Expect('=');
        // Key and value must be written alike, both as identifiers or both as strings; a mix is a
        // syntax error.
        if (m_Token != form)
            Fail("syntax error");
        // With A = x followed by a = y, the single pair kept is A with y: the first spelling of
        // the key and the last value.
        auto same = std::find_if(pairs.begin(), pairs.end(),
                                 [&key](const auto& pair) { return StrICmp(pair.first.c_str(), key.c_str()) == 0; });
        if (same != pairs.end())
            same->second = m_Lexer.GetText();
        else
            pairs.emplace_back(std::move(key), m_Lexer.GetText());
        Advance();
    }
    Advance();
    for (const auto& [key, value] : pairs)
    {
        // The key's ID is fetched in its own statement so that it is requested before the value's;
        // as two arguments of one call, their order would be unspecified.
        const int32_t keyID = ShaderTagRegistry::GetTagID(key.c_str());
        into.emplace(keyID, ShaderTagRegistry::GetTagID(value.c_str()));
    }
}

void ShaderTextParser::ParseProgram()
{
    Advance();
    const std::string type = ExpectString();
    Expect('{');
    auto program = std::make_unique<ParserProgram>();
    while (m_Token == kTokenSubProgram)
        ParseSubProgram(*program);
    Expect('}');
    // The type is checked only after the whole block has been read, so an unknown type costs just
    // this program and parsing resumes after its brace. A second program of the same type is
    // reported and replaces the first.
    const int32_t slot = ProgramSlot(type);
    if (slot == 0)
    {
        Error("Shader program had errors");
        return;
    }
    if (m_Programs[slot] != nullptr)
        Error("Shader program of type '" + type + "' already exists");
    m_Programs[slot] = std::move(program);
}

void ShaderTextParser::ParseSubProgram(ParserProgram& program)
{
    Advance();
    bool skipped = false;
    // The platform name is optional; a block without one is kept for every renderer. A syntax
    // error inside a skipped block still ends the parse.
    if (m_Token == kTokenString)
    {
        skipped = SubProgramPlatformSkipped(m_RendererId, m_Lexer.GetText().c_str());
        Advance();
    }
    Expect('{');
    // A block for another platform is read through and dropped.
    auto subProgram = std::make_unique<SubProgramData>();
    while (m_Token != '}')
        ParseSubProgramItem(*subProgram);
    Advance();
    if (!skipped)
        program.subPrograms.push_back(std::move(subProgram));
}

void ShaderTextParser::ParseSubProgramItem(SubProgramData& subProgram)
{
    const int32_t item = m_Token;
    // A bare string is the program code. It is copied before Advance, while the lexer still holds
    // it, and a second string in the block replaces the first.
    if (item == kTokenString)
    {
        const std::string& code = m_Lexer.GetText();
        subProgram.code.assign(reinterpret_cast<const uint8_t*>(code.data()),
                               reinterpret_cast<const uint8_t*>(code.data()) + code.size());
        Advance();
        return;
    }
    Advance();
    switch (item)
    {
    case kTokenGpuProgramIndex: subProgram.blobIndex = ExpectInteger(); return;
    case kTokenBind:
    {
        // The source is read in its own statement because C++ does not fix the order in which call
        // arguments are evaluated, and the name has to be consumed before the channel.
        const int32_t source = ChannelSourceFromName(ExpectString());
        AddParserChannelBinding(subProgram.channels, source, ExpectValued(kTokenBindChannel), false, &m_Errors);
        return;
    }
    case kTokenFloat:
    case kTokenScalarInt:
    case kTokenScalarBool:
    case kTokenScalarHalf:
    case kTokenScalarShort:
    case kTokenVector:
    case kTokenVectorInt:
    case kTokenVectorBool:
    case kTokenVectorHalf:
    case kTokenVectorShort:
    {
        // Scalars and vectors of the same base type share a code. Each case label above has an
        // entry, so the at() lookup below cannot throw; a new label needs one too.
        static const std::map<int32_t, int32_t> kValueTypes = {
            {kTokenFloat, 0},       {kTokenVector, 0},     {kTokenScalarInt, 1},  {kTokenVectorInt, 1},
            {kTokenScalarBool, 2},  {kTokenVectorBool, 2}, {kTokenScalarHalf, 3}, {kTokenVectorHalf, 3},
            {kTokenScalarShort, 4}, {kTokenVectorShort, 4}};
        const int32_t index = ExpectInteger();
        std::string name = ExpectBracketName();
        const bool scalar = item == kTokenFloat || item == kTokenScalarInt || item == kTokenScalarBool ||
                            item == kTokenScalarHalf || item == kTokenScalarShort;
        // Scalars count 1 and read no count. A plain Vector may leave its count out and then has
        // 4, while the other vector kinds must give one.
        int32_t count = scalar ? 1 : 4;
        if (item == kTokenVector && m_Token == kTokenNumber)
            count = ExpectInteger();
        else if (!scalar && item != kTokenVector)
            count = ExpectInteger();
        subProgram.AddVectorParameter({CoreString(name.c_str()), index, kValueTypes.at(item), count});
        return;
    }
    case kTokenMatrix:
    case kTokenMatrixHalf:
    {
        const int32_t index = ExpectInteger();
        std::string name = ExpectBracketName();
        const int32_t rows = m_Token == kTokenNumber ? ExpectInteger() : 4;
        // 3 and 0 are the half and float codes from the table for vectors above. Four rows are
        // assumed when no count follows the name.
        subProgram.AddMatrixParameter({CoreString(name.c_str()), index, item == kTokenMatrixHalf ? 3 : 0, rows});
        return;
    }
    case kTokenSetTexture:
    {
        if (m_Token == kTokenNumber)
        {
            const int32_t unit = ExpectInteger();
            std::string name = ExpectBracketName();
            const int32_t dimension = ExpectValued(kTokenTexDim);
            // Without a sampler number the texture's unit is used: unit 4 alone gives sampler 4,
            // while a trailing 1 gives sampler 1.
            const int32_t sampler = m_Token == kTokenNumber ? ExpectInteger() : unit;
            subProgram.textureParameters.push_back({CoreString(name.c_str()), unit, sampler, dimension});
            return;
        }
        std::string name = ExpectBracketName();
        const int32_t dimension = ExpectValued(kTokenTexDim);
        // In the form without a unit, textures are numbered by their position in the list, so the
        // third one gets unit and sampler 2.
        const int32_t unit = static_cast<int32_t>(subProgram.textureParameters.size());
        subProgram.textureParameters.push_back({CoreString(name.c_str()), unit, unit, dimension});
        return;
    }
    case kTokenKeywords:
    {
        Expect('{');
        ShaderKeywordMask mask;
        while (m_Token == kTokenString)
        {
            mask.Enable(GetShaderKeywordIndex(m_Lexer.GetText().c_str()));
            Advance();
        }
        Expect('}');
        // The mask is replaced, not merged, so the last keyword block in a subprogram decides.
        subProgram.keywords = mask;
        return;
    }
    case kTokenConstBuffer:
    {
        std::string name = ExpectString();
        subProgram.AddConstantBuffer(CoreString(name.c_str()), ExpectInteger());
        return;
    }
    case kTokenBindCB:
    {
        std::string name = ExpectString();
        subProgram.constantBufferBindings.push_back({CoreString(name.c_str()), ExpectInteger()});
        return;
    }
    case kTokenSetBuffer:
    {
        // The index comes first in the text but second in the record, so it is read ahead of the
        // name.
        const int32_t index = ExpectInteger();
        subProgram.bufferParameters.push_back({CoreString(ExpectBracketName().c_str()), index});
        return;
    }
    default: Fail("syntax error");
    }
}

std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int32_t rendererId, ShaderErrors& errors)
{
    static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    // The length test comes before memcmp so that a text shorter than the three-byte UTF-8 mark is
    // not read past its end.
    if (text != nullptr && length > 2 && std::memcmp(text, kByteOrderMark, 3) == 0)
    {
        text += 3;
        length -= 3;
    }
    // Declared before the parser and so released after it: the parser's destructor clears the
    // shared stack while the lock is still held.
    const std::lock_guard<std::mutex> lock(s_ParseMutex);
    // Without this reset, a text that fails before its name is read would leave the previous
    // shader's name in place.
    SetCurrentShaderName(std::string());
    ShaderTextParser parser(text, length, rendererId, errors);
    return parser.Parse();
}
}
