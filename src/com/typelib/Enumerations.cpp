// The enumerations of the library, in its order. The masks of the status
// flags are made from their bit numbers, and the codes of the device errors,
// the refused arguments and the malformed answers take their names and texts
// from the driver's message table, so that a text is changed in one place.

#include <algorithm>
#include <stdexcept>

#include "MessageTable.h"
#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

// One constant of an enumeration as written in this file. Value is the published number in most
// tables, a bit number in the two tables of status bits, and an error code in the extra rows. The
// views point to string literals, so rows can be constexpr and are copied into owning strings
// later.
struct TValueRow {
    std::string_view Name;
    int32_t Value;
    std::u16string_view Help;
};

// clang-format off
constexpr TValueRow OperTypeRows[] = {
    {"votUnknown", 0, u"Операция не задана"},
    {"votSale", 1, u"Продажа"},
    {"votRefund", 2, u"Возврат"},
    {"votRefundCashless", 3, u"Возврат безналичной оплаты"},
    {"votVoid", 4, u"Аннулирование"},
    {"votCashIn", 5, u"Внесение денег в кассу"},
    {"votCashOut", 6, u"Выплата денег из кассы"},
    {"votBuying", 7, u"Покупка"},
    {"votBuyingRefund", 8, u"Возврат покупки"},
    {"votBuyingVoid", 9, u"Аннулирование покупки"},
    {"votDayOpening", 10, u"Открытие смены"},
    {"votXReport", 11, u"X-отчёт"},
    {"votZReport", 12, u"Z-отчёт"},
};

// The mixed payments are values of their own and not sums of flags: 3 is cash with credit,
// although 1 + 2 would read as credit with card. Compare the whole value and do not test bits.
constexpr TValueRow PayTypeRows[] = {
    {"vptCash", 0, u"Наличными"},
    {"vptCredit", 1, u"В кредит"},
    {"vptCard", 2, u"Платёжной картой"},
    {"vptCashCredit", 3, u"Наличными и в кредит"},
    {"vptCashCard", 4, u"Наличными и платёжной картой"},
};

// These are choices, not flags: 2 alone means the number and the name together.
constexpr TValueRow OperInfoRows[] = {
    {"voiNumber", 0, u"Номер оператора"},
    {"voiName", 1, u"Имя оператора"},
    {"voiNumberName", 2, u"Номер и имя оператора"},
};

// Each voiding type is the plain type plus 3: an item is 0 and its voiding 3, a percentage
// adjustment 1 and 4, an amount adjustment 2 and 5.
constexpr TValueRow ItemTypeRows[] = {
    {"vitItem", 0, u"Позиция"},
    {"vitPercentAdj", 1, u"Процентная скидка или надбавка"},
    {"vitAmountAdj", 2, u"Суммовая скидка или надбавка"},
    {"vitVoidItem", 3, u"Аннулирование позиции"},
    {"vitVoidPercentAdj", 4, u"Аннулирование процентной скидки или надбавки"},
    {"vitVoidAmountAdj", 5, u"Аннулирование суммовой скидки или надбавки"},
};

constexpr TValueRow ProtocolRows[] = {
    {"vprUnknown", 0, u"Протокол не определён"},
    {"vprBS", 1, u"Протокол BS"},
    {"vprXOnXoff", 2, u"Протокол XON/XOFF"},
};

// The help strings reach the library character by character. Replacing the Latin K of the two
// marked rows with the Cyrillic letter looks the same on the screen but changes the published
// text.
constexpr TValueRow EcrModelRows[] = {
    {"vemUnknown", 0, u"Не известна"},
    {"vem731_1F", 1, u"Вантрел-731.1Ф"},
    {"vemKorumF", 2, u"Вантрел-КОРУМ-Ф"},
    {"vemQTK", 3, u"Вантрел QT-K"},    // the final K is Latin
    {"vem731_1K", 4, u"Вантрел-731.1K"},  // the final K is Latin
    {"vem731_1FMD", 5, u"Вантрел-731.1Ф Тарлен молдавская версия"},
    {"vemKorumK", 6, u"Вантрел-КОРУМ-К"},
    {"vem736K", 7, u"Вантрел-736К"},
    {"vem739K", 8, u"Вантрел-739К"},
    {"vem739FAZ", 9, u"Вантрел-739Ф азербайджанская версия"},
    {"vemPLVF", 10, u"Тарлен ПЛВ-Ф"},
};

// The values do not simply grow with the progress of a document. The three buffer states, 6 to 8,
// come after the completed payment, so a test such as "at least 3" takes them in as well.
constexpr TValueRow DocStatusRows[] = {
    {"vdsUnknown", 0, u"Состояние не известно"},
    {"vdsClosed", 1, u"Документ закрыт"},
    {"vdsCached", 2, u"Составной чек накапливается в драйвере"},
    {"vdsOpened", 3, u"Документ открыт"},
    {"vdsTotal", 4, u"Подведён итог"},
    {"vdsCompleted", 5, u"Оплата завершена"},
    {"vdsReceipt", 6, u"Открыт буфер чека"},
    {"vdsCustom", 7, u"Открыт буфер документа свободного формата"},
    {"vdsForm", 8, u"Открыт буфер документа по программируемой форме"},
};

// These rows are ready masks, each a single bit, and can be combined: 1 | 2 = 3 prints on the
// receipt tape, turned by 180 degrees. They go through Values and not Masks, since the shift is
// already done.
constexpr TValueRow DocFlagsRows[] = {
    {"VANT_DOCF_PRINT_RECEIPT", 1, u"Печатать на чековой ленте, а не на подкладном документе"},
    {"VANT_DOCF_REVERSE", 2, u"Повернуть документ на 180 градусов"},
    {"VANT_DOCF_BOTTOM_REJ", 4, u"Выдать подкладной документ вниз"},
};

// The fonts are numbers kept in the three lowest bits, not flags: 3 is the 10x30 font and not a
// mix of others, so the font is read with the mask 7 and compared whole. From 8 upwards each row
// is a single bit. Underlined 10x30 of double width is 3 | 8 | 32 = 43.
constexpr TValueRow PropFlagsRows[] = {
    {"VANT_PROPF_FONT_14X30", 2, u"Шрифт 14x30"},
    {"VANT_PROPF_FONT_10X30", 3, u"Шрифт 10x30"},
    {"VANT_PROPF_FONT_9X9", 4, u"Шрифт 9x9"},
    {"VANT_PROPF_DOUBLE_WIDTH", 8, u"Двойная ширина"},
    {"VANT_PROPF_DOUBLE_HEIGHT", 16, u"Двойная высота"},
    {"VANT_PROPF_UNDERLINE", 32, u"Подчёркивание"},
    {"VANT_PROPF_NO_ORIGINAL", 64, u"Не печатать в оригинале"},
    {"VANT_PROPF_NO_COPY", 128, u"Не печатать в копиях"},
    {"VANT_PROPF_JOURNAL_LINE1", 256, u"Первая строка контрольной ленты"},
    {"VANT_PROPF_JOURNAL_LINE2", 512, u"Вторая строка контрольной ленты"},
    {"VANT_PROPF_NO_JOURNAL", 1024, u"Не печатать на контрольной ленте"},
    {"VANT_PROPF_VOIDED", 2048, u"Аннулированный реквизит"},
};

// Zero is the only value that says the connection is not open. An open connection at rest is 1, so
// a nonzero state does not mean that an exchange is going on.
constexpr TValueRow ConnStateRows[] = {
    {"vcsNone", 0, u"Соединение не открыто"},
    {"vcsIdle", 1, u"Соединение открыто, обмена нет"},
    {"vcsWriting", 2, u"Передача данных в ККМ"},
    {"vcsReading", 3, u"Приём данных от ККМ"},
    {"vcsNoResponse", 4, u"ККМ не отвечает"},
    {"vcsPrinterError", 5, u"Ошибка принтера"},
    {"vcsDisplayError", 6, u"Ошибка дисплея покупателя"},
};

// The tax names count from 0 and their texts from the first rate, so rate number n has the value
// 14 + n: the first is VANT_PT_TAX0 with 15, the fifth VANT_PT_TAX4 with 19. The numbering is not
// continuous; after 24 it goes on at 98.
constexpr TValueRow DocPropertyTypeRows[] = {
    {"VANT_PT_SERIAL_NUMBER", 0, u"Заводской номер ККМ"},
    {"VANT_PT_HEADER_LINE1", 1, u"Первая строка клише"},
    {"VANT_PT_HEADER_LINE2", 2, u"Вторая строка клише"},
    {"VANT_PT_HEADER_LINE3", 3, u"Третья строка клише"},
    {"VANT_PT_HEADER_LINE4", 4, u"Четвёртая строка клише"},
    {"VANT_PT_DATE_TIME", 5, u"Дата и время"},
    {"VANT_PT_OPER_INFO", 6, u"Сведения об операторе"},
    {"VANT_PT_DOC_NUMBER", 7, u"Номер документа"},
    {"VANT_PT_RECEIPT_NUMBER", 8, u"Номер чека"},
    {"VANT_PT_ACCOUNT", 9, u"Номер счёта"},
    {"VANT_PT_TAX_PAYER_NUMBER", 10, u"ИНН владельца ККМ"},
    {"VANT_PT_ITEM", 11, u"Позиция"},
    {"VANT_PT_TOTAL", 12, u"Итог"},
    {"VANT_PT_PAY", 13, u"Оплата"},
    {"VANT_PT_CHANGE", 14, u"Сдача"},
    {"VANT_PT_TAX0", 15, u"Сумма налога по первой ставке"},
    {"VANT_PT_TAX1", 16, u"Сумма налога по второй ставке"},
    {"VANT_PT_TAX2", 17, u"Сумма налога по третьей ставке"},
    {"VANT_PT_TAX3", 18, u"Сумма налога по четвёртой ставке"},
    {"VANT_PT_TAX4", 19, u"Сумма налога по пятой ставке"},
    {"VANT_PT_FISCAL_SIGN", 20, u"Фискальный признак"},
    {"VANT_PT_ADJUSTMENT", 21, u"Скидка или надбавка"},
    {"VANT_PT_EKLZ_DATA", 22, u"Данные ЭКЛЗ"},
    {"VANT_PT_GRAPHIC_HEADER", 23, u"Графическое клише"},
    {"VANT_PT_REG_NUMBER", 24, u"Регистрационный номер ККМ"},
    {"VANT_PT_BARCODE", 98, u"Штрихкод"},
    {"VANT_PT_CUSTOM", 99, u"Произвольный текст"},
};

// The general codes have their texts here, not in the message table. Three of them are detailed by
// enumerations of their own: 14 by the refused arguments, 15 by the malformed answers and 18 by
// the device errors.
constexpr TValueRow ErrorCodeRows[] = {
    {"VANT_SUCCESS", 0, u"Нет ошибки"},
    {"VANT_ERR_CONN_OPENED", 1, u"Соединение с ККМ уже открыто"},
    {"VANT_ERR_CONN_CLOSED", 2, u"Соединение с ККМ не открыто"},
    {"VANT_ERR_NO_RESPONSE", 3, u"ККМ не отвечает"},
    {"VANT_ERR_UNKNOWN_DEVICE", 4, u"ККМ не опознана"},
    {"VANT_ERR_NO_CONVERSION", 5, u"Значение не преобразуется"},
    {"VANT_ERR_UNSUPPORTED", 6, u"Операция не поддерживается ККМ"},
    {"VANT_ERR_DOC_OVERFLOW", 7, u"Слишком много позиций или реквизитов документа"},
    {"VANT_ERR_NO_DOCUMENT", 8, u"Нет открытого документа"},
    {"VANT_ERR_DOC_OPENED", 9, u"Документ уже открыт"},
    {"VANT_ERR_DOC_FORBIDDEN", 10, u"Операция не допустима в открытом документе"},
    {"VANT_ERR_DOC_FORBIDDEN_VERSION", 11, u"Операция не допустима в открытом документе на этой ККМ"},
    {"VANT_ERR_DUPLICATION", 12, u"Реквизит уже есть в документе"},
    {"VANT_ERR_NO_PROPERTY", 13, u"В документе нет обязательного реквизита"},
    {"VANT_ERR_INVALID_ARG", 14, u"Неверное значение аргумента"},
    {"VANT_ERR_BAD_RESPONSE", 15, u"Неверный ответ ККМ"},
    {"VANT_ERR_OUT_OF_MEMORY", 16, u"Недостаточно памяти"},
    {"VANT_ERR_OS_ERROR", 17, u"Ошибка операционной системы"},
    {"VANT_ERR_ECR_ERROR", 18, u"Ошибка ККМ"},
    {"VANT_ERR_UNKNOWN", 999, u"Неизвестная ошибка"},
};

// Single-bit masks that can be combined: 2 | 4 = 6 asks for totals by operator and by department.
constexpr TValueRow ReportFlagsRows[] = {
    {"VANT_REPF_NO_ZEROES", 1, u"Не печатать нулевые счётчики"},
    {"VANT_REPF_ACCUMULATE_OPER", 2, u"Итоги по операторам"},
    {"VANT_REPF_ACCUMULATE_DEP", 4, u"Итоги по отделам"},
};

// This table feeds two enumerations: Values publishes the bit numbers and Masks the flags made
// from them. A row added or a text changed here therefore shows in both, and each name must begin
// with VANT_SBIT_.
constexpr TValueRow EcrStatusBitsRows[] = {
    {"VANT_SBIT_DAY_OPENED", 0, u"Смена открыта"},
    {"VANT_SBIT_BUFFER_ATTENTION", 1, u"Буфер копии документа близок к заполнению"},
    {"VANT_SBIT_FISCAL_ECR", 2, u"ККМ фискализирована"},
    {"VANT_SBIT_FISCAL_ATTENTION", 3, u"Фискальная память близка к заполнению"},
    {"VANT_SBIT_FISCAL_FULL", 4, u"Фискальная память заполнена"},
    {"VANT_SBIT_DOC_COPY", 5, u"Есть копия последнего документа"},
    {"VANT_SBIT_NARROW_PAPER", 6, u"Узкая лента"},
    {"VANT_SBIT_GRAPHIC_HEADER", 7, u"Графическое клише включено"},
};

// Used twice like the table above, with the prefix VANT_DSBIT_. Bit 29 has no row. The highest
// one, 30, gives the mask 1073741824, which is still positive as an int32_t; bit 31 would come out
// negative.
constexpr TValueRow DevStatusBitsRows[] = {
    {"VANT_DSBIT_CASH_DRAWER", 0, u"Контакт денежного ящика замкнут"},
    {"VANT_DSBIT_OFFLINE", 1, u"Принтер не на связи"},
    {"VANT_DSBIT_OPENED_COVER", 2, u"Крышка принтера открыта"},
    {"VANT_DSBIT_PAPER_FEEDING", 3, u"Лента прогоняется кнопкой принтера"},
    {"VANT_DSBIT_STOP_ON_PAPER_OUT", 4, u"Печать остановлена датчиком конца ленты"},
    {"VANT_DSBIT_PRINTER_ERROR", 5, u"Ошибка принтера"},
    {"VANT_DSBIT_MECHANICAL_ERROR", 6, u"Ошибка механизма принтера"},
    {"VANT_DSBIT_CUTTER_ERROR", 7, u"Ошибка отрезчика"},
    {"VANT_DSBIT_FATAL_ERROR", 8, u"Неисправимая ошибка принтера"},
    {"VANT_DSBIT_OVERHEATING", 9, u"Перегрев печатающей головки"},
    {"VANT_DSBIT_JOURNAL_ATTENTION", 10, u"Контрольная лента близка к концу"},
    {"VANT_DSBIT_RECEIPT_ATTENTION", 11, u"Чековая лента близка к концу"},
    {"VANT_DSBIT_JOURNAL_OUT", 12, u"Контрольная лента кончилась"},
    {"VANT_DSBIT_RECEIPT_OUT", 13, u"Чековая лента кончилась"},
    {"VANT_DSBIT_SLIP_SELECTED", 14, u"Выбрана печать на подкладном документе"},
    {"VANT_DSBIT_SLIP_WAITING", 15, u"Принтер ждёт подкладной документ"},
    {"VANT_DSBIT_NO_SLIP_IN", 16, u"Нет бумаги у датчика входа подкладного документа"},
    {"VANT_DSBIT_NO_SLIP_OUT", 17, u"Нет бумаги у датчика выхода подкладного документа"},
    {"VANT_DSBIT_DISPLAY_READY", 18, u"Дисплей покупателя готов"},
    {"VANT_DSBIT_SERVICE_MODE", 19, u"Технологический режим"},
    {"VANT_DSBIT_PRINTER_SELECTED", 20, u"Принтер выбран"},
    {"VANT_DSBIT_CUT_DISABLED", 21, u"Отрезчик выключен"},
    {"VANT_DSBIT_PAPER_OUT", 22, u"Конец бумаги"},
    {"VANT_DSBIT_PRINTER_READY", 23, u"Принтер готов"},
    {"VANT_DSBIT_PRINTER_BUSY", 24, u"Принтер занят, не на связи или в ошибке"},
    {"VANT_DSBIT_FACTORY_SETTINGS", 25, u"Восстанавливаются заводские настройки"},
    {"VANT_DSBIT_HARDWARE_RESET", 26, u"Выполняется технологическое обнуление"},
    {"VANT_DSBIT_HEAD_LIFTED", 27, u"Печатающая головка поднята"},
    {"VANT_DSBIT_JRN_HEAD_LIFTED", 28, u"Печатающая головка контрольной ленты поднята"},
    {"VANT_DSBIT_EX_STATUS", 30, u"Модель сообщает расширенные флаги статуса"},
};

constexpr TValueRow ParamCodeRows[] = {
    {"VANT_PARAM_PRN_TIMEOUT", 1, u"Время ожидания готовности принтера"},
    {"VANT_PARAM_DSP_TIMEOUT", 2, u"Время ожидания готовности дисплея покупателя"},
    {"VANT_PARAM_PRN_CONTRAST", 3, u"Контрастность печати"},
    {"VANT_PARAM_LEADING", 4, u"Межстрочный интервал"},
    {"VANT_PARAM_HEADER_ALIGN", 5, u"Клише выравнивается по центру"},
    {"VANT_PARAM_AUTOCUT", 6, u"Автоматическая отрезка платёжного документа"},
    {"VANT_PARAM_ECONOMIC_MODE", 7, u"Сокращённая контрольная лента"},
    {"VANT_PARAM_PAPER_JOURNAL", 8, u"Контрольная лента печатается на бумаге"},
    {"VANT_PARAM_FULL_JOURNAL", 9, u"Полная контрольная лента"},
    {"VANT_PARAM_AUTO_CASHOUT", 10, u"Выплата денег из кассы при печати Z-отчёта"},
    {"VANT_PARAM_DECIMAL_POINT", 11, u"Суммы печатаются с десятичной точкой"},
    {"VANT_PARAM_ROUNDUP_MODE", 12, u"Правило округления"},
    {"VANT_PARAM_ROUNDUP_UNIT", 13, u"Величина округления"},
    {"VANT_PARAM_RESTART_COUNT", 14, u"Число перезапусков ККМ"},
    {"VANT_PARAM_AUTOHEADER", 15, u"Все строки клише печатаются автоматически"},
    {"VANT_PARAM_AUTOHEADER_LINE1", 16, u"Первая строка клише печатается автоматически"},
    {"VANT_PARAM_AUTOHEADER_LINE2", 17, u"Вторая строка клише печатается автоматически"},
    {"VANT_PARAM_AUTOHEADER_LINE3", 18, u"Третья строка клише печатается автоматически"},
    {"VANT_PARAM_AUTOHEADER_LINE4", 19, u"Четвёртая строка клише печатается автоматически"},
    {"VANT_PARAM_HEADER_PRINTED_LINE1", 20, u"Первая строка клише напечатана"},
    {"VANT_PARAM_HEADER_PRINTED_LINE2", 21, u"Вторая строка клише напечатана"},
    {"VANT_PARAM_HEADER_PRINTED_LINE3", 22, u"Третья строка клише напечатана"},
    {"VANT_PARAM_HEADER_PRINTED_LINE4", 23, u"Четвёртая строка клише напечатана"},
    {"VANT_PARAM_CURRENT_DOC_NUMBER", 24, u"Номер текущего документа"},
    {"VANT_PARAM_CURRENT_REC_NUMBER", 25, u"Номер текущего чека"},
    {"VANT_PARAM_PAPER_AUTOLOAD", 26, u"Автоматическая заправка бумаги"},
    {"VANT_PARAM_FISCAL_TIME_INTERVAL", 27, u"Допустимое расхождение часов ККМ и последней записи в ФП"},
    {"VANT_PARAM_NON_FISCAL_HEADER", 28, u"Клише печатается после нефискального документа"},
    {"VANT_PARAM_DAY_ELAPSED", 29, u"Время смены истекло"},
    {"VANT_PARAM_EKL_ENABLED", 30, u"Электронная контрольная лента включена"},
    {"VANT_PARAM_I2C_FREQUENCY", 31, u"Частота шины I2C"},
    {"VANT_PARAM_EKLZ_AUTOTESTING", 32, u"Архив ЭКЛЗ проверяется при самотестировании"},
    {"VANT_PARAM_REPORT_TOTAL_MODE", 33, u"Печать нарастающего итога в отчётах"},
    {"VANT_PARAM_DOCUMENT_REPRINTING", 34, u"Документ можно напечатать повторно"},
    {"VANT_PARAM_CUTTER_TESTING", 35, u"Число отрезов при технологическом прогоне"},
};

// The states exclude one another, yet 2 and 3 also mean that there are records. Only 0 stands for
// an empty journal, so a comparison with 1 alone does not tell whether anything is recorded.
constexpr TValueRow EKLStateRows[] = {
    {"veklEmpty", 0, u"ЭКЛ пуста"},
    {"veklNonEmpty", 1, u"В ЭКЛ есть записи"},
    {"veklAttention", 2, u"ЭКЛ близка к заполнению (осталось менее 30 записей)"},
    {"veklFull", 3, u"ЭКЛ заполнена"},
};

// The device's error codes in the order the library declares them.
constexpr int32_t EcrErrCodeOrder[] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
    31, 33, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 70, 71, 72, 73, 74,
    75, 76, 77, 78, 79, 80, 13, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150,
    151, 152, 153, 154, 155, 156,
};

// Two refused-argument codes that the library names and the driver never raises,
// so the message table has no text for them.
constexpr TValueRow UnraisedInvalidArgRows[] = {
    {"VANT_IAE_INVALID_QUANTITY", 25, u"Неверное значение количества"},
    {"VANT_IAE_INVALID_LEFT_SPACE", 47, u"Неверное значение левого отступа"},
};
// clang-format on

std::vector<TEnumValue> Values(std::span<const TValueRow> Rows)
{
    // The rows keep their order, which becomes the order of the constants in the IDL and in the
    // dump.
    std::vector<TEnumValue> Result;
    for (const TValueRow& R : Rows) Result.push_back({std::string(R.Name), R.Value, TText(R.Help)});
    return Result;
}

// The masks of a set of bit numbers: VANT_SBIT_X 3 gives VANT_S_X 8, with the same help string.
std::vector<TEnumValue> Masks(std::span<const TValueRow> Bits, std::string_view BitPrefix, std::string_view MaskPrefix)
{
    std::vector<TEnumValue> Result;
    for (const TValueRow& B : Bits) {
        // The cut below goes by the length of the prefix and does not look at the characters, so a
        // name without it would be published mangled. The exception stops the generation instead.
        if (!B.Name.starts_with(BitPrefix)) throw std::logic_error("a status bit without its prefix");
        // The shift is made on an unsigned 1 and needs a bit number from 0 to 31.
        // VANT_DSBIT_OFFLINE with bit 1 becomes VANT_DS_OFFLINE with 2, and VANT_DSBIT_PAPER_OUT
        // with bit 22 becomes VANT_DS_PAPER_OUT with 4194304.
        Result.push_back({std::string(MaskPrefix) + std::string(B.Name.substr(BitPrefix.size())),
                          static_cast<int32_t>(1u << B.Value), TText(B.Help)});
    }
    return Result;
}

// Covers the Latin and Russian letters without the locale, so the generated text does not depend
// on the machine's settings. Digits, capitals and other characters come back unchanged.
char16_t UpperCase(char16_t C)
{
    // In Unicode both alphabets keep their capitals 0x20 below the small letters: a is 0x61 and A
    // 0x41, Cyrillic а is 0x430 and А 0x410.
    if ((C >= u'a' && C <= u'z') || (C >= u'а' && C <= u'я')) return static_cast<char16_t>(C - 0x20);
    // This letter lies outside the range а to я, at 0x451, and its capital is at 0x401, so the
    // subtraction above does not fit it.
    if (C == u'ё') return u'Ё';
    return C;
}

// A detail of the message table as a help string: without the separator that
// joins it to the message, and with a capital letter.
TText HelpOfDetail(TTextView Detail)
{
    // Skips any run of colons and line breaks at the start. If nothing else is there, the search
    // gives npos, and substr would throw on that; the size is used instead and yields an empty
    // string.
    const size_t Start = Detail.find_first_not_of(u":\r\n");
    TText Help(Detail.substr(Start == TTextView::npos ? Detail.size() : Start));
    // An empty detail has no first letter to change and stays an empty help string.
    if (!Help.empty()) Help[0] = UpperCase(Help[0]);
    return Help;
}

// The named codes of a message table, in the order given, with the extra rows
// for codes the table does not know.
std::vector<TEnumValue> Coded(std::span<const TCodeMessage> Table, std::span<const int32_t> Order,
                              std::span<const TValueRow> Extra = {})
{
    // The order and the choice of codes come from Order alone. A code that stands in the table or
    // in Extra but not in Order is left out without an error, so a new message needs its code
    // added there too.
    std::vector<TEnumValue> Result;
    // The order need not be ascending: in the device's codes -13 stands between 12 and 14, while
    // 13 follows 80.
    for (const int32_t Code : Order) {
        // An entry without a name counts as not found, because a constant cannot be published
        // without one. Such a code then needs a row in Extra.
        const auto Message = std::find_if(Table.begin(), Table.end(),
                                          [Code](const TCodeMessage& M) { return M.Code == Code && M.Name; });
        const auto Own =
            std::find_if(Extra.begin(), Extra.end(), [Code](const TValueRow& R) { return R.Value == Code; });
        // Exactly one source may know the code. Of the refused arguments, 25 and 47 come from
        // Extra; if the message table gains a named entry for 25, this throws until the extra row
        // is removed, so two texts for one code cannot drift apart. A code known to neither source
        // throws as well. Only the table's texts need HelpOfDetail, since the extra rows are
        // written as finished help strings.
        if (Message != Table.end() && Own == Extra.end())
            Result.push_back({Message->Name, Code, HelpOfDetail(Message->Detail)});
        else if (Message == Table.end() && Own != Extra.end())
            Result.push_back({std::string(Own->Name), Code, TText(Own->Help)});
        else
            throw std::logic_error("a code needs exactly one name and text");
    }
    return Result;
}

// The codes from First to Last, both included, in ascending order and without the listed
// exceptions: Range(1, 60, {7}) gives 59 codes. If First is greater than Last the result is empty.
std::vector<int32_t> Range(int32_t First, int32_t Last, std::initializer_list<int32_t> Without = {})
{
    std::vector<int32_t> Result;
    for (int32_t C = First; C <= Last; ++C)
        if (std::find(Without.begin(), Without.end(), C) == Without.end()) Result.push_back(C);
    return Result;
}

// Puts the library's enumerations together. The IDL and the expected dump both walk this list as
// it stands, so moving an entry moves it in both outputs. The ranges given to Coded are a demand
// as well: each code in them must have a name and a text, or the logic_error thrown there passes
// through here.
std::vector<TEnum> MakeEnumerations()
{
    return {
        {"TxVantOperType", u"Тип операции", Values(OperTypeRows)},
        {"TxVantPayType", u"Вид оплаты", Values(PayTypeRows)},
        {"TxVantOperInfo", u"Формат печати информации об операторе", Values(OperInfoRows)},
        {"TxVantItemType", u"Тип позиции фискального документа", Values(ItemTypeRows)},
        {"TxVantProtocol", u"Тип используемого протокола", Values(ProtocolRows)},
        {"TxVantEcrModel", u"Модель ККМ", Values(EcrModelRows)},
        {"TxVantDocStatus", u"Статус фискального документа", Values(DocStatusRows)},
        {"TxVantEcrStatusFlags", u"Флаги статуса ККМ", Masks(EcrStatusBitsRows, "VANT_SBIT_", "VANT_S_")},
        {"TxVantDevStatusFlags", u"Флаги статуса принтера и дисплея покупателя",
         Masks(DevStatusBitsRows, "VANT_DSBIT_", "VANT_DS_")},
        {"TxVantDocFlags", u"Флаги фискального документа", Values(DocFlagsRows)},
        {"TxVantPropFlags", u"Флаги реквизита фискального документа", Values(PropFlagsRows)},
        {"TxVantConnState", u"Состояние соединения с ККМ", Values(ConnStateRows)},
        {"TxVantBadResponseCode", u"Расширенные коды ошибок неверного формата ответа ККМ",
         Coded(BadResponseTable, Range(1, 9))},
        {"TxVantInvalidArgCode", u"Расширенные коды ошибок неверного аргумента",
         Coded(InvalidArgTable, Range(1, 60, {7}), UnraisedInvalidArgRows)},
        {"TxVantDocPropertyType", u"Типы реквизитов документа", Values(DocPropertyTypeRows)},
        {"TxVantErrorCode", u"Общие коды ошибок", Values(ErrorCodeRows)},
        {"TxVantEcrErrCode", u"Коды ошибок ККМ", Coded(EcrErrorTable, EcrErrCodeOrder)},
        {"TxVantReportFlags", u"Флаги, управляющие печатью отчета", Values(ReportFlagsRows)},
        {"TxVantEcrStatusBits", u"Биты флагов статуса ККМ", Values(EcrStatusBitsRows)},
        {"TxVantDevStatusBits", u"Биты флагов статуса принтера и дисплея покупателя", Values(DevStatusBitsRows)},
        {"TxVantParamCode", u"Коды программируемых параметров", Values(ParamCodeRows)},
        {"TxVantEKLState", u"Возможные состояния ЭКЛ", Values(EKLStateRows)},
    };
}

}  // namespace

// The single list that the generators share. The reference stays valid until the program ends, so
// callers may keep views into its strings.
const std::vector<TEnum>& Enumerations()
{
    // Built on the first call, and only once even if several threads call together. That also
    // keeps the work out of the start of the program, where the order in which source files
    // initialise their data is not fixed. If the building throws, the exception reaches the
    // caller, nothing is kept, and the next call tries again.
    static const std::vector<TEnum> All = MakeEnumerations();
    return All;
}

}  // namespace Vant::Com
