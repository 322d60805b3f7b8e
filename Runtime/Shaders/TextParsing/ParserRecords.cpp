/*
 * Supplies the starting values and the small text conversions used to fill the parser's records. A
 * new render state begins complete, so a shader text has to mention only what it changes.
 * Attribute names become flag bits or are kept as text. Channel names become numbers, which are
 * then checked as source and target pairs before they reach the shared binding structure.
 */
#include "Runtime/Shaders/TextParsing/ParserRecords.h"

#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Shaders/ShaderErrors.h"

#include <cstdio>
#include <iterator>

namespace Vellumor
{
namespace
{
constexpr ParserColor kOpaqueBlack = {LiteralValue(0), LiteralValue(0), LiteralValue(0), LiteralValue(1), -1};

ParserValue BoundValue(const char* propertyName)
{
    // The property id marks the value as bound; the 0 only fills the literal part.
    return ParserValue{0, FastPropertyName::LookupOrRegister(propertyName)};
}
}

// The literals use the same codes as the keyword table: depth test 4 is "lequal", cull mode 2 is
// "back", blend factors 1 and 0 are "one" and "zero", blend operation 0 is "add" and fog mode -1
// is "global". Changing a code there means changing it here as well. Colour mask 15 has all four
// channel bits set.
ParserShaderState::ParserShaderState()
    : depthTest(LiteralValue(4)),
      depthWrite(LiteralValue(1)),
      alphaTestFunction(0),
      alphaTestReference(LiteralValue(0)),
      shininess(LiteralValue(0)),
      cullMode(LiteralValue(2)),
      offsetFactor(LiteralValue(0)),
      offsetUnits(LiteralValue(0)),
      lighting(false),
      alphaToMask(LiteralValue(0)),
      blendSource(LiteralValue(1)),
      blendDestination(LiteralValue(0)),
      blendSourceAlpha(LiteralValue(1)),
      blendDestinationAlpha(LiteralValue(0)),
      blendOperation(LiteralValue(0)),
      blendOperationAlpha(LiteralValue(0)),
      colorMask(LiteralValue(15)),
      constantColor{LiteralValue(0), LiteralValue(0), LiteralValue(0), LiteralValue(1.1f), -1},
      materialDiffuse(kOpaqueBlack),
      materialAmbient(kOpaqueBlack),
      materialSpecular(kOpaqueBlack),
      materialEmission(kOpaqueBlack),
      separateSpecular(false),
      stencilReadMask(LiteralValue(255)),
      stencilWriteMask(LiteralValue(255)),
      stencilReference(LiteralValue(0)),
      fogStart(BoundValue("kestrum_FogStart")),
      fogEnd(BoundValue("kestrum_FogEnd")),
      fogDensity(BoundValue("kestrum_FogDensity")),
      fogColor{LiteralValue(0), LiteralValue(0), LiteralValue(0), LiteralValue(0),
               FastPropertyName::LookupOrRegister("kestrum_FogColor")},
      fogMode(-1),
      gpuProgramId(-1),
      colorMaterialMode(0),
      lod(0)
{
    // The initialiser list leaves this array out, so each field of each face group is set here.
    // Operation 0 is "keep" and comparison 8 is "always": the test passes and the stencil buffer
    // stays as it was.
    for (auto& group : stencil)
    {
        group[kParserStencilPass] = LiteralValue(0);
        group[kParserStencilFail] = LiteralValue(0);
        group[kParserStencilDepthFail] = LiteralValue(0);
        group[kParserStencilCompare] = LiteralValue(8);
    }
}

// Compares the whole attribute without regard to case. "hdr" sets bit 16, and "Gamma" and "sRGB"
// set the same bit. Repeating a known attribute changes nothing, while an unknown one is stored
// again each time.
void ParserProperty::AddAttribute(const std::string& attribute)
{
    static const struct
    {
        const char* name;
        uint32_t flag;
    } kAttributes[] = {
        {"HideInInspector", kPropertyHideInInspector},
        {"PerRendererData", kPropertyPerRendererData},
        {"NoScaleOffset", kPropertyNoScaleOffset},
        {"Normal", kPropertyNormal},
        {"HDR", kPropertyHDR},
        {"Gamma", kPropertyGamma},
        {"sRGB", kPropertyGamma},
    };
    for (const auto& known : kAttributes)
    {
        if (StrICmp(attribute.c_str(), known.name) == 0)
        {
            flags |= known.flag;
            return;
        }
    }
    otherAttributes.push_back(attribute);
}

// Works on its own copy of the text; bytes outside a to z, such as digits or UTF-8 sequences, pass
// through unchanged.
std::string PassNameFromText(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

int32_t ChannelSourceFromName(const std::string& name)
{
    // The position in this array is the channel number, so the order must not change: "Normal" is
    // 1, "Color" is 2 and "TexCoord1" is 4. The pair check in AddParserChannelBinding depends on
    // these numbers.
    static const char* const kSources[] = {"VERTEX",    "NORMAL",    "COLOR",     "TEXCOORD",
                                           "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
    for (int32_t source = 0; source < static_cast<int32_t>(std::size(kSources)); ++source)
        if (StrICmp(name.c_str(), kSources[source]) == 0)
            return source;
    return -1;
}

// Without validation only the slot range is checked, by AddChannelBinding, and a target outside it
// is dropped without a message.
void AddParserChannelBinding(ShaderChannelBindings& bindings, int32_t source, int32_t target, bool validate,
                             ShaderErrors* errors)
{
    if (validate)
    {
        // Normal and colour swap numbers between the two sides: source 1 goes to target 2 and
        // source 2 to target 1. Sources 3 to 7 may feed any of targets 3 to 11. Targets 12 to 27
        // take any source, and so does -1, which has no slot. Colour to target 2, for instance, is
        // refused.
        const bool valid = (source == 0 && target == 0) || target == -1 || (target >= 12 && target <= 27) ||
                           (source == 1 && target == 2) || (source == 2 && target == 1) ||
                           (source >= 3 && source <= 7 && target >= 3 && target <= 11);
        if (!valid)
        {
            // With no error list the invalid binding is still left out, only silently.
            if (errors != nullptr)
            {
                // Large enough for the text with two int values of eleven characters each.
                char message[64];
                std::snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", source, target);
                errors->AddError(message, 0, false);
            }
            return;
        }
    }
    bindings.AddChannelBinding(source, target);
}
}
