// Under the address sanitizer, a request the system cannot serve returns null (as the plain
// system heap does) instead of stopping the test program: the out-of-memory paths are tested.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
