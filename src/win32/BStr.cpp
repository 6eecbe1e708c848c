#include "BStr.h"

#include <limits>

#include "Exceptions.h"

namespace Vant {

TBStr::TBStr(TTextView Text)
{
    if (Text.size() > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) throw EOutOfMemory();
    // OLECHAR is a UTF-16 unit on Windows, as char16_t is.
    FString = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(Text.data()), UINT(Text.size()));
    if (!FString) throw EOutOfMemory();
}

TText BStrText(BSTR String)
{
    if (!String) return {};
    return TText(reinterpret_cast<const char16_t*>(String), SysStringLen(String));
}

}  // namespace Vant
