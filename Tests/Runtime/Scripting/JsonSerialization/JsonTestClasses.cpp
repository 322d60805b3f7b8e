/*
 * Describes the JSON test classes to the script runtime, giving each its name, flags, fields and,
 * in one case, a constructor. The serializer works from these descriptions, so a C++ member that
 * is not listed here is not a script field. All of them are placed in the field fixture's assembly
 * under the "Json" namespace.
 */
#include "JsonTestClasses.h"

#include "Platform/Corvane/Exceptions.h"

namespace JsonFixture
{
void Constructed::Construct()
{
    // The field is set before the exception can be raised, so x is 5 even when construction fails.
    x = 5;
    if (s_Raise)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "constructor failed");
}

CORVANE_DEFINE_ENUM(ByteKind, FieldFixture::FieldTestsAssembly, "Json", "ByteKind", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(kOne))
}

namespace
{
using corvane::kClassAbstract;
using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
// Carried by the two types that AllFields holds as nested values. The classes that are only
// converted as the outermost object do without the serializable flag.
constexpr uint32_t kJsonNested = kClassPublic | kClassSerializable;
}

using JsonFixture::AllFields;
using JsonFixture::Constructed;
using JsonFixture::Inner;
using JsonFixture::Numbers;
using JsonFixture::Pair;
using JsonFixture::Script;

// The entries of AllFields follow the order of its members in the header, and the expected texts
// depend on that order. A new field needs an entry in both places. shortKind is listed like the
// others, so leaving it out of the text is the serializer's decision and not an effect of this
// table. Constructed lists its method under the name ".ctor", which makes it the constructor that
// runs for new instances. Abstract and IShape are described as types that cannot be instantiated,
// for the tests in which creation is refused.
CORVANE_DEFINE_CLASS(Inner, FieldFixture::FieldTestsAssembly, "Json", "Inner", kJsonNested,
                     CORVANE_FIELD(n, kFieldPublic), CORVANE_FIELD(label, kFieldPublic))
CORVANE_DEFINE_VALUE_TYPE(Pair, 8, FieldFixture::FieldTestsAssembly, "Json", "Pair", kJsonNested,
                          CORVANE_FIELD(a, kFieldPublic), CORVANE_FIELD(b, kFieldPublic))
CORVANE_DEFINE_CLASS(
    AllFields, FieldFixture::FieldTestsAssembly, "Json", "AllFields", kClassPublic, CORVANE_FIELD(flag, kFieldPublic),
    CORVANE_FIELD(letter, kFieldPublic), CORVANE_FIELD(tiny, kFieldPublic), CORVANE_FIELD(small, kFieldPublic),
    CORVANE_FIELD(shorty, kFieldPublic), CORVANE_FIELD(ushort, kFieldPublic), CORVANE_FIELD(whole, kFieldPublic),
    CORVANE_FIELD(uwhole, kFieldPublic), CORVANE_FIELD(wide, kFieldPublic), CORVANE_FIELD(uwide, kFieldPublic),
    CORVANE_FIELD(single, kFieldPublic), CORVANE_FIELD(dbl, kFieldPublic), CORVANE_FIELD(text, kFieldPublic),
    CORVANE_FIELD(intKind, kFieldPublic), CORVANE_FIELD(byteKind, kFieldPublic), CORVANE_FIELD(shortKind, kFieldPublic),
    CORVANE_FIELD(v2, kFieldPublic), CORVANE_FIELD(v3, kFieldPublic), CORVANE_FIELD(v4, kFieldPublic),
    CORVANE_FIELD(rotation, kFieldPublic), CORVANE_FIELD(rect, kFieldPublic), CORVANE_FIELD(matrix, kFieldPublic),
    CORVANE_FIELD(bounds, kFieldPublic), CORVANE_FIELD(color, kFieldPublic), CORVANE_FIELD(color32, kFieldPublic),
    CORVANE_FIELD(mask, kFieldPublic), CORVANE_FIELD(target, kFieldPublic), CORVANE_FIELD(inner, kFieldPublic),
    CORVANE_FIELD(pair, kFieldPublic), CORVANE_FIELD(numbers, kFieldPublic), CORVANE_FIELD(flags, kFieldPublic),
    CORVANE_FIELD(texts, kFieldPublic), CORVANE_FIELD(list, kFieldPublic), CORVANE_FIELD(masks, kFieldPublic),
    CORVANE_FIELD(colors, kFieldPublic), CORVANE_FIELD(inners, kFieldPublic), CORVANE_FIELD(targets, kFieldPublic))
CORVANE_DEFINE_CLASS(JsonFixture::Empty, FieldFixture::FieldTestsAssembly, "Json", "Empty", kClassPublic)
CORVANE_DEFINE_CLASS(Numbers, FieldFixture::FieldTestsAssembly, "Json", "Numbers", kClassPublic,
                     CORVANE_FIELD(a, kFieldPublic))
CORVANE_DEFINE_CLASS(Constructed, FieldFixture::FieldTestsAssembly, "Json", "Constructed", kClassPublic,
                     CORVANE_FIELD(x, kFieldPublic), CORVANE_FIELD(y, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(JsonFixture::Abstract, FieldFixture::FieldTestsAssembly, "Json", "Abstract",
                     kClassPublic | kClassAbstract)
CORVANE_DEFINE_INTERFACE(JsonFixture::IShape, FieldFixture::FieldTestsAssembly, "Json", "IShape", kClassPublic)
CORVANE_DEFINE_CLASS(Script, FieldFixture::FieldTestsAssembly, "Json", "Script", kClassPublic,
                     CORVANE_FIELD(score, kFieldPublic))
CORVANE_DEFINE_CLASS(JsonFixture::RefHolder, FieldFixture::FieldTestsAssembly, "Json", "RefHolder", kClassPublic,
                     CORVANE_FIELD(target, kFieldPublic), CORVANE_FIELD(owner, kFieldPublic),
                     CORVANE_FIELD(owners, kFieldPublic))
