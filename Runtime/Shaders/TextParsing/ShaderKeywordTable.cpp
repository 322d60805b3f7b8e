/*
 * Finds what a word of shader text means in the lexer's current state. One flat table lists each
 * keyword with its token, a value, the state that follows and the set of states in which it
 * counts. The first lookup expands this table into one hash map per state, and later lookups only
 * read those maps. A word can therefore have several meanings, one per state, without the caller
 * having to sort them out. A lookup lowers the word's case, searches the current state's map and
 * returns a pointer into it.
 */
#include "Runtime/Shaders/TextParsing/ShaderKeywordTable.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace
{
typedef ShaderLexerState LexState;

// Gives each lexer state its own bit, so a row can name several states in one number. The shift
// works only while the state numbers stay below 32.
constexpr uint32_t StateBit(LexState state)
{
    return 1u << static_cast<uint32_t>(state);
}

constexpr uint32_t kInitialOnly = StateBit(LexState::kInitial);
// Single-state sets are for words whose meaning belongs to one kind of block. "zero", for example,
// is a stencil operation inside a stencil block and a blend factor in the command states.
constexpr uint32_t kTextureOnly = StateBit(LexState::kTexture);
constexpr uint32_t kFogOnly = StateBit(LexState::kFog);
constexpr uint32_t kStencilOnly = StateBit(LexState::kStencil);
// The states that share the initial state's block, pass and render-state keywords.
constexpr uint32_t kCommandStates = StateBit(LexState::kInitial) | StateBit(LexState::kTexGen) |
                                    StateBit(LexState::kBind) | StateBit(LexState::kCompare) |
                                    StateBit(LexState::kColorMask);
// The bind state is left out on purpose of meaning: there "color" names a channel and has its own
// row further down. If bind were included here, this earlier row would take the place in the map
// and "color" after "bind" would no longer yield a channel.
constexpr uint32_t kColorStates =
    StateBit(LexState::kInitial) | StateBit(LexState::kCompare) | StateBit(LexState::kColorMask);
// Texture words also count in the initial state, because words such as "2d", "float" and "vector"
// can appear outside a texture block too. Several of them move the lexer into the texture state.
constexpr uint32_t kTextureStates = StateBit(LexState::kInitial) | StateBit(LexState::kTexture);
// kCount is the number of states and not a state itself, so it is free to mean that the word
// leaves the state as it is. Code that reads nextState must test for it before using it as a state
// or an index.
constexpr LexState kSame = LexState::kCount;

// One keyword in one set of states. A word that needs a different token, value or following state
// elsewhere gets a further row.
struct KeywordRow
{
    // Must be written in lower case and be no longer than kLongestKeyword, since lookups lower the
    // word first and turn away longer ones.
    const char* text;
    ShaderToken token;
    // Read together with the token: 4 is "lequal" for a compare function but "cube" for a texture
    // dimension. It is 0 where the token says everything.
    int32_t value;
    // The state the lexer takes on after this word, or kSame.
    LexState nextState;
    // A combination of StateBit values; the row is entered in the map of each state whose bit is
    // set.
    uint32_t states;
};

// Following "ZTest LEqual" from the initial state shows how rows work together: "ztest" moves to
// the compare state, where "lequal" yields compare function 4 and leads back to the initial state.
// In the stencil state the same "lequal" has another row that keeps the state, so further stencil
// settings can follow. Different words may share a meaning, as "on" and "true" or "2d" and "rect"
// do. The order of rows matters only when two of them share both a word and a state; then the
// first one counts.
const KeywordRow kKeywordRows[] = {
    {"shader", kTokenShader, 0, kSame, kCommandStates},
    {"subshader", kTokenSubShader, 0, kSame, kCommandStates},
    {"category", kTokenCategory, 0, kSame, kCommandStates},
    {"fallback", kTokenFallback, 0, kSame, kCommandStates},
    {"dependency", kTokenDependency, 0, kSame, kCommandStates},
    {"customeditor", kTokenCustomEditor, 0, kSame, kCommandStates},
    {"properties", kTokenProperties, 0, kSame, kCommandStates},
    {"range", kTokenRange, 0, kSame, kCommandStates | kFogOnly},
    {"tags", kTokenTags, 0, kSame, kCommandStates},
    {"lod", kTokenLod, 0, kSame, kCommandStates},
    {"name", kTokenName, 0, kSame, kCommandStates},
    {"bindchannels", kTokenBindChannels, 0, kSame, kCommandStates},
    {"material", kTokenMaterial, 0, kSame, kCommandStates},
    {"ambient", kTokenAmbient, 0, kSame, kCommandStates},
    {"diffuse", kTokenDiffuse, 0, kSame, kCommandStates},
    {"specular", kTokenSpecular, 0, kSame, kCommandStates},
    {"emission", kTokenEmission, 0, kSame, kCommandStates},
    {"shininess", kTokenShininess, 0, kSame, kCommandStates},
    {"lighting", kTokenLighting, 0, kSame, kCommandStates},
    {"separatespecular", kTokenSeparateSpecular, 0, kSame, kCommandStates},
    {"offset", kTokenOffset, 0, kSame, kCommandStates},
    {"zwrite", kTokenZWrite, 0, kSame, kCommandStates},
    {"cull", kTokenCull, 0, kSame, kCommandStates},
    {"alphatomask", kTokenAlphaToMask, 0, kSame, kCommandStates},
    {"program", kTokenProgram, 0, LexState::kInitial, kCommandStates},
    {"subprogram", kTokenSubProgram, 0, LexState::kInitial, kCommandStates},
    {"gpuprogramid", kTokenGpuProgramId, 0, kSame, kCommandStates},
    {"pass", kTokenPass, 0, LexState::kInitial, kCommandStates},
    {"grabpass", kTokenGrabPass, 0, LexState::kInitial, kCommandStates},
    {"usepass", kTokenUsePass, 0, LexState::kInitial, kCommandStates},
    {"blend", kTokenBlend, 0, LexState::kInitial, kCommandStates},
    {"blendop", kTokenBlendOp, 0, LexState::kInitial, kCommandStates},
    {"ztest", kTokenZTest, 0, LexState::kCompare, kCommandStates},
    {"alphatest", kTokenAlphaTest, 0, LexState::kCompare, kCommandStates},
    {"fog", kTokenFog, 0, LexState::kFog, kCommandStates},
    {"stencil", kTokenStencil, 0, LexState::kStencil, kCommandStates},
    {"colormask", kTokenColorMask, 0, LexState::kColorMask, kCommandStates},
    {"colormaterial", kTokenColorMaterial, 0, LexState::kColorMaterial, kCommandStates},
    {"bind", kTokenBind, 0, LexState::kBind, kCommandStates},
    {"bind", kTokenBind, 0, kSame, kTextureOnly},
    {"color", kTokenColor, 0, kSame, kColorStates | kFogOnly},
    {"on", kTokenOn, 1, kSame, kCommandStates},
    {"true", kTokenOn, 1, kSame, kCommandStates},
    {"off", kTokenOff, 0, kSame, kCommandStates},
    {"false", kTokenOff, 0, kSame, kCommandStates},
    {"front", kTokenCullMode, 1, kSame, kCommandStates},
    {"back", kTokenCullMode, 2, kSame, kCommandStates},
    {"zero", kTokenBlendFactor, 0, kSame, kCommandStates},
    {"one", kTokenBlendFactor, 1, kSame, kCommandStates},
    {"dstcolor", kTokenBlendFactor, 2, kSame, kCommandStates},
    {"srccolor", kTokenBlendFactor, 3, kSame, kCommandStates},
    {"oneminusdstcolor", kTokenBlendFactor, 4, kSame, kCommandStates},
    {"srcalpha", kTokenBlendFactor, 5, kSame, kCommandStates},
    {"oneminussrccolor", kTokenBlendFactor, 6, kSame, kCommandStates},
    {"dstalpha", kTokenBlendFactor, 7, kSame, kCommandStates},
    {"oneminusdstalpha", kTokenBlendFactor, 8, kSame, kCommandStates},
    {"srcalphasaturate", kTokenBlendFactor, 9, kSame, kCommandStates},
    {"oneminussrcalpha", kTokenBlendFactor, 10, kSame, kCommandStates},
    {"constantcolor", kTokenBlendFactor, 1, kSame, kCommandStates},
    {"oneminusconstantcolor", kTokenBlendFactor, 0, kSame, kCommandStates},
    {"constantalpha", kTokenBlendFactor, 1, kSame, kCommandStates},
    {"oneminusconstantalpha", kTokenBlendFactor, 0, kSame, kCommandStates},
    {"add", kTokenBlendOpValue, 0, kSame, kCommandStates},
    {"sub", kTokenBlendOpValue, 1, kSame, kCommandStates},
    {"revsub", kTokenBlendOpValue, 2, kSame, kCommandStates},
    {"min", kTokenBlendOpValue, 3, kSame, kCommandStates},
    {"max", kTokenBlendOpValue, 4, kSame, kCommandStates},
    {"logicalclear", kTokenBlendOpValue, 5, kSame, kCommandStates},
    {"logicalset", kTokenBlendOpValue, 6, kSame, kCommandStates},
    {"logicalcopy", kTokenBlendOpValue, 7, kSame, kCommandStates},
    {"logicalcopyinverted", kTokenBlendOpValue, 8, kSame, kCommandStates},
    {"logicalnoop", kTokenBlendOpValue, 9, kSame, kCommandStates},
    {"logicalinvert", kTokenBlendOpValue, 10, kSame, kCommandStates},
    {"logicaland", kTokenBlendOpValue, 11, kSame, kCommandStates},
    {"logicalnand", kTokenBlendOpValue, 12, kSame, kCommandStates},
    {"logicalor", kTokenBlendOpValue, 13, kSame, kCommandStates},
    {"logicalnor", kTokenBlendOpValue, 14, kSame, kCommandStates},
    {"logicalxor", kTokenBlendOpValue, 15, kSame, kCommandStates},
    {"logicalequiv", kTokenBlendOpValue, 16, kSame, kCommandStates},
    {"logicalandreverse", kTokenBlendOpValue, 17, kSame, kCommandStates},
    {"logicalandinverted", kTokenBlendOpValue, 18, kSame, kCommandStates},
    {"logicalorreverse", kTokenBlendOpValue, 19, kSame, kCommandStates},
    {"logicalorinverted", kTokenBlendOpValue, 20, kSame, kCommandStates},
    {"multiply", kTokenBlendOpValue, 21, kSame, kCommandStates},
    {"screen", kTokenBlendOpValue, 22, kSame, kCommandStates},
    {"overlay", kTokenBlendOpValue, 23, kSame, kCommandStates},
    {"darken", kTokenBlendOpValue, 24, kSame, kCommandStates},
    {"lighten", kTokenBlendOpValue, 25, kSame, kCommandStates},
    {"colordodge", kTokenBlendOpValue, 26, kSame, kCommandStates},
    {"colorburn", kTokenBlendOpValue, 27, kSame, kCommandStates},
    {"hardlight", kTokenBlendOpValue, 28, kSame, kCommandStates},
    {"softlight", kTokenBlendOpValue, 29, kSame, kCommandStates},
    {"difference", kTokenBlendOpValue, 30, kSame, kCommandStates},
    {"exclusion", kTokenBlendOpValue, 31, kSame, kCommandStates},
    {"hslhue", kTokenBlendOpValue, 32, kSame, kCommandStates},
    {"hslsaturation", kTokenBlendOpValue, 33, kSame, kCommandStates},
    {"hslcolor", kTokenBlendOpValue, 34, kSame, kCommandStates},
    {"hslluminosity", kTokenBlendOpValue, 35, kSame, kCommandStates},
    // Compare functions end a ZTest or AlphaTest; inside a stencil block they leave it open.
    {"never", kTokenCmpFunc, 1, LexState::kInitial, StateBit(LexState::kCompare)},
    {"less", kTokenCmpFunc, 2, LexState::kInitial, StateBit(LexState::kCompare)},
    {"equal", kTokenCmpFunc, 3, LexState::kInitial, StateBit(LexState::kCompare)},
    {"lequal", kTokenCmpFunc, 4, LexState::kInitial, StateBit(LexState::kCompare)},
    {"greater", kTokenCmpFunc, 5, LexState::kInitial, StateBit(LexState::kCompare)},
    {"notequal", kTokenCmpFunc, 6, LexState::kInitial, StateBit(LexState::kCompare)},
    {"gequal", kTokenCmpFunc, 7, LexState::kInitial, StateBit(LexState::kCompare)},
    {"always", kTokenCmpFunc, 8, LexState::kInitial, StateBit(LexState::kCompare)},
    {"never", kTokenCmpFunc, 1, kSame, kStencilOnly},
    {"less", kTokenCmpFunc, 2, kSame, kStencilOnly},
    {"equal", kTokenCmpFunc, 3, kSame, kStencilOnly},
    {"lequal", kTokenCmpFunc, 4, kSame, kStencilOnly},
    {"greater", kTokenCmpFunc, 5, kSame, kStencilOnly},
    {"notequal", kTokenCmpFunc, 6, kSame, kStencilOnly},
    {"gequal", kTokenCmpFunc, 7, kSame, kStencilOnly},
    {"always", kTokenCmpFunc, 8, kSame, kStencilOnly},
    {"mode", kTokenMode, 0, kSame, kFogOnly},
    {"density", kTokenDensity, 0, kSame, kFogOnly},
    {"off", kTokenFogMode, 0, kSame, kFogOnly},
    {"linear", kTokenFogMode, 1, kSame, kFogOnly},
    {"exp", kTokenFogMode, 2, kSame, kFogOnly},
    {"exp2", kTokenFogMode, 3, kSame, kFogOnly},
    {"global", kTokenFogMode, -1, kSame, kFogOnly},
    {"ref", kTokenRef, 0, kSame, kStencilOnly},
    {"readmask", kTokenReadMask, 0, kSame, kStencilOnly},
    {"writemask", kTokenWriteMask, 0, kSame, kStencilOnly},
    {"comp", kTokenComp, 0, kSame, kStencilOnly},
    {"pass", kTokenStencilPass, 0, kSame, kStencilOnly},
    {"fail", kTokenFail, 0, kSame, kStencilOnly},
    {"zfail", kTokenZFail, 0, kSame, kStencilOnly},
    {"compfront", kTokenCompFront, 0, kSame, kStencilOnly},
    {"passfront", kTokenPassFront, 0, kSame, kStencilOnly},
    {"failfront", kTokenFailFront, 0, kSame, kStencilOnly},
    {"zfailfront", kTokenZFailFront, 0, kSame, kStencilOnly},
    {"compback", kTokenCompBack, 0, kSame, kStencilOnly},
    {"passback", kTokenPassBack, 0, kSame, kStencilOnly},
    {"failback", kTokenFailBack, 0, kSame, kStencilOnly},
    {"zfailback", kTokenZFailBack, 0, kSame, kStencilOnly},
    {"keep", kTokenStencilOp, 0, kSame, kStencilOnly},
    {"zero", kTokenStencilOp, 1, kSame, kStencilOnly},
    {"replace", kTokenStencilOp, 2, kSame, kStencilOnly},
    {"incrsat", kTokenStencilOp, 3, kSame, kStencilOnly},
    {"decrsat", kTokenStencilOp, 4, kSame, kStencilOnly},
    {"invert", kTokenStencilOp, 5, kSame, kStencilOnly},
    {"incrwrap", kTokenStencilOp, 6, kSame, kStencilOnly},
    {"decrwrap", kTokenStencilOp, 7, kSame, kStencilOnly},
    {"emission", kTokenColorMaterialMode, 1, LexState::kInitial, StateBit(LexState::kColorMaterial)},
    {"ambientanddiffuse", kTokenColorMaterialMode, 2, LexState::kInitial, StateBit(LexState::kColorMaterial)},
    {"vertex", kTokenBindChannel, 0, LexState::kInitial, StateBit(LexState::kBind)},
    {"color", kTokenBindChannel, 1, LexState::kInitial, StateBit(LexState::kBind)},
    {"color0", kTokenBindChannel, 1, LexState::kInitial, StateBit(LexState::kBind)},
    {"normal", kTokenBindChannel, 2, LexState::kInitial, StateBit(LexState::kBind)},
    {"texcoord", kTokenBindChannel, 3, LexState::kInitial, StateBit(LexState::kBind)},
    {"settexture", kTokenSetTexture, 0, LexState::kTexture, kTextureStates},
    {"2d", kTokenTexDim, 2, LexState::kTexture, kTextureStates},
    {"rect", kTokenTexDim, 2, LexState::kTexture, kTextureStates},
    {"3d", kTokenTexDim, 3, LexState::kTexture, kTextureStates},
    {"cube", kTokenTexDim, 4, LexState::kTexture, kTextureStates},
    {"any", kTokenTexDim, 5, LexState::kTexture, kTextureStates},
    {"float", kTokenFloat, 0, kSame, kTextureStates},
    {"int", kTokenFloat, 0, kSame, kTextureStates},
    {"vector", kTokenVector, 0, kSame, kTextureStates},
    {"matrix", kTokenMatrix, 0, kSame, kTextureStates},
    {"matrixhalf", kTokenMatrixHalf, 0, kSame, kTextureStates},
    {"keywords", kTokenKeywords, 0, kSame, kTextureStates},
    {"constbuffer", kTokenConstBuffer, 0, kSame, kTextureStates},
    {"bindcb", kTokenBindCB, 0, kSame, kTextureStates},
    {"setbuffer", kTokenSetBuffer, 0, kSame, kTextureStates},
    {"gpuprogramindex", kTokenGpuProgramIndex, 0, kSame, kTextureStates},
    {"vectorint", kTokenVectorInt, 0, kSame, kTextureStates},
    {"scalarint", kTokenScalarInt, 0, kSame, kTextureStates},
    {"vectorbool", kTokenVectorBool, 0, kSame, kTextureStates},
    {"scalarbool", kTokenScalarBool, 0, kSame, kTextureStates},
    {"vectorhalf", kTokenVectorHalf, 0, kSame, kTextureStates},
    {"scalarhalf", kTokenScalarHalf, 0, kSame, kTextureStates},
    {"vectorshort", kTokenVectorShort, 0, kSame, kTextureStates},
    {"scalarshort", kTokenScalarShort, 0, kSame, kTextureStates},
    {"constantcolor", kTokenConstantColor, 0, kSame, kTextureOnly},
    {"combine", kTokenCombine, 0, kSame, kTextureOnly},
    {"one", kTokenOne, 0, kSame, kTextureOnly},
    {"quad", kTokenQuad, 0, kSame, kTextureOnly},
    {"double", kTokenDouble, 0, kSame, kTextureOnly},
    {"lerp", kTokenLerp, 0, kSame, kTextureOnly},
    {"dot3", kTokenDot3, 0, kSame, kTextureOnly},
    {"dot3rgba", kTokenDot3Rgba, 0, kSame, kTextureOnly},
    {"previous", kTokenCombinerSource, 0, kSame, kTextureOnly},
    {"texture", kTokenCombinerSource, 1, kSame, kTextureOnly},
    {"constant", kTokenCombinerSource, 2, kSame, kTextureOnly},
    {"primary", kTokenCombinerSource, 3, kSame, kTextureOnly},
    {"previous alpha", kTokenCombinerSource, 4, kSame, kTextureOnly},
    {"texture alpha", kTokenCombinerSource, 5, kSame, kTextureOnly},
    {"constant alpha", kTokenCombinerSource, 6, kSame, kTextureOnly},
    {"primary alpha", kTokenCombinerSource, 7, kSame, kTextureOnly},
    {"lightmapmode", kTokenLightmapMode, 0, kSame, kTextureOnly},
    {"texgen", kTokenTexGen, 0, LexState::kTexGen, kTextureOnly},
    {"spheremap", kTokenTexGenMode, 0, LexState::kTexture, StateBit(LexState::kTexGen)},
    {"eyelinear", kTokenTexGenMode, 0, LexState::kTexture, StateBit(LexState::kTexGen)},
    {"cubereflect", kTokenTexGenMode, 0, LexState::kTexture, StateBit(LexState::kTexGen)},
    {"cubenormal", kTokenTexGenMode, 0, LexState::kTexture, StateBit(LexState::kTexGen)},
    {"objectlinear", kTokenTexGenMode, 0, LexState::kTexture, StateBit(LexState::kTexGen)},
};

// The keys are strings of their own, because the numbered names are put together at run time and
// have no literal to point to.
typedef std::unordered_map<std::string, ShaderKeyword> KeywordMap;

// One map per lexer state, keyed by the lower-case keyword; built once.
struct KeywordMaps
{
    // Indexed by the state's number, which must therefore be below kCount.
    KeywordMap perState[static_cast<int>(LexState::kCount)];

    // Runs once, so passing over all states for each row costs nothing at lookup time.
    KeywordMaps()
    {
        // emplace leaves an existing entry alone, which is why the earlier of two rows wins. The
        // two "bind" rows do not meet, as their state sets have nothing in common: in the command
        // states the word opens the bind state, in the texture state it changes nothing.
        for (const KeywordRow& row : kKeywordRows)
            for (int state = 0; state < static_cast<int>(LexState::kCount); ++state)
                if ((row.states & (1u << state)) != 0)
                    perState[state].emplace(row.text, ShaderKeyword{row.token, row.value, row.nextState});
        // The values continue the target slots of the table's bind rows, where vertex is 0, color
        // 1, normal 2 and plain texcoord 3. texcoord0 to texcoord7 take 4 to 11 and attr0 to
        // attr15 take 12 to 27, which uses up the 28 slots of ShaderChannelBindings. The ranges
        // touch, so a larger texcoord count would run into the attr slots.
        AddNumbered("texcoord", 0, 8, 4);
        AddNumbered("attr", 0, 16, 12);
    }

    // Bind-state channel names with a number suffix: texcoord0-7, attr0-15.
    void AddNumbered(const char* stem, int first, int count, int firstValue)
    {
        // Numbered names are entered for the bind state alone; in other states they are not
        // keywords.
        KeywordMap& bind = perState[static_cast<int>(LexState::kBind)];
        // For "texcoord" with first 0 and firstValue 4, i = 3 adds "texcoord3" with value 7. As
        // with the unnumbered channel names, the word ends the bind state and leads back to the
        // initial one.
        for (int i = 0; i < count; ++i)
            bind.emplace(std::string(stem) + std::to_string(first + i),
                         ShaderKeyword{kTokenBindChannel, firstValue + i, LexState::kInitial});
    }
};

// Hands out the one shared set of maps.
const KeywordMaps& GetKeywordMaps()
{
    // A local static is built when control first reaches it, and the language guarantees a single
    // construction even when several threads arrive together. The maps are const afterwards, so
    // concurrent lookups need no lock.
    static const KeywordMaps maps;
    return maps;
}

// Sets the size of the lookup's stack buffer as well as the length limit. The longest words in the
// table, such as "oneminusconstantcolor", have 21 characters. A new keyword of more than 24 would
// sit in the maps but never be found until this number is raised.
constexpr size_t kLongestKeyword = 24;
}

// The word is given by address and length and needs no terminator, so it can point straight into
// the shader text. Keywords made of two words, such as "texture alpha", match only when passed as
// one piece with a single blank between them, here 13 characters. A null result means that the
// word is no keyword in this state, though it may be one in another.
const ShaderKeyword* FindShaderKeyword(ShaderLexerState state, const char* word, size_t length)
{
    // These tests must come first: the length limit keeps the copy below inside its buffer, and
    // the state test keeps kCount from indexing one past the last map. A word of exactly 24
    // characters still fits, because no terminator is stored.
    if (length == 0 || length > kLongestKeyword || state == LexState::kCount)
        return nullptr;
    char lower[kLongestKeyword];
    for (size_t i = 0; i < length; ++i)
    {
        const char c = word[i];
        // Changes ASCII letters only, independent of the locale, so "ZTest" becomes "ztest" while
        // digits, blanks and other bytes stay as they are.
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The state selects the map before the word is looked at. "Pass" gives kTokenPass in the
    // initial state, kTokenStencilPass in the stencil state and nothing in the fog state.
    const KeywordMap& map = GetKeywordMaps().perState[static_cast<int>(state)];
    // The length is passed along because the buffer has no terminator.
    const auto found = map.find(std::string(lower, length));
    // Points at the entry inside the static map. The maps are not changed after construction, so
    // the pointer stays valid until static objects are destroyed at exit, and the caller must not
    // free it.
    return found != map.end() ? &found->second : nullptr;
}
