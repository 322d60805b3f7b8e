/*
 * Registers System.ObsoleteAttribute with the runtime under its name, with its two fields, two
 * constructors and two getters; their bodies are inline in the header.
 */
#include "Platform/Corvane/System/ObsoleteAttribute.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"

// Both constructors are overloads of Construct, so a cast has to pick each one. The one-argument
// form leaves _error false.
CORVANE_DEFINE_CLASS(System::ObsoleteAttribute, corvane::CoreLibrary, "System", "ObsoleteAttribute",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(_message, corvane::kFieldPrivate),
                     CORVANE_FIELD(_error, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<void (System::ObsoleteAttribute::*)(corvane::String*)>(
                                                       &System::ObsoleteAttribute::Construct)),
                     CORVANE_METHOD_NAMED(".ctor",
                                          static_cast<void (System::ObsoleteAttribute::*)(corvane::String*, bool)>(
                                              &System::ObsoleteAttribute::Construct)),
                     CORVANE_METHOD(get_Message), CORVANE_METHOD(get_IsError))
