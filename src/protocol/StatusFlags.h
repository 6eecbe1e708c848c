#pragma once
// The flags the driver publishes for the cash register (EcrStatus) and for
// its printer and customer display (DevStatus). Each flag has a bit number,
// the argument of CheckEcrStatus and CheckDevStatus, and a mask, 1 shifted
// left by that number, as it appears in the flag sets.

#include <cstdint>

namespace Vant {

enum TxVantEcrStatusBits : int32_t {
    VANT_SBIT_DAY_OPENED = 0,        // the shift (day) is open
    VANT_SBIT_BUFFER_ATTENTION = 1,  // the document copy buffer is nearly full
    VANT_SBIT_FISCAL_ECR = 2,        // the device is fiscalised
    VANT_SBIT_FISCAL_ATTENTION = 3,  // the fiscal memory is nearly full
    VANT_SBIT_FISCAL_FULL = 4,       // the fiscal memory is full
    VANT_SBIT_DOC_COPY = 5,          // a copy of the last document is held
    VANT_SBIT_NARROW_PAPER = 6,      // narrow paper is in use
    VANT_SBIT_GRAPHIC_HEADER = 7,    // the graphic header is switched on
};

enum TxVantEcrStatusFlags : uint32_t {
    VANT_S_DAY_OPENED = 1u << VANT_SBIT_DAY_OPENED,
    VANT_S_BUFFER_ATTENTION = 1u << VANT_SBIT_BUFFER_ATTENTION,
    VANT_S_FISCAL_ECR = 1u << VANT_SBIT_FISCAL_ECR,
    VANT_S_FISCAL_ATTENTION = 1u << VANT_SBIT_FISCAL_ATTENTION,
    VANT_S_FISCAL_FULL = 1u << VANT_SBIT_FISCAL_FULL,
    VANT_S_DOC_COPY = 1u << VANT_SBIT_DOC_COPY,
    VANT_S_NARROW_PAPER = 1u << VANT_SBIT_NARROW_PAPER,
    VANT_S_GRAPHIC_HEADER = 1u << VANT_SBIT_GRAPHIC_HEADER,
};

// Bit 29 has no flag.
enum TxVantDevStatusBits : int32_t {
    VANT_DSBIT_CASH_DRAWER = 0,         // the cash drawer contact is closed
    VANT_DSBIT_OFFLINE = 1,             // the printer is offline
    VANT_DSBIT_OPENED_COVER = 2,        // the printer cover is open
    VANT_DSBIT_PAPER_FEEDING = 3,       // paper is being fed with the printer's keys
    VANT_DSBIT_STOP_ON_PAPER_OUT = 4,   // printing stops when the paper-end sensor trips
    VANT_DSBIT_PRINTER_ERROR = 5,       // printer error
    VANT_DSBIT_MECHANICAL_ERROR = 6,    // printer mechanism error
    VANT_DSBIT_CUTTER_ERROR = 7,        // cutter error
    VANT_DSBIT_FATAL_ERROR = 8,         // fatal printer error
    VANT_DSBIT_OVERHEATING = 9,         // print head overheated
    VANT_DSBIT_JOURNAL_ATTENTION = 10,  // control tape nearly at its end
    VANT_DSBIT_RECEIPT_ATTENTION = 11,  // receipt tape nearly at its end
    VANT_DSBIT_JOURNAL_OUT = 12,        // control tape ended
    VANT_DSBIT_RECEIPT_OUT = 13,        // receipt tape ended
    VANT_DSBIT_SLIP_SELECTED = 14,      // slip station selected
    VANT_DSBIT_SLIP_WAITING = 15,       // the printer waits for a slip
    VANT_DSBIT_NO_SLIP_IN = 16,         // no paper at the slip entry sensor
    VANT_DSBIT_NO_SLIP_OUT = 17,        // no paper at the slip exit sensor
    VANT_DSBIT_DISPLAY_READY = 18,      // customer display ready
    VANT_DSBIT_SERVICE_MODE = 19,       // service (technological) mode
    VANT_DSBIT_PRINTER_SELECTED = 20,   // printer selected
    VANT_DSBIT_CUT_DISABLED = 21,       // cutter switched off
    VANT_DSBIT_PAPER_OUT = 22,          // paper end
    VANT_DSBIT_PRINTER_READY = 23,      // printer ready
    VANT_DSBIT_PRINTER_BUSY = 24,       // printer busy, offline or in error
    VANT_DSBIT_FACTORY_SETTINGS = 25,   // factory settings are being restored
    VANT_DSBIT_HARDWARE_RESET = 26,     // a technological reset is running
    VANT_DSBIT_HEAD_LIFTED = 27,        // print head lifted
    VANT_DSBIT_JRN_HEAD_LIFTED = 28,    // control-tape print head lifted
    VANT_DSBIT_EX_STATUS = 30,          // the model reports extended status flags
};

enum TxVantDevStatusFlags : uint32_t {
    VANT_DS_CASH_DRAWER = 1u << VANT_DSBIT_CASH_DRAWER,
    VANT_DS_OFFLINE = 1u << VANT_DSBIT_OFFLINE,
    VANT_DS_OPENED_COVER = 1u << VANT_DSBIT_OPENED_COVER,
    VANT_DS_PAPER_FEEDING = 1u << VANT_DSBIT_PAPER_FEEDING,
    VANT_DS_STOP_ON_PAPER_OUT = 1u << VANT_DSBIT_STOP_ON_PAPER_OUT,
    VANT_DS_PRINTER_ERROR = 1u << VANT_DSBIT_PRINTER_ERROR,
    VANT_DS_MECHANICAL_ERROR = 1u << VANT_DSBIT_MECHANICAL_ERROR,
    VANT_DS_CUTTER_ERROR = 1u << VANT_DSBIT_CUTTER_ERROR,
    VANT_DS_FATAL_ERROR = 1u << VANT_DSBIT_FATAL_ERROR,
    VANT_DS_OVERHEATING = 1u << VANT_DSBIT_OVERHEATING,
    VANT_DS_JOURNAL_ATTENTION = 1u << VANT_DSBIT_JOURNAL_ATTENTION,
    VANT_DS_RECEIPT_ATTENTION = 1u << VANT_DSBIT_RECEIPT_ATTENTION,
    VANT_DS_JOURNAL_OUT = 1u << VANT_DSBIT_JOURNAL_OUT,
    VANT_DS_RECEIPT_OUT = 1u << VANT_DSBIT_RECEIPT_OUT,
    VANT_DS_SLIP_SELECTED = 1u << VANT_DSBIT_SLIP_SELECTED,
    VANT_DS_SLIP_WAITING = 1u << VANT_DSBIT_SLIP_WAITING,
    VANT_DS_NO_SLIP_IN = 1u << VANT_DSBIT_NO_SLIP_IN,
    VANT_DS_NO_SLIP_OUT = 1u << VANT_DSBIT_NO_SLIP_OUT,
    VANT_DS_DISPLAY_READY = 1u << VANT_DSBIT_DISPLAY_READY,
    VANT_DS_SERVICE_MODE = 1u << VANT_DSBIT_SERVICE_MODE,
    VANT_DS_PRINTER_SELECTED = 1u << VANT_DSBIT_PRINTER_SELECTED,
    VANT_DS_CUT_DISABLED = 1u << VANT_DSBIT_CUT_DISABLED,
    VANT_DS_PAPER_OUT = 1u << VANT_DSBIT_PAPER_OUT,
    VANT_DS_PRINTER_READY = 1u << VANT_DSBIT_PRINTER_READY,
    VANT_DS_PRINTER_BUSY = 1u << VANT_DSBIT_PRINTER_BUSY,
    VANT_DS_FACTORY_SETTINGS = 1u << VANT_DSBIT_FACTORY_SETTINGS,
    VANT_DS_HARDWARE_RESET = 1u << VANT_DSBIT_HARDWARE_RESET,
    VANT_DS_HEAD_LIFTED = 1u << VANT_DSBIT_HEAD_LIFTED,
    VANT_DS_JRN_HEAD_LIFTED = 1u << VANT_DSBIT_JRN_HEAD_LIFTED,
    VANT_DS_EX_STATUS = 1u << VANT_DSBIT_EX_STATUS,
};

}  // namespace Vant
