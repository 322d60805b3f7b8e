#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <string>

class DescriptionFaults;
class Object;
namespace corvane
{
class Class;
}

// Turns a described reference ({"ref": ...}, {"asset": ...}) met at path into the instance ID of
// the object it names, for a field whose stored type is referenceType ("PPtr<Sprite>",
// "PPtr<$Mover>"). False after recording the fault when it names nothing or the wrong kind.
using ResolveDescribedReference = std::function<bool(const rapidjson::Value& reference, const char* referenceType,
                                                     const std::string& path, int32_t& instanceID)>;

// Writes described fields into an object through its own transfer, so the builder needs no code
// of any class: the object's state is written with its transfer, each described member replaces
// the stored field of that serialized name (its layout from the object's type tree), and the
// state is read back with the transfer. A member left out keeps the object's value.
//
// Values: true/false; numbers that fit the field; texts; enumeration members by name for script
// fields (engine fields take their number); structs as objects by field name, or, for vectors,
// colours, rects and quaternions, as a list of their values in order; arrays and lists as lists;
// references as {"ref": "/Path", "component": "Class"}, {"asset": "Path"} or null.
//
// The members named in skippedKeys (null-terminated, may be null) are not fields. scriptClass is
// the class of a script behaviour, whose fields' types give its enumerations' names. False when a
// fault was recorded (the object is then left as it was).
bool FillDescribedFields(Object& object, const rapidjson::Value& description, const char* const* skippedKeys,
                         const corvane::Class* scriptClass, const ResolveDescribedReference& resolve,
                         DescriptionFaults& faults, const std::string& path);
