#pragma once

#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/SubProgramData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderErrors;

// The plain records the shader text parser fills and the shader builder reads: one shader record
// owning its properties and subshaders, subshaders owning passes, passes owning a copy of the render
// state in force at their end and their stage programs.
namespace Vellumor
{
// A state value written as a literal (property -1) or as a bracketed property name (value 0).
typedef StateValue ParserValue;

constexpr ParserValue LiteralValue(float value)
{
    return ParserValue{value, -1};
}

// Four components, or (property other than -1) one bracketed property standing for the colour.
struct ParserColor
{
    ParserValue r, g, b, a;
    int32_t property;
};

enum ParserStencilGroup
{
    kParserStencilBothFaces,
    kParserStencilFront,
    kParserStencilBack,
    kParserStencilGroupCount,
};

enum ParserStencilField
{
    kParserStencilPass,
    kParserStencilFail,
    kParserStencilDepthFail,
    kParserStencilCompare,
    kParserStencilFieldCount,
};

// The complete render state in force at one point of a shader text. Blocks that set state work on
// a copy of their surroundings' state.
struct ParserShaderState
{
    // Every field at its default; the fog values are bound to the global fog properties, whose
    // names are registered here.
    ParserShaderState();

    std::string name;
    ParserValue depthTest;
    ParserValue depthWrite;
    int32_t alphaTestFunction;
    ParserValue alphaTestReference;
    ParserValue shininess;
    ParserValue cullMode;
    ParserValue offsetFactor;
    ParserValue offsetUnits;
    bool lighting;
    ParserValue alphaToMask;
    ParserValue blendSource;
    ParserValue blendDestination;
    ParserValue blendSourceAlpha;
    ParserValue blendDestinationAlpha;
    ParserValue blendOperation;
    ParserValue blendOperationAlpha;
    ParserValue colorMask;
    ParserColor constantColor;
    ParserColor materialDiffuse;
    ParserColor materialAmbient;
    ParserColor materialSpecular;
    ParserColor materialEmission;
    bool separateSpecular;
    ParserValue stencil[kParserStencilGroupCount][kParserStencilFieldCount];
    ParserValue stencilReadMask;
    ParserValue stencilWriteMask;
    ParserValue stencilReference;
    ParserValue fogStart;
    ParserValue fogEnd;
    ParserValue fogDensity;
    ParserColor fogColor;
    int32_t fogMode;
    int32_t gpuProgramId;
    int32_t colorMaterialMode;
    ShaderChannelBindings channels;
    TagMap tags;
    int32_t lod;
};

enum ParserPropertyType : int32_t
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4,
};

enum ParserPropertyFlags : uint32_t
{
    kPropertyHideInInspector = 1,
    kPropertyPerRendererData = 2,
    kPropertyNoScaleOffset = 4,
    kPropertyNormal = 8,
    kPropertyHDR = 16,
    kPropertyGamma = 32,
};

// A declared property: Color and Vector keep four defaults, Float one, Range default, minimum and
// maximum.
struct ParserProperty
{
    std::string name;
    std::string description;
    std::vector<std::string> otherAttributes;
    int32_t type = kParserPropertyFloat;
    uint32_t flags = 0;
    float defaults[4] = {0, 0, 0, 0};
    std::string defaultTexture;
    int32_t textureDimension = 5;

    // Adds the attribute's flag, or keeps its text among the other attributes.
    void AddAttribute(const std::string& attribute);
};

// One fixed-function texture stage; kept in the pass record only.
struct ParserTextureStage
{
    int32_t textureProperty = -1;
    // Scale 1, texture, replace.
    uint32_t rgbCombiner = 0x01010000;
    // Scale 1, texture alpha, replace, previous alpha.
    uint32_t alphaCombiner = 0x01050004;
    ParserColor constantColor = {LiteralValue(0), LiteralValue(0), LiteralValue(0), LiteralValue(0), -1};
    bool hasConstantColor = false;
    bool lightmapMatrix = false;
};

// The sub-programs of one stage that were accepted for the device.
struct ParserProgram
{
    std::vector<std::unique_ptr<SubProgramData>> subPrograms;
};

enum ParserPassKind : int32_t
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

class ParserBasePass
{
public:
    explicit ParserBasePass(int32_t passKind) : kind(passKind) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    int32_t kind;
};

class ParserPass : public ParserBasePass
{
public:
    explicit ParserPass(const ParserShaderState& passState) : ParserBasePass(kParserPassNormal), state(passState) {}

    ParserShaderState state;
    std::vector<ParserTextureStage> textureStages;
    // By stage: 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain; 0 is never filled.
    std::unique_ptr<ParserProgram> programs[kShaderStageCount];
};

class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(std::string text) : ParserBasePass(kParserPassUse), name(std::move(text)) {}

    // As written: shader name, slash, pass name.
    std::string name;
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}

    std::string name;
    // Empty: the shared grab texture.
    std::string textureName;
    TagMap tags;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    TagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};

// Pass names are kept in upper case (ASCII letters only), so use-passes name them so.
std::string PassNameFromText(std::string text);

// The vertex channel a name in a binding stands for (compared in upper case), -1 for none.
int32_t ChannelSourceFromName(const std::string& name);

// Records the binding. Validated bindings outside the combinations a fixed vertex layout can feed
// are reported and not recorded.
void AddParserChannelBinding(ShaderChannelBindings& bindings, int32_t source, int32_t target, bool validate,
                             ShaderErrors* errors);
}
