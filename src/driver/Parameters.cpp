#include "VantrelFPrt.h"

#include "Codecs.h"
#include "ParameterRecords.h"
#include "TextCoding.h"
#include "VantErrors.h"

// The device's programmable parameters, one at a time: read by parameter
// number with '\', written by write index with 'W'. These run inside the
// bracket of the operation that calls them; the caller has tested the
// connection before a read.

namespace Vant {

namespace {

constexpr uint8_t CmdQueryParameter = '\\';
constexpr uint8_t CmdSetParameter = 'W';

}  // namespace

TField<40> TVantrelFPrt::InternalQueryParameter(int32_t Index)
{
    // A number of more than three digits would go out cut to its last three
    // and read another parameter: it is refused before anything is sent.
    if (Index < 0 || Index > MaxParameterNumber) throw EIntOverflow();
    TCoreIndex Request;
    EncodeNumber(Index, 0, false, Request.Index.Bytes());
    TParamData Answer;
    FLink.Transfer(CmdQueryParameter, vctInternal, RecordBytes(Request), RecordBytes(Answer));
    return DecodeParameter(Answer, Index);
}

TText TVantrelFPrt::InternalQueryParameterStr(int32_t Index)
{
    const TField<40> Value = InternalQueryParameter(Index);
    return DecodeString(Value.Chars(), CodingType(), FSpecialDecoding);
}

int32_t TVantrelFPrt::InternalQueryParameterInt(int32_t Index)
{
    const TField<40> Value = InternalQueryParameter(Index);
    const int64_t Number = DecodeFixedNumber(Value.Bytes(), 0);
    // Forty digits hold more than any integer the caller takes.
    if (Number > INT32_MAX) throw EVantBadResponse(VANT_BRE_INVALID_NUMBER);
    return int32_t(Number);
}

void TVantrelFPrt::InternalSetParameter(uint16_t Index, int32_t Value)
{
    RequireConnected();
    // Generations 1, 2 and 6 have no write by index: their 'W' has another layout.
    if (!FDevice.HasIndexedParameters()) throw EVantUnsupported(TDetail::ParamSet);
    // Three digits without a sign: a value beyond them is never sent cut short.
    if (Value < 0 || Value > MaxParameterValue) throw EIntOverflow();
    TParamWriteData Request;
    EncodeNumber(Value, 0, false, Request.Value.Bytes());
    WordToHex(Index, Request.Index.Chars());
    FLink.TransferOut(CmdSetParameter, vctInternal, RecordBytes(Request));
}

}  // namespace Vant
