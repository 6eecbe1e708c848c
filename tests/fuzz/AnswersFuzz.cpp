// Feeds arbitrary bytes to every answer decoder of the protocol records and
// the last-document record. The first byte picks the decoder, the rest fill
// its record (a short input leaves the rest NUL, as a short answer does). A
// decoder may refuse with the driver's own errors (EVantError, EIntOverflow);
// a crash, a sanitizer report or any other exception is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Codecs.h"
#include "FirmwareData.h"
#include "FiscalRecords.h"
#include "Identification.h"
#include "LastDocument.h"
#include "ParameterRecords.h"
#include "QueryRecords.h"
#include "ReportRecords.h"
#include "VantErrors.h"

namespace Vant {
namespace {

template <typename TRecord>
TRecord Filled(TConstBytes Data)
{
    TRecord Record;
    const TBytes Bytes = RecordBytes(Record);
    std::copy_n(Data.begin(), std::min(Data.size(), Bytes.size()), Bytes.begin());
    return Record;
}

template <typename TRead>
void Refusable(TRead&& Read)
{
    try {
        Read();
    } catch (const EVantError&) {
    } catch (const EIntOverflow&) {
    }
}

TEcrDevice DeviceOf(int32_t Generation, TVantEcrModel Model, int32_t SubVersion)
{
    TEcrDevice Device;
    Device.FGeneration = Generation;
    Device.FEcrModel = Model;
    Device.FEcrVersion = 0x100;
    Device.FEcrSubVersion = SubVersion;
    return Device;
}

void Decode(uint8_t Which, TConstBytes Data)
{
    const auto Coding = TVantCodingType(Which % 6);
    const bool Special = (Which & 0x80) != 0;
    switch (Which % 16) {
    case 0:
        DecodeFiscalReport(Filled<TCoreInDataMD>(Data), Coding, Special);
        break;
    case 1:
        DecodeFiscalReport(Filled<TCoreInDataMD3>(Data), Coding, Special);
        break;
    case 2:
        DecodeFiscalReport(Filled<TCoreInData>(Data), Special, Coding, Special);
        break;
    case 3:
        DecodeRewrite(Filled<TCoreRewriteAnswer>(Data));
        break;
    case 4:
        DecodeTax(Filled<TCoreTaxData>(Data), Coding, Special);
        break;
    case 5:
        DecodeCounter(Filled<TCoreCounterData>(Data), Which >> 4);
        break;
    case 6:
        DecodeCounter(Filled<TCoreCounterDataV03>(Data), Which >> 4);
        break;
    case 7: {
        const auto Block = Filled<TVantCountersValues>(Data);
        CheckRecordSeparators(Block);
        for (int32_t Index = -1; Index <= 13; ++Index) Refusable([&] { BlockCounter(Block, Index); });
        break;
    }
    case 8:
        DecodeResources(Filled<TCoreResourceData>(Data), Special);
        break;
    case 9:
        DecodeTitle(Filled<TCoreTitleDataV02>(Data), Which >> 4, Coding, Special);
        break;
    case 10:
        DecodeClock(Filled<TCoreClockData>(Data));
        break;
    case 11:
        DecodeReport(Filled<TCoreReportData>(Data), Coding, Special);
        break;
    case 12:
        DecodeParameter(Filled<TParamData>(Data), Which >> 4);
        break;
    case 13: {
        const auto Firmware = Filled<TCoreFirmwareData>(Data);
        CheckRecordSeparators(Firmware);
        IdentifyDevice(FieldString(Firmware.ModelName.Chars()), FieldString(Firmware.FirmwareVersion.Chars()));
        break;
    }
    default: {
        // The last-document record of the layouts the devices send.
        const TEcrDevice Devices[] = {DeviceOf(8, vem731_1K, 0), DeviceOf(9, vem736K, 0), DeviceOf(1, vem731_1F, 0),
                                      DeviceOf(3, vem731_1FMD, 0x300), DeviceOf(6, vemKorumF, 0)};
        TDocInfoAnswer Answer(Devices[Which % std::size(Devices)]);
        const TBytes Bytes = Answer.Bytes();
        std::copy_n(Data.begin(), std::min(Data.size(), Bytes.size()), Bytes.begin());
        Answer.Parse();
        break;
    }
    }
}

}  // namespace
}  // namespace Vant

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace Vant;
    if (Size == 0) return 0;
    Refusable([&] { Decode(Data[0], TConstBytes(Data + 1, Size - 1)); });
    return 0;
}
