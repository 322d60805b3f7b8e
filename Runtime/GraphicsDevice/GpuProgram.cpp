/*
 * Decides which shader program types the current device can use, creates programs through the
 * factory the OpenGL ES back end installs, and offers text helpers for shader source and parameter
 * names. Program types fall into ranges: 1 to 22 go to OpenGL ES, 23 and 24 to Metal. The factory
 * has to be set before creation, or the first range gives null. What a creation yields besides the
 * program is gathered in a GpuProgramCreationOutput, which owns its objects until
 * DestroyProgramCreationOutput.
 */
#include "Runtime/GraphicsDevice/GpuProgram.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include <cstring>

namespace
{
GpuProgramFactoryGLES s_FactoryGLES = nullptr;

constexpr int32_t kLastLegacyProgramType = 22;
constexpr int32_t kFirstMetalProgramType = 23;
constexpr int32_t kLastMetalProgramType = 24;

bool IsRendererGLES(int32_t renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
           renderer == kGfxRendererOpenGLESHigh;
}

// The API levels that run each OpenGL ES program type (2 to 8).
bool LevelRunsProgramType(int32_t programType, uint32_t level)
{
    // Types 2 to 5 and 6 to 8 cover separate level ranges: level 3 runs types 3, 4 and 5, level 9
    // runs 6 and 7, and level 5 runs none.
    switch (programType)
    {
    case 2: return level == 4;
    case 3: return level == 3 || level == 4;
    case 4: return level >= 2 && level <= 4;
    case 5: return level >= 1 && level <= 4;
    case 6: return level >= 6 && level <= 13;
    case 7: return level >= 9 && level <= 13;
    case 8: return level >= 11 && level <= 13;
    default: return false;
    }
}

// Creation also accepts the program kinds the caps add beyond the API level.
bool DeviceRunsProgramType(int32_t programType)
{
    // GetProgramTypeSupport looks at the level alone, so a type accepted here through a caps flag
    // can still be reported there as kSkip.
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    if (LevelRunsProgramType(programType, caps.gles.level))
        return true;
    switch (programType)
    {
    case 2:
    case 3: return caps.programKindFlags[0];
    case 4: return caps.programKindFlags[1];
    case 5: return caps.programKindFlags[2];
    default: return false;
    }
}

bool IsBlockSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}

void InitProgramCreationOutput(GpuProgramCreationOutput& output)
{
    // Frees nothing, so it suits a new output or one whose objects are already deleted.
    output = GpuProgramCreationOutput{nullptr, nullptr, 0, nullptr};
}

void DestroyProgramCreationOutput(GpuProgramCreationOutput& output)
{
    KS_DELETE(output.parameters, MemoryLabel::GfxDevice);
    KS_DELETE(output.channelAssignments, MemoryLabel::GfxDevice);
    // Clears the deleted pointers, so that the GetOrCreate functions make new objects instead of
    // returning freed ones.
    InitProgramCreationOutput(output);
}

// The output keeps ownership; the reference is good until DestroyProgramCreationOutput.
GpuProgramParameters& GetOrCreateProgramParameters(GpuProgramCreationOutput& output)
{
    if (output.parameters == nullptr)
        output.parameters = KS_NEW(GpuProgramParameters, MemoryLabel::GfxDevice)();
    return *output.parameters;
}

ShaderChannelAssignments& GetOrCreateChannelAssignments(GpuProgramCreationOutput& output)
{
    if (output.channelAssignments == nullptr)
    {
        output.channelAssignments = KS_NEW(ShaderChannelAssignments, MemoryLabel::GfxDevice)();
        output.channelAssignments->Clear();
    }
    return *output.channelAssignments;
}

// Without a device, or with one of no known renderer, nothing is ruled out. Types outside both
// ranges also count as usable; the warning about them comes from CreateGpuProgramForRenderer.
ProgramTypeSupport GetProgramTypeSupport(int32_t programType)
{
    const GfxDevice* device = GetGfxDevice();
    const int32_t renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNone;
    if (renderer == kGfxRendererNone)
        return ProgramTypeSupport::kUsable;
    if (programType >= 1 && programType <= kLastLegacyProgramType)
    {
        return IsRendererGLES(renderer) && LevelRunsProgramType(programType, GetGraphicsCaps().gles.level)
                   ? ProgramTypeSupport::kUsable
                   : ProgramTypeSupport::kSkip;
    }
    if (programType >= kFirstMetalProgramType && programType <= kLastMetalProgramType)
        return renderer == kGfxRendererMetal ? ProgramTypeSupport::kUsable : ProgramTypeSupport::kSkip;
    return ProgramTypeSupport::kUsable;
}

GpuProgram* CreateGpuProgramMetal(int32_t, const char*)
{
    return nullptr;
}

void SetGpuProgramFactoryGLES(GpuProgramFactoryGLES factory)
{
    s_FactoryGLES = factory;
}

// Only an unrecognised type logs a warning. A known type that does not fit the renderer or the
// device, or that finds no factory, gives null silently, and so does Metal, whose creation
// function here returns null.
GpuProgram* CreateGpuProgramForRenderer(int32_t renderer, int32_t programType, const char* source,
                                        GpuProgramCreationOutput& output)
{
    if (programType >= 1 && programType <= kLastLegacyProgramType)
    {
        if (!IsRendererGLES(renderer) || !DeviceRunsProgramType(programType) || s_FactoryGLES == nullptr)
            return nullptr;
        return s_FactoryGLES(programType, source, output);
    }
    if (programType >= kFirstMetalProgramType && programType <= kLastMetalProgramType)
        return renderer == kGfxRendererMetal ? CreateGpuProgramMetal(programType, source) : nullptr;
    WarningString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
                  "shader asset from an old Kestrum version.");
    return nullptr;
}

// Joins the bodies of all closed "#ifdef keyword" blocks and puts the text around them into
// remainder. With keyword VERTEX, the lines A, #ifdef VERTEX, B, #endif, C give B with the line
// breaks around it, and a remainder of A and C. The remainder must not be the source string
// itself, because it is cleared before the source is read.
std::string ExtractIfdefBlock(const char* keyword, const std::string& source, std::string* remainder)
{
    const std::string marker = std::string("#ifdef ") + keyword;
    if (remainder != nullptr)
        remainder->clear();
    std::string result;
    size_t searchStart = 0;
    size_t lastEndif = std::string::npos;
    for (;;)
    {
        const size_t open = source.find(marker, searchStart);
        if (open == std::string::npos)
            break;
        const size_t bodyStart = open + marker.size();
        // A keyword that only starts a longer word does not open the block.
        if (bodyStart >= source.size() || !IsBlockSpace(source[bodyStart]))
        {
            searchStart = bodyStart;
            continue;
        }
        size_t cursor = bodyStart;
        size_t close = std::string::npos;
        // Finds the matching "#endif" by counting depth. Searching for "#if" also catches "#ifdef"
        // and "#ifndef"; an "#else" is not looked at and stays in the body.
        for (int depth = 1; depth > 0;)
        {
            const size_t endif = source.find("#endif", cursor);
            if (endif == std::string::npos)
                break;
            const size_t nestedIf = source.find("#if", cursor);
            if (nestedIf != std::string::npos && nestedIf < endif)
            {
                ++depth;
                cursor = nestedIf + 3;
                continue;
            }
            --depth;
            cursor = endif + 6;
            if (depth == 0)
                close = endif;
        }
        // A block that is never closed ends the search; its text is not in the result but stays in
        // the remainder.
        if (close == std::string::npos)
            break;
        result.append(source, bodyStart, close - bodyStart);
        if (remainder != nullptr)
        {
            // Text between blocks starts after the previous "#endif" and the character after it.
            const size_t from = lastEndif == std::string::npos ? 0 : lastEndif + 7;
            if (from < open)
                remainder->append(source, from, open - from);
        }
        lastEndif = close;
        // Goes on behind the body, so a block of the same keyword nested in it is not extracted a
        // second time.
        searchStart = close + 1;
    }
    if (remainder != nullptr)
    {
        // A closed block adds at least the blank after its keyword, so an empty result means that
        // none was found and lastEndif is still npos, which must not reach the sum below.
        if (result.empty())
            *remainder = source;
        else if (lastEndif + 7 < source.size())
            remainder->append(source, lastEndif + 7, std::string::npos);
    }
    return result;
}

// Either sign is enough: "lights[0]" counts as an array at any size, and "bones" with size 4 does
// too, though endsWithIndex is then false. The length of at least 4 demands a character before
// "[0]".
bool IsArrayParamName(const char* name, size_t length, int32_t arraySize, bool* endsWithIndex)
{
    const bool endsWith = name != nullptr && length >= 4 && memcmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithIndex != nullptr)
        *endsWithIndex = endsWith;
    return endsWith || arraySize > 1;
}
