// Every member of the two interface chains, one row each, in vtable order.
// Version 1 of IVantrelFPrt numbers its members from 201 (341 is not used);
// version 2 continues at 353 and version N from 3 on starts at
// (N + 1) * 100 + 1. The control's chain shares the DISPIDs up to the first
// 19 members of version 3 and is one hundred higher from there on; its member
// of version 8 takes 1003, since 1001 and 1002 are BorderSize and ShowState.

#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

constexpr TMember Row(std::string_view Name, TKind Kind, std::initializer_list<TParam> Params, TParam Result,
                      std::u16string_view Help)
{
    TMember M;
    M.Name = Name;
    M.Kind = Kind;
    for (const TParam& P : Params) M.ParamArray[M.ParamCount++] = P;
    M.Result = Result;
    M.Help = Help;
    return M;
}

constexpr TMember Method(std::string_view Name, std::initializer_list<TParam> Params, TParam Result,
                         std::u16string_view Help)
{
    return Row(Name, TKind::Method, Params, Result, Help);
}

constexpr TMember Get(std::string_view Name, TType Type, std::u16string_view Help)
{
    return Row(Name, TKind::Get, {}, {"Value", Type}, Help);
}

constexpr TMember GetPut(std::string_view Name, TType Type, std::u16string_view Help)
{
    return Row(Name, TKind::GetPut, {}, {"Value", Type}, Help);
}

// A member of version 1 of IVantrelFPrt, which IVantrelFPrtX inherits.
constexpr TMember V1(int32_t DispId, TMember M)
{
    M.DispId = DispId;
    return M;
}

// One of the control's own members of version 1.
constexpr TMember OwnX(int32_t DispIdX, TMember M)
{
    M.DispIdX = DispIdX;
    return M;
}

// A member added by a later version, with its DISPID on each chain.
constexpr TMember Added(uint8_t Version, int32_t DispId, int32_t DispIdX, TMember M)
{
    M.Version = Version;
    M.DispId = DispId;
    M.DispIdX = DispIdX;
    return M;
}

// A member with what it does beyond the device's refusals.
constexpr TMember Noted(std::span<const TNote> Notes, TMember M)
{
    M.Notes = Notes;
    return M;
}

// The pay type goes to the device as one character counted from '0': a value
// the driver has no pay type for would put another character there.
constexpr TNote PayTypeRange{
    "A `PayType` below 0 or above 7 (the driver's pay types run to 7; the type library names 0 to 4) is "
    "refused before anything is sent: the device takes the pay type as one digit.",
    []() -> EVantError { return EVantInvalidArg(VANT_IAE_INVALID_PAY_TYPE); }};

// A close whose answer was lost, and whose check of the last document failed
// as well, leaves the document open and its fate unknown. The next close reads
// the last document before it sends anything, so a document is never
// registered twice.
constexpr std::string_view UndecidedRule =
    "When an earlier close of this document failed without telling whether the printer registered it (its answer "
    "was lost and so was the check of the last document), the next close first reads the printer's last document: "
    "the same number as before means it was not registered, and it is sent; a new document of the same operation "
    "means it was, and the document ends without sending anything; a new document of another operation cannot "
    "tell, and the close is refused with the document still open. Then look at the printer's tape and "
    "`QueryLastDocInfo`, and cancel the document once you know.";

constexpr TNote CloseReceiptNotes[] = {
    PayTypeRange,
    {UndecidedRule, []() -> EVantError { return EVantForbidden(TDetail::UndecidedReceipt); }},
};
constexpr TNote CloseCustomDocNotes[] = {
    {"In a document without a payment property, whose `PayType` argument says how it is paid, a negative "
     "`PayType` is refused as one of 5 and above is: the device takes the pay type as one digit.",
     []() -> EVantError { return EVantInvalidArg(VANT_IAE_INVALID_PAY_TYPE); }},
    {"From generation 2 on, a `FiscalCopy` above 15 is refused however many impressions there are: the device "
     "takes the index of the impression with the fiscal sign in four bits, and 16 would put the sign on the "
     "original.",
     []() -> EVantError { return EVantInvalidArg(VANT_IAE_INVALID_FISCAL_COPY); }},
    {UndecidedRule, []() -> EVantError { return EVantForbidden(TDetail::UndecidedCustomDoc); }},
};
constexpr TNote CloseFiscalDocNotes[] = {
    {UndecidedRule, []() -> EVantError { return EVantForbidden(TDetail::UndecidedReceipt); }},
};
constexpr TNote AddPayNotes[] = {PayTypeRange};
// Unknown until read: 0 would say that none are left.
constexpr TNote RemainNotes[] = {
    {"-1 until `QueryResourceInfo` reads it, on a new object as after `Close`: 0 would mean that none are left."},
};

constexpr TParam Flags{"Flags", I4}, HOffset{"HOffset", I4}, VOffset{"VOffset", I4}, RightOffset{"RightOffset", I4};
constexpr TParam NoResult{};

// clang-format off
constexpr TMember MemberRows[] = {
    V1(201, Method("Open", {}, NoResult, u"Открывает соединение с ККМ")),
    V1(202, Method("Close", {{"ForceAbort", Bool}}, NoResult, u"Закрывает соединение с ККМ")),
    V1(203, Method("OpenReceipt", {{"Oper", OperType}}, NoResult, u"Открывает буфер чека")),
    V1(204, Method("AddReceiptItem", {{"Desc", Str}, {"Price", Cy}, {"ItemIsTare", Bool}, {"Department", I4}, {"Code", I4},
                                      {"Adjustment", I4}, {"Quantity", I4}, {"QuantityPrec", I4}, {"TaxIndex", I4},
                                      {"UnitName", Str}, Flags},
                   NoResult, u"Добавляет позицию в буфер чека")),
    V1(205, Method("CancelReceipt", {}, NoResult, u"Отменяет чек и очищает буфер чека")),
    V1(206, Noted(CloseReceiptNotes, Method("CloseReceipt", {{"Account", Str}, {"PayType", PayType}, {"PayCash", Cy}, {"PayCashless", Cy},
                                    {"PayInfo", Str}, {"CopiesNum", I4}, {"OperInfo", OperInfo}},
                   NoResult, u"Печатает чек из буфера и закрывает его"))),
    V1(207, Method("OpenCustomDoc", {{"UseForm", Bool}, {"Oper", OperType}}, NoResult,
                   u"Открывает буфер документа свободного формата")),
    V1(208, Method("CancelCustomDoc", {}, NoResult, u"Отменяет документ свободного формата")),
    V1(209, Noted(CloseCustomDocNotes, Method("CloseCustomDoc", {{"PayType", PayType}, Flags, {"HCopiesNum", I4}, {"VCopiesNum", I4},
                                      {"VOrigOffset", I4}, {"HCopyOffset", I4}, {"VCopyOffset", I4}, {"FiscalCopy", I4}},
                   NoResult, u"Печатает документ свободного формата и закрывает его"))),
    V1(210, Method("OpenFiscalDoc", {{"Oper", OperType}}, NoResult, u"Открывает составной чек")),
    V1(211, Method("CancelFiscalDoc", {{"BufferOnly", Bool}}, NoResult, u"Отменяет составной чек")),
    V1(212, Method("PrintFiscalDocBuffer", {}, NoResult, u"Печатает накопленную часть составного чека")),
    V1(213, Noted(CloseFiscalDocNotes, Method("CloseFiscalDoc", {}, NoResult, u"Закрывает составной чек"))),
    V1(214, Method("CopyFiscalDoc", {}, NoResult, u"Печатает копию последнего документа")),
    V1(215, Method("AddSerialNumber", {Flags, HOffset, VOffset}, NoResult, u"Добавляет в документ заводской номер ККМ")),
    V1(216, Method("AddHeaderLine", {{"LineNum", I4}, Flags, HOffset, VOffset}, NoResult,
                   u"Добавляет в документ строку клише")),
    V1(217, Method("AddDateTime", {Flags, HOffset, VOffset}, NoResult, u"Добавляет в документ дату и время")),
    V1(218, Method("AddOperInfo", {{"OperInfo", OperInfo}, Flags, HOffset, VOffset}, NoResult,
                   u"Добавляет в документ сведения об операторе")),
    V1(219, Method("AddDocNumber", {Flags, HOffset, VOffset}, NoResult, u"Добавляет в документ номер документа")),
    V1(220, Method("AddReceiptNumber", {Flags, HOffset, VOffset}, NoResult, u"Добавляет в документ номер чека")),
    V1(221, Method("AddAccount", {{"Account", Str}, Flags, HOffset, VOffset}, NoResult,
                   u"Добавляет в документ номер счёта")),
    V1(222, Method("AddTaxPayerNumber", {Flags, HOffset, VOffset}, NoResult,
                   u"Добавляет в документ ИНН владельца ККМ")),
    V1(223, Method("AddItem", {{"ItemType", ItemType}, {"Price", Cy}, {"ItemIsTare", Bool}, {"Department", I4},
                               {"Code", I4}, {"Adjustment", I4}, {"Quantity", I4}, {"QuantityPrec", I4},
                               {"TaxIndex", I4}, {"UnitName", Str}, Flags, HOffset, VOffset, RightOffset},
                   NoResult, u"Добавляет в документ позицию")),
    V1(224, Method("AddDocPercentAdj", {{"Value", I4}, {"TaxIndex", I4}, Flags, HOffset, VOffset, RightOffset},
                   NoResult, u"Добавляет в документ процентную скидку или надбавку на весь документ")),
    V1(225, Method("AddDocAmountAdj", {{"Value", Cy}, {"TaxIndex", I4}, Flags, HOffset, VOffset, RightOffset},
                   NoResult, u"Добавляет в документ суммовую скидку или надбавку на весь документ")),
    V1(226, Method("AddTotal", {Flags, HOffset, VOffset, RightOffset}, NoResult, u"Добавляет в документ итог")),
    V1(227, Noted(AddPayNotes, Method("AddPay", {{"PayType", PayType}, {"PayCash", Cy}, {"PayCashless", Cy}, {"PayInfo", Str}, Flags,
                              HOffset, VOffset, RightOffset},
                   NoResult, u"Добавляет в документ оплату"))),
    V1(228, Method("AddChange", {Flags, HOffset, VOffset, RightOffset}, NoResult, u"Добавляет в документ сдачу")),
    V1(229, Method("AddTaxSum", {{"TaxIndex", I4}, Flags, HOffset, VOffset, RightOffset}, NoResult,
                   u"Добавляет в документ сумму налога")),
    V1(230, Method("AddFiscalSign", {Flags, HOffset, VOffset}, NoResult, u"Добавляет в документ фискальный признак")),
    V1(231, Method("AddBarcode", {{"Mask1", I4}, {"Mask2", I4}, {"Mask3", I4}, {"Mask4", I4}, {"Mask5", I4},
                                  {"DoubleDensity", Bool}, Flags, HOffset, VOffset},
                   NoResult, u"Добавляет в документ штрихкод")),
    V1(232, Method("AddCustom", {{"Text", Str}, Flags, HOffset, VOffset}, NoResult,
                   u"Добавляет в документ произвольный текст")),
    V1(233, Method("RepeatOperation", {}, NoResult, u"Повторяет последнюю операцию ККМ")),
    V1(234, Method("OpenDay", {{"OperNum", I4}, {"OperName", Str}, {"FullJournal", Bool}, {"AProtocol", Protocol}},
                   NoResult, u"Открывает смену")),
    V1(235, Method("ZReport", {Flags}, {"ReportNum", I4}, u"Печатает Z-отчёт и закрывает смену")),
    V1(236, Method("FiscalRewrite", {{"InspPswd", Str}, {"RegNum", Str}, {"TaxPayerNum", Str}, {"NewInspPswd", Str}},
                   {"RewriteNum", I4}, u"Перерегистрирует ККМ")),
    V1(237, Method("FiscalReportByNum", {{"InspPswd", Str}, {"PrintFull", Bool}, {"AStartNum", I4}, {"AEndNum", I4}},
                   {"AReportNum", I4}, u"Печатает фискальный отчёт по номерам смен")),
    V1(238, Method("FiscalReportByDate",
                   {{"InspPswd", Str}, {"PrintFull", Bool}, {"AStartDate", Date}, {"AEndDate", Date}},
                   {"AReportNum", I4}, u"Печатает фискальный отчёт по датам")),
    V1(239, Method("FiscalReportAll", {{"InspPswd", Str}}, {"AReportNum", I4}, u"Печатает полный фискальный отчёт")),
    V1(240, Method("FeedAndCut", {{"LineCount", I4}, {"CutAfterFeed", Bool}}, NoResult,
                   u"Прогоняет чековую ленту и отрезает её")),
    V1(241, Method("PrintNonFiscal", {{"Data", Str}, {"OpenDoc", Bool}, {"CloseDoc", Bool}}, NoResult,
                   u"Печатает нефискальный текст")),
    V1(242, Method("ShowDisplay", {{"Data", Str}, {"OpenMode", Bool}, {"CloseMode", Bool}}, NoResult,
                   u"Выводит текст на дисплей покупателя")),
    V1(243, Method("SetDisplayBaudRate", {{"BaudRate", I4}}, NoResult,
                   u"Устанавливает скорость обмена с дисплеем покупателя")),
    V1(244, Method("ExternalPulse", {{"Channel", I4}, {"TimeOn", I4}, {"TimeOff", I4}, {"Count", I4}}, NoResult,
                   u"Подаёт импульсы на внешнее устройство")),
    V1(245, Method("QueryDevExStatus", {}, NoResult, u"Запрашивает расширенный статус принтера и дисплея")),
    V1(246, Method("QueryFirmwareInfo", {}, NoResult, u"Запрашивает сведения о модели и программе ККМ")),
    V1(247, Method("SetHeader", {{"Line1", Str}, {"Line2", Str}, {"Line3", Str}, {"Line4", Str}}, NoResult,
                   u"Программирует строки клише")),
    V1(248, Method("SetTax", {{"Index", I4}, {"TaxName", Str}, {"TaxRate", I4}}, NoResult,
                   u"Программирует налоговую ставку")),
    V1(249, Method("QueryTax", {{"Index", I4}}, {"ATaxRate", I4}, u"Запрашивает налоговую ставку")),
    V1(250, Method("QueryCounter", {{"Index", I4}, {"NoRequest", Bool}}, {"ASum", Cy}, u"Запрашивает счётчик ККМ")),
    V1(251, Method("SynchronizeEcrDateTime", {}, NoResult, u"Устанавливает в ККМ дату и время компьютера")),
    V1(252, Method("QueryResourceInfo", {{"PrintInfo", Bool}}, NoResult, u"Запрашивает свободные ресурсы ККМ")),
    V1(253, Method("QueryLastDocInfo", {}, NoResult, u"Запрашивает сведения о последнем документе")),
    V1(254, Method("SetParameters", {{"Protocol", Protocol}, {"PrnTimeout", I4}}, NoResult,
                   u"Устанавливает протокол обмена и таймаут принтера")),
    V1(255, Get("EcrModel", EcrModel, u"Модель ККМ")),
    V1(256, Get("EcrVersion", I4, u"Версия программы ККМ")),
    V1(257, Get("Generation", I4, u"Поколение ККМ")),
    V1(258, Get("Protocol", Protocol, u"Протокол обмена с ККМ")),
    V1(259, Get("EcrStatus", I4, u"Флаги статуса ККМ")),
    V1(260, Get("EcrStatusMask", I4, u"Маска известных флагов статуса ККМ")),
    V1(261, Get("DevStatus", I4, u"Флаги статуса принтера и дисплея покупателя")),
    V1(262, Get("DevStatusMask", I4, u"Маска известных флагов статуса принтера и дисплея покупателя")),
    V1(263, Get("DocStatus", DocStatus, u"Состояние фискального документа")),
    V1(264, Get("CurrentOper", OperType, u"Операция открытого документа")),
    V1(265, GetPut("PortNum", I4, u"Номер последовательного порта")),
    V1(266, GetPut("BaudRate", I4, u"Скорость обмена с ККМ")),
    V1(267, GetPut("Password", Str, u"Пароль связи с ККМ")),
    V1(268, GetPut("InternalTimeout", I4, u"Время ожидания ответа на команды без печати, мс")),
    V1(269, GetPut("ExternalTimeout", I4, u"Время ожидания ответа на команды печати, мс")),
    V1(270, Method("QueryHeaderLine", {{"LineNum", I4}}, {"Value", Str}, u"Запрашивает строку клише")),
    V1(271, Method("QuerySerialNumber", {}, {"Value", Str}, u"Запрашивает заводской номер ККМ")),
    V1(272, Method("SetSerialNumber", {{"Value", Str}}, NoResult, u"Программирует заводской номер ККМ")),
    V1(273, Method("QueryTaxPayerNumber", {}, {"Value", Str}, u"Запрашивает ИНН владельца ККМ")),
    V1(274, Method("QueryRegNumber", {}, {"Value", Str}, u"Запрашивает регистрационный номер ККМ")),
    V1(275, Method("QueryEcrDateTime", {}, {"Value", Date}, u"Запрашивает дату и время ККМ")),
    V1(276, Method("QueryDepartName", {{"DepartNum", I4}}, {"Value", Str}, u"Запрашивает название отдела")),
    V1(277, Method("SetDepartName", {{"DepartNum", I4}, {"Value", Str}}, NoResult, u"Программирует название отдела")),
    V1(278, Method("QueryTitle", {{"TitleNum", I4}}, {"Value", Str}, u"Запрашивает программируемый заголовок")),
    V1(279, Method("SetTitle", {{"TitleNum", I4}, {"Value", Str}}, NoResult, u"Программирует заголовок")),
    V1(280, GetPut("Active", Bool, u"Соединение с ККМ открыто")),
    V1(281, Get("ConnState", ConnState, u"Состояние соединения с ККМ")),
    V1(282, Get("SaleSum", Cy, u"Сумма продаж")),
    V1(283, Get("BuyingSum", Cy, u"Сумма покупок")),
    V1(284, Get("SerialNumber", Str, u"Заводской номер ККМ")),
    V1(285, Get("RegNumber", Str, u"Регистрационный номер ККМ")),
    V1(286, Get("TaxPayerNumber", Str, u"ИНН владельца ККМ")),
    V1(287, Get("HeaderLine1", Str, u"Первая строка клише")),
    V1(288, Get("HeaderLine2", Str, u"Вторая строка клише")),
    V1(289, Get("HeaderLine3", Str, u"Третья строка клише")),
    V1(290, Get("HeaderLine4", Str, u"Четвёртая строка клише")),
    V1(291, Get("StartDate", Date, u"Начальная дата фискального отчёта")),
    V1(292, Get("EndDate", Date, u"Конечная дата фискального отчёта")),
    V1(293, Get("StartNumber", I4, u"Начальный номер смены фискального отчёта")),
    V1(294, Get("EndNumber", I4, u"Конечный номер смены фискального отчёта")),
    V1(295, Get("ReportDate", Date, u"Дата и время последнего отчёта")),
    V1(296, Get("ModelName", Str, u"Название модели ККМ")),
    V1(297, Get("Manufacturer", Str, u"Изготовитель ККМ")),
    V1(298, Get("FirmwareVersion", Str, u"Версия программы ККМ в виде текста")),
    V1(299, Get("TaxName", Str, u"Название налога")),
    V1(300, Get("TaxDate", Date, u"Дата программирования налоговой ставки")),
    V1(301, Get("CounterCount", I4, u"Число счётчиков ККМ")),
    V1(302, Noted(RemainNotes, Get("RewritesRemain", I4, u"Оставшееся число перерегистраций"))),
    V1(303, Noted(RemainNotes, Get("DaysRemain", I4, u"Оставшееся число сменных записей в фискальной памяти"))),
    V1(304, Get("LastFiscalReport", I4, u"Номер последнего фискального отчёта")),
    V1(305, Get("LastDayClosing", I4, u"Номер последнего закрытия смены")),
    V1(306, Get("DayDate", Date, u"Дата и время открытия смены")),
    V1(307, Get("LastDocOper", OperType, u"Номер кассира, оформившего последний фискальный документ")),
    V1(308, Get("LastDocNumber", I4, u"Номер последнего документа")),
    V1(309, Get("LastRecNumber", I4, u"Номер последнего чека")),
    V1(310, Get("LastDocType", OperType, u"Операция последнего документа")),
    V1(311, Get("LastDocSum", Cy, u"Сумма последнего документа")),
    V1(312, Get("LastDocDate", Date, u"Дата и время последнего документа")),
    V1(313, GetPut("RetryOperation", Bool, u"Повторить операцию после ошибки устройства")),
    V1(314, Get("ErrCode", I4, u"Код последней ошибки")),
    V1(315, Get("ErrCodeEx", I4, u"Расширенный код последней ошибки")),
    V1(316, Get("ErrMessage", Str, u"Текст последней ошибки")),
    V1(317, Method("CheckEcrStatus", {{"Flag", I4}}, {"Value", I4}, u"Проверяет флаг статуса ККМ")),
    V1(318, Method("CheckDevStatus", {{"Flag", I4}}, {"Value", I4},
                   u"Проверяет флаг статуса принтера и дисплея покупателя")),
    V1(319, Get("EcrHour", I4, u"Час по часам ККМ")),
    V1(320, Get("EcrMin", I4, u"Минута по часам ККМ")),
    V1(321, Get("ReportHour", I4, u"Час последнего отчёта")),
    V1(322, Get("ReportMin", I4, u"Минута последнего отчёта")),
    V1(323, Get("DayHour", I4, u"Час открытия смены")),
    V1(324, Get("DayMin", I4, u"Минута открытия смены")),
    V1(325, Get("LastDocHour", I4, u"Час последнего документа")),
    V1(326, Get("LastDocMin", I4, u"Минута последнего документа")),
    V1(327, Method("AddGraphicHeader", {Flags, HOffset, VOffset}, NoResult, u"Добавляет в документ графическое клише")),
    V1(328, Method("SetProtocol", {{"Protocol", Protocol}}, NoResult, u"Устанавливает протокол обмена")),
    V1(329, Method("SetPrinterTimeout", {{"Timeout", I4}}, NoResult, u"Устанавливает таймаут принтера")),
    V1(330, Method("SetDisplayTimeout", {{"Timeout", I4}}, NoResult, u"Устанавливает таймаут дисплея покупателя")),
    V1(331, Method("SetPrinterContrast", {{"Contrast", I4}}, NoResult, u"Устанавливает контрастность печати")),
    V1(332, Method("SetLeading", {{"Leading", I4}}, NoResult, u"Устанавливает межстрочный интервал")),
    V1(333, Method("SetCutterDisabled", {{"Disabled", Bool}}, NoResult, u"Выключает или включает отрезчик")),
    V1(334, Method("SetNarrowPaper", {{"Narrow", Bool}}, NoResult, u"Выбирает узкую или широкую ленту")),
    V1(335, Method("QueryPrinterTimeout", {}, {"Value", I4}, u"Запрашивает таймаут принтера")),
    V1(336, Method("QueryDisplayTimeout", {}, {"Value", I4}, u"Запрашивает таймаут дисплея покупателя")),
    V1(337, Method("QueryPrinterContrast", {}, {"Value", I4}, u"Запрашивает контрастность печати")),
    V1(338, Method("QueryLeading", {}, {"Value", I4}, u"Запрашивает межстрочный интервал")),
    V1(339, Method("EnableGraphicHeader", {{"Width", I4}, {"Height", I4}, {"Data", Str}}, NoResult,
                   u"Загружает и включает графическое клише")),
    V1(340, Method("DisableGraphicHeader", {}, NoResult, u"Выключает графическое клише")),
    V1(342, Method("XReport", {Flags}, {"ReportNum", I4}, u"Печатает X-отчёт")),
    V1(343, Method("XReportByDep", {{"DepartNum", I4}, Flags}, {"ReportNum", I4}, u"Печатает X-отчёт по отделу")),
    V1(344, Method("XReportByOper", {{"OperNum", I4}, Flags}, {"ReportNum", I4}, u"Печатает X-отчёт по оператору")),
    V1(345, Method("QueryHeaderAlignment", {}, {"Value", Bool}, u"Запрашивает выравнивание клише по центру")),
    V1(346, Method("QueryOperNumber", {}, {"Value", I4}, u"Запрашивает номер текущего оператора")),
    V1(347, Method("QueryOperName", {{"OperNum", I4}}, {"Value", Str}, u"Запрашивает имя оператора")),
    V1(348, Method("SetHeaderAlignment", {{"Aligned", Bool}}, NoResult, u"Устанавливает выравнивание клише по центру")),
    V1(349, Method("TestConnection", {}, NoResult, u"Проверяет связь с ККМ")),
    V1(350, Get("VersionNumber", I4, u"Номер версии драйвера")),
    V1(351, Get("BuildNumber", I4, u"Номер сборки драйвера")),
    V1(352, GetPut("Version", Str, u"Версия драйвера")),

    OwnX(1001, GetPut("BorderSize", I4, u"Ширина рамки элемента управления")),
    OwnX(1002, GetPut("ShowState", Bool, u"Показывать индикатор состояния соединения")),
    OwnX(-514, GetPut("Enabled", Bool, u"Элемент управления доступен")),
    OwnX(-552, Method("AboutBox", {}, NoResult, u"Показывает сведения о программе")),

    Added(2, 353, 353, Method("QueryAutocut", {}, {"Value", Bool}, u"Запрашивает автоматическую отрезку ленты")),
    Added(2, 354, 354, Method("SetAutocut", {{"Autocut", Bool}}, NoResult,
                              u"Включает или выключает автоматическую отрезку ленты")),
    Added(2, 355, 355, Method("QueryEconomicMode", {}, {"Value", Bool}, u"Запрашивает экономичный режим печати")),
    Added(2, 356, 356, Method("SetEconomicMode", {{"EconomicMode", Bool}}, NoResult,
                              u"Включает или выключает экономичный режим печати")),
    Added(2, 357, 357, Get("EcrSubVersion", I4, u"Подверсия программы ККМ")),

    Added(3, 401, 401, Method("EKLZActivate", {}, NoResult, u"Активизирует ЭКЛЗ")),
    Added(3, 402, 402, Method("EKLZActivationReport", {}, NoResult, u"Печатает отчёт ЭКЛЗ об активизации")),
    Added(3, 403, 403, Method("EKLZDayReport", {{"DayNumber", I4}}, NoResult, u"Печатает отчёт ЭКЛЗ за смену")),
    Added(3, 404, 404, Method("EKLZReportByNum", {{"IsFull", Bool}, {"AStartNum", I4}, {"AEndNum", I4}}, NoResult,
                              u"Печатает отчёт ЭКЛЗ по номерам смен")),
    Added(3, 405, 405, Method("EKLZReportByDate", {{"IsFull", Bool}, {"AStartDate", Date}, {"AEndDate", Date}},
                              NoResult, u"Печатает отчёт ЭКЛЗ по датам")),
    Added(3, 406, 406, Method("EKLZDocByNum", {{"Number", I4}}, NoResult, u"Печатает документ из ЭКЛЗ по номеру")),
    Added(3, 407, 407, Method("EKLZControlByNum", {{"DayNumber", I4}}, NoResult,
                              u"Печатает контрольную ленту смены из ЭКЛЗ")),
    Added(3, 408, 408, Method("EKLZCloseArchive", {}, NoResult, u"Закрывает архив ЭКЛЗ")),
    Added(3, 409, 409, Method("EKLZQueryStatus", {}, NoResult, u"Запрашивает состояние ЭКЛЗ")),
    Added(3, 410, 410, Method("QueryPaperJournal", {}, {"Value", Bool}, u"Запрашивает печать контрольной ленты")),
    Added(3, 411, 411, Method("SetPaperJournal", {{"PaperJournal", Bool}}, NoResult,
                              u"Включает или выключает печать контрольной ленты")),
    Added(3, 412, 412, Get("EKLZSupported", Bool, u"ККМ работает с ЭКЛЗ")),
    Added(3, 413, 413, Get("EKLZActivated", Bool, u"ЭКЛЗ активизирована")),
    Added(3, 414, 414, Get("EKLZOper", OperType, u"Операция, открытая в ЭКЛЗ")),
    Added(3, 415, 415, Get("EKLZArchiving", Bool, u"Архив ЭКЛЗ включён")),
    Added(3, 416, 416, Get("EKLZReporting", Bool, u"ЭКЛЗ печатает отчёт")),
    Added(3, 417, 417, Get("EKLZDayOpened", Bool, u"Смена в ЭКЛЗ открыта")),
    Added(3, 418, 418, Get("EKLZFatalError", Bool, u"В ЭКЛЗ неисправимая ошибка")),
    Added(3, 419, 419, Get("EKLZAttention", Bool, u"ЭКЛЗ близка к заполнению")),
    Added(3, 420, NotInChain, Get("LastRepNumber", I4, u"Номер последнего X- или Z-отчёта")),
    Added(3, 421, NotInChain, Get("EKLZRest", I4, u"Оставшееся число активизаций ЭКЛЗ")),
    Added(3, 422, 501, Method("QueryFullJournal", {}, {"Value", Bool}, u"Запрашивает полную контрольную ленту")),
    Added(3, 423, 502, Method("SetFullJournal", {{"FullJournal", Bool}}, NoResult,
                              u"Включает или выключает полную контрольную ленту")),
    Added(3, 424, 503, Method("AddEKLZData", {Flags, HOffset, VOffset}, NoResult, u"Добавляет в документ данные ЭКЛЗ")),
    Added(3, 425, 504, Get("LastBuyingSum", Cy, u"Сумма покупок последнего документа")),

    Added(4, 501, 601, Method("AddRegNumber", {Flags, HOffset, VOffset}, NoResult,
                              u"Добавляет в документ регистрационный номер ККМ")),

    Added(5, 601, 701, Method("WriteGraphic", {{"Number", I4}, {"Width", I4}, {"Height", I4}, {"Data", Str}},
                              NoResult, u"Записывает в ККМ графическое изображение")),
    Added(5, 602, 702, Method("PrintGraphic", {{"Width", I4}, {"Height", I4}, {"Data", Str}}, NoResult,
                              u"Печатает графическое изображение")),

    Added(6, 701, 801, Method("QueryParameterBool", {{"ParamCode", I4}}, {"Value", Bool},
                              u"Запрашивает логический программируемый параметр")),
    Added(6, 702, 802, Method("QueryParameterInt", {{"ParamCode", I4}}, {"Value", I4},
                              u"Запрашивает числовой программируемый параметр")),
    Added(6, 703, 803, Method("SetParameterBool", {{"ParamCode", I4}, {"ParamValue", Bool}}, NoResult,
                              u"Программирует логический параметр")),
    Added(6, 704, 804, Method("SetParameterInt", {{"ParamCode", I4}, {"ParamValue", I4}}, NoResult,
                              u"Программирует числовой параметр")),

    Added(7, 801, 901, Method("PrintHeader", {}, NoResult, {})),

    Added(8, 901, 1003, Method("SetOperPassword", {{"OperNum", I4}, {"OperName", Str}, {"OperPassword", Str}},
                               NoResult, {})),

    Added(9, 1001, 1101, Method("PrintEKL", {Flags}, {"ReportNum", I4}, {})),
    Added(9, 1002, 1102, Method("QueryEKLState", {}, {"State", EKLState}, {})),

    Added(10, 1101, 1201, Method("ReprintDocument", {}, NoResult, {})),
};
// clang-format on

}  // namespace

const std::span<const TMember> Members{MemberRows};

}  // namespace Vant::Com
