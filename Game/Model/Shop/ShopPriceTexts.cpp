/*
 * Builds the price texts the shop shows for store products. One path hands on the store's own
 * localized text, with a fallback for an unknown product. The other computes the price of one day
 * as whole cents in integer arithmetic, so no binary rounding touches the amount, and then adds
 * the symbol from a fixed table.
 */
#include "Game/Model/Shop/ShopPriceTexts.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace
{
struct CurrencySymbol
{
    const char* code;
    const char* prefix;
    const char* suffix;
};

// An entry fills either the prefix or the suffix and leaves the other empty, so DailyPrice can add
// both without a test.
constexpr CurrencySymbol kSymbols[] = {
    {"USD", "$", ""},      {"CAD", "$", ""},      {"AUD", "$", ""},
    {"EUR", "\u20ac", ""}, {"GBP", "\u00a3", ""}, {"SEK", "", " kr"},
};

// n / d rounded to the nearest integer, halves to the even one (n, d > 0).
unsigned __int128 DivideHalfEven(unsigned __int128 n, unsigned __int128 d)
{
    unsigned __int128 q = n / d;
    // Doubling the remainder finds the half without fractions: 7500 / 3000 leaves 1500, an exact
    // half, and stays at the even 2, while 10500 / 3000 goes from 3 to 4.
    const unsigned __int128 twice = (n % d) * 2;
    if (twice > d || (twice == d && (q & 1) != 0))
        ++q;
    return q;
}

std::string Digits(unsigned __int128 value)
{
    // The loop tests at its end, so 0 still gives one digit.
    std::string text;
    do
    {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}
}

corvane::String* ShopPriceTexts::StorePrice(corvane::String* productId)
{
    Product* product = PurchaseManager::get_Instance()->GetProduct(productId);
    if (product == nullptr || product->get_metadata() == nullptr)
        return Localization::Get(corvane::String::New(kFallbackKey));
    return product->get_metadata()->get_localizedPriceString();
}

corvane::String* ShopPriceTexts::DailyPrice(System::Decimal price, corvane::String* currencyCode)
{
    const std::string code = currencyCode != nullptr ? currencyCode->ToUtf8() : std::string();
    const CurrencySymbol* symbol = nullptr;
    for (const CurrencySymbol& entry : kSymbols)
        if (code == entry.code)
            symbol = &entry;
    // A null code was turned into empty text above, matches no entry and ends here too.
    if (symbol == nullptr)
        return corvane::String::Empty();
    // Cents of one day, worked out exactly on the decimal's coefficient: coefficient x 100 over
    // 30 x 10^scale.
    unsigned __int128 scale = 1;
    for (int32_t i = 0; i < price.get_Scale(); ++i)
        scale *= 10;
    // 9.99 has the coefficient 999 and the scale 2: 99900 / 3000 is 33.3, so 33 cents, shown as
    // 0.33.
    const unsigned __int128 cents = DivideHalfEven(price.Coefficient() * 100, scale * kDaysPerPeriod);
    std::string amount = Digits(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + Digits(cents % 100);
    // An amount that rounds to zero gets no sign, so "-0.00" is not shown.
    if (price.IsNegative() && cents != 0)
        amount.insert(amount.begin(), '-');
    const std::string text = symbol->prefix + amount + symbol->suffix;
    return corvane::String::New(text.c_str());
}

CORVANE_DEFINE_CLASS(ShopPriceTexts, GameAssembly, "", "ShopPriceTexts", corvane::kClassPublic,
                     CORVANE_METHOD(StorePrice))
