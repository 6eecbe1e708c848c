#pragma once
// Which document state each document operation needs, the error for every
// other state, and how many records the driver's buffers hold per generation.
// The state tests read the getter values of TDocState, so a compound receipt
// collected in the driver counts as vdsCached.

#include <cstdint>
#include <initializer_list>

#include "Device.h"
#include "DocState.h"
#include "MessageTable.h"
#include "Text.h"
#include "Types.h"

namespace Vant {

// An operation that opens a document: no other may be open (EVantDocOpened).
void RequireNoDocument(const TDocState& State);

// An operation on an open document of one of the Accepted kinds: with none
// open, EVantNoDocument; with another kind open, EVantForbidden with the
// detail that names the kind of document the operation belongs to.
void RequireDocument(const TDocState& State, std::initializer_list<TVantDocStatus> Accepted, TTextView Forbidden);
inline void RequireDocument(const TDocState& State, std::initializer_list<TVantDocStatus> Accepted, TDetail Forbidden)
{
    RequireDocument(State, Accepted, DetailText(Forbidden));
}

struct TDocCapacity {
    int32_t RecItems;  // items of a sales receipt
    int32_t DocProps;  // properties of a custom document or compound receipt
};

// The device's own limits: its receive buffer and its document memory.
TDocCapacity DocCapacity(int32_t Generation);
inline TDocCapacity DocCapacity(const TEcrDevice& Device) { return DocCapacity(Device.FGeneration); }

}  // namespace Vant
