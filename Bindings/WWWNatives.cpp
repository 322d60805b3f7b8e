/*
 * These functions back the script API's WWW calls. The native WWW pointer lives in the script
 * object's native record: InitWWW stores it, DownloadOf reads it for the accessors, and DestroyWWW
 * empties the record before destroying the download. Once the record is empty, an accessor raises
 * the disposed message. Strings and bytes go back to scripts as newly made script objects, and
 * textures are decoded by the Texture2D factory. The table at the end pairs each function with its
 * script-side name.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Rendering/Textures/Texture2DFactory.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>

// The script API's WWW: a download object made by InitWWW, read while and after it runs, and let
// go by DestroyWWW.
namespace
{
constexpr const char kDisposedMessage[] = "WWW class has already been disposed.";
// Decoding option for textures of the formats 10, 11 and 12.
constexpr int32_t kCompressedFormatDecodeOption = 2;

WWW& DownloadOf(ScriptingObjectPtr self)
{
    return *static_cast<WWW*>(RequireNativeRecord(self, kDisposedMessage));
}

// Copies the bytes into a new script array, so the result does not depend on the download's buffer
// staying alive.
ScriptingArrayPtr NewByteArray(const uint8_t* bytes, size_t length)
{
    ScriptingArrayPtr array =
        ScriptingArrayNew(GetScriptingManager().GetCommonClasses().byteClass, static_cast<int64_t>(length));
    // An empty array has no element 0 to take the address of, and the caller may pass null bytes
    // with length 0.
    if (array != nullptr && length != 0)
        memcpy(ScriptingArrayElementAddress8(array, 0), bytes, length);
    return array;
}

// The array holds string references, so the element address points at a reference that is read
// before converting. The index must be below the array's length.
std::string ElementText(ScriptingArrayPtr texts, size_t index)
{
    const auto* element =
        static_cast<const ScriptingStringPtr*>(ScriptingArrayElementAddress(texts, index, sizeof(ScriptingStringPtr)));
    return ScriptingStringToStdString(*element);
}

// Headers come as names and values in turn; a trailing name without a value is ignored. The
// transfer itself refuses a field that holds a line break.
void WWW_InitWWW(ScriptingObjectPtr self, ScriptingStringPtr url, ScriptingArrayPtr postData,
                 ScriptingArrayPtr headerPairs)
{
    HeaderHelper headers;
    const size_t count = ScriptingArrayLength(headerPairs);
    // With five entries the pairs (0,1) and (2,3) are read, and i = 4 stops because 5 < 5 is
    // false. Adding to i rather than subtracting from the unsigned count keeps a count of 0 from
    // wrapping.
    for (size_t i = 0; i + 1 < count; i += 2)
    {
        headers.SetUnchecked(ElementText(headerPairs, i), ElementText(headerPairs, i + 1));
    }
    const void* body = nullptr;
    // Stays -1 when no post data is given, which keeps that case apart from an empty array, whose
    // length is 0; the body pointer is null in both.
    int32_t bodyLength = -1;
    if (postData != nullptr)
    {
        bodyLength = static_cast<int32_t>(ScriptingArrayLength(postData));
        body = bodyLength > 0 ? ScriptingArrayElementAddress8(postData, 0) : nullptr;
    }
    // The UTF-8 text is a temporary that lives only to the end of this statement, and the headers
    // are a local, so both are valid just for the Create call.
    SetNativeRecord(self, WWW::Create(ScriptStringArg(url).ToUTF8().c_str(), body, bodyLength, &headers));
}

// Reads the record without requiring it, so destroying a second time does nothing instead of
// raising.
void WWW_DestroyWWW(ScriptingObjectPtr self, bool cancel)
{
    auto* www = static_cast<WWW*>(GetNativeRecord(self));
    if (www == nullptr)
        return;
    SetNativeRecord(self, nullptr);
    WWW::Destroy(www, cancel);
}

ScriptingStringPtr WWW_get_responseHeadersString(ScriptingObjectPtr self)
{
    return ScriptingStringNew(DownloadOf(self).GetResponseHeaders());
}

ScriptingArrayPtr WWW_get_bytes(ScriptingObjectPtr self)
{
    WWW& www = DownloadOf(self);
    // Without an error, an unfinished download gives an empty array, not partial data. With an
    // error, whatever data the download holds is returned.
    if (www.GetError().empty() && !www.IsDataComplete())
        return NewByteArray(nullptr, 0);
    return NewByteArray(www.GetData(), static_cast<size_t>(www.GetDataLength()));
}

ScriptingStringPtr WWW_get_error(ScriptingObjectPtr self)
{
    const std::string error = DownloadOf(self).GetError();
    // Scripts see null, not an empty string, when there is no error.
    return error.empty() ? nullptr : ScriptingStringNew(error);
}

ScriptingObjectPtr WWW_GetTexture(ScriptingObjectPtr self, bool markNonReadable)
{
    WWW& www = DownloadOf(self);
    ITexture2DFactory* factory = GetTexture2DFactory();
    Object* texture = factory != nullptr ? factory->NewTexture2DFromCode() : nullptr;
    if (texture == nullptr)
        return nullptr;
    // The texture is returned either way; an unfinished download goes through the same load with
    // no data, so markNonReadable is still passed on.
    if (www.IsDataComplete())
        factory->LoadImageIntoTexture2D(*texture, www.GetData(), static_cast<size_t>(www.GetDataLength()), 0,
                                        markNonReadable);
    else
        factory->LoadImageIntoTexture2D(*texture, nullptr, 0, 0, markNonReadable);
    return GetScriptingWrapper(texture);
}

void WWW_LoadImageIntoTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    WWW& www = DownloadOf(self);
    // Tested before the texture argument, so an unfinished download leaves the texture untouched
    // and its object unchecked.
    if (!www.IsDataComplete())
        return;
    Object& target = *RequireNativeObject<Object>(texture);
    ITexture2DFactory* factory = GetTexture2DFactory();
    if (factory == nullptr)
        return;
    const int32_t format = factory->GetImageFormat(target);
    // Both ends are included: formats 10 and 12 give option 2, while 9 and 13 give 0.
    const int32_t options = format >= 10 && format <= 12 ? kCompressedFormatDecodeOption : 0;
    factory->LoadImageIntoTexture2D(target, www.GetData(), static_cast<size_t>(www.GetDataLength()), options, false);
}

bool WWW_get_isDone(ScriptingObjectPtr self)
{
    return DownloadOf(self).IsDone();
}

ScriptingStringPtr WWW_get_url(ScriptingObjectPtr self)
{
    return ScriptingStringNew(DownloadOf(self).GetUrl());
}

// NATIVE(WWW, get_url) yields the name "KestrumEngine.WWW::get_url" and the address of
// WWW_get_url. The cast drops the signature, so the compiler cannot check a function's parameters
// against its script declaration.
#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kWWWNatives[] = {
    NATIVE(WWW, InitWWW),   NATIVE(WWW, DestroyWWW), NATIVE(WWW, get_responseHeadersString), NATIVE(WWW, get_bytes),
    NATIVE(WWW, get_error), NATIVE(WWW, GetTexture), NATIVE(WWW, LoadImageIntoTexture),      NATIVE(WWW, get_isDone),
    NATIVE(WWW, get_url),
};
#undef NATIVE
}

InternalCallFamily GetWWWNatives()
{
    return MakeInternalCallFamily(kWWWNatives);
}
