#pragma once
// The device's raw status word and status byte, decoded into the flag sets
// the driver publishes, each with the mask of flags the model reports, the
// link protocol and, on the V03 group, the document state.

#include <array>
#include <cstdint>

#include "Device.h"
#include "DocState.h"
#include "StatusFlags.h"
#include "Types.h"

namespace Vant {

struct TDeviceStatus {
    uint16_t FEcrCoreStatus = 0;  // raw status word of the last answer
    uint32_t FEcrStatus = 0;      // TxVantEcrStatusFlags
    uint32_t FEcrStatusMask = 0;
    uint8_t FDevCoreStatus = 0;  // raw status byte of the last answer or ENQ
    uint32_t FDevStatus = 0;     // TxVantDevStatusFlags
    uint32_t FDevStatusMask = 0;
    TVantProtocol FProtocol = vprUnknown;
};

using TCoreExStatus = std::array<uint8_t, 5>;

// Each update returns true when the status notification is due.
bool UpdateEcrStatus(const TEcrDevice& Device, TDeviceStatus& Status, TDocState& Doc);
bool UpdateDevStatus(const TEcrDevice& Device, TDeviceStatus& Status, bool NoDevStatusEvent);
bool UpdateDevStatus(const TEcrDevice& Device, TDeviceStatus& Status, const TCoreExStatus& CoreExStatus,
                     bool NoDevStatusEvent);

// 1 when the flag is set, -1 when clear, 0 when the model does not report it.
int32_t CheckEcrStatus(const TDeviceStatus& Status, int32_t Flag);
int32_t CheckDevStatus(const TDeviceStatus& Status, int32_t Flag);

}  // namespace Vant
