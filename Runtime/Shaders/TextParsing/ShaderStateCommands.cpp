/*
 * Turns the state commands of a shader text into fields of the parser's current ParserShaderState,
 * and texture blocks into ParserTextureStage entries. m_Token holds the one token read ahead:
 * command parsers start on their command word, step past it and finish with the token after the
 * command in m_Token. ParseStateCommand picks the branch, and small value parsers read a literal
 * or, where allowed, a bracketed property name kept as an id. Combiner expressions are packed into
 * a 32-bit code instead.
 */
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ShaderTextParser.h"

namespace Vellumor
{
namespace
{
// The combiner operator codes of the fixed-function texture stages.
constexpr uint32_t kCombineAdd = 2;
constexpr uint32_t kCombineSubtract = 4;
constexpr uint32_t kCombineLerp = 0x80;
// This code and the multiply-add one are already in their final bit positions; the add, subtract
// and lerp codes are shifted left by 8 in ParseCombiner.
constexpr uint32_t kCombineMultiply = 0x100;
constexpr uint32_t kCombineMultiplyAdd = 0xA000;
// Combined with a source value for "one - source": source 1 becomes 9.
constexpr uint32_t kSourceInverted = 8;
// Adds 4 to the source in the low bits and to the one at bit 16, so a source value of 1 becomes 5
// in either place.
constexpr uint32_t kAlphaFormOfSources = 0x40004;
constexpr char kLightmapMatrixName[] = "kestrum_LightmapMatrix";
}

// Keep this list in step with ParseStateCommand: a token accepted here but handled by neither
// switch there ends in its syntax error.
bool ShaderTextParser::IsStateCommand(int32_t token) const
{
    switch (token)
    {
    case kTokenLod:
    case kTokenName:
    case kTokenTags:
    case kTokenBindChannels:
    case kTokenMaterial:
    case kTokenFog:
    case kTokenStencil:
    case kTokenColor:
    case kTokenLighting:
    case kTokenSeparateSpecular:
    case kTokenAlphaToMask:
    case kTokenZWrite:
    case kTokenZTest:
    case kTokenColorMaterial:
    case kTokenColorMask:
    case kTokenAlphaTest:
    case kTokenCull:
    case kTokenBlend:
    case kTokenBlendOp:
    case kTokenOffset:
    case kTokenGpuProgramId:
    case kTokenProgram: return true;
    default: return false;
    }
}

// The literal part is 0, so code that reads only the value, as AlphaTest does, sees 0 for a
// property.
ParserValue ShaderTextParser::PropertyValue(const std::string& name) const
{
    return ParserValue{0, FastPropertyName::LookupOrRegister(name.c_str())};
}

ParserValue ShaderTextParser::ParseFloatValue()
{
    if (m_Token == kTokenBracketName)
        return PropertyValue(ExpectBracketName());
    return LiteralValue(ExpectNumber());
}

// The argument names the keyword class allowed here. The keyword's value is stored as a float, so
// a keyword and a property fit the same ParserValue.
ParserValue ShaderTextParser::ParseEnumValue(int32_t valuedToken)
{
    if (m_Token == kTokenBracketName)
        return PropertyValue(ExpectBracketName());
    return LiteralValue(static_cast<float>(ExpectValued(valuedToken)));
}

// Takes no property name, unlike ParseToggle, because the result is a plain bool.
bool ShaderTextParser::ExpectOnOff()
{
    if (Accept(kTokenOn))
        return true;
    Expect(kTokenOff);
    return false;
}

ParserValue ShaderTextParser::ParseToggle()
{
    if (Accept(kTokenOn))
        return LiteralValue(1);
    if (Accept(kTokenOff))
        return LiteralValue(0);
    // With On and Off ruled out, a property name is the one form left, so ExpectBracketName judges
    // any other token.
    return PropertyValue(ExpectBracketName());
}

// Reads "[name]" as one property for the whole colour, or "(r, g, b)" with an optional fourth
// component, each a number or a property of its own. A property of -1 in the colour marks the
// second form. "(1, 0, 0)" gets alpha 1.
ParserColor ShaderTextParser::ParseColorValue()
{
    if (m_Token == kTokenBracketName)
    {
        const int32_t property = PropertyValue(ExpectBracketName()).property;
        return ParserColor{ParserValue{0, -1}, ParserValue{0, -1}, ParserValue{0, -1}, ParserValue{0, -1}, property};
    }
    Expect('(');
    ParserColor color;
    color.property = -1;
    color.r = ParseFloatValue();
    Expect(',');
    color.g = ParseFloatValue();
    Expect(',');
    color.b = ParseFloatValue();
    color.a = LiteralValue(1);
    if (Accept(','))
        color.a = ParseFloatValue();
    Expect(')');
    return color;
}

void ShaderTextParser::ParseStateCommand()
{
    ParserShaderState& state = State();
    // Kept because Advance replaces m_Token before the second switch.
    const int32_t command = m_Token;
    switch (command)
    {
    // These are called with the command word still in m_Token. ParseBlend and the block parsers in
    // this group begin with their own Advance, so the one below must not run first.
    case kTokenTags: ParseTags(state.tags); return;
    case kTokenBindChannels: ParseBindChannels(); return;
    case kTokenMaterial: ParseMaterialBlock(); return;
    case kTokenFog: ParseFogBlock(); return;
    case kTokenStencil: ParseStencilBlock(); return;
    case kTokenBlend: ParseBlend(); return;
    case kTokenProgram: ParseProgram(); return;
    default: break;
    }
    Advance();
    switch (command)
    {
    case kTokenLod: state.lod = ExpectInteger(); break;
    case kTokenName: state.name = PassNameFromText(ExpectString()); break;
    case kTokenColor: state.constantColor = ParseColorValue(); break;
    case kTokenLighting: state.lighting = ExpectOnOff(); break;
    case kTokenSeparateSpecular: state.separateSpecular = ExpectOnOff(); break;
    case kTokenAlphaToMask: state.alphaToMask = ParseToggle(); break;
    case kTokenZWrite: state.depthWrite = ParseToggle(); break;
    case kTokenZTest:
        // On and Off are shorthands for the compare codes 4 and 0; without them a compare function
        // or a property is read.
        if (Accept(kTokenOn))
            state.depthTest = LiteralValue(4);
        else if (Accept(kTokenOff))
            state.depthTest = LiteralValue(0);
        else
            state.depthTest = ParseEnumValue(kTokenCmpFunc);
        break;
    case kTokenColorMaterial: state.colorMaterialMode = ExpectValued(kTokenColorMaterialMode); break;
    case kTokenColorMask:
        // Off stores the same literal as a mask of "0".
        state.colorMask = Accept(kTokenOff) ? LiteralValue(0) : ParseEnumValue(kTokenColorMaskValue);
        break;
    case kTokenAlphaTest:
        // Off takes no reference and leaves the stored one as it was. On uses compare code 4 and,
        // like a named function, must be followed by a reference.
        if (Accept(kTokenOff))
        {
            state.alphaTestFunction = 0;
            break;
        }
        // A bracketed compare function reads as 0 here: the test is off.
        state.alphaTestFunction =
            Accept(kTokenOn) ? 4 : ShaderState::TruncateValue(ParseEnumValue(kTokenCmpFunc).value);
        state.alphaTestReference = ParseFloatValue();
        break;
    case kTokenCull: state.cullMode = Accept(kTokenOff) ? LiteralValue(0) : ParseEnumValue(kTokenCullMode); break;
    case kTokenBlendOp:
        state.blendOperation = ParseEnumValue(kTokenBlendOpValue);
        // Without a comma, alpha takes over the colour operation, including a property if one was
        // given.
        state.blendOperationAlpha = Accept(',') ? ParseEnumValue(kTokenBlendOpValue) : state.blendOperation;
        break;
    case kTokenOffset:
        state.offsetFactor = ParseFloatValue();
        Expect(',');
        state.offsetUnits = ParseFloatValue();
        break;
    case kTokenGpuProgramId: state.gpuProgramId = ExpectInteger(); break;
    default: Fail("syntax error");
    }
}

// Takes Off, one pair of factors, or two pairs split by a comma. A single pair serves colour and
// alpha alike; a second pair applies to alpha alone. Off has no flag of its own and is stored as
// the factor codes 1 and 0.
void ShaderTextParser::ParseBlend()
{
    ParserShaderState& state = State();
    Advance();
    if (Accept(kTokenOff))
    {
        state.blendSource = state.blendSourceAlpha = LiteralValue(1);
        state.blendDestination = state.blendDestinationAlpha = LiteralValue(0);
        return;
    }
    state.blendSource = ParseEnumValue(kTokenBlendFactor);
    state.blendDestination = ParseEnumValue(kTokenBlendFactor);
    if (Accept(','))
    {
        state.blendSourceAlpha = ParseEnumValue(kTokenBlendFactor);
        state.blendDestinationAlpha = ParseEnumValue(kTokenBlendFactor);
        return;
    }
    state.blendSourceAlpha = state.blendSource;
    state.blendDestinationAlpha = state.blendDestination;
}

// Collects the block in a local table and merges it into the state only once the closing brace is
// reached. The loop tests at its end, so a block needs at least one Bind.
void ShaderTextParser::ParseBindChannels()
{
    Advance();
    Expect('{');
    ShaderChannelBindings block;
    do
    {
        Expect(kTokenBind);
        // Read in a statement of its own: as arguments of one call the two reads could run in
        // either order, and the source comes first in the text.
        const int32_t source = ChannelSourceFromName(ExpectString());
        Expect(',');
        AddParserChannelBinding(block, source, ExpectValued(kTokenBindChannel), true, &m_Errors);
    } while (m_Token != '}');
    Advance();
    // Targets the block binds replace earlier bindings; the others stay.
    ShaderChannelBindings& channels = State().channels;
    // For example, if the state has targets 0 and 1 (mask 3) and the block has 1 and 2 (mask 6),
    // target 0 keeps its source, 1 is replaced, 2 is added and the mask becomes 7.
    for (int32_t target = 0; target < kShaderChannelTargetCount; ++target)
        if ((block.targetMask & (1u << target)) != 0)
            channels.sources[target] = block.sources[target];
    channels.targetMask |= block.targetMask;
    channels.sourceMask |= block.sourceMask;
}

// Items may come in any order or be left out. A missing item keeps what the state already held,
// and a repeated one overwrites the earlier value.
void ShaderTextParser::ParseMaterialBlock()
{
    ParserShaderState& state = State();
    Advance();
    Expect('{');
    while (m_Token != '}')
    {
        const int32_t item = m_Token;
        Advance();
        switch (item)
        {
        case kTokenAmbient: state.materialAmbient = ParseColorValue(); break;
        case kTokenDiffuse: state.materialDiffuse = ParseColorValue(); break;
        case kTokenSpecular: state.materialSpecular = ParseColorValue(); break;
        case kTokenEmission: state.materialEmission = ParseColorValue(); break;
        case kTokenShininess: state.shininess = ParseFloatValue(); break;
        default: Fail("syntax error");
        }
    }
    Advance();
}

// Follows the same pattern as the material block, with two differences: Mode takes a keyword but
// no property, and Range needs two values with a comma between them.
void ShaderTextParser::ParseFogBlock()
{
    ParserShaderState& state = State();
    Advance();
    Expect('{');
    while (m_Token != '}')
    {
        const int32_t item = m_Token;
        Advance();
        switch (item)
        {
        case kTokenColor: state.fogColor = ParseColorValue(); break;
        case kTokenMode: state.fogMode = ExpectValued(kTokenFogMode); break;
        case kTokenDensity: state.fogDensity = ParseFloatValue(); break;
        case kTokenRange:
            state.fogStart = ParseFloatValue();
            Expect(',');
            state.fogEnd = ParseFloatValue();
            break;
        default: Fail("syntax error");
        }
    }
    // The lexer leaves its fog state when it reads the closing brace, so the word fetched here is
    // already looked up among the initial keywords.
    Advance();
}

void ShaderTextParser::ParseStencilBlock()
{
    // Maps each item to its cell in state.stencil: the group is the row and the field the column.
    // Both faces, front and back are separate rows, so Comp writes its own row and leaves those of
    // CompFront and CompBack alone. A new item of this kind needs only a new entry.
    static const struct
    {
        int32_t token;
        int32_t group;
        int32_t field;
    } kStencilItems[] = {
        {kTokenComp, kParserStencilBothFaces, kParserStencilCompare},
        {kTokenStencilPass, kParserStencilBothFaces, kParserStencilPass},
        {kTokenFail, kParserStencilBothFaces, kParserStencilFail},
        {kTokenZFail, kParserStencilBothFaces, kParserStencilDepthFail},
        {kTokenCompFront, kParserStencilFront, kParserStencilCompare},
        {kTokenPassFront, kParserStencilFront, kParserStencilPass},
        {kTokenFailFront, kParserStencilFront, kParserStencilFail},
        {kTokenZFailFront, kParserStencilFront, kParserStencilDepthFail},
        {kTokenCompBack, kParserStencilBack, kParserStencilCompare},
        {kTokenPassBack, kParserStencilBack, kParserStencilPass},
        {kTokenFailBack, kParserStencilBack, kParserStencilFail},
        {kTokenZFailBack, kParserStencilBack, kParserStencilDepthFail},
    };
    ParserShaderState& state = State();
    Advance();
    Expect('{');
    while (m_Token != '}')
    {
        const int32_t item = m_Token;
        Advance();
        // The reference and the two masks are handled before the table because they take a number
        // or a property, not a keyword.
        if (item == kTokenRef)
        {
            state.stencilReference = ParseFloatValue();
            continue;
        }
        if (item == kTokenReadMask)
        {
            state.stencilReadMask = ParseFloatValue();
            continue;
        }
        if (item == kTokenWriteMask)
        {
            state.stencilWriteMask = ParseFloatValue();
            continue;
        }
        bool known = false;
        for (const auto& entry : kStencilItems)
        {
            if (entry.token != item)
                continue;
            known = true;
            // The compare column takes a compare function and the other three a stencil operation.
            // ZFailBack, for instance, expects kTokenStencilOp and lands in the back row under
            // depth fail.
            const int32_t valued = entry.field == kParserStencilCompare ? kTokenCmpFunc : kTokenStencilOp;
            state.stencil[entry.group][entry.field] = ParseEnumValue(valued);
        }
        if (!known)
            Fail("syntax error");
    }
    Advance();
}

// Reads the texture's property name and an optional block, then appends one stage, so the stages
// stand in the order of the text. Without a block the stage keeps its defaults apart from the
// texture.
void ShaderTextParser::ParseTextureStage(std::vector<ParserTextureStage>& stages)
{
    Advance();
    ParserTextureStage stage;
    stage.textureProperty = PropertyValue(ExpectBracketName()).property;
    if (Accept('{'))
    {
        while (m_Token != '}')
        {
            const int32_t item = m_Token;
            Advance();
            if (item == kTokenConstantColor)
            {
                stage.constantColor = ParseColorValue();
                stage.hasConstantColor = true;
            }
            else if (item == kTokenCombine)
            {
                stage.rgbCombiner = ParseCombiner();
                // Without a comma, alpha reuses the colour code unchanged. A separately written
                // alpha part has the alpha form set on its first and last source fields.
                stage.alphaCombiner = Accept(',') ? (ParseCombiner() | kAlphaFormOfSources) : stage.rgbCombiner;
            }
            else if (item == kTokenMatrix)
            {
                const std::string name = ExpectBracketName();
                // This is the one matrix name with an effect; any other is read, warned about and
                // dropped.
                if (name == kLightmapMatrixName)
                    stage.lightmapMatrix = true;
                else
                    Warn("Fixed function texture matrix '" + name + "' used; they don't do anything now");
            }
            else
            {
                Fail("syntax error");
            }
        }
        Advance();
    }
    stages.push_back(stage);
}

// Reads "source" or "one - source". A source value of 2 is returned as 2 in the first form and as
// 2 | 8 = 10 in the second.
uint32_t ShaderTextParser::ParseCombinerSource()
{
    if (Accept(kTokenOne))
    {
        Expect('-');
        return static_cast<uint32_t>(ExpectValued(kTokenCombinerSource)) | kSourceInverted;
    }
    return static_cast<uint32_t>(ExpectValued(kTokenCombinerSource));
}

// Packs the scale from bit 24, the first source from bit 16, the operator with any middle source
// from bit 8 and the last source in the low bits. For source values a = 1, b = 2 and c = 3, "a * b
// + c" gives 0x10000 | 0x200 | 0xA000 | 3, and scale 1 makes it 0x0101A203. A source without an
// operator leaves the low 16 bits at 0.
uint32_t ShaderTextParser::ParseCombiner()
{
    const uint32_t first = ParseCombinerSource();
    uint32_t code = first << 16;
    if (Accept('*'))
    {
        const uint32_t second = ParseCombinerSource();
        if (Accept('+'))
        {
            // The minus is accepted but not encoded: after the warning, "a * b +- c" gets the same
            // code as "a * b + c", and so does "a * b - c" below.
            if (Accept('-'))
                Warn("Support for SetTexture combiner *+- has been removed");
            code |= second << 8 | kCombineMultiplyAdd | ParseCombinerSource();
        }
        else if (Accept('-'))
        {
            Warn("Support for SetTexture combiner *- has been removed");
            code |= second << 8 | kCombineMultiplyAdd | ParseCombinerSource();
        }
        else
        {
            // A product of two: source values 1 and 2 give 0x10102 before the scale.
            code |= kCombineMultiply | second;
        }
    }
    else if (m_Token == '+' || m_Token == '-' || m_Token == kTokenDot3 || m_Token == kTokenDot3Rgba ||
             m_Token == kTokenLerp)
    {
        // Add is the starting value, and "+-", dot3 and dot3rgba keep it after their warnings, so
        // they are encoded as a plain sum.
        uint32_t operation = kCombineAdd;
        const int32_t op = m_Token;
        Advance();
        if (op == '+' && Accept('-'))
            Warn("Support for SetTexture combiner +- has been removed");
        else if (op == '-')
            operation = kCombineSubtract;
        else if (op == kTokenDot3)
            Warn("Support for SetTexture combiner dot3 has been removed");
        else if (op == kTokenDot3Rgba)
            Warn("Support for SetTexture combiner dot3rgba has been removed");
        else if (op == kTokenLerp)
        {
            Expect('(');
            // The source in parentheses shares a byte with the operator: value 2 gives 0x82. With
            // a = 1, b = 2 and c = 3, "a lerp(b) c" becomes 0x18203 before the scale.
            operation = kCombineLerp | static_cast<uint32_t>(ExpectValued(kTokenCombinerSource));
            Expect(')');
        }
        code |= operation << 8 | ParseCombinerSource();
    }
    // Stored as the factor itself, 1, 2 or 4, so an expression without a suffix still has bit 24
    // set.
    uint32_t scale = 1;
    if (Accept(kTokenDouble))
        scale = 2;
    else if (Accept(kTokenQuad))
        scale = 4;
    return code | scale << 24;
}
}
