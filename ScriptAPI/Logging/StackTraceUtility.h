#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Invoke.h"

#include <vector>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The texts of script stack traces and exceptions that the engine puts into its log entries. The
// engine calls SetProjectFolder, ExtractStackTrace, ExtractStringFromExceptionInternal and
// PostprocessStacktrace by name.
class StackTraceUtility : public corvane::Object
{
    CORVANE_CLASS(StackTraceUtility, corvane::Object)

    static void SetProjectFolder(corvane::String* folder);
    // The calling script code's frames, without this class's own.
    static corvane::String* ExtractStackTrace();
    // One line per frame: "Namespace.Class:Method(Type, Type) (at file:line)". Frames of the log
    // classes lose their place, and files lose the project folder.
    static corvane::String* FormatStackTrace(const std::vector<corvane::StackFrameInfo>& frames);
    // Whether the line is a frame of the runtime's library or of the log classes. A null line raises
    // the null-reference exception, a line that is not a string the invalid-cast exception.
    static bool IsSystemFrame(corvane::Object* line);
    // The innermost exception's description, and the frames of every level, innermost first, each
    // outer level introduced by its rethrow line. Null, or an object that is no exception, raises
    // the argument exception.
    static void ExtractStringFromExceptionInternal(corvane::Object* exception, corvane::String*& message,
                                                   corvane::String*& stackTrace);
    // The trace as the log shows it: trimmed lines, no empty or plumbing lines, no project folder,
    // forward slashes. With strip, frames of the runtime's library are folded too. Null gives "".
    static corvane::String* PostprocessStacktrace(corvane::String* text, bool strip);

    static inline corvane::String* s_ProjectFolder = nullptr;
};
}
