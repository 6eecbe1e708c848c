// A working day on a fiscal printer that takes sales receipts: the day is
// opened, a receipt of two items is paid in cash, then an X report and the
// Z report that closes the day are printed.
//
//   day.exe [port number]        (default: COM5)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VantErrors.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"

using namespace Vant;

namespace {

// Money has four decimal places: 12.50 is 125000.
TMoney Rubles(int64_t Kopecks) { return TMoney::FromRaw(Kopecks * 100); }

std::string Amount(TMoney Value)
{
    const int64_t Kopecks = Value.Raw() / 100;
    char Text[32];
    std::snprintf(Text, sizeof Text, "%lld.%02lld", static_cast<long long>(Kopecks / 100),
                  static_cast<long long>(Kopecks % 100));
    return Text;
}

}  // namespace

int main(int argc, char** argv)
{
    const int Port = argc > 1 ? std::atoi(argv[1]) : 5;
    TVantrelFPrt Printer(nullptr, Win32Platform());
    try {
        Printer.SetPortNum(Port);
        Printer.Open();
        std::printf("Connected to %s on COM%d\n", TextToUtf8(Printer.ModelName()).c_str(), Port);

        Printer.OpenDay(1, u"Иванова", false, vprBS);
        std::printf("Day opened by operator 1\n");

        // Two loaves at 12.50 in department 1, and a litre of milk at 64.90.
        Printer.OpenReceipt(votSale);
        Printer.AddReceiptItem(u"Хлеб", Rubles(1250), false, 1, 101, 0, 2, 0, 0, u"шт", 0);
        Printer.AddReceiptItem(u"Молоко", Rubles(6490), false, 1, 102, 0, 1000, 3, 0, u"л", 0);
        Printer.CloseReceipt(u"", vptCash, Rubles(8990), TMoney{}, u"", 1, voiNumber);
        std::printf("Receipt closed: 2 items, 89.90 paid in cash\n");

        const int32_t XNumber = Printer.XReport(0);
        std::printf("X report %d: sales %s\n", int(XNumber), Amount(Printer.SaleSum()).c_str());
        const int32_t ZNumber = Printer.ZReport(0);
        std::printf("Z report %d: sales %s, day closed\n", int(ZNumber), Amount(Printer.SaleSum()).c_str());

        Printer.Close(false);
        return 0;
    } catch (const EBaseError& E) {
        std::printf("Failed: %s (error %d.%d)\n", TextToUtf8(E.Message()).c_str(), int(Printer.ErrCode()),
                    int(Printer.ErrCodeEx()));
        return 1;
    }
}
