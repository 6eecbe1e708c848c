#pragma once
// The simulated printer: the device's end of the serial line, byte by byte.
// It shares no code with the driver, so that a mistake in the driver's framing
// cannot be repeated here and pass unnoticed. There is no clock inside: the
// host's bytes go in with Receive, the device's come out with Send, and a Send
// that returns 0 is a device that says nothing, which the host sees as its
// read timing out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Identity.h"

namespace Sim {

// One request frame as the device received it.
struct TRequest {
    uint8_t Command = 0;                // 0 when the frame was too short to hold one
    std::array<uint8_t, 4> Password{};  // as sent, NUL padding included
    std::vector<uint8_t> Data;          // the record between header and checksum
    std::vector<uint8_t> Frame;         // every byte from STX to ETX
    int16_t Result = 0;                 // the result code the device answered
};

enum class TDamageKind { Flip, Drop, Duplicate, Replace };

// A change to byte Index of the answer frame (STX is byte 0). Flip XORs the
// byte with Value, Replace puts Value in its place.
struct TDamage {
    size_t Index = 0;
    TDamageKind Kind = TDamageKind::Flip;
    uint8_t Value = 0;
};

// After the first After bytes of the answer frame, the next Reads calls of
// Send return nothing; then the rest of the answer follows.
struct TStall {
    size_t After = 0;
    int Reads = 0;
};

// How the device misbehaves on one answer. Every field left at its default
// means "as a healthy device"; the fields combine, in the order of the byte
// stream: ACKs, ENQ rounds, stray bytes, then the answer frame, which is
// given its result code and echo, then damaged, cut and stalled.
//
// A fault disturbs the line, not the work: the command is carried out even
// when its answer is lost, damaged or never sent. Only a refused frame,
// Result (unless CarriedOut), and an ENQ round the host gives up on keep it
// from running.
struct TFault {
    int Acks = 0;  // ACK bytes before the answer
    // One ENQ round per entry, carrying that status byte; each waits for the
    // host's EOT (go on with the next round, or answer) or SOH (give up).
    std::vector<uint8_t> Enquiries;
    int16_t GiveUpResult = 10;       // the result of an answer after SOH
    bool Silent = false;             // send nothing at all
    std::optional<int16_t> Result;   // refuse with this code (no record)
    bool CarriedOut = false;         // with Result: the command is carried out all the same
    std::optional<uint8_t> Echo;     // echo this letter instead of the command
    std::vector<uint8_t> Stray;      // bytes sent just before STX
    std::vector<TDamage> Damages;    // indices of the undamaged frame
    std::optional<size_t> CutAfter;  // only this many bytes of the frame leave
    std::optional<TStall> Stall;
    // The answer comes too late for the request it answers: the device holds
    // it until the host's next request frame is in, and sends it just ahead
    // of that request's answer.
    bool Late = false;
    // Bytes sent before the answer to the extended status enquiry (07h)
    // that comes during an ENQ round.
    std::vector<uint8_t> EnquiryStray;
};

// A device's counter has as many decimal digits as the field that shows it:
// one step past the largest number the field holds starts it again from 0.
inline int NextCount(int Count, int Digits)
{
    int Limit = 1;
    for (int Digit = 0; Digit < Digits; ++Digit) Limit *= 10;
    return (Count + 1) % Limit;
}

// The device's record of the last fiscal document it registered, which
// command 'J' reads. Numbers are written without leading zeros; the document
// number (five digits, six on the 731.1F from sub-version 3) and the receipt
// and report numbers (five) wrap within their fields.
struct TLastDocument {
    int OperNum = 1;
    int DocNum = 0;
    std::string Date = "30122024";  // DDMMYYYY
    std::string Time = "1015";      // HHMM
    uint8_t TypeLetter = 0;         // 0 while the device has registered nothing: the type reads FF
    std::string Sum = "0.00";
    int ReceiptNum = 0;
    int ReportNum = 0;
    std::string BuyingSum = "0.00";
};

// The totals of the open day, which the X and Z reports print; the Z report
// clears them.
struct TDayTotals {
    std::string SaleSum = "0.00";
    std::string BuyingSum = "0.00";
};

// A tax rate as the host programmed it: the texts of its record.
struct TTax {
    std::string Rate;  // percent with two decimals, "18.00"
    std::string Name;
    std::string ChangeDate;  // DDMMYYYY
};

// One operator's entry on a device with a password per operator.
struct TOperator {
    std::array<uint8_t, 4> Password{};  // NUL-padded
    std::string Name;
};

// The tables the host writes, as texts of their records.
struct TTables {
    std::string Date, Time;  // the clock as last set: DDMMYYYY and HHMM
    std::map<int, TTax> Taxes;
    std::array<std::string, 4> HeaderLines;
    std::map<int, std::string> DepartNames;
    std::map<int, std::string> Titles;
    std::map<int, TOperator> Operators;
};

// The fiscal memory: the registration the inspector wrote, and the closed
// days its reports cover.
struct TFiscalMemory {
    std::string InspPassword = "11111";  // at most five bytes
    std::string RegNum = "00000001";
    std::string TaxPayerNum = "000000000001";
    int Rewrites = 0;                                           // re-registrations so far; the device allows nine
    int Reports = 0;                                            // fiscal-memory reports printed, five digits, wrapping
    int Records = 0;                                            // closed days recorded
    std::string FirstDate = "01012024", LastDate = "30122024";  // DDMMYYYY of the first and last record
    std::string SaleSum = "0.00", BuyingSum = "0.00";           // the totals of any range
};

// A counter: how many operations, and their sum with two decimals.
struct TCounter {
    int Count = 0;
    std::string Sum = "0.00";
};

// What the device tells of itself beyond its tables and fiscal memory.
struct TRegisters {
    std::map<int, TCounter> Counters;  // by counter number, read one at a time with 'U'
    // The block of 'L' on generations 1 and 2: the grand total, the cash in
    // the drawer, then sale, tare sale, credit, discount, surcharge, refund,
    // void, cash-in, cash-out and card.
    std::string TotalSum = "0.00", CashSum = "0.00";
    std::array<TCounter, 10> Block;
    std::string DaysRemain = "1460";
    std::string DayDate = "30122024", DayTime = "0900";  // when the open day was opened
    std::string EKLZRest = "12";                         // activations left
    std::map<int, std::string> Parameters;               // the text of any other parameter, by parameter number
    std::map<int, std::string> Written;                  // each value 'W' wrote, by write index
    // What the 'W' of generations 1, 2 and 6 last wrote: the printer timeout
    // and the link flags (4 for XON/XOFF); -1 before any.
    int PrinterTimeout = -1, LinkFlags = -1;
    // A confused device answers 'U' and '\' with the record of this number.
    std::optional<int> AnswerFor;
};

// The electronic control tape (EKLZ). Its status word, parameter 318 as
// four hexadecimal digits, shows it activated, its archive on while
// activated and not closed, its shift open with the device's, and Bits.
struct TEKLZ {
    bool Activated = false;
    bool ArchiveClosed = false;
    // What else the word shows: an open operation, a report, an error, the end near.
    uint16_t Bits = 0;
    std::vector<std::string> Reports;  // each report printed: its type and fields, as "1:12:"
};

class TSimPrinter {
public:
    static constexpr std::array<uint8_t, 4> DefaultPassword{'8', '5', '3', '6'};

    // A healthy device of identification row 2, at 9600 baud.
    TSimPrinter();

    // The host's bytes, in any pieces.
    void Receive(const uint8_t* Data, size_t Size);
    // Up to Max of the bytes the device has ready now; 0 when it is silent.
    size_t Send(uint8_t* Out, size_t Max);

    // Takes the texts and generation of a row of the identification table
    // and a ready status byte of that generation.
    void SetIdentity(int Row);
    void SetIdentity(const TIdentity& Identity) { FIdentity = Identity; }
    const TIdentity& Identity() const { return FIdentity; }
    void SetSerialNumber(std::string Bytes) { FIdentity.SerialNumber = std::move(Bytes); }
    void SetModelName(std::string Bytes) { FIdentity.ModelName = std::move(Bytes); }
    void SetManufacturer(std::string Bytes) { FIdentity.Manufacturer = std::move(Bytes); }
    void SetFirmwareVersion(std::string Bytes) { FIdentity.FirmwareVersion = std::move(Bytes); }

    // The link password the device expects in every request header.
    const std::array<uint8_t, 4>& Password() const { return FPassword; }
    void SetPassword(const std::array<uint8_t, 4>& Password) { FPassword = Password; }

    // Line speed code '0' 9600, '1' 19200, '2' 57600, '3' 115200.
    char SpeedCode() const { return FSpeedCode; }
    void SetSpeedCode(char Code) { FSpeedCode = Code; }
    // The speed of SpeedCode in baud, 0 for a code without one.
    int BaudRate() const;

    uint16_t StatusWord() const { return FStatusWord; }
    void SetStatusWord(uint16_t Word) { FStatusWord = Word; }
    uint8_t StatusByte() const { return FStatusByte; }
    void SetStatusByte(uint8_t Byte) { FStatusByte = Byte; }

    // The day is open while bit 0 of the status word is set.
    bool DayOpen() const { return (FStatusWord & 0x0001) != 0; }
    void SetDayOpen(bool Open) { FStatusWord = static_cast<uint16_t>(Open ? FStatusWord | 1u : FStatusWord & ~1u); }
    TDayTotals& DayTotals() { return FDayTotals; }
    const TDayTotals& DayTotals() const { return FDayTotals; }

    TFiscalMemory& FiscalMemory() { return FFiscalMemory; }
    const TFiscalMemory& FiscalMemory() const { return FFiscalMemory; }

    TTables& Tables() { return FTables; }
    const TTables& Tables() const { return FTables; }

    TRegisters& Registers() { return FRegisters; }
    const TRegisters& Registers() const { return FRegisters; }

    TEKLZ& EKLZ() { return FEKLZ; }
    const TEKLZ& EKLZ() const { return FEKLZ; }

    TLastDocument& LastDocument() { return FLastDocument; }
    const TLastDocument& LastDocument() const { return FLastDocument; }
    // A new fiscal document of this type letter and sum.
    void Register(uint8_t TypeLetter, const std::string& Sum);

    // The next Count answers (after those already planned) follow Fault;
    // answers beyond every plan are healthy.
    void Plan(const TFault& Fault, size_t Count = 1);
    // Beyond every plan, each Every-th answer follows the next of Faults in
    // turn, for as long as the device runs; the answers between are healthy.
    void PlanEvery(size_t Every, std::vector<TFault> Faults);

    // Every request frame received, in order, and every byte the host sent
    // (its EOT and SOH replies included).
    const std::vector<TRequest>& Requests() const { return FRequests; }
    const std::vector<uint8_t>& Received() const { return FReceived; }

    // Streamed text. After the frame of '6' (non-fiscal document) or '^'
    // (customer display) every byte is text up to ESC ESC, which the device
    // answers with the frame of that command; under the BS protocol it
    // answers each byte with ACK. The texts are kept without their ESC ESC.
    void BeginText(uint8_t Command);
    const std::vector<uint8_t>& NonFiscalText() const { return FNonFiscalText; }
    const std::vector<uint8_t>& DisplayText() const { return FDisplayText; }
    // Under the BS protocol the next text is answered early, in place of
    // the ACK of its byte number Count, and the device leaves text mode.
    void AnswerTextAfter(size_t Count) { FTextAnswerAfter = Count; }
    // The customer display's speed code, '4' 9600 to '7' 115200; 0 until set.
    char DisplaySpeedCode() const { return FDisplaySpeedCode; }
    void SetDisplaySpeedCode(char Code) { FDisplaySpeedCode = Code; }

private:
    enum class TInput { Hunting, InFrame, AwaitingReply, InText };

    struct TPlanned {
        TFault Fault;
        size_t Count;
    };

    void TakeByte(uint8_t Byte);
    void EndFrame(std::optional<int16_t> FrameError);
    int16_t CheckFrame(const TRequest& Request) const;
    void SendEnquiry();
    void TakeTextByte(uint8_t Byte);
    void AnswerExStatusEnquiry();
    void Answer(std::optional<int16_t> GiveUpResult);
    std::vector<uint8_t> AnswerFrame(uint8_t Echo, int16_t Result, const std::vector<uint8_t>& Record) const;
    TFault NextFault();

    TIdentity FIdentity;
    std::array<uint8_t, 4> FPassword = DefaultPassword;
    char FSpeedCode = '0';
    uint16_t FStatusWord = 0;
    uint8_t FStatusByte = 0;
    TLastDocument FLastDocument;
    TDayTotals FDayTotals;
    TTables FTables;
    TFiscalMemory FFiscalMemory;

    TRegisters FRegisters;
    TEKLZ FEKLZ;

    TInput FInput = TInput::Hunting;
    std::vector<uint8_t> FFrame;  // the request frame being received
    TFault FFault;                // shapes the answer being made
    int16_t FFrameResult = 0;     // what the frame checks found, 0 when sound
    size_t FEnquiry = 0;          // the ENQ round awaiting the host's reply

    std::deque<uint8_t> FOutbox;
    std::vector<uint8_t> FLateAnswer;  // held until the next request frame is in
    size_t FBeforeStall = 0;           // bytes of FOutbox that leave before the stall
    int FStallReads = 0;

    std::deque<TPlanned> FPlans;
    size_t FEvery = 0;  // 0: no periodic faults
    std::vector<TFault> FEveryFaults;
    size_t FUnplanned = 0;  // answers made beyond every plan
    std::vector<TRequest> FRequests;
    std::vector<uint8_t> FReceived;

    uint8_t FTextCommand = 0;  // '6' or '^' while in text mode
    size_t FTextBytes = 0;     // bytes of the text in progress
    std::optional<size_t> FTextAnswerAfter;
    std::vector<uint8_t> FNonFiscalText, FDisplayText;
    char FDisplaySpeedCode = 0;
};

}  // namespace Sim
