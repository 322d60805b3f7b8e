/*
 * Turns a script string into a tag number by converting it to UTF-8 and asking the tag manager,
 * raising a script exception when there is no answer to give.
 */
#include "Runtime/Scripting/InternalCalls/TagNameToNumber.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"

#include <string>

uint32_t TagNameToNumber(ScriptingStringPtr name)
{
    const ScriptStringArg argument(name);
    // Tested before the conversion, so a null name gets its own exception.
    if (argument.IsNull())
        RaiseNullReferenceExceptionFormat("%s", "Tag: tag name is null.");
    const std::string utf8 = argument.ToUTF8();
    const CoreString text(utf8.data(), utf8.size());
    const uint32_t tag = GetTagManager().StringToTag(text);
    if (tag == TagManager::kUndefinedTag)
        RaiseKestrumException("Tag: %s is not defined.", text.c_str());
    return tag;
}
