/*
 * Turns captured stack frames, exceptions and raw trace text into the text for the log.
 * CallerFrames captures the stack and FormatStackTrace prints it;
 * ExtractStringFromExceptionInternal adds that print to the traces stored in an exception chain.
 * PostprocessStacktrace works on finished text, line by line, and recognises frames by the
 * "Namespace.Class:Method" form that FormatStackTrace writes. Both shorten file paths by
 * s_ProjectFolder, which SetProjectFolder stores and which counts as empty until then.
 */
#include "ScriptAPI/Logging/StackTraceUtility.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstring>
#include <string>
#include <string_view>

namespace KestrumEngine
{
namespace
{
constexpr char kNamespaceSeparator[] = ".";
constexpr char kClassMethodSeparator[] = ":";
constexpr char kParameterListOpening[] = "(";
constexpr char kParameterSeparator[] = ", ";
constexpr char kParameterListClosing[] = ")";
constexpr char kFilePositionPrefix[] = " (at ";
constexpr char kRethrowPrefix[] = "Rethrow as ";
constexpr char kDescriptionSeparator[] = ": ";
constexpr char kNullExceptionMessage[] = "ExtractStringFromExceptionInternal called with null exception";
constexpr char kNotAnExceptionMessage[] =
    "ExtractStringFromExceptionInternal called with an object that is not a System.Exception";

// Frames of these classes are the log's own plumbing: they keep their name but not their place.
struct ShortenedFrameClass
{
    const char* name;
    const char* namespaceName;
};
// Name and namespace must both match, so a script class called Debug in another namespace keeps
// its file and line.
constexpr ShortenedFrameClass kShortenedFrameClasses[] = {
    {"Debug", "KestrumEngine"},
    {"Logger", "KestrumEngine"},
    {"DebugLogHandler", "KestrumEngine"},
    {"Assert", "KestrumEngine.Assertions"},
};

// Compared with the start of a line, so these must follow the separators of FormatStackTrace. The
// closing colon keeps "KestrumEngine.Debug:" from matching longer class names that begin with
// Debug.
constexpr const char* kSystemFramePrefixes[] = {
    "System.",
    "Corvane.",
    "KestrumEngine.Debug:",
    "KestrumEngine.Logger:",
    "KestrumEngine.DebugLogHandler:",
    "KestrumEngine.StackTraceUtility:",
};

// The markers of the post-processing steps.
constexpr std::string_view kRuntimeTransitionLine = "(runtime transition)";
constexpr std::string_view kCoroutineDriverLine = "KestrumEngine.SetupCoroutine:";
constexpr std::string_view kSkippedFrameMarkers[] = {
    "KestrumEngine.StackTraceUtility:ExtractStackTrace",
    "KestrumEngine.DebugLogHandler:Internal_Log",
    "KestrumEngine.DebugLogHandler:Internal_LogException",
};
constexpr std::string_view kNativeFrameOpening = "[native";
constexpr std::string_view kFramePrefix = "at ";
constexpr std::string_view kOffsetOpening = "[0x";
constexpr std::string_view kOffsetClosing = "]";
constexpr std::string_view kUnknownFileText = "in <unknown>:0";
// Two spaces, because an offset such as "[0x00012]" stood between two single spaces and has been
// cut out by the time this is searched for.
constexpr std::string_view kFileMarker = "  in ";

corvane::String* NewText(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}

std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

bool IsShortenedFrameClass(const corvane::Class& klass)
{
    for (const ShortenedFrameClass& shortened : kShortenedFrameClasses)
    {
        if (std::strcmp(klass.GetName(), shortened.name) == 0 &&
            std::strcmp(klass.GetNamespace(), shortened.namespaceName) == 0)
            return true;
    }
    return false;
}

// The frames of the caller of this class's methods: leading frames of StackTraceUtility itself go.
std::vector<corvane::StackFrameInfo> CallerFrames()
{
    std::vector<corvane::StackFrameInfo> frames = corvane::CaptureStackFrames();
    size_t skipped = 0;
    // Stops at the first frame that has no method or belongs to another class, so frames of this
    // class further down the stack stay.
    while (skipped < frames.size() && frames[skipped].method != nullptr &&
           frames[skipped].method->declaringClass == &corvane::ClassOf<StackTraceUtility>())
        ++skipped;
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(skipped));
    return frames;
}

bool IsSystemFrameText(std::string_view line)
{
    for (const char* prefix : kSystemFramePrefixes)
    {
        if (line.starts_with(prefix))
            return true;
    }
    return false;
}

// The result is a view into the caller's text, which must outlive it. For " ab " the first kept
// position is 1 and the last 2, so the length is 2 - 1 + 1 = 2.
std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

void RemoveAll(std::string& text, std::string_view what)
{
    // An empty text is found at every position and erasing it removes nothing, so the loop below
    // would not end. An unset project folder arrives here as such a text.
    if (what.empty())
        return;
    // The search resumes at the cut itself, since the text behind it has moved there.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

bool ContainsAnySkippedMarker(std::string_view line)
{
    for (std::string_view marker : kSkippedFrameMarkers)
    {
        if (line.find(marker) != std::string_view::npos)
            return true;
    }
    return false;
}

// One line, rewritten into the log's form (it is kept).
std::string RewrittenFrameLine(std::string_view trimmed, const std::string& projectFolder)
{
    // With the project folder "C:\P\", the line "at Foo:Bar () [0x00012] in C:\P\x.cs:7" becomes
    // "Foo:Bar ()  in x.cs:7" after the removals and "Foo:Bar () (at x.cs:7)" at the end.
    std::string line(trimmed);
    if (line.starts_with(kFramePrefix))
        line.erase(0, kFramePrefix.size());
    const size_t opening = line.find(kOffsetOpening);
    if (opening != std::string::npos)
    {
        const size_t closing = line.find(kOffsetClosing, opening);
        if (closing != std::string::npos)
            line.erase(opening, closing - opening + kOffsetClosing.size());
    }
    // Must come before the search for the file marker, or a frame without a known file would get
    // an "(at <unknown>:0)" place.
    RemoveAll(line, kUnknownFileText);
    // Runs before the slashes are turned, so the folder matches only if it is stored with the
    // separators that the trace uses.
    RemoveAll(line, projectFolder);
    for (char& character : line)
    {
        if (character == '\\')
            character = '/';
    }
    const size_t fileMarker = line.rfind(kFileMarker);
    if (fileMarker != std::string::npos)
    {
        line.replace(fileMarker, kFileMarker.size(), kFilePositionPrefix);
        line += kParameterListClosing;
    }
    return line;
}
}

void StackTraceUtility::SetProjectFolder(corvane::String* folder)
{
    s_ProjectFolder = folder;
}

corvane::String* StackTraceUtility::ExtractStackTrace()
{
    return FormatStackTrace(CallerFrames());
}

corvane::String* StackTraceUtility::FormatStackTrace(const std::vector<corvane::StackFrameInfo>& frames)
{
    const std::string projectFolder = TextOf(s_ProjectFolder);
    std::string text;
    text.reserve(255);
    for (const corvane::StackFrameInfo& frame : frames)
    {
        // Such a frame leaves no trace in the text, not even an empty line.
        if (frame.method == nullptr || frame.method->declaringClass == nullptr)
            continue;
        const corvane::Class& type = *frame.method->declaringClass;
        if (type.GetNamespace() != nullptr && type.GetNamespace()[0] != '\0')
            text.append(type.GetNamespace()).append(kNamespaceSeparator);
        text.append(type.GetName()).append(kClassMethodSeparator).append(frame.method->name);
        text.append(kParameterListOpening);
        for (size_t i = 0; i < frame.method->parameters.size(); ++i)
        {
            if (i > 0)
                text.append(kParameterSeparator);
            text.append(frame.method->parameters[i].Resolve().GetClass().GetName());
        }
        text.append(kParameterListClosing);
        if (frame.file != nullptr)
        {
            if (IsShortenedFrameClass(type))
            {
                // The line has to be ended here, because continue skips the newline at the foot of
                // the loop.
                text += '\n';
                continue;
            }
            std::string_view file = frame.file;
            // The folder should include its final separator: "/proj/" turns "/proj/Assets/x.cs"
            // into "Assets/x.cs", while "/proj" would leave a leading slash.
            if (!projectFolder.empty() && file.starts_with(projectFolder))
                file.remove_prefix(projectFolder.size());
            text.append(kFilePositionPrefix).append(file).append(kClassMethodSeparator);
            text.append(std::to_string(frame.line)).append(kParameterListClosing);
        }
        text += '\n';
    }
    return NewText(text);
}

bool StackTraceUtility::IsSystemFrame(corvane::Object* line)
{
    if (line == nullptr)
        corvane::Raise(nullptr);
    // Tests for exactly the string class, which is what makes the static_cast below valid.
    if (&line->GetClass() != &corvane::ClassOf<corvane::String>())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                "Specified cast is not valid.");
    return IsSystemFrameText(static_cast<corvane::String*>(line)->ToUtf8());
}

void StackTraceUtility::ExtractStringFromExceptionInternal(corvane::Object* exception, corvane::String*& message,
                                                           corvane::String*& stackTrace)
{
    const corvane::Image& core = corvane::CoreLibrary().GetImage();
    if (exception == nullptr)
        corvane::RaiseException(core, "System", "ArgumentException", kNullExceptionMessage);
    if (!exception->GetClass().IsSubclassOf(corvane::ClassOf<System::Exception>(), false))
        corvane::RaiseException(core, "System", "ArgumentException", kNotAnExceptionMessage);

    std::string description;
    std::string trace;
    // Walks from the outermost exception inwards and puts each deeper trace in front. With Outer
    // (message "m", trace "a") around Inner (trace "b"), trace is "Rethrow as Outer: m", "a" after
    // the first pass and "b", "Rethrow as Outer: m", "a" after the second, one item per line.
    for (auto* level = static_cast<System::Exception*>(exception); level != nullptr;
         level = level->get_InnerException())
    {
        const std::string levelTrace = TextOf(level->get_StackTrace());
        trace = trace.empty() ? levelTrace : levelTrace + "\n" + trace;
        // Assigned, not appended: the rethrow line needs this level's text alone, and the last
        // pass leaves the innermost description for message.
        description = level->GetClass().GetName();
        // A blank message leaves just the class name, without a dangling separator.
        if (!corvane::String::IsNullOrWhiteSpace(level->get_Message()))
            description.append(kDescriptionSeparator).append(level->get_Message()->ToUtf8());
        if (level->get_InnerException() != nullptr)
            trace = kRethrowPrefix + description + "\n" + trace;
    }
    std::string text;
    text.reserve(trace.empty() ? 512 : trace.size() * 2);
    text.append(trace).append("\n");
    // The frames that led to this call follow the exception's own, so the text also shows who
    // asked for it.
    text.append(TextOf(FormatStackTrace(CallerFrames())));
    // Both results are written at the very end, so the calls that raise above leave the caller's
    // variables untouched.
    message = NewText(description);
    stackTrace = NewText(text);
}

corvane::String* StackTraceUtility::PostprocessStacktrace(corvane::String* text, bool strip)
{
    if (text == nullptr)
        return corvane::String::Empty();
    // The views in lines point into this string, so it must stay alive and unchanged until the
    // result is built.
    const std::string source = text->ToUtf8();
    const std::string projectFolder = TextOf(s_ProjectFolder);
    std::vector<std::string_view> lines;
    for (size_t start = 0;;)
    {
        const size_t end = source.find('\n', start);
        // On the last line end is npos, and substr cuts the oversized length down to what is left.
        // A text that ends in a newline therefore yields one more, empty line.
        lines.push_back(Trimmed(std::string_view(source).substr(start, end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    std::string result;
    result.reserve(source.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string_view line = lines[i];
        if (line.empty() || line.starts_with('\n') || line.starts_with(kRuntimeTransitionLine))
            continue;
        if (strip)
        {
            // Ends the whole result: this line and everything below it are dropped.
            if (line.starts_with(kCoroutineDriverLine))
                break;
            // Of a run of system frames just the last is kept, without its place: System.X,
            // System.Y, Game.Z becomes System.Y, Game.Z. The final entry of lines has no successor
            // to compare with and is left as it is.
            if (i + 1 < lines.size() && IsSystemFrameText(line))
            {
                if (IsSystemFrameText(lines[i + 1]))
                    continue;
                const size_t place = line.find(kFilePositionPrefix);
                if (place != std::string_view::npos)
                    line = line.substr(0, place);
            }
        }
        // Applies with and without strip. The markers are looked for anywhere in the line, as a
        // leading "at " is removed only later, in RewrittenFrameLine.
        if (ContainsAnySkippedMarker(line))
            continue;
        if (strip && line.starts_with(kNativeFrameOpening) && line.ends_with(kOffsetClosing))
            continue;
        result.append(RewrittenFrameLine(line, projectFolder)).append("\n");
    }
    return NewText(result);
}

// The engine calls these methods by name, so a rename here has to be matched there.
// FormatStackTrace is not registered and can be reached from C++ only.
CORVANE_DEFINE_CLASS(StackTraceUtility, KestrumEngineAssembly, "KestrumEngine", "StackTraceUtility",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_ProjectFolder, corvane::kFieldPrivate), CORVANE_METHOD(SetProjectFolder),
                     CORVANE_METHOD(ExtractStackTrace), CORVANE_METHOD(IsSystemFrame),
                     CORVANE_METHOD(ExtractStringFromExceptionInternal), CORVANE_METHOD(PostprocessStacktrace))
}
