/*
 * Turns raised currency events into lines of text that a test can compare, and builds the model
 * those tests act on. Subscribe points four static delegates at the probe's static methods; an
 * event then adds a line to s_Lines, and an account event adds a second entry to s_Texts. The
 * delegates and both lists are static and outlive a single test, so SetUp subscribes last and
 * TearDown unsubscribes first.
 */
#include "Tests/Game/Model/Scenes/Progress/CurrencyModelTest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Platform/Corvane/String.h"

#include <sstream>

namespace CurrencyProbe
{
namespace
{
template<class Delegate>
Delegate* HandlerFor(const char* method, int arguments)
{
    // The lookup goes by name and argument count, so both must match a method registered with
    // CORVANE_DEFINE_CLASS below. The target is null because the handlers are static.
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<CurrencyEventProbe>().FindMethod(method, arguments)));
}

template<class... Parts>
std::string Line(const Parts&... parts)
{
    // The comma fold writes the parts left to right. The stream keeps its default six significant
    // digits, so an amount of 1234567.0 reads 1.23457e+06 in a noted line.
    std::ostringstream line;
    ((line << parts), ...);
    return line.str();
}

template<class... Parts>
void Note(const Parts&... parts)
{
    CurrencyEventProbe::s_Lines.push_back(Line(parts...));
}

std::string TextOf(corvane::Object* text)
{
    // The cast yields null both for a null object and for one that is not a string, so both read
    // "(none)".
    auto* asText = dynamic_cast<corvane::String*>(text);
    return asText != nullptr ? asText->ToUtf8() : "(none)";
}
}

void CurrencyEventProbe::Subscribe()
{
    // Unsubscribe leaves the lists alone, so the previous test's entries are still here.
    s_Lines.clear();
    s_Texts.clear();
    // Plain assignment replaces any earlier handler, so subscribing twice does not note an event
    // twice.
    CurrencyBalances::Added = HandlerFor<CurrencyBalanceAdded>("OnModelAdded", 3);
    CurrencyBalances::Spent = HandlerFor<CurrencyBalances::SpentAction>("OnModelSpent", 2);
    CurrencyAccount::Added = HandlerFor<CurrencyAddedHandler>("OnAccountAdded", 1);
    CurrencyAccount::Spent = HandlerFor<CurrencySpentHandler>("OnAccountSpent", 1);
}

void CurrencyEventProbe::Unsubscribe()
{
    CurrencyBalances::Added = nullptr;
    CurrencyBalances::Spent = nullptr;
    CurrencyAccount::Added = nullptr;
    CurrencyAccount::Spent = nullptr;
}

void CurrencyModelTest::SetUp()
{
    GameFixture::SetUp();
    m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
    // The currencies are installed into m_GameData->data, which must therefore exist first and be
    // released after them.
    m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
        m_GameData->data,
        std::initializer_list<kestrum::test::CurrencyRowValues>{{kPlain}, {kKept, true}, {kConsumed, false, true}},
        std::initializer_list<int32_t>{kItem});
    m_Balances = CurrencyBalances::New(m_ProgressStore, false);
    CurrencyEventProbe::Subscribe();
}

void CurrencyModelTest::TearDown()
{
    CurrencyEventProbe::Unsubscribe();
    m_Currencies.reset();
    m_GameData.reset();
    GameFixture::TearDown();
}

void CurrencyEventProbe::OnModelAdded(CurrencyDefinition* definition, bool isNew, double amount)
{
    Note("model added ", definition->Key != nullptr ? definition->Key->ToUtf8() : "(no key)", isNew ? " new " : " ",
         amount);
}

void CurrencyEventProbe::OnModelSpent(int32_t id, double amount)
{
    Note("model spent ", id, " ", amount);
}

void CurrencyEventProbe::OnAccountAdded(CurrencyAddedEvent* added)
{
    Note("account added ", added->amount, " from ", added->previousBalance, " to ", added->newBalance);
    // Model events add nothing to s_Texts, so its indices do not line up with those of s_Lines.
    s_Texts.push_back(Line("kind ", added->account->get_Kind(), " source ", TextOf(added->source)));
}

void CurrencyEventProbe::OnAccountSpent(CurrencySpentEvent* spent)
{
    Note("account spent ", spent->amount, " from ", spent->previousBalance, " to ", spent->newBalance);
    s_Texts.push_back(Line("kind ", spent->account->get_Kind(), " purpose ", TextOf(spent->purpose), " context ",
                           TextOf(spent->context)));
}
}

CORVANE_DEFINE_CLASS(CurrencyProbe::CurrencyEventProbe, GameAssembly, "Tests", "CurrencyEventProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnModelAdded), CORVANE_METHOD(OnModelSpent),
                     CORVANE_METHOD(OnAccountAdded), CORVANE_METHOD(OnAccountSpent))
