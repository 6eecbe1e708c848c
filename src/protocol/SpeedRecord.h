#pragma once
// The request record of command 'C', which sets a line speed: the code of the
// speed, one character, and its NUL. The link's own speed and the customer
// display's speed use different codes in the same record.

#include "Field.h"

namespace Vant {

struct TSpeedData {
    TField<1> Code;
};
static_assert(sizeof(TSpeedData) == 2);

}  // namespace Vant
