#pragma once
// The document state the driver knows: set by the document operations and,
// on the V03 group, by the status word of every answer.

#include "Types.h"

namespace Vant {

struct TDocState {
    TVantDocStatus FDocStatus = vdsUnknown;
    TVantOperType FCurrentOper = votUnknown;
    // The operation of a compound receipt collected in the driver and not yet
    // sent; votUnknown while there is none.
    TVantOperType FFiscalCacheOper = votUnknown;

    TVantDocStatus GetDocStatus() const { return FFiscalCacheOper != votUnknown ? vdsCached : FDocStatus; }
    TVantOperType GetCurrentOper() const { return FFiscalCacheOper != votUnknown ? FFiscalCacheOper : FCurrentOper; }
};

}  // namespace Vant
