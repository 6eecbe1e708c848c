/*
 * Checks how a caught exception becomes a COM failure code and a description. The table tests hold
 * each exception as a std::exception_ptr, so one loop can hand unrelated classes, and even an int,
 * to ComFailureOf and compare its Result or its Description. The other tests call
 * DefaultSafeCallResult and KvComSafeException directly: the first supplies a result for an
 * exception, the second overrides a given result by class or hands it back. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "KvComUtils.h"
#include "VantErrors.h"

namespace Vant {
namespace {

// A class below a listed one maps as its ancestor does.
class EOleDerived : public EOleSysError {
public:
    using EOleSysError::EOleSysError;
};

// The default result of E serves as the result given to KvComSafeException. E goes by reference,
// so its derived class is still there to be tested in both calls.
HResult Mapped(const std::exception& E) { return KvComSafeException(E, DefaultSafeCallResult(E)); }

TEST(ComErrorMapping, EachRowByTheClassOfTheException)
{
    // Expected is unsigned because the failure codes have the top bit set, and Name is what tells
    // a failed row from the others.
    struct TCase {
        const char* Name;
        std::exception_ptr E;
        uint32_t Expected;
    };
    // The system error rows show that the bits are joined without cutting the code to 16 bits:
    // 0x20010002 with 0x80070000 gives 0xA0070002, and code 0 gives 0x80070000, still a failure.
    const TCase Cases[] = {
        {"OLE error E_NOINTERFACE", std::make_exception_ptr(EOleSysError(HResult(0x80004002), u"x")), 0x80004002},
        {"below the OLE error", std::make_exception_ptr(EOleDerived(HResult(0x80040154), u"x")), 0x80040154},
        {"system error 5", std::make_exception_ptr(ESystemError(5, u"отказано")), 0x80070005},
        {"system error 0 still fails", std::make_exception_ptr(ESystemError(0, u"")), 0x80070000},
        {"upper bits of a system code stay", std::make_exception_ptr(ESystemError(0x20010002, u"")), 0xA0070002},
        {"out of memory", std::make_exception_ptr(EOutOfMemory()), 0x8007000E},
        {"the language's out of memory", std::make_exception_ptr(std::bad_alloc()), 0x8007000E},
        {"access violation", std::make_exception_ptr(EAccessViolation(u"x")), 0x80004003},
        {"variant array locked", std::make_exception_ptr(EVariantArrayLockedError(u"x")), 0x8002000D},
        {"variant bad index", std::make_exception_ptr(EVariantBadIndexError(u"x")), 0x8002000B},
        {"variant bad type", std::make_exception_ptr(EVariantBadVarTypeError(u"x")), 0x80020008},
        {"variant invalid argument", std::make_exception_ptr(EVariantInvalidArgError(u"x")), 0x80070057},
        {"variant invalid operation", std::make_exception_ptr(EVariantInvalidOpError(u"x")), 0x800710DD},
        {"variant not implemented", std::make_exception_ptr(EVariantNotImplError(u"x")), 0x80004001},
        {"variant out of memory", std::make_exception_ptr(EVariantOutOfMemoryError(u"x")), 0x8007000E},
        {"variant overflow", std::make_exception_ptr(EVariantOverflowError(u"x")), 0x8002000A},
        {"variant type cast", std::make_exception_ptr(EVariantTypeCastError(u"x")), 0x80020005},
        {"the variant root is no row", std::make_exception_ptr(EVariantError(u"x")), 0x8000FFFF},
        {"a driver error", std::make_exception_ptr(EVantConnClosed()), 0x8000FFFF},
        {"a device error", std::make_exception_ptr(EVantEcrError(3)), 0x8000FFFF},
        {"integer overflow", std::make_exception_ptr(EIntOverflow()), 0x8000FFFF},
        {"a plain exception", std::make_exception_ptr(std::runtime_error("x")), 0x8000FFFF},
        {"no std::exception at all", std::make_exception_ptr(42), 0x8000FFFF},
    };
    for (const auto& Case : Cases) EXPECT_EQ(uint32_t(ComFailureOf(Case.E).Result), Case.Expected) << Case.Name;
}

// A success code in an OLE error would report a failed call as done.
TEST(ComErrorMapping, AnOleErrorPassesOnlyAFailureCode)
{
    // All three codes have the top bit clear, which COM reads as success, and 1 and 0x00040000
    // show that a check for zero alone is not enough.
    for (const HResult Code : {HResult(0), HResult(1), HResult(0x00040000)}) {
        const EOleSysError E(Code, u"x");
        EXPECT_EQ(uint32_t(DefaultSafeCallResult(E)), 0x8000FFFFu) << Code;
        EXPECT_EQ(uint32_t(Mapped(E)), 0x8000FFFFu) << Code;
        // The result given comes back unchanged here, so the 0x8000FFFF above is from
        // DefaultSafeCallResult.
        EXPECT_EQ(uint32_t(KvComSafeException(E, HResult(0x80004005))), 0x80004005u) << Code;
    }
    EXPECT_EQ(uint32_t(DefaultSafeCallResult(EOleSysError(HResult(0x80030002), u"x"))), 0x80030002u);
}

TEST(ComErrorMapping, UnlistedClassesTakeTheResultGiven)
{
    // EVantNoResponse has no row, so the given result stands; EOutOfMemory has one, which wins
    // over it.
    EXPECT_EQ(uint32_t(KvComSafeException(EVantNoResponse(), HResult(0x80004005))), 0x80004005u);
    EXPECT_EQ(uint32_t(KvComSafeException(EOutOfMemory(), HResult(0x80004005))), 0x8007000Eu);
}

// The description is the text the driver records as ErrMessage for the same failure.
TEST(ComErrorMapping, DescriptionIsTheDriversMessage)
{
    struct TCase {
        std::exception_ptr E;
        const char16_t* Description;
    };
    // EVantInvalidArg appends its detail to the fixed text, so the detail brings its own colon and
    // line break. The "x" of the runtime_error does not reach the description.
    const TCase Cases[] = {
        {std::make_exception_ptr(EVantConnClosed()), u"Соединение с ККМ не открыто"},
        {std::make_exception_ptr(EVantInvalidArg(1, u":\r\nневерный номер порта")),
         u"Неверное значение аргумента:\r\nневерный номер порта"},
        {std::make_exception_ptr(EOleSysError(HResult(0x80004002), u"Интерфейс не поддерживается")),
         u"Интерфейс не поддерживается"},
        {std::make_exception_ptr(std::bad_alloc()), u"Недостаточно памяти для выполнения операции"},
        {std::make_exception_ptr(std::runtime_error("x")), u"Неизвестная ошибка"},
        {std::make_exception_ptr(42), u"Неизвестная ошибка"},
    };
    for (const auto& Case : Cases) EXPECT_EQ(ComFailureOf(Case.E).Description, Case.Description);
}

}  // namespace
}  // namespace Vant
