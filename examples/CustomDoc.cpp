// A custom fiscal document on a printer of generation 1, 2, 6 or 8: a sale
// laid out property by property, paid in cash, printed with one copy beside
// the original.
//
//   customdoc.exe [port number]        (default: COM5)

#include <cstdio>
#include <cstdlib>

#include "VantErrors.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"

using namespace Vant;

namespace {

// Money has four decimal places: 12.50 is 125000.
TMoney Rubles(int64_t Kopecks) { return TMoney::FromRaw(Kopecks * 100); }

}  // namespace

int main(int argc, char** argv)
{
    const int Port = argc > 1 ? std::atoi(argv[1]) : 5;
    TVantrelFPrt Printer(nullptr, Win32Platform());
    try {
        Printer.SetPortNum(Port);
        Printer.Open();
        std::printf("Connected to %s on COM%d, generation %d\n", TextToUtf8(Printer.ModelName()).c_str(), Port,
                    int(Printer.Generation()));

        // Each property at its column (across) and line (down). The device
        // fills in the serial number, date, numbers, total and change itself.
        Printer.OpenCustomDoc(false, votSale);
        Printer.AddSerialNumber(0, 0, 0);
        Printer.AddHeaderLine(1, 0, 0, 1);
        Printer.AddDateTime(0, 0, 2);
        Printer.AddOperInfo(voiNumber, 0, 0, 3);
        Printer.AddDocNumber(0, 0, 4);
        Printer.AddReceiptNumber(0, 14, 4);
        Printer.AddTaxPayerNumber(0, 0, 5);
        Printer.AddCustom(u"Доставка", 0, 0, 6);
        // 1 service at 150.00 in department 1, item code 7.
        Printer.AddItem(vitItem, Rubles(15000), false, 1, 7, 0, 1, 0, 0, u"", 0, 0, 7, 0);
        Printer.AddTotal(0, 0, 8, 0);
        Printer.AddPay(vptCash, Rubles(15000), TMoney{}, u"", 0, 0, 9, 0);
        Printer.AddChange(0, 0, 10, 0);
        Printer.AddFiscalSign(0, 0, 11);
        // The original and one copy across, 30 positions to its right; the
        // fiscal sign on the original (impression 0).
        Printer.CloseCustomDoc(vptCash, VANT_DOCF_PRINT_RECEIPT, 1, 0, 0, 30, 0, 0);
        std::printf("Custom document printed: 150.00 paid in cash, original and one copy\n");

        Printer.QueryLastDocInfo();
        std::printf("Last document: number %d, sum %lld.%02lld\n", int(Printer.LastDocNumber()),
                    static_cast<long long>(Printer.LastDocSum().Raw() / 10000),
                    static_cast<long long>(Printer.LastDocSum().Raw() / 100 % 100));
        Printer.Close(false);
        return 0;
    } catch (const EBaseError& E) {
        std::printf("Failed: %s (error %d.%d)\n", TextToUtf8(E.Message()).c_str(), int(Printer.ErrCode()),
                    int(Printer.ErrCodeEx()));
        return 1;
    }
}
