/*
 * Checks what a caller can read from a thrown driver error: its code, its extended code, its exact
 * Russian message and the group it can be caught by. Plain classes are compared in a table, and
 * those that take a detail or a device code are built one by one, because the extra text is joined
 * in different places. Most codes are written as bare numbers, so renumbering a constant fails
 * here even if all the code using it is changed along with it. No driver or printer is involved.
 */
#include <gtest/gtest.h>

#include "VantErrors.h"

namespace Vant {
namespace {

TEST(Errors, ClassesCarryTheirCodesAndFixedTexts)
{
    struct TCase {
        // Held by value as the base class, so each derived object is sliced on its way into the
        // table. Code, CodeEx and Message must therefore come from what the base itself stores; an
        // override in a derived class would be lost here.
        EVantError E;
        int32_t Code;
        const char16_t* Message;
    };
    const TCase Cases[] = {
        {EVantRequestAborted(), -1, u"Выполнение запроса было прервано"},
        {EVantConnOpened(), 1, u"Соединение с ККМ не закрыто"},
        {EVantConnClosed(), 2, u"Соединение с ККМ не открыто"},
        {EVantNoResponse(), 3, u"ККМ не отвечает"},
        {EVantUnknownDevice(), 4, u"ККМ не опознана"},
        {EVantUnsupported(), 6, u"Операция не поддерживается используемой ККМ"},
        {EVantDocOverflow(), 7, u"Слишком большое число позиций чека или реквизитов документа"},
        {EVantNoDocument(), 8, u"Нет открытого фискального документа"},
        {EVantDocOpened(), 9, u"Фискальный документ уже открыт"},
        {EVantForbidden(), 10,
         u"Операция не допустима в контексте открытого типа документа, вида финансовой операции или "
         u"типа оплаты"},
        {EVantForbiddenVersion(), 11,
         u"Операция не поддерживается используемой ККМ в контексте открытого типа документа, вида "
         u"финансовой операции или типа оплаты"},
        {EVantOperationCancelled(), 20, u"Операция была отменена"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(Case.E.Code(), Case.Code);
        // A class built without arguments has no extended code, and zero stands for that.
        EXPECT_EQ(Case.E.CodeEx(), 0);
        EXPECT_EQ(Case.E.Message(), Case.Message);
    }
}

// The detail is appended as given, with no separator added, so the caller's text must bring its
// own colon and line break.
TEST(Errors, DetailFollowsTheFixedTextDirectly)
{
    const EVantInvalidArg E(1, u":\r\nневерный номер порта");
    EXPECT_EQ(E.Code(), 14);
    EXPECT_EQ(E.CodeEx(), 1);
    EXPECT_EQ(E.Message(), u"Неверное значение аргумента:\r\nневерный номер порта");

    EXPECT_EQ(EVantForbidden(u":\r\nоплата").Message(),
              u"Операция не допустима в контексте открытого типа документа, вида финансовой операции или "
              u"типа оплаты:\r\nоплата");

    const EVantDuplication D(7, u":\r\nитог");
    EXPECT_EQ(D.Code(), 12);
    EXPECT_EQ(D.CodeEx(), 7);
    EXPECT_EQ(D.Message(), u"Дублирование реквизита в открытом документе не допустимо:\r\nитог");

    // An empty detail leaves the fixed text alone, with no colon at its end.
    const EVantNoProperty P(3, {});
    EXPECT_EQ(P.Code(), 13);
    EXPECT_EQ(P.CodeEx(), 3);
    EXPECT_EQ(P.Message(), u"В документе отсутствует обязательный реквизит");
}

// The device's code stands in parentheses after its description. A code with no description, such
// as 200, gives the bare title and the number, without a colon.
TEST(Errors, DeviceErrorMessageNamesTheCodeWithItsSign)
{
    EXPECT_EQ(EVantEcrError(10).Message(), u"Ошибка ККМ:\r\nоперация прервана пользователем (10)");
    // The sign is part of the lookup as well as of the printed number: -13 has a description of
    // its own.
    EXPECT_EQ(EVantEcrError(-13).Message(), u"Ошибка ККМ:\r\nбуфер журнала пуст (-13)");
    EXPECT_EQ(EVantEcrError(200).Message(), u"Ошибка ККМ (200)");
    EXPECT_EQ(EVantEcrError(-200).Message(), u"Ошибка ККМ (-200)");
    EXPECT_EQ(EVantEcrError(157).Message(), u"Ошибка ККМ:\n\rПоследний документ не напечатан. (157)");
    // Here the detail follows the code after a space, unlike the classes above, where it follows
    // the fixed text directly.
    EXPECT_EQ(EVantEcrError(2, u"при закрытии").Message(), u"Ошибка ККМ:\r\nне закрыта смена (2) при закрытии");
    // Code is 18 for a device error, and the device's own number is found in CodeEx.
    EXPECT_EQ(EVantEcrError(2).Code(), 18);
    EXPECT_EQ(EVantEcrError(2).CodeEx(), 2);
}

// Callers may catch a whole group by its base class, so moving a class to another base changes
// which handlers see it.
TEST(Errors, GroupsCatchTheirMembers)
{
    // Runs the throwing call and tells whether the group's handler took it. The second handler
    // swallows anything else, so a class outside the group gives false instead of ending the test.
    const auto IsConnection = [](auto&& Raise) {
        try {
            Raise();
        } catch (const EVantConnection&) {
            return true;
        } catch (...) {
        }
        return false;
    };
    const auto IsDocument = [](auto&& Raise) {
        try {
            Raise();
        } catch (const EVantDocError&) {
            return true;
        } catch (...) {
        }
        return false;
    };
    EXPECT_TRUE(IsConnection([] { throw EVantRequestAborted(); }));
    EXPECT_TRUE(IsConnection([] { throw EVantConnOpened(); }));
    EXPECT_TRUE(IsConnection([] { throw EVantConnClosed(); }));
    EXPECT_TRUE(IsConnection([] { throw EVantNoResponse(); }));
    EXPECT_TRUE(IsConnection([] { throw EVantUnknownDevice(); }));
    EXPECT_FALSE(IsConnection([] { throw EVantUnsupported(); }));

    EXPECT_TRUE(IsDocument([] { throw EVantDocOverflow(); }));
    EXPECT_TRUE(IsDocument([] { throw EVantNoDocument(); }));
    EXPECT_TRUE(IsDocument([] { throw EVantDocOpened(); }));
    EXPECT_TRUE(IsDocument([] { throw EVantForbidden(); }));
    EXPECT_TRUE(IsDocument([] { throw EVantForbiddenVersion(); }));
    EXPECT_TRUE(IsDocument([] { throw EVantDuplication(1, {}); }));
    EXPECT_TRUE(IsDocument([] { throw EVantNoProperty(1, {}); }));
    // A bad argument belongs to no document, so code that handles document errors must not catch
    // it.
    EXPECT_FALSE(IsDocument([] { throw EVantInvalidArg(VANT_IAE_INVALID_PORT_NUM); }));
}

// The caller supplies the system's text; the class puts its title before it and the number after
// it, the same shape as a device error.
TEST(Errors, SystemErrorNamesTheSystemTextAndCode)
{
    const ESystemError E(5, u"Отказано в доступе.");
    EXPECT_EQ(E.ErrorCode(), 5);
    EXPECT_EQ(E.Message(), u"Ошибка операционной системы:\r\nОтказано в доступе. (5)");
}

}  // namespace
}  // namespace Vant
