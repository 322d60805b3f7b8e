/*
 * Plays a GL driver in memory. Resolve maps a requested name to an entry of the shared entry point
 * list and returns either a hand-written function that answers from the profile or a generated
 * stub that answers 0 or null. Both reach the instance through ScriptedGL::Current and record the
 * call there, which may also queue an error for glGetError. A ScriptedGL must therefore be alive
 * whenever a resolved function is called, not only while names are resolved.
 */
#include "Tests/Support/ScriptedGL.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kestrum::test
{
namespace
{
// The instance that GL calls reach: entry points are plain functions with no room for an object
// pointer.
ScriptedGL* s_Current = nullptr;

// The list is included three times, for these indices, for the names and for the stubs. Each
// expansion yields one element per entry in the same order, so one index fits all three.
enum EntryIndex
{
#define GL_ENTRY(name, type) k_##name,
#define GL_ENTRY_BY_RULE(name, type) k_##name,
#include "Runtime/GraphicsDevice/GLES/GLEntryPointList.inc"
#undef GL_ENTRY
#undef GL_ENTRY_BY_RULE
    kEntryCount
};

const char* const kEntryNames[] = {
#define GL_ENTRY(name, type) #name,
#define GL_ENTRY_BY_RULE(name, type) #name,
#include "Runtime/GraphicsDevice/GLES/GLEntryPointList.inc"
#undef GL_ENTRY
#undef GL_ENTRY_BY_RULE
};

// Makes arguments of all types comparable as one type; pointers become their address. A double
// holds integers exactly up to 2^53, so a larger 64-bit value, such as a timeout of all one bits,
// is recorded rounded.
template<class T>
double ToNumber(T value)
{
    // The branch is chosen at compile time because a pointer has no direct cast to double, so the
    // other branch would not compile for it.
    if constexpr (std::is_pointer_v<T>)
        return static_cast<double>(reinterpret_cast<uintptr_t>(value));
    else
        return static_cast<double>(value);
}

// A recording entry point of the entry's own type; it answers 0 or null.
template<int Index, class Signature>
struct Stub;
template<int Index, class Result, class... Arguments>
struct Stub<Index, Result(Arguments...)>
{
    // Has the exact signature of its entry, so it can be called through the entry's pointer type.
    // The index is a template argument, which gives each entry a function of its own that knows
    // its name.
    static Result Call(Arguments... arguments)
    {
        ScriptedGL::Current().Record(kEntryNames[Index], {ToNumber(arguments)...});
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
};

// GL_ENTRY's type is a function pointer; removing the pointer leaves the function type that Stub
// takes apart into result and arguments.
const GLFunction kStubs[] = {
#define GL_ENTRY(name, type) reinterpret_cast<GLFunction>(&Stub<k_##name, std::remove_pointer_t<type>>::Call),
#define GL_ENTRY_BY_RULE(name, type) GL_ENTRY(name, type)
#include "Runtime/GraphicsDevice/GLES/GLEntryPointList.inc"
#undef GL_ENTRY
#undef GL_ENTRY_BY_RULE
};

// Entry points that answer from the profile; each records its call like the others.
const GLubyte* GetString(GLenum name)
{
    // The pointers returned lead into the profile's own strings, so they hold only until the test
    // changes those. A name outside the four cases answers null.
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetString", {double(name)});
    const ScriptedGLProfile& profile = gl.Profile();
    switch (name)
    {
    case GL_VENDOR: return reinterpret_cast<const GLubyte*>(profile.vendor.c_str());
    case GL_RENDERER: return reinterpret_cast<const GLubyte*>(profile.renderer.c_str());
    case GL_VERSION: return reinterpret_cast<const GLubyte*>(profile.version.c_str());
    case GL_EXTENSIONS: return reinterpret_cast<const GLubyte*>(gl.ExtensionString());
    default: return nullptr;
    }
}

// With two extensions, indices 0 and 1 answer and 2 gives null.
const GLubyte* GetStringi(GLenum name, GLuint index)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetStringi", {double(name), double(index)});
    const std::vector<std::string>& extensions = gl.Profile().extensions;
    if (name != GL_EXTENSIONS || index >= extensions.size())
        return nullptr;
    return reinterpret_cast<const GLubyte*>(extensions[index].c_str());
}

// Records the name but not the output address, which would differ from run to run. One integer is
// written, whatever the name.
void GetIntegerv(GLenum name, GLint* value)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetIntegerv", {double(name)});
    *value = gl.Integer(name);
}

// All kinds of object draw from one counter: glGenTextures for 2 gives 1 and 2, and glGenBuffers
// for 1 then gives 3. The call is recorded last because its second number is the first name made,
// here {2, 1} and {1, 3}; a count of 0 records {0, 0}.
template<const char* Name>
void GenNames(GLsizei count, GLuint* names)
{
    ScriptedGL& gl = ScriptedGL::Current();
    for (GLsizei i = 0; i < count; ++i)
        names[i] = gl.NextName();
    gl.Record(Name, {double(count), double(count > 0 ? names[0] : 0)});
}

// GenNames takes its name as a template argument, which cannot be a string literal but can be an
// array with static storage.
constexpr char kGenTextures[] = "glGenTextures";
constexpr char kGenBuffers[] = "glGenBuffers";
constexpr char kGenFramebuffers[] = "glGenFramebuffers";
constexpr char kGenRenderbuffers[] = "glGenRenderbuffers";
constexpr char kGenSamplers[] = "glGenSamplers";

// Also remembers each name, so that glIsVertexArray can tell made names from others.
void GenVertexArrays(GLsizei count, GLuint* names)
{
    ScriptedGL& gl = ScriptedGL::Current();
    for (GLsizei i = 0; i < count; ++i)
    {
        names[i] = gl.NextName();
        gl.AddVertexArray(names[i]);
    }
    gl.Record("glGenVertexArrays", {double(count), double(count > 0 ? names[0] : 0)});
}

GLboolean IsVertexArray(GLuint name)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glIsVertexArray", {double(name)});
    return gl.IsVertexArrayName(name) ? GL_TRUE : GL_FALSE;
}

GLenum CheckFramebufferStatus(GLenum target)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glCheckFramebufferStatus", {double(target)});
    return gl.Profile().framebufferStatus;
}

// Answers the sparse level count alone; other parameters read 0.
void GetTexParameteriv(GLenum target, GLenum name, GLint* value)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetTexParameteriv", {double(target), double(name)});
    *value = name == GL_NUM_SPARSE_LEVELS_ARB ? gl.Profile().sparseLevels : 0;
}

// The buffer size is neither used nor recorded, and one integer is written. Names other than the
// two page sizes read 0.
void GetInternalformativ(GLenum target, GLenum format, GLenum name, GLsizei, GLint* value)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetInternalformativ", {double(target), double(format), double(name)});
    const ScriptedGLProfile& profile = gl.Profile();
    *value = name == GL_VIRTUAL_PAGE_SIZE_X_ARB   ? profile.virtualPageSize[0]
             : name == GL_VIRTUAL_PAGE_SIZE_Y_ARB ? profile.virtualPageSize[1]
                                                  : 0;
}

// Gives the high float answer for every shader and precision asked about; the record shows which
// were asked.
void GetShaderPrecisionFormat(GLenum shader, GLenum precision, GLint* range, GLint* bits)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetShaderPrecisionFormat", {double(shader), double(precision)});
    range[0] = gl.Profile().highFloatRange[0];
    range[1] = gl.Profile().highFloatRange[1];
    *bits = gl.Profile().highFloatPrecision;
}

// Every mapping gets the start of the same 4096-byte scratch, whatever the target and offset.
// Callers must write no more than that, and a later mapping sees what an earlier one left.
void* MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glMapBufferRange", {double(target), double(offset), double(length), double(access)});
    return gl.MappedScratch();
}

// The handle is the next name cast to a pointer: never null, as names start at 1, and never to be
// dereferenced. ClientWaitSync turns it back into that number, so fence 5 is recorded as 5.
GLsync FenceSync(GLenum condition, GLbitfield flags)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glFenceSync", {double(condition), double(flags)});
    return reinterpret_cast<GLsync>(static_cast<uintptr_t>(gl.NextName()));
}

GLenum ClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout)
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glClientWaitSync", {ToNumber(sync), double(flags), double(timeout)});
    return gl.Profile().fencesSignalled ? GL_ALREADY_SIGNALED : GL_TIMEOUT_EXPIRED;
}

// Recorded like other calls, so an errorAfter entry for glGetError itself would queue a new error
// at each query and a loop draining errors would not end.
GLenum GetError()
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetError", {});
    return gl.TakeError();
}

// Reads the profile at each call, so a test can change the status midway through Profile().
GLenum GetGraphicsResetStatus()
{
    ScriptedGL& gl = ScriptedGL::Current();
    gl.Record("glGetGraphicsResetStatus", {});
    return gl.Profile().graphicsResetStatus;
}

struct Answering
{
    const char* name;
    GLFunction function;
};
// Replaces the stub of the entry with the same name. The casts hide the signatures from the
// compiler, so each function has to match its entry's type by hand.
const Answering kAnswering[] = {
    {"glGetString", reinterpret_cast<GLFunction>(&GetString)},
    {"glGetStringi", reinterpret_cast<GLFunction>(&GetStringi)},
    {"glGetIntegerv", reinterpret_cast<GLFunction>(&GetIntegerv)},
    {"glGenTextures", reinterpret_cast<GLFunction>(&GenNames<kGenTextures>)},
    {"glGenBuffers", reinterpret_cast<GLFunction>(&GenNames<kGenBuffers>)},
    {"glGenFramebuffers", reinterpret_cast<GLFunction>(&GenNames<kGenFramebuffers>)},
    {"glGenRenderbuffers", reinterpret_cast<GLFunction>(&GenNames<kGenRenderbuffers>)},
    {"glGenSamplers", reinterpret_cast<GLFunction>(&GenNames<kGenSamplers>)},
    {"glGenVertexArrays", reinterpret_cast<GLFunction>(&GenVertexArrays)},
    {"glIsVertexArray", reinterpret_cast<GLFunction>(&IsVertexArray)},
    {"glCheckFramebufferStatus", reinterpret_cast<GLFunction>(&CheckFramebufferStatus)},
    {"glGetTexParameteriv", reinterpret_cast<GLFunction>(&GetTexParameteriv)},
    {"glGetInternalformativ", reinterpret_cast<GLFunction>(&GetInternalformativ)},
    {"glGetShaderPrecisionFormat", reinterpret_cast<GLFunction>(&GetShaderPrecisionFormat)},
    {"glMapBufferRange", reinterpret_cast<GLFunction>(&MapBufferRange)},
    {"glFenceSync", reinterpret_cast<GLFunction>(&FenceSync)},
    {"glGetError", reinterpret_cast<GLFunction>(&GetError)},
    {"glClientWaitSync", reinterpret_cast<GLFunction>(&ClientWaitSync)},
    {"glGetGraphicsResetStatus", reinterpret_cast<GLFunction>(&GetGraphicsResetStatus)},
};

const char* const kSuffixes[] = {"APPLE", "OES", "EXT", "KHR", "ARB", "IMG", "AMD", "NV"};

// The entry a name fills: its own, or the one of the name without its vendor suffix.
int EntryOf(const std::string& name, bool& suffixed)
{
    // Full names are tried first, so a listed name that itself ends in a vendor suffix counts as
    // its own entry and not as suffixed.
    suffixed = false;
    for (int i = 0; i < kEntryCount; ++i)
    {
        if (name == kEntryNames[i])
            return i;
    }
    // This extension's core counterpart has a different name, so cutting off the suffix would not
    // find it.
    if (name == "glDiscardFramebufferEXT")
    {
        suffixed = true;
        return k_glInvalidateFramebuffer;
    }
    for (const char* suffix : kSuffixes)
    {
        const size_t length = strlen(suffix);
        // The name must be longer than the suffix, so something is left to look up. For example
        // "glGenVertexArraysOES" becomes "glGenVertexArrays"; if the rest is no entry, the search
        // goes on and ends at -1.
        if (name.size() > length && name.compare(name.size() - length, length, suffix) == 0)
        {
            suffixed = true;
            const std::string base = name.substr(0, name.size() - length);
            for (int i = 0; i < kEntryCount; ++i)
            {
                if (base == kEntryNames[i])
                    return i;
            }
        }
    }
    return -1;
}
}

// The newest instance becomes current; an earlier one is not restored when it goes.
ScriptedGL::ScriptedGL(ScriptedGLProfile profile) : m_Profile(std::move(profile)), m_Scratch(4096)
{
    s_Current = this;
}

// Clears the pointer only if it is still its own, so destroying an older instance leaves a newer
// one current.
ScriptedGL::~ScriptedGL()
{
    if (s_Current == this)
        s_Current = nullptr;
}

// Throws instead of returning null, so a stray GL call fails with a clear message.
ScriptedGL& ScriptedGL::Current()
{
    if (s_Current == nullptr)
        throw std::logic_error("a GL call without a scripted driver");
    return *s_Current;
}

GLFunction ScriptedGL::Resolve(const char* name)
{
    ScriptedGL& gl = Current();
    // Noted before any check, so names that resolve to null are listed too.
    gl.m_Lookups.push_back(name);
    bool suffixed = false;
    const int entry = EntryOf(name, suffixed);
    if (entry < 0)
        return nullptr;
    // Suffixed names are refused unless exported, plain ones are offered unless missing. The two
    // sets are separate: listing a core name as missing does not withdraw its exported suffixed
    // form.
    if (suffixed ? gl.m_Profile.exported.count(name) == 0 : gl.m_Profile.missing.count(name) != 0)
        return nullptr;
    // The extension names of debug labels are entries of their own, offered only when exported.
    if (!suffixed && std::string(name).find("EXT") != std::string::npos && gl.m_Profile.exported.count(name) == 0)
        return nullptr;
    // Compares the entry's name, not the requested one. An exported "glGenVertexArraysOES"
    // therefore gets the answering function of glGenVertexArrays, and its calls are recorded under
    // the core name.
    for (const Answering& answering : kAnswering)
    {
        if (strcmp(answering.name, kEntryNames[entry]) == 0)
            return answering.function;
    }
    return kStubs[entry];
}

size_t ScriptedGL::Count(const std::string& name) const
{
    size_t count = 0;
    for (const GLCall& call : m_Calls)
        count += call.name == name ? 1 : 0;
    return count;
}

// Calls arrive under their entry's name, so errorAfter needs that name too: calls made through
// glDiscardFramebufferEXT match only "glInvalidateFramebuffer". Two matching calls queue two
// errors.
void ScriptedGL::Record(const char* name, std::vector<double> arguments)
{
    m_Calls.push_back(GLCall{name, std::move(arguments)});
    const auto error = m_Profile.errorAfter.find(name);
    if (error != m_Profile.errorAfter.end())
        m_Errors.push_back(error->second);
}

// Takes one error per query, oldest first, so a caller has to ask until GL_NO_ERROR to empty the
// queue.
uint32_t ScriptedGL::TakeError()
{
    if (m_Errors.empty())
        return GL_NO_ERROR;
    const uint32_t error = m_Errors.front();
    m_Errors.erase(m_Errors.begin());
    return error;
}

// Joins the extensions with single spaces, "A" and "B" giving "A B"; no extensions give an empty
// string, not null. The text is rebuilt at each call in a member, so a pointer from an earlier
// call must not be kept.
const char* ScriptedGL::ExtensionString()
{
    if (m_Profile.extensionStringMissing)
        return nullptr;
    m_ExtensionString.clear();
    for (const std::string& extension : m_Profile.extensions)
    {
        if (!m_ExtensionString.empty())
            m_ExtensionString += ' ';
        m_ExtensionString += extension;
    }
    return m_ExtensionString.c_str();
}

// The extension count comes from the list itself, so it agrees with what glGetStringi answers; an
// integers entry for it is ignored.
int32_t ScriptedGL::Integer(uint32_t name) const
{
    if (name == GL_NUM_EXTENSIONS)
        return static_cast<int32_t>(m_Profile.extensions.size());
    const auto found = m_Profile.integers.find(name);
    return found != m_Profile.integers.end() ? found->second : 0;
}

// Recorded calls are compared by exact equality, so arguments must be given as the numbers
// ToNumber makes of them.
GLCall Call(const char* name, std::vector<double> arguments)
{
    return GLCall{name, std::move(arguments)};
}
}
