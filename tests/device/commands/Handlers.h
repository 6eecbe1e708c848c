#pragma once
// The handlers of the simulated printer's commands, a file to each family of
// commands as the driver has them; Commands.cpp puts them in its table.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Commands.h"

namespace Sim {

// The link commands: who the device is ('E'), the line speed ('C') and the
// link password ('7'). (Connection.cpp)
TReply Identify(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply ChangeSpeed(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply SetPassword(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The last document the device registered ('J'), and the repeat of the last
// operation ('O'). (LastDocument.cpp)
std::vector<uint8_t> LastDocumentRecord(const TSimPrinter& Printer);
TReply LastDocument(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply Repeat(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The sales receipt of the older generations ('K'). (Receipt.cpp)
TReply Receipt(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The day opening ('1'), the X and Z reports ('5', '_') and the reprint of
// the last document ('b'). (Reports.cpp)
TReply OpenDay(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply Report(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply ReportV03(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply Reprint(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The compound receipt of the newer generations ('S') and the copy of the
// last document ('T'). (CompoundReceipt.cpp)
TReply FiscalData(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply CopyDocument(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The custom document and the document on a programmable form ('N', 'P'). (CustomDocument.cpp)
TReply FreeLayoutDocument(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The device's tables and clock: the date and time ('G'), the taxes ('F'),
// the serial number (']'), the header ('9'), the departments ('V'), the
// titles ('[') and the operators ('7'). (DeviceTables.cpp)
TReply SetDateTime(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply SetTax(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply SetSerialNumber(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply SetHeader(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply SetDepartName(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply SetTitle(TSimPrinter& Printer, std::span<const uint8_t> Record);
// '7' of 49 bytes: an operator's password (four bytes, NUL-padded), number
// and name. The link password stays as it is.
TReply SetOperator(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The raster images ('3'). (Graphics.cpp)
TReply Raster(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The fiscal memory: its reports ('B') and the re-registration ('A'). (FiscalMemory.cpp)
TReply FiscalReport(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply FiscalRewrite(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The parameters: read by number ('\') and written by write index ('W'). (Parameters.cpp)
TReply QueryParameter(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply SetParameter(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The device queries: a tax ('M'), the counters ('U', 'L'), the resources
// ('D') and the clock ('H'). (Queries.cpp)
TReply QueryTax(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply QueryCounter(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply QueryCounters(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply QueryResources(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply QueryClock(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The electronic control tape (EKLZ): its activation ('X'), its reports
// ('Y') and the closing of its archive ('Z'). (EKLZ.cpp)
//
// The EKLZ status word, parameter 318: bit 2 the archive on, 3 activated,
// 6 a shift open, and whatever else the test has set.
std::string EKLZStatusText(const TSimPrinter& Printer);
TReply EKLZActivate(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply EKLZReport(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply EKLZCloseArchive(TSimPrinter& Printer, std::span<const uint8_t> Record);

// The peripherals and the streamed texts: the paper feed ('R'), the pulse
// ('8'), the non-fiscal document ('6'), the customer display ('^') and the
// header printed ahead ('a'). (Peripherals.cpp)
TReply Feed(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply Pulse(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply OpenNonFiscal(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply OpenDisplay(TSimPrinter& Printer, std::span<const uint8_t> Record);
TReply PrintHeaderAhead(TSimPrinter& Printer, std::span<const uint8_t> Record);

}  // namespace Sim
