// Opens the fiscal printer on a serial port, identifies it and prints what it
// found, showing every frame that goes over the line in both directions.
//
//   identify.exe [port number]        (default: COM5; 3 opens COM3)
//
// The link runs at 9600 baud, the speed the printers leave the factory with.
// Each frame is shown as hexadecimal bytes: "->" what the program sent, "<-"
// what the printer answered (02 starts a frame, 03 ends it, 06 is "still
// working"); the four characters of the link password are shown as **.
// Then come the printer's own texts (model, serial number, maker, firmware),
// what the driver made of them (its name for the model, the firmware version
// and sub-version, the generation that selects the record layouts and the
// operations allowed, whether an electronic control tape is fitted), and the
// status flags of the cash register: each flag this model reports, set or
// clear; a model reports only some of them.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "StatusFlags.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"

using namespace Vant;

namespace {

// The request header follows the STX that starts a frame: the command letter
// and the four characters of the link password, which are not shown.
bool NextWriteIsHeader = false;

void ShowBytes(const char* Direction, const void* Data, int32_t Size)
{
    const auto* Bytes = static_cast<const unsigned char*>(Data);
    const bool Header = NextWriteIsHeader && Size == 6;
    std::printf("%s", Direction);
    for (int32_t i = 0; i < Size; ++i) {
        if (Header && i >= 1 && i <= 4)
            std::printf(" **");
        else
            std::printf(" %02X", Bytes[i]);
    }
    std::printf("\n");
}

struct TFlagName {
    int32_t Bit;
    const char* Name;
};

const TFlagName EcrFlags[] = {
    {VANT_SBIT_DAY_OPENED, "day opened"},          {VANT_SBIT_BUFFER_ATTENTION, "document copy buffer nearly full"},
    {VANT_SBIT_FISCAL_ECR, "fiscalised"},          {VANT_SBIT_FISCAL_ATTENTION, "fiscal memory nearly full"},
    {VANT_SBIT_FISCAL_FULL, "fiscal memory full"}, {VANT_SBIT_DOC_COPY, "copy of the last document held"},
    {VANT_SBIT_NARROW_PAPER, "narrow paper"},      {VANT_SBIT_GRAPHIC_HEADER, "graphic header on"},
};

const char* const ModelNames[] = {
    "unknown", "731.1F",    "KORUM-F", "QT-K",    "731.1K", "731.1F MD", "KORUM-K",   "736K",     "739K",    "739F AZ",
    "PLV-F",   "KORDA-FKZ", "QT-F AZ", "736F AZ", "752F",   "GRZ",       "GRZ Epson", "KORDA-TK", "731F KZ",
};

}  // namespace

int main(int argc, char** argv)
{
    const int Port = argc > 1 ? std::atoi(argv[1]) : 5;
    TVantrelFPrt Printer(nullptr, Win32Platform());

    Printer.OnDataSend = [](TVantrelFPrt&, const void* Data, int32_t Size) {
        ShowBytes("->", Data, Size);
        NextWriteIsHeader = Size == 1 && *static_cast<const unsigned char*>(Data) == 0x02;
    };
    Printer.OnDataReceive = [](TVantrelFPrt&, const void* Data, int32_t Size) { ShowBytes("<-", Data, Size); };

    try {
        Printer.SetPortNum(Port);
        std::printf("Opening COM%d at %d baud\n", Port, int(Printer.BaudRate()));
        Printer.Open();
        std::printf("\nModel:            %s (%s)\n", TextToUtf8(Printer.ModelName()).c_str(),
                    ModelNames[Printer.EcrModel()]);
        std::printf("Serial number:    %s\n", TextToUtf8(Printer.SerialNumber()).c_str());
        std::printf("Maker:            %s\n", TextToUtf8(Printer.Manufacturer()).c_str());
        std::printf("Firmware:         %s (version %d.%d, sub-version %d.%02d)\n",
                    TextToUtf8(Printer.FirmwareVersion()).c_str(), int(Printer.EcrVersion() / 256),
                    int(Printer.EcrVersion() % 256), int(Printer.EcrSubVersion() / 256),
                    int(Printer.EcrSubVersion() % 256));
        std::printf("Generation:       %d (selects the record layouts and the operations allowed)\n",
                    int(Printer.Generation()));
        std::printf("Control tape:     %s\n", Printer.EKLZSupported() ? "electronic (EKLZ)" : "none");
        // EcrStatus holds the flags that are set; EcrStatusMask the flags this
        // model reports at all, one bit each.
        std::printf("Status flags:     %08X set, of %08X this model reports\n", unsigned(Printer.EcrStatus()),
                    unsigned(Printer.EcrStatusMask()));
        for (const TFlagName& Flag : EcrFlags) {
            const int32_t State = Printer.CheckEcrStatus(Flag.Bit);  // 1 set, -1 clear, 0 not reported
            if (State != 0) std::printf("  %-34s %s\n", Flag.Name, State > 0 ? "yes" : "no");
        }
        Printer.Close(false);
        std::printf("Closed.\n");
        return 0;
    } catch (const EBaseError& E) {
        std::printf("Failed: %s (error %d.%d)\n", TextToUtf8(E.Message()).c_str(), int(Printer.ErrCode()),
                    int(Printer.ErrCodeEx()));
        return 1;
    }
}
