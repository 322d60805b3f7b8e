/*
 * Checks how this machine's own address is found, both the enumeration into fixed slots and the
 * single answer of GetLocalIP, against an invented interface list. UseInterfaces builds the list
 * in the fixture and points the shared system calls at two plain functions, which reach the table
 * through a global because a function pointer carries no state. The calls and the global outlast a
 * test, so TearDown puts both back.
 */
#include "Runtime/Networking/LocalAddress.h"
#include "Runtime/Networking/NetworkSystemCalls.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <deque>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <vector>

namespace
{
struct FakeInterface
{
    const char* name;
    const char* address; // null: an entry without an address
    bool up;
    int family;
};

// A fixed interface table handed out in place of the system's, as a linked list like getifaddrs'.
struct InterfaceTable
{
    // The entries link to one another by address, so the vector must have its full size before the
    // first link is made.
    std::vector<ifaddrs> entries;
    // A deque, since adding at its end leaves earlier elements where they are and the ifa_addr
    // pointers into it stay valid.
    std::deque<sockaddr_storage> addresses;
    bool fails = false;
    int frees = 0;
};
InterfaceTable* g_InterfaceTable = nullptr;

int TableInterfaces(ifaddrs** list)
{
    // Fails the way getifaddrs does, with -1 and the list pointer untouched.
    if (g_InterfaceTable->fails)
        return -1;
    *list = g_InterfaceTable->entries.empty() ? nullptr : g_InterfaceTable->entries.data();
    return 0;
}

void FreeTableInterfaces(ifaddrs*)
{
    // Counts instead of freeing, as the entries belong to the fixture's table.
    ++g_InterfaceTable->frees;
}

class LocalAddressTest : public testing::Test
{
protected:
    void TearDown() override
    {
        GetNetworkSystemCalls() = SystemNetworkCalls();
        g_InterfaceTable = nullptr;
    }

    // Puts the table in place of the system's list; a probe that is no address finds no route.
    void UseInterfaces(const std::vector<FakeInterface>& interfaces, const char* probe = "no route")
    {
        // Replaces the entries of an earlier case and zeroes the new ones, so an interface without
        // an address keeps a null ifa_addr when the loop skips it.
        m_Table.entries.assign(interfaces.size(), ifaddrs{});
        for (size_t i = 0; i < interfaces.size(); ++i)
        {
            ifaddrs& entry = m_Table.entries[i];
            entry.ifa_name = const_cast<char*>(interfaces[i].name);
            entry.ifa_flags = interfaces[i].up ? IFF_UP : 0;
            // The last entry gets null, which ends the list.
            entry.ifa_next = i + 1 < interfaces.size() ? &m_Table.entries[i + 1] : nullptr;
            if (interfaces[i].address == nullptr)
                continue;
            // Addresses of earlier cases stay in the deque, but no entry points to them any
            // longer.
            sockaddr_storage& storage = m_Table.addresses.emplace_back();
            storage = {};
            storage.ss_family = static_cast<sa_family_t>(interfaces[i].family);
            if (interfaces[i].family == AF_INET)
                inet_pton(AF_INET, interfaces[i].address, &reinterpret_cast<sockaddr_in&>(storage).sin_addr);
            else
                inet_pton(AF_INET6, interfaces[i].address, &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr);
            entry.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
        }
        g_InterfaceTable = &m_Table;
        NetworkSystemCalls& calls = GetNetworkSystemCalls();
        calls.getInterfaces = &TableInterfaces;
        calls.freeInterfaces = &FreeTableInterfaces;
        calls.routeProbeAddress = probe;
    }

    InterfaceTable m_Table;
};

// Two more than the buffer has slots for, so the last two must be left out.
std::vector<FakeInterface> TwelveUpInterfaces()
{
    static const char* const kAddresses[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4",  "10.0.0.5",  "10.0.0.6",
                                             "10.0.0.7", "10.0.0.8", "10.0.0.9", "10.0.0.10", "10.0.0.11", "10.0.0.12"};
    std::vector<FakeInterface> interfaces;
    for (const char* address : kAddresses)
        interfaces.push_back({"eth", address, true, AF_INET});
    return interfaces;
}

TEST_F(LocalAddressTest, EnumerationKeepsUpIPv4InterfacesOtherThanTheLoopback)
{
    struct Case
    {
        const char* name;
        std::vector<FakeInterface> interfaces;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"only the loopback", {{"lo", "127.0.0.1", true, AF_INET}}, {}},
        {"twelve up interfaces fill ten slots",
         TwelveUpInterfaces(),
         {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "10.0.0.7", "10.0.0.8", "10.0.0.9",
          "10.0.0.10"}},
        {"IPv6 only", {{"lo", "::1", true, AF_INET6}, {"eth0", "fe80::1", true, AF_INET6}}, {}},
        {"down, address-less and loopback entries give their slot to the next",
         {{"eth0", "192.168.1.7", false, AF_INET},
          {"tun0", nullptr, true, AF_INET},
          {"eth1", "192.168.1.8", true, AF_INET},
          {"lo", "127.0.0.1", true, AF_INET},
          {"wlan0", "172.16.0.9", true, AF_INET}},
         {"192.168.1.8", "172.16.0.9"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseInterfaces(c.interfaces);
        InterfaceAddressBuffer buffer;
        // Filled with a letter beforehand, so the empty strings expected in unused slots can only
        // come from the enumeration itself.
        std::memset(buffer, 'z', sizeof buffer);
        const int filled = EnumerateInterfaceAddresses(buffer);
        ASSERT_EQ(filled, static_cast<int>(c.slots.size()));
        for (size_t slot = 0; slot < kInterfaceAddressSlots; ++slot)
        {
            // A slot begins at its index times the slot size and is read up to its terminating
            // zero.
            const char* text = buffer + slot * kInterfaceAddressSlotSize;
            EXPECT_EQ(std::string(text), slot < c.slots.size() ? c.slots[slot] : "") << "slot " << slot;
        }
        EXPECT_EQ(m_Table.frees, 1) << "the list is freed once";
        // The table serves the whole test and UseInterfaces leaves the counter alone, so without
        // this reset the second case would count 2.
        m_Table.frees = 0;
    }
}

TEST_F(LocalAddressTest, WithoutARouteTheFirstInterfaceAnswersElseNoAddress)
{
    struct Case
    {
        const char* name;
        std::vector<FakeInterface> interfaces;
        bool listFails;
        const char* localIP;
    };
    const Case cases[] = {
        {"only the loopback", {{"lo", "127.0.0.1", true, AF_INET}}, false, "0.0.0.0"},
        {"twelve interfaces", TwelveUpInterfaces(), false, "10.0.0.1"},
        {"no interface list", {{"eth0", "10.1.1.1", true, AF_INET}}, true, "0.0.0.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseInterfaces(c.interfaces);
        m_Table.fails = c.listFails;
        // The messages go to standard error, so the capture has to start before GetLocalIP runs.
        testing::internal::CaptureStderr();
        EXPECT_EQ(GetLocalIP(), c.localIP);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("GetLocalIP: Error during connect: "), std::string::npos) << printed;
        if (c.listFails)
            EXPECT_NE(printed.find("Error getting interface addresses: "), std::string::npos) << printed;
    }
}

TEST_F(LocalAddressTest, ARouteAnswersTheSocketsOwnAddress)
{
    // A route to this host itself leaves from the loopback address; the interfaces are not asked.
    UseInterfaces({{"eth0", "10.1.1.1", true, AF_INET}}, "127.0.0.1");
    EXPECT_EQ(GetLocalIP(), "127.0.0.1");
    EXPECT_EQ(m_Table.frees, 0);
}
}
