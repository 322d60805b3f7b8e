/*
 * Holds the names of the built-in shader parameters and maps them to indices and back, and sets
 * the starting values of a parameter block. The name tables are ordered by index, so an index
 * yields its name directly. For the other direction InitBuiltinParamNames builds one sorted list
 * per parameter kind, with aliases mixed in, and the Find functions search it by halves. Lookups
 * therefore work only between InitBuiltinParamNames and CleanupBuiltinParamNames, while the
 * index-to-name functions and the value defaults do not need the lists.
 */
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// A name's position is its parameter index, so inserting or moving an entry shifts those behind it
// and the numbers in kBuiltinVectorAliases. Each slot needs a name: one left out would be a null
// pointer, which the sort would hand to strcmp.
const char* const kBuiltinVectorParamNames[kBuiltinVectorParamCount] = {
    // 0-7
    "kestrum_LightColor0",
    "kestrum_LightColor1",
    "kestrum_LightColor2",
    "kestrum_LightColor3",
    "kestrum_LightColor4",
    "kestrum_LightColor5",
    "kestrum_LightColor6",
    "kestrum_LightColor7",
    // 8-15
    "kestrum_LightPosition0",
    "kestrum_LightPosition1",
    "kestrum_LightPosition2",
    "kestrum_LightPosition3",
    "kestrum_LightPosition4",
    "kestrum_LightPosition5",
    "kestrum_LightPosition6",
    "kestrum_LightPosition7",
    // 16-23
    "kestrum_SpotDirection0",
    "kestrum_SpotDirection1",
    "kestrum_SpotDirection2",
    "kestrum_SpotDirection3",
    "kestrum_SpotDirection4",
    "kestrum_SpotDirection5",
    "kestrum_SpotDirection6",
    "kestrum_SpotDirection7",
    // 24-31
    "kestrum_LightAtten0",
    "kestrum_LightAtten1",
    "kestrum_LightAtten2",
    "kestrum_LightAtten3",
    "kestrum_LightAtten4",
    "kestrum_LightAtten5",
    "kestrum_LightAtten6",
    "kestrum_LightAtten7",
    // 32-35
    "kestrum_VertexLightParams",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    // 36-40
    "_WorldSpaceCameraPos",
    "kestrum_WorldTransformParams",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    // 41-44
    "kestrum_OrthoParams",
    "_LightPositionRange",
    "kestrum_Ambient",
    "kestrum_LightmapFade",
    // 45-48
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    // 49-52
    "_LightShadowData",
    "kestrum_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    // 53-56
    "kestrum_ShadowSplitSpheres0",
    "kestrum_ShadowSplitSpheres1",
    "kestrum_ShadowSplitSpheres2",
    "kestrum_ShadowSplitSpheres3",
    // 57-59
    "kestrum_ShadowSplitSqRadii",
    "kestrum_ShadowCascadeScales",
    "kestrum_ShadowFadeCenterAndType",
    // 60-62
    "kestrum_LODFade",
    "kestrum_LightmapST",
    "kestrum_DynamicLightmapST",
    // 63-69
    "kestrum_SHAr",
    "kestrum_SHAg",
    "kestrum_SHAb",
    "kestrum_SHBr",
    "kestrum_SHBg",
    "kestrum_SHBb",
    "kestrum_SHC",
    // 70-74
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "kestrum_DeltaTime",
    // 75-78
    "kestrum_4LightPosX0",
    "kestrum_4LightPosY0",
    "kestrum_4LightPosZ0",
    "kestrum_4LightAtten0",
    // 79-83
    "kestrum_FogStart",
    "kestrum_FogEnd",
    "kestrum_FogDensity",
    "kestrum_FogColor",
    "kestrum_FogParams",
    // 84-87
    "kestrum_ColorSpaceGrey",
    "kestrum_ColorSpaceDouble",
    "kestrum_ColorSpaceLuminance",
    "kestrum_NPOTScale",
    // 88-93
    "kestrum_CameraWorldClipPlanes0",
    "kestrum_CameraWorldClipPlanes1",
    "kestrum_CameraWorldClipPlanes2",
    "kestrum_CameraWorldClipPlanes3",
    "kestrum_CameraWorldClipPlanes4",
    "kestrum_CameraWorldClipPlanes5",
    // 94-97
    "kestrum_AmbientSky",
    "kestrum_AmbientEquator",
    "kestrum_AmbientGround",
    "kestrum_ColorSpaceDielectricSpec",
    // 98-106
    "_PlanarReflection0",
    "_PlanarReflection1",
    "_PlanarReflection2",
    "_PlanarReflectionTangent0",
    "_PlanarReflectionTangent1",
    "_PlanarReflectionTangent2",
    "_PlanarReflectionBiTangent0",
    "_PlanarReflectionBiTangent1",
    "_PlanarReflectionBiTangent2",
    // 107-110
    "kestrum_SpecCube0_HDR",
    "kestrum_SpecCube0_BoxMax",
    "kestrum_SpecCube0_BoxMin",
    "kestrum_SpecCube0_ProbePosition",
    // 111-114
    "kestrum_SpecCube1_HDR",
    "kestrum_SpecCube1_BoxMax",
    "kestrum_SpecCube1_BoxMin",
    "kestrum_SpecCube1_ProbePosition",
    // 115-117
    "kestrum_BillboardNormal",
    "kestrum_BillboardTangent",
    "kestrum_BillboardCameraParams",
};

// The shadow matrices at 5 to 8 are also referred to by number in kBuiltinMatrixAliases, so the
// two tables must change together.
const char* const kBuiltinMatrixParamNames[kBuiltinMatrixParamCount] = {
    "kestrum_MatrixV",
    "glstate_matrix_projection",
    "kestrum_MatrixVP",
    "_WorldToCamera",
    "_CameraToWorld",
    "_World2Shadow",
    "_World2Shadow1",
    "_World2Shadow2",
    "_World2Shadow3",
    "kestrum_LightmapMatrix",
    "_Projector",
    "_ProjectorDistance",
    "_ProjectorClip",
    "_GUIClipTextureMatrix",
    "_LightMatrix0",
    "kestrum_CameraProjection",
    "kestrum_CameraInvProjection",
};

// The two spellings of grey are separate slots here, 3 and 4, rather than aliases of one index;
// the same goes for the ramps at 5 and 6.
const char* const kBuiltinTexEnvParamNames[kBuiltinTexEnvParamCount] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "blackCube",
    "lightmap",
    "kestrum_Lightmap",
    "kestrum_LightmapInd",
    "kestrum_DynamicLightmap",
    "kestrum_DynamicDirectionality",
    "kestrum_DynamicNormal",
    "_DitherMaskLOD",
    "_DitherMaskLOD2D",
    "kestrum_RandomRotation16",
    "kestrum_NHxRoughness",
    "kestrum_SpecCube0",
    "kestrum_SpecCube1",
    "_PlanarReflectionTex0",
    "_PlanarReflectionTex1",
    "_PlanarReflectionTex2",
};

// Numbered from 0 independently of the other matrices: index 0 is glstate_matrix_mvp here but
// kestrum_MatrixV in the built-in table. An index means something only together with the kind it
// was found in.
const char* const kPerDrawMatrixParamNames[kPerDrawMatrixParamCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0",           "_Object2World",
    "_World2Object",      "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0",
};

// The name is a borrowed pointer. The entries point at string literals, which live as long as the
// program, so the lists never copy or free text.
struct NamedIndex
{
    const char* name;
    int index;
};

// Second names for the first four of the eight lights. They resolve to the same slots, so
// glstate_light1_position finds 9, and asking for the name of 9 gives back kestrum_LightPosition1.
const NamedIndex kBuiltinVectorAliases[] = {
    {"glstate_light0_diffuse", 0},        {"glstate_light1_diffuse", 1},        {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},        {"glstate_light0_position", 8},       {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},      {"glstate_light3_position", 11},      {"glstate_light0_spotDirection", 16},
    {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18}, {"glstate_light3_spotDirection", 19},
    {"glstate_light0_attenuation", 24},   {"glstate_light1_attenuation", 25},   {"glstate_light2_attenuation", 26},
    {"glstate_light3_attenuation", 27},
};

// Index 5 has two aliases, with and without the trailing 0, besides its own name _World2Shadow.
const NamedIndex kBuiltinMatrixAliases[] = {
    {"kestrum_World2Shadow", 5},  {"kestrum_World2Shadow0", 5}, {"kestrum_World2Shadow1", 6},
    {"kestrum_World2Shadow2", 7}, {"kestrum_World2Shadow3", 8},
};

// Picks a list in the registry. A new kind needs an entry before the count, an initialiser in the
// registry's constructor and a FillList call in InitBuiltinParamNames.
enum NameList
{
    kPerDrawMatrixList,
    kVectorList,
    kMatrixList,
    kTexEnvList,
    kNameListCount,
};

struct BuiltinParamNameRegistry
{
    dynamic_array<NamedIndex> lists[kNameListCount];

    // Every list is constructed with the shader memory label, so its storage is counted there.
    BuiltinParamNameRegistry()
        : lists{dynamic_array<NamedIndex>(MemoryLabel::Shader), dynamic_array<NamedIndex>(MemoryLabel::Shader),
                dynamic_array<NamedIndex>(MemoryLabel::Shader), dynamic_array<NamedIndex>(MemoryLabel::Shader)}
    {
    }
};

// Null outside the span from initialisation to cleanup, which makes the pointer the initialised
// flag as well. No lock guards it, so both ends of that span must not overlap with lookups on
// other threads.
BuiltinParamNameRegistry* s_NameRegistry = nullptr;

// Plain byte order, case-sensitive. The sort and the search must use this same order, or the
// search would miss names that are present.
bool NameLess(const NamedIndex& a, const NamedIndex& b)
{
    return strcmp(a.name, b.name) < 0;
}

// Adds each table name with its position as index, then the aliases with their explicit ones, and
// sorts last. Names must be unique within a list: the sort does not keep equal names in order, so
// a duplicate could resolve to either index.
void FillList(dynamic_array<NamedIndex>& list, const char* const* names, int count, const NamedIndex* aliases,
              size_t aliasCount)
{
    list.reserve(static_cast<size_t>(count) + aliasCount);
    for (int i = 0; i < count; ++i)
        list.push_back(NamedIndex{names[i], i});
    for (size_t i = 0; i < aliasCount; ++i)
        list.push_back(aliases[i]);
    std::sort(list.begin(), list.end(), NameLess);
}

// Returns false when the lists do not exist or the name is unknown, and leaves the index untouched
// in both cases. The index pointer may be null when only the presence of the name matters.
bool FindInList(NameList which, const char* name, int* index)
{
    KS_ASSERT(s_NameRegistry != nullptr);
    if (s_NameRegistry == nullptr)
        return false;
    const dynamic_array<NamedIndex>& list = s_NameRegistry->lists[which];
    const NamedIndex key{name, 0};
    const NamedIndex* found = std::lower_bound(list.begin(), list.end(), key, NameLess);
    // The search stops at the first name not less than the key, which need not be equal: "_Tim"
    // stops at "_Time" and has to be rejected here.
    if (found == list.end() || strcmp(found->name, name) != 0)
        return false;
    if (index != nullptr)
        *index = found->index;
    return true;
}
}

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    InitBuiltinParamValues(*this);
}

// Also usable to reset an existing block, as it overwrites every vector, matrix and texture slot.
void InitBuiltinParamValues(BuiltinShaderParamValues& values)
{
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kBuiltinVectorParamCount; ++i)
        values.SetVectorParam(i, zero);
    // Has to follow the zeroing loop, which covers these slots too.
    for (int i = kShaderVecLightPosition0; i <= kShaderVecLightPosition7; ++i)
        values.SetVectorParam(i, Vector4f(1.0f, 0.0f, 0.0f, 0.0f));
    Matrix4x4f zeroMatrix;
    // Filled explicitly so the result does not depend on what the matrix's default constructor
    // leaves behind.
    std::fill(std::begin(zeroMatrix.m_Data), std::end(zeroMatrix.m_Data), 0.0f);
    for (int i = 0; i < kBuiltinMatrixParamCount; ++i)
        values.SetMatrixParam(i, zeroMatrix);
    for (int i = 0; i < kBuiltinTexEnvParamCount; ++i)
        values.SetTexEnvParam(i, BuiltinTexEnvValue{0, 0, 5, -1});
}

void InitBuiltinParamNames()
{
    // A repeated call keeps the existing lists; building again would lose the only pointer to
    // them.
    if (s_NameRegistry != nullptr)
        return;
    s_NameRegistry = KS_NEW(BuiltinParamNameRegistry, MemoryLabel::Shader)();
    // Per-draw matrices and texture names have no aliases, hence the null table with count 0.
    FillList(s_NameRegistry->lists[kPerDrawMatrixList], kPerDrawMatrixParamNames, kPerDrawMatrixParamCount, nullptr, 0);
    FillList(s_NameRegistry->lists[kVectorList], kBuiltinVectorParamNames, kBuiltinVectorParamCount,
             kBuiltinVectorAliases, std::size(kBuiltinVectorAliases));
    FillList(s_NameRegistry->lists[kMatrixList], kBuiltinMatrixParamNames, kBuiltinMatrixParamCount,
             kBuiltinMatrixAliases, std::size(kBuiltinMatrixAliases));
    FillList(s_NameRegistry->lists[kTexEnvList], kBuiltinTexEnvParamNames, kBuiltinTexEnvParamCount, nullptr, 0);
}

void CleanupBuiltinParamNames()
{
    KS_DELETE(s_NameRegistry, MemoryLabel::Shader);
    // Clearing the pointer lets a later InitBuiltinParamNames build the lists anew.
    s_NameRegistry = nullptr;
}

bool AreBuiltinParamNamesInitialized()
{
    return s_NameRegistry != nullptr;
}

// Searches the per-draw names alone: "_World2Object" gives 3, while "kestrum_MatrixV" is not found
// here.
bool FindPerDrawMatrixParam(const char* name, int* index)
{
    return FindInList(kPerDrawMatrixList, name, index);
}

// Accepts aliases as well as the table's own names, as does the matrix lookup below.
bool FindBuiltinVectorParam(const char* name, int* index)
{
    return FindInList(kVectorList, name, index);
}

bool FindBuiltinMatrixParam(const char* name, int* index)
{
    return FindInList(kMatrixList, name, index);
}

bool FindBuiltinTexEnvParam(const char* name, int* index)
{
    return FindInList(kTexEnvList, name, index);
}

// Reads the table directly, so it works without the sorted lists. The index must be in range,
// which is only asserted.
const char* GetPerDrawMatrixParamName(int index)
{
    KS_ASSERT(index >= 0 && index < kPerDrawMatrixParamCount);
    return kPerDrawMatrixParamNames[index];
}

// Gives the table's own name, never an alias, so a name found through an alias does not come back
// unchanged.
const char* GetBuiltinVectorParamName(int index)
{
    KS_ASSERT(index >= 0 && index < kBuiltinVectorParamCount);
    return kBuiltinVectorParamNames[index];
}

const char* GetBuiltinMatrixParamName(int index)
{
    KS_ASSERT(index >= 0 && index < kBuiltinMatrixParamCount);
    return kBuiltinMatrixParamNames[index];
}

const char* GetBuiltinTexEnvParamName(int index)
{
    KS_ASSERT(index >= 0 && index < kBuiltinTexEnvParamCount);
    return kBuiltinTexEnvParamNames[index];
}
