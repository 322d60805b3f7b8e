#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>
#include <vector>

class StatePacker;
struct NetworkMessageInfo;
struct ScriptingArguments;
namespace raknet
{
class BitStream;
struct RPCParameters;
}

// A call's parameters as a stream of exactly the bits the sender wrote.
raknet::BitStream RPCParameterStream(const raknet::RPCParameters& call);

// Storage for the value arguments of one call: blocks of at least 1024 bytes from the temporary
// allocator, each value at its own alignment, all freed when the call is over. Script strings and
// arrays never go here (the collector does not look here): they sit in the call's arguments on
// the stack.
class RPCArgumentStorage
{
public:
    void* Allocate(size_t size, size_t alignment);

private:
    std::vector<dynamic_array<uint8_t>> m_Blocks;
    size_t m_Used = 0;
};

// Reads one argument of the declared type from the parameter stream and adds it to the call. A
// NetworkMessageInfo takes no bits: the call gets the one given. False for a type calls cannot
// carry, and for an array whose count runs past the stream; a value cut short clears the
// packer's ok flag instead.
bool AddRPCArgument(StatePacker& packer, raknet::BitStream& stream, ScriptingTypePtr type, RPCArgumentStorage& storage,
                    NetworkMessageInfo& info, ScriptingArguments& arguments);
