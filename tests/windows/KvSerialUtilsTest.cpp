// The serial port list over a SERIALCOMM key the test writes itself. It
// changes the machine's registry, so it runs only in a Wine prefix of its own
// (scripts/wine-pty-test with no peer); no port is ever opened.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "Exceptions.h"
#include "KvSerialUtils.h"

namespace Vant {
namespace {

constexpr wchar_t SerialComm[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";

// The key as the test fills it, emptied of the ports Wine listed. Like the
// rest of HARDWARE it lives only as long as the system runs.
class KvSerialPortsList : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* Own = std::getenv("VANT_OWN_PREFIX");
        if (!Own || std::string(Own) != "1") GTEST_SKIP() << "changes the registry: run through scripts/wine-pty-test";
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SerialComm, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &FKey, nullptr),
                  ERROR_SUCCESS);
        wchar_t Name[16384];
        for (DWORD Length = DWORD(std::size(Name));
             RegEnumValueW(FKey, 0, Name, &Length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
             Length = DWORD(std::size(Name))) {
            ASSERT_EQ(RegDeleteValueW(FKey, Name), ERROR_SUCCESS);
        }
    }
    void TearDown() override
    {
        if (FKey) RegCloseKey(FKey);
    }

    // Data exactly as given, Bytes long: no NUL is added.
    void SetValue(const wchar_t* Name, DWORD Type, const void* Data, size_t Bytes) const
    {
        ASSERT_EQ(RegSetValueExW(FKey, Name, 0, Type, static_cast<const BYTE*>(Data), DWORD(Bytes)), ERROR_SUCCESS);
    }
    void SetPort(const wchar_t* Name, const std::wstring& Port) const
    {
        SetValue(Name, REG_SZ, Port.c_str(), (Port.size() + 1) * sizeof(wchar_t));
    }

    HKEY FKey = nullptr;
};

TEST_F(KvSerialPortsList, AppendsInTheRegistrysOrderWithTheirNumbers)
{
    // Listed in the order of their names as they were written; not in the order of the ports.
    SetPort(L"\\Device\\Serial0", L"COM1");
    SetPort(L"\\Device\\Serial1", L"COM3");
    SetPort(L"\\Device\\Serial2", L"CNCA0");
    SetPort(L"\\Device\\Serial3", L"com12");
    SetPort(L"\\Device\\Serial4", L"COM10");
    SetPort(L"\\Device\\Serial5", L"COM2");
    const TSerialPortsList Ports = {
        {u"COM1", 1}, {u"COM3", 3}, {u"CNCA0", 0}, {u"com12", 12}, {u"COM10", 10}, {u"COM2", 2},
    };

    TSerialPortsList List = {{u"LPT1", 0}};  // the caller's own entry stays, first
    KvGetSerialPortsList(List);
    TSerialPortsList Expected = {{u"LPT1", 0}};
    Expected.insert(Expected.end(), Ports.begin(), Ports.end());
    EXPECT_EQ(List, Expected);

    KvGetSerialPortsList(List);  // not cleared: every port twice
    Expected.insert(Expected.end(), Ports.begin(), Ports.end());
    EXPECT_EQ(List, Expected);
}

// What a driver may leave in a value: no NUL at its end, text after one, an
// odd byte at its end, an expandable string.
TEST_F(KvSerialPortsList, ATextEndsAtItsFirstNulOrAtItsData)
{
    SetValue(L"a", REG_SZ, L"COM4", 4 * sizeof(wchar_t));
    SetValue(L"b", REG_SZ, L"COM5\0COM6", 10 * sizeof(wchar_t));
    SetValue(L"c", REG_SZ, L"COM7\x4141", 4 * sizeof(wchar_t) + 1);
    SetValue(L"d", REG_EXPAND_SZ, L"COM8", 5 * sizeof(wchar_t));
    SetValue(L"e", REG_SZ, L"", 0);

    TSerialPortsList List;
    KvGetSerialPortsList(List);
    EXPECT_EQ(List, (TSerialPortsList{{u"COM4", 4}, {u"COM5", 5}, {u"COM7", 7}, {u"COM8", 8}, {u"", 0}}));
}

TEST_F(KvSerialPortsList, AValueThatIsNoTextIsRefusedByNameAndThePortsBeforeItStay)
{
    SetPort(L"\\Device\\Serial0", L"COM1");
    const DWORD Number = 3;
    SetValue(L"\\Device\\Serial1", REG_DWORD, &Number, sizeof Number);
    SetPort(L"\\Device\\Serial2", L"COM2");

    TSerialPortsList List;
    try {
        KvGetSerialPortsList(List);
        FAIL() << "nothing raised";
    } catch (const ERegistryError& E) {
        EXPECT_EQ(E.Message(), u"Invalid data type for '\\Device\\Serial1'");
    }
    EXPECT_EQ(List, (TSerialPortsList{{u"COM1", 1}}));

    // Text in another form is no text either.
    ASSERT_EQ(RegDeleteValueW(FKey, L"\\Device\\Serial1"), ERROR_SUCCESS);
    SetValue(L"\\Device\\Serial1", REG_MULTI_SZ, L"COM3\0", 6 * sizeof(wchar_t));
    EXPECT_THROW(KvGetSerialPortsList(List), ERegistryError);
}

TEST_F(KvSerialPortsList, NoKeyNoPortsNoError)
{
    RegCloseKey(std::exchange(FKey, nullptr));
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, SerialComm), ERROR_SUCCESS);
    TSerialPortsList List = {{u"COM1", 1}};
    KvGetSerialPortsList(List);
    EXPECT_EQ(List, (TSerialPortsList{{u"COM1", 1}}));
}

}  // namespace
}  // namespace Vant
