// A working day through the registered VantFPrtX.ocx, as a point-of-sale
// program runs it: the automation object by its vtable, declared by the
// generated header. The day is opened, a receipt of two items is paid by
// card, then an X report and the Z report that closes the day are printed.
// Register the library once (regsvr32 VantFPrtX.ocx), then:
//
//   comday.exe [port number]        (default: COM5)
//
// The printer must take card payments (generation 3 and later).

#include <cstdio>

#include "ComClient.h"

using Example::Rubles;
using Example::TBstr;

int main(int argc, char** argv)
{
    return Example::Run(argc, argv, [](const Example::TPrinter& Printer, LONG Port) {
        Printer.Connect(Port);
        TBstr Model;
        Printer.Check(Printer->get_ModelName(Model.Out()), "ModelName");
        std::printf("Connected to %s on COM%ld\n", Model.Utf8().c_str(), static_cast<long>(Port));

        Printer.Check(Printer->OpenDay(1, TBstr(L"Иванова"), VARIANT_FALSE, vprBS), "OpenDay");
        std::printf("Day opened by operator 1\n");

        // Two loaves at 12.50 in department 1, and a litre of milk at 64.90
        // (1000 thousandths: quantity precision 3).
        Printer.Check(Printer->OpenReceipt(votSale), "OpenReceipt");
        Printer.Check(
            Printer->AddReceiptItem(TBstr(L"Хлеб"), Rubles(1250), VARIANT_FALSE, 1, 101, 0, 2, 0, 0, TBstr(L"шт"), 0),
            "AddReceiptItem");
        Printer.Check(Printer->AddReceiptItem(TBstr(L"Молоко"), Rubles(6490), VARIANT_FALSE, 1, 102, 0, 1000, 3, 0,
                                              TBstr(L"л"), 0),
                      "AddReceiptItem");
        // Paid by card: nothing in cash, 89.90 cashless; one copy, the operator by number.
        Printer.Check(Printer->CloseReceipt(TBstr(L""), vptCard, Rubles(0), Rubles(8990), TBstr(L""), 1, voiNumber),
                      "CloseReceipt");
        // The number the printer gave the receipt.
        Printer.Check(Printer->QueryLastDocInfo(), "QueryLastDocInfo");
        LONG Number = 0;
        Printer.Check(Printer->get_LastDocNumber(&Number), "LastDocNumber");
        std::printf("Receipt %ld closed: 89.90 paid by card\n", static_cast<long>(Number));

        LONG Report = 0;
        Printer.Check(Printer->XReport(0, &Report), "XReport");
        std::printf("X report %ld printed\n", static_cast<long>(Report));
        Printer.Check(Printer->ZReport(0, &Report), "ZReport");
        std::printf("Z report %ld printed, day closed\n", static_cast<long>(Report));

        Printer.Check(Printer->Close(VARIANT_FALSE), "Close");
    });
}
