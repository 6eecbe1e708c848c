// The library, its classes and interfaces with their fixed GUIDs, and the
// events. Registration and every client use these GUIDs: they never change.

#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

// clang-format off
constexpr TInterface InterfaceRows[] = {
    {TChain::Plain, 1, "IVantrelFPrt", "89821A97-ED44-4E4D-83DC-1A1F4B6E53E9", u"Интерфейс драйвера ККМ Вантрел"},
    {TChain::Plain, 2, "IVantrelFPrt2", "CDE53094-2CCD-43D0-A463-DEE359E6E0AA", u"Интерфейс драйвера ККМ Вантрел, версия 2"},
    {TChain::Plain, 3, "IVantrelFPrt3", "8E096ACE-B1AB-49F5-BD5A-2BA853F902F2", u"Интерфейс драйвера ККМ Вантрел, версия 3"},
    {TChain::Plain, 4, "IVantrelFPrt4", "847DB529-76C4-4B4C-90E1-F872DE70EC9D", u"Интерфейс драйвера ККМ Вантрел, версия 4"},
    {TChain::Plain, 5, "IVantrelFPrt5", "2B7BF7C6-D14E-4DE6-A70E-DB0E5D7CA610", u"Интерфейс драйвера ККМ Вантрел, версия 5"},
    {TChain::Plain, 6, "IVantrelFPrt6", "73CB971A-7490-4982-949C-37FF1FA4A804", {}},
    {TChain::Plain, 7, "IVantrelFPrt7", "28E6DCDC-E6E9-472B-9F72-47C1E1831AF8", {}},
    {TChain::Plain, 8, "IVantrelFPrt8", "475A286B-EEF9-4C28-8E90-9C12A472C420", {}},
    {TChain::Plain, 9, "IVantrelFPrt9", "E59DEEA2-5C10-4D61-A97E-BF5A0CFCE115", {}},
    {TChain::Plain, 10, "IVantrelFPrt10", "75A47EAD-1FC0-41F9-991F-DBF89CAD9D92", {}},
    {TChain::X, 1, "IVantrelFPrtX", "F3414885-D019-48C9-9E38-FE153C765ABB", u"Интерфейс элемента управления ККМ Вантрел"},
    {TChain::X, 2, "IVantrelFPrtX2", "F2857984-F8BD-4860-9643-B38AEA354B76", u"Интерфейс элемента управления ККМ Вантрел, версия 2"},
    {TChain::X, 3, "IVantrelFPrtX3", "E681F3DD-FE6F-486F-A368-A775B18FE87B", u"Интерфейс элемента управления ККМ Вантрел, версия 3"},
    {TChain::X, 4, "IVantrelFPrtX4", "079059F4-BB30-4AE9-8E45-ABD5D8036119", u"Интерфейс элемента управления ККМ Вантрел, версия 4"},
    {TChain::X, 5, "IVantrelFPrtX5", "A0FBCA30-4372-4470-AA55-1145438BDF12", u"Интерфейс элемента управления ККМ Вантрел, версия 5"},
    {TChain::X, 6, "IVantrelFPrtX6", "59979AA7-F40A-48F1-8C41-7A802DAEDA97", {}},
    {TChain::X, 7, "IVantrelFPrtX7", "178EA4E3-0DB3-4726-95E5-2009855956CB", {}},
    {TChain::X, 8, "IVantrelFPrtX8", "AE398BA6-ECAB-4CE5-972E-9162E3709786", {}},
    {TChain::X, 9, "IVantrelFPrtX9", "75075433-A020-4924-B22F-1276422AA1D5", {}},
    {TChain::X, 10, "IVantrelFPrtX10", "1857C83F-67A2-449D-B723-1EC84E9A5C36", {}},
};

constexpr TClass ClassRows[] = {
    {"VantrelFPrtX", "8747D377-E97D-4A4B-94A5-B13E89E8C6BE", TChain::X, true, false,
     u"Элемент управления ККМ Вантрел"},
    {"VantrelFPrtCOM", "5A38C135-5081-4461-BC66-04C827F52C92", TChain::Plain, false, true,
     u"Объект автоматизации ККМ Вантрел"},
};

constexpr TEvent EventRows[] = {
    {"OnNoResponse", 201, false, u"ККМ не ответила вовремя"},
    {"OnStatusUpdate", 204, false, u"Обновлён статус ККМ, принтера или дисплея покупателя"},
    {"OnConnStateUpdate", 205, true, u"Изменилось состояние соединения с ККМ"},
    {"OnPrinterError", 202, true, u"Принтер ККМ требует вмешательства"},
    {"OnDisplayError", 203, true, u"Дисплей покупателя требует вмешательства"},
};
// clang-format on

}  // namespace

const TLibrary Library{
    .Name = "VantFPrtX",
    .Guid = "08F7EBF6-633E-4E1E-AFCA-3F1644F3499E",
    .MajorVersion = 1,
    .MinorVersion = 4,
    .Lcid = 0x409,
    .Help = u"Драйвер ККМ Вантрел VantFPrtX",
    .DispatchEvents = {"IVantrelFPrtEvents", "097CCE3E-C7FA-4C50-BEE7-30C3B82B1797", u"События драйвера ККМ Вантрел"},
    .DirectEvents = {"_IVantrelFPrtEventsDirect", "70833095-CEAB-4DC3-9E0E-ABB719B872EA",
                     u"События драйвера ККМ Вантрел через таблицу методов"},
    .PropertyPageClsid = "C3B9AE25-0DA3-414D-B7E4-DAD254E50819",
};

const std::span<const TInterface> Interfaces{InterfaceRows};
const std::span<const TClass> Classes{ClassRows};
const std::span<const TEvent> Events{EventRows};

}  // namespace Vant::Com
