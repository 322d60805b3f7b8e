#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "WidgetKit/Core/ZindleTools.h"

void ZindleTools::InvokeParameterless(corvane::Object* target, corvane::String* methodName)
{
    System::Type* type = System::Type::From(corvane::Required(target).GetClass());
    // An empty parameter list: a method of that name taking arguments is not called without them.
    constexpr int32_t kInstanceMethods =
        corvane::kBindingInstance | corvane::kBindingPublic | corvane::kBindingNonPublic;
    System::Reflection::MethodInfo* method =
        type->GetMethod(methodName, kInstanceMethods, nullptr, corvane::Array<System::Type*>::New(0), nullptr);
    if (method != nullptr)
        method->Invoke(target, nullptr);
}
