#include "Platform/Substance/NullKit.h"

namespace substance
{
namespace
{
// Out-parameters are cleared so that a caller ignoring the result holds nothing it could release.
template<class T>
Result Refuse(T** out)
{
    if (out != nullptr)
        *out = nullptr;
    return kErrorUnavailable;
}
}

Result NullKit::CreateLinkerContext(LinkerContext** context, uint32_t, uint32_t)
{
    return Refuse(context);
}

Result NullKit::SetLinkerCallback(LinkerContext*, uint32_t, UIDCollisionCallback)
{
    return kErrorUnavailable;
}

Result NullKit::CreateLinkerHandle(LinkerHandle** handle, LinkerContext*)
{
    return Refuse(handle);
}

Result NullKit::PushAssembly(LinkerHandle*, const void*, uint32_t)
{
    return kErrorUnavailable;
}

Result NullKit::ShuffleOutput(LinkerHandle*, uint32_t* newUID, uint32_t, uint32_t, uint32_t, const ShuffleRecord&)
{
    if (newUID != nullptr)
        *newUID = 0;
    return kErrorUnavailable;
}

Result NullKit::FixInputValue(LinkerHandle*, uint32_t, const int32_t[4])
{
    return kErrorUnavailable;
}

Result NullKit::SelectOutputs(LinkerHandle*, uint32_t, uint32_t)
{
    return kErrorUnavailable;
}

Result NullKit::Link(LinkerHandle*, const void** assembly, uint32_t* size)
{
    if (size != nullptr)
        *size = 0;
    return Refuse(assembly);
}

Result NullKit::ReleaseLinkerHandle(LinkerHandle*)
{
    return kErrorUnavailable;
}

Result NullKit::ReleaseLinkerContext(LinkerContext*)
{
    return kErrorUnavailable;
}

Result NullKit::CreateContext(Context** context, const ContextCallbacks&)
{
    return Refuse(context);
}

Result NullKit::ReleaseContext(Context*)
{
    return kErrorUnavailable;
}

Result NullKit::InitHandle(Handle** handle, Context*, const void*, uint32_t)
{
    return Refuse(handle);
}

Result NullKit::GetInputDesc(Handle*, uint32_t, InputDesc*)
{
    return kErrorUnavailable;
}

Result NullKit::PushInput(Handle*, uint32_t, uint32_t, int32_t, const void*)
{
    return kErrorUnavailable;
}

Result NullKit::PushOutputs(Handle*, uint32_t, const uint32_t*, uint32_t)
{
    return kErrorUnavailable;
}

Result NullKit::Start(Handle*, uint32_t)
{
    return kErrorUnavailable;
}

Result NullKit::Flush(Handle*)
{
    return kErrorUnavailable;
}

Result NullKit::SetHardwareResources(Handle*, const HardwareResources&)
{
    return kErrorUnavailable;
}

Result NullKit::ReleaseHandle(Handle*)
{
    return kErrorUnavailable;
}

Kit& GetNullKit()
{
    static NullKit kit;
    return kit;
}
}
