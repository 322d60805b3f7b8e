/*
 * Converts amounts of base coins into a denomination's units and text, and picks the denomination
 * that fits an exponent or a value. Both formatters scale through ToUnits and its cached divisor.
 * A lookup turns a value into an exponent and the exponent into a row index, which At clamps to
 * the table.
 */
#include "Game/Model/TapLoop/CoinType.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Textures/Texture.h"

#include <algorithm>

double CoinType::get_Divisor()
{
    // The power is computed once and kept, 1000000 for exponent 6, so a later change of exponent
    // would go unseen.
    if (divisor < 1.0)
        divisor = exponent <= 0 ? 1.0 : System::Math::Pow(10.0, exponent);
    return divisor;
}

double CoinType::ToUnits(double x)
{
    return exponent <= 0 ? x : x / get_Divisor();
}

corvane::String* CoinType::GetName()
{
    return Localization::Get(nameKey);
}

corvane::String* CoinType::GetLabel(bool form)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = GetName();
    return Localization::Format(corvane::String::New(form ? kLabelFormKey : kLabelPlainKey), arguments);
}

double CoinType::RatioTo(CoinType* other)
{
    const int32_t otherExponent = other != nullptr ? other->exponent : 0;
    // Exponent 6 against 3 gives 1000, and 3 against 6 gives 0.001. Going to double before
    // subtracting keeps the difference from overflowing int32.
    return System::Math::Pow(10.0, static_cast<double>(exponent) - otherExponent);
}

corvane::String* CoinType::Format(bool capAtLastUnit, double x)
{
    return NumberFormat::FormatCompact(false, capAtLastUnit, ToUnits(x));
}

corvane::String* CoinType::FormatUnits(bool capAtLastUnit, double x)
{
    return NumberFormat::FormatCompact(exponent > 0, capAtLastUnit, ToUnits(x));
}

int32_t CoinTypeTable::IndexForExponent(int32_t e)
{
    const int32_t last = std::max(0, GameDataLookup::RowCount(types) - 1);
    int32_t index = 0;
    // With exponents 0, 3, 6, 9 and e = 7 the scan stops at index 2, because 9 is above 7. The
    // first row is not tested, so an e below every exponent still gives 0.
    while (index < last && types->UncheckedAt(static_cast<size_t>(index + 1))->exponent <= e)
        ++index;
    return index;
}

// 1500000 has a log10 of about 6.18, so it looks up exponent 6.
int32_t CoinTypeTable::IndexForValue(double x)
{
    // NaN and infinity reach here from arithmetic: the script language's conversion keeps them defined.
    return IndexForExponent(x > 1.0 ? corvane::ConvertToInt32(System::Math::Log10(x)) : 0);
}

CoinType* CoinTypeTable::At(int32_t i)
{
    // With four rows, 9 becomes 3 and -2 becomes 0. The upper bound is applied last, so with no
    // rows the index ends as -1, which is no row at all.
    const int32_t clamped = std::min(std::max(i, 0), GameDataLookup::RowCount(types) - 1);
    return GameDataLookup::RowOrRaise(types, clamped);
}

CoinType* CoinTypeTable::ForExponent(int32_t e)
{
    return At(IndexForExponent(e));
}

CoinType* CoinTypeTable::ForValue(double x)
{
    return At(IndexForValue(x));
}

CORVANE_DEFINE_CLASS(CoinType, GameAssembly, "", "CoinType", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(exponent, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(texture, corvane::kFieldPublic), CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(material, corvane::kFieldPublic), CORVANE_FIELD(divisor, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Divisor), CORVANE_METHOD(ToUnits), CORVANE_METHOD(GetName),
                     CORVANE_METHOD(GetLabel), CORVANE_METHOD(RatioTo), CORVANE_METHOD(Format),
                     CORVANE_METHOD(FormatUnits))
CORVANE_DEFINE_CLASS(CoinTypeTable, GameAssembly, "", "CoinTypeTable", corvane::kClassPublic,
                     CORVANE_FIELD(types, corvane::kFieldPublic), CORVANE_METHOD(IndexForExponent),
                     CORVANE_METHOD(IndexForValue), CORVANE_METHOD(At), CORVANE_METHOD(ForExponent),
                     CORVANE_METHOD(ForValue))
