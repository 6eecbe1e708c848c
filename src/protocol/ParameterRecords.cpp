#include "ParameterRecords.h"

#include "Codecs.h"
#include "VantErrors.h"

namespace Vant {

const TField<40>& DecodeParameter(const TParamData& Answer, int32_t Number)
{
    CheckRecordSeparators(Answer);
    if (DecodeFixedNumber(Answer.Index.Bytes(), 0) != Number) throw EVantBadResponse(VANT_BRE_UNEXPECTED_DATA);
    return Answer.Value;
}

}  // namespace Vant
