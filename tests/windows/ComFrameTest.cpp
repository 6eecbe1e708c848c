/*
 * Checks how ComCall and ComFetch turn the outcome of a callable into an HRESULT, an out value and
 * the thread's COM error object, and how ToCom and FromCom convert between automation types and
 * the driver's own. The frame tests return or throw from a lambda, compare the HRESULT, then read
 * the error back as a client would. That read takes the error object off the thread, so the order
 * of calls and reads matters. The conversion tests call the converters directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "BStr.h"
#include "ComConvert.h"
#include "ComFrame.h"
#include "ComPtr.h"
#include "VantErrors.h"

namespace Vant {
namespace {

// {75A47EAD-1FC0-41F9-991F-DBF89CAD9D92}, the default interface of the automation object.
constexpr GUID ErrorIid = {0x75A47EAD, 0x1FC0, 0x41F9, {0x99, 0x1F, 0xDB, 0xF8, 0x9C, 0xAD, 0x9D, 0x92}};

struct TErrorInfoSeen {
    bool Present = false;
    GUID Guid{};
    std::wstring Source, Description;
};

std::wstring Taken(BSTR Text)
{
    // Owned takes the string over and frees it on return, after the result has been copied out of
    // it. The copy goes by SysStringLen, so a NUL inside the text does not cut it short.
    const TBStr Owned(Text);
    return Text ? std::wstring(Text, SysStringLen(Text)) : std::wstring();
}

// What a client reads from the thread after a failed call.
TErrorInfoSeen ReadErrorInfo()
{
    TErrorInfoSeen Seen;
    TComPtr<IErrorInfo> Info;
    // S_FALSE, which is no failure code, means the thread holds no error, hence the comparison
    // with S_OK rather than a FAILED test.
    if (GetErrorInfo(0, Info.Out()) != S_OK || !Info) return Seen;
    Seen.Present = true;
    Info->GetGUID(&Seen.Guid);
    BSTR Text = nullptr;
    Info->GetSource(&Text);
    Seen.Source = Taken(Text);
    Text = nullptr;
    Info->GetDescription(&Text);
    Seen.Description = Taken(Text);
    return Seen;
}

// An earlier call's error, left on the thread.
void PlantStaleError()
{
    const TErrorOrigin Stale{IID_IUnknown, L"Stale.Source"};
    ComCall(&Stale, [] { throw EVantNoResponse(); });
    ASSERT_TRUE(ReadErrorInfo().Present);
    // The check above took the error off the thread, so the same call fails again to leave one for
    // the test.
    ComCall(&Stale, [] { throw EVantNoResponse(); });
}

class ComFrame : public ::testing::Test {
protected:
    const TErrorOrigin Origin{ErrorIid, L"Kelmora.VantrelFPrtCOM"};
};

TEST_F(ComFrame, AFailureCarriesItsErrorInformation)
{
    struct TCase {
        std::function<void()> Work;
        HRESULT Result;
        const wchar_t* Description;
    };
    // An operating system code is wrapped as a Win32 HRESULT: 5 becomes 0x80070000 | 5 =
    // 0x80070005. An exception that already holds an HRESULT keeps it. Where Description is null
    // the text is not compared.
    const TCase Cases[] = {
        {[] { throw EVantConnClosed(); }, HRESULT(0x8000FFFF), L"Соединение с ККМ не открыто"},
        {[] { throw EVantEcrError(3); }, HRESULT(0x8000FFFF), nullptr},
        {[] { throw ESystemError(5, u"Отказано в доступе"); }, HRESULT(0x80070005),
         L"Ошибка операционной системы:\r\nОтказано в доступе (5)"},
        {[] { throw EOleSysError(E_NOINTERFACE, u"Интерфейс не поддерживается"); }, E_NOINTERFACE,
         L"Интерфейс не поддерживается"},
        {[] { throw std::bad_alloc(); }, E_OUTOFMEMORY, L"Недостаточно памяти для выполнения операции"},
        {[] { throw 42; }, E_UNEXPECTED, L"Неизвестная ошибка"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(ComCall(&Origin, Case.Work), Case.Result);
        const TErrorInfoSeen Seen = ReadErrorInfo();
        ASSERT_TRUE(Seen.Present);
        EXPECT_TRUE(IsEqualGUID(Seen.Guid, ErrorIid));
        EXPECT_EQ(Seen.Source, L"Kelmora.VantrelFPrtCOM");
        if (Case.Description) {
            EXPECT_EQ(Seen.Description, Case.Description);
        }
        EXPECT_FALSE(ReadErrorInfo().Present) << "a client reads the error once";
    }
}

TEST_F(ComFrame, SuccessAnswersWhatTheWorkAnswers)
{
    // Work that returns nothing counts as S_OK; a returned HRESULT passes through unchanged, even
    // a failure that was not thrown.
    EXPECT_EQ(ComCall(&Origin, [] {}), S_OK);
    EXPECT_EQ(ComCall(&Origin, [] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(ComCall(&Origin, [] { return CLASS_E_NOAGGREGATION; }), CLASS_E_NOAGGREGATION);
}

TEST_F(ComFrame, AFailureWithoutErrorObjectClearsTheThreads)
{
    PlantStaleError();
    EXPECT_EQ(ComCall(nullptr, [] { throw EVantConnClosed(); }), E_UNEXPECTED);
    EXPECT_FALSE(ReadErrorInfo().Present);

    PlantStaleError();
    EXPECT_EQ(ComFetch(&Origin, static_cast<LONG*>(nullptr), [] { return LONG(1); }), E_POINTER);
    EXPECT_FALSE(ReadErrorInfo().Present);
}

TEST_F(ComFrame, AnOutValueIsSetOnEntry)
{
    BSTR Text = reinterpret_cast<BSTR>(0x1234);  // the caller's garbage
    // The return type is spelled out because a lambda that only throws would be deduced as void.
    EXPECT_EQ(ComFetch(&Origin, &Text, []() -> BSTR { throw EVantConnClosed(); }), E_UNEXPECTED);
    EXPECT_EQ(Text, nullptr);

    LONG Number = 77;
    EXPECT_EQ(ComFetch(&Origin, &Number, []() -> LONG { throw EVantConnClosed(); }), E_UNEXPECTED);
    EXPECT_EQ(Number, 0);

    EXPECT_EQ(ComFetch(&Origin, &Number, [] { return ToCom(int32_t(-5)); }), S_OK);
    EXPECT_EQ(Number, -5);
    EXPECT_EQ(ComFetch(&Origin, &Text, [] { return ToCom(TTextView(u"Чек")); }), S_OK);
    TBStr Owned(Text);
    EXPECT_EQ(std::wstring(Text, SysStringLen(Text)), L"Чек");
}

// A text longer than a BSTR can hold is refused before a byte of it is read.
TEST_F(ComFrame, AResultTooLongForABStrIsOutOfMemory)
{
    const char16_t Start[1] = {u'x'};
    // 0x80000000 characters of two bytes are 4 GiB, more than the 32-bit byte count in front of a
    // BSTR can hold. Only one character really exists behind the view, so reading by its length
    // would run off the array.
    const TTextView TooLong(Start, size_t(0x80000000u));
    BSTR Text = reinterpret_cast<BSTR>(0x1234);
    EXPECT_EQ(ComFetch(&Origin, &Text, [&] { return ToCom(TooLong); }), E_OUTOFMEMORY);
    EXPECT_EQ(Text, nullptr);
    EXPECT_EQ(ReadErrorInfo().Description, L"Недостаточно памяти для выполнения операции");
}

TEST(ComConvert, EachAutomationType)
{
    // Nonzero is true on the way in, but true goes out as -1, which is VARIANT_TRUE.
    EXPECT_TRUE(FromCom(VARIANT_BOOL(1)));
    EXPECT_TRUE(FromCom(VARIANT_BOOL(-1)));
    EXPECT_FALSE(FromCom(VARIANT_BOOL(0)));
    EXPECT_EQ(ToCom(true), -1);
    EXPECT_EQ(ToCom(false), 0);

    EXPECT_EQ(FromCom(LONG(256)), 256);
    EXPECT_EQ(ToCom(int32_t(-2147483647 - 1)), LONG(-2147483647 - 1));

    // CY counts ten-thousandths, so a raw 12345 is 1.2345, and the integer crosses unscaled.
    CY Money;
    Money.int64 = -123456789012345;
    EXPECT_EQ(FromCom(Money).Raw(), -123456789012345);
    EXPECT_EQ(ToCom(TMoney::FromRaw(12345)).int64, 12345);

    EXPECT_EQ(FromCom(BSTR(nullptr)), u"");
    TBStr WithNul(SysAllocStringLen(L"a\0b", 3));
    EXPECT_EQ(FromCom(WithNul.Get()), TText(u"a\0b", 3));
    TBStr Out(ToCom(TTextView(u"x\0y", 3)));
    EXPECT_EQ(SysStringLen(Out.Get()), 3u);
    EXPECT_EQ(std::wstring(Out.Get(), 3), std::wstring(L"x\0y", 3));
    TBStr Empty(ToCom(TTextView()));
    ASSERT_NE(Empty.Get(), nullptr);  // an empty result is a string, not NULL
    EXPECT_EQ(SysStringLen(Empty.Get()), 0u);
}

}  // namespace
}  // namespace Vant
