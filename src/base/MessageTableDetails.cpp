// The details of the driver's own errors, in the order of their identifiers.

#include "MessageTable.h"

namespace Vant {

namespace {

// clang-format off
constexpr TDetailMessage DetailMessages[] = {
    {TDetail::PropertiesInReceipt, u":\r\nдобавление реквизитов фискального документа"},
    {TDetail::StandardReceipt, u":\r\nпроведение стандартного чека"},
    {TDetail::CompoundReceipt, u":\r\nпроведение фискального документа (составного чека)"},
    {TDetail::DocCopy, u":\r\nпечать копии ранее проведенного документа"},
    {TDetail::UndecidedReceipt, u":\r\nне удалось установить, зарегистрирован ли чек: после него ККМ зарегистрировала другой документ"},
    {TDetail::DocAdjustments, u":\r\nначисление скидок / надбавок на чек"},
    {TDetail::DocTotal, u":\r\nпечать итога документа"},
    {TDetail::ChangeSum, u":\r\nпечать суммы сдачи"},
    {TDetail::Taxes, u":\r\nвычисление налогов"},
    {TDetail::EKLZData, u":\r\nдобавление данных ЭКЛЗ"},
    {TDetail::ReceiptNumber, u":\r\nуказание номера чека"},
    {TDetail::Payment, u":\r\nоплата чека"},
    {TDetail::FiscalSign, u":\r\nуказание фискального признака"},
    {TDetail::GraphicHeader, u":\r\nиспользование графического клише"},
    {TDetail::GraphicPrinting, u":\r\nпрограммирование / печать графических изображений"},
    {TDetail::Barcode, u":\r\nдобавление штрих-кода"},
    {TDetail::PropSerialNumber, u":\r\nсерийный номер ККМ"},
    {TDetail::PropHeaderLine, u":\r\nстрока клише"},
    {TDetail::PropDateTime, u":\r\nдата и время совершения операции"},
    {TDetail::PropOperInfo, u":\r\nинформация об операторе"},
    {TDetail::PropDocNumber, u":\r\nномер документа"},
    {TDetail::PropReceiptNumber, u":\r\nномер чека"},
    {TDetail::PropAccount, u":\r\nномер счета"},
    {TDetail::PropTaxPayerNumber, u":\r\nИНН"},
    {TDetail::PropItem, u":\r\nцена услуги или сумма"},
    {TDetail::PropTotal, u":\r\nитоговая сумма"},
    {TDetail::PropTaxSum, u":\r\nсумма налога"},
    {TDetail::PropFiscalSign, u":\r\nфискальный признак"},
    {TDetail::PropEKLZData, u":\r\nданные ЭКЛЗ"},
    {TDetail::PropRegNumber, u":\r\nрегистрационный номер ККМ"},
    {TDetail::PropGraphicHeader, u":\r\nграфическое клише"},
    {TDetail::DayOpening, u":\r\nрегистрация кассиров и явное открытие кассовой смены"},
    {TDetail::XReportByDep, u":\r\nпечать X-отчета по отделам"},
    {TDetail::XReportByOper, u":\r\nпечать X-отчета по кассирам"},
    {TDetail::Reprint, u":\r\nповторная печать документа"},
    {TDetail::WholeFiscalMemory, u":\r\nфискальный отчет по всему содержимому фискальной памяти"},
    {TDetail::EKL, u":\r\nработа с ЭКЛ"},
    {TDetail::EKLZ, u":\r\nработа с ЭКЛЗ"},
    {TDetail::ParamQuery, u":\r\nзапрос параметров ККМ"},
    {TDetail::ParamSet, u":\r\nустановка параметров ККМ"},
    {TDetail::TaxRates, u":\r\nчтение / изменение программируемых налоговых ставок"},
    {TDetail::DepartNames, u":\r\nчтение / изменение наименований отделов"},
    {TDetail::ResourcePrint, u":\r\nраспечатка информации о свободных ресурсах"},
    {TDetail::SerialNumberRead, u":\r\nчтение серийного номера ККМ"},
    {TDetail::TaxPayerNumberRead, u":\r\nчтение ИНН владельца ККМ"},
    {TDetail::RegNumberRead, u":\r\nчтение регистрационного номера ККМ"},
    {TDetail::HeaderLinesRead, u":\r\nчтение строк клише"},
    {TDetail::TitlesRead, u":\r\nчтение программируемых заголовков"},
    {TDetail::SerialNumberSet, u":\r\nизменение серийного номера ККМ"},
    {TDetail::TitlesSet, u":\r\nизменение программируемых заголовков"},
    {TDetail::OperPasswords, u":\r\nиспользование различных паролей операторов"},
    {TDetail::Display, u":\r\nвывод на дисплей покупателя"},
    {TDetail::Feed, u":\r\nпрогон / отрез чековой ленты"},
    {TDetail::ExStatus, u":\r\nзапрос расширенного статуса устройства"},
    {TDetail::HeaderAhead, u":\r\nупреждающая печать заголовка чека"},
    {TDetail::PropPayment, u":\r\nинформация об оплате"},
    {TDetail::PropChange, u":\r\nсумма сдачи"},
    {TDetail::CustomDocument, u":\r\nпроведение произвольного фискального документа"},
    {TDetail::UndecidedCustomDoc, u":\r\nне удалось установить, зарегистрирован ли документ: после него ККМ зарегистрировала другой документ"},
};
// clang-format on

constexpr bool DetailsInOrder()
{
    // The count starts at the first identifier's own number, not at zero, so the enumeration may
    // begin anywhere. If PropertiesInReceipt were 300, the rows would have to carry 300, 301, 302
    // and so on, with no gap and no repeat.
    uint16_t Expected = uint16_t(TDetail::PropertiesInReceipt);
    // The postfix increment compares with the old number and moves on in the same step. Given rows
    // 300 and 302, the first matches and leaves Expected at 301, the second differs and ends the
    // walk with false. A swapped pair, a duplicate or a row left out of the middle shows up the
    // same way.
    for (const TDetailMessage& Row : DetailMessages)
        if (uint16_t(Row.Id) != Expected++) return false;
    return true;
}
// The walk runs at compile time, so a row out of place stops the build and costs nothing later.
// DetailText finds its row by subtraction and does not look at the Id it lands on; without this
// check a misplaced row would put the wrong text into a message.
static_assert(DetailsInOrder());

}  // namespace

// A view for code that walks the rows or needs their number. It copies nothing and stays valid for
// the whole run, since the array has static storage.
const std::span<const TDetailMessage> DetailTable{DetailMessages};

// Takes the row by position, without a search: PropertiesInReceipt gives index 0, StandardReceipt
// 1, CompoundReceipt 2. The identifier must be one that has a row, as the index is used untested.
// A new identifier therefore goes into the enumeration and into the table at the same place.
TTextView DetailText(TDetail Id) { return DetailMessages[size_t(Id) - size_t(TDetail::PropertiesInReceipt)].Text; }

}  // namespace Vant
