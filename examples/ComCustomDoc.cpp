// A custom fiscal document through the registered VantFPrtX.ocx: the
// automation object by its vtable, declared by the generated header, lays out
// a sale property by property, pays it in cash and prints it with one copy
// beside the original. Register the library once (regsvr32 VantFPrtX.ocx),
// then:
//
//   comcustomdoc.exe [port number]        (default: COM5)
//
// The printer must take custom documents (generation 1, 2, 6 or 8).

#include <cstdio>

#include "ComClient.h"

using Example::Rubles;
using Example::TBstr;

int main(int argc, char** argv)
{
    return Example::Run(argc, argv, [](const Example::TPrinter& Printer, LONG Port) {
        Printer.Connect(Port);
        LONG Generation = 0;
        Printer.Check(Printer->get_Generation(&Generation), "Generation");
        std::printf("Connected on COM%ld, generation %ld\n", static_cast<long>(Port), static_cast<long>(Generation));

        // Each property at its column (across) and line (down). The printer
        // fills in the serial number, date, numbers, total and change itself.
        Printer.Check(Printer->OpenCustomDoc(VARIANT_FALSE, votSale), "OpenCustomDoc");
        Printer.Check(Printer->AddSerialNumber(0, 0, 0), "AddSerialNumber");
        Printer.Check(Printer->AddHeaderLine(1, 0, 0, 1), "AddHeaderLine");
        Printer.Check(Printer->AddDateTime(0, 0, 2), "AddDateTime");
        Printer.Check(Printer->AddOperInfo(voiNumber, 0, 0, 3), "AddOperInfo");
        Printer.Check(Printer->AddDocNumber(0, 0, 4), "AddDocNumber");
        Printer.Check(Printer->AddReceiptNumber(0, 14, 4), "AddReceiptNumber");
        Printer.Check(Printer->AddTaxPayerNumber(0, 0, 5), "AddTaxPayerNumber");
        Printer.Check(Printer->AddCustom(TBstr(L"Доставка"), 0, 0, 6), "AddCustom");
        // 1 service at 150.00 in department 1, item code 7.
        Printer.Check(Printer->AddItem(vitItem, Rubles(15000), VARIANT_FALSE, 1, 7, 0, 1, 0, 0, TBstr(L""), 0, 0, 7, 0),
                      "AddItem");
        Printer.Check(Printer->AddTotal(0, 0, 8, 0), "AddTotal");
        Printer.Check(Printer->AddPay(vptCash, Rubles(15000), Rubles(0), TBstr(L""), 0, 0, 9, 0), "AddPay");
        Printer.Check(Printer->AddChange(0, 0, 10, 0), "AddChange");
        Printer.Check(Printer->AddFiscalSign(0, 0, 11), "AddFiscalSign");
        // The original and one copy across, 30 positions to its right; the
        // fiscal sign on the original (impression 0).
        Printer.Check(Printer->CloseCustomDoc(vptCash, VANT_DOCF_PRINT_RECEIPT, 1, 0, 0, 30, 0, 0), "CloseCustomDoc");
        std::printf("Custom document printed: 150.00 paid in cash, original and one copy\n");

        Printer.Check(Printer->QueryLastDocInfo(), "QueryLastDocInfo");
        LONG Number = 0;
        CURRENCY Sum{};
        Printer.Check(Printer->get_LastDocNumber(&Number), "LastDocNumber");
        Printer.Check(Printer->get_LastDocSum(&Sum), "LastDocSum");
        std::printf("Last document: number %ld, sum %s\n", static_cast<long>(Number), Example::Amount(Sum).c_str());
        Printer.Check(Printer->Close(VARIANT_FALSE), "Close");
    });
}
