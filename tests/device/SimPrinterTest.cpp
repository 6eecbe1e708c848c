// The simulated printer against frames written out by hand. Every expected
// byte here was worked out from the line format, not taken from the printer.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {
namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint8_t NUL = 0x00, Soh = 0x01, Stx = 0x02, Etx = 0x03, Eot = 0x04, Enq = 0x05, Ack = 0x06;

// One piece of a byte string: a single byte, ASCII text, or bytes.
struct TPiece {
    TBytes Bytes;
    TPiece(uint8_t Byte) : Bytes{Byte} {}
    TPiece(const char* Text) : Bytes(Text, Text + std::strlen(Text)) {}
    TPiece(TBytes Raw) : Bytes(std::move(Raw)) {}
};

TBytes Wire(std::initializer_list<TPiece> Pieces)
{
    TBytes Out;
    for (const TPiece& Piece : Pieces) Out.insert(Out.end(), Piece.Bytes.begin(), Piece.Bytes.end());
    return Out;
}

TBytes Nuls(size_t Count) { return TBytes(Count, NUL); }

// Everything the device has ready, read in small pieces as a port would.
TBytes Drain(TSimPrinter& Printer)
{
    TBytes Out;
    uint8_t Buffer[7];
    while (size_t Count = Printer.Send(Buffer, sizeof Buffer)) Out.insert(Out.end(), Buffer, Buffer + Count);
    return Out;
}

TBytes Exchange(TSimPrinter& Printer, const TBytes& Request)
{
    Printer.Receive(Request.data(), Request.size());
    return Drain(Printer);
}

const TBytes IdentifyRequest = Wire({Stx, "E8536", NUL, "1B", Etx});
const TBytes SpeedRequest = Wire({Stx, "C8536", NUL, "1", NUL, "4A", Etx});
const TBytes PasswordRequest = Wire({Stx, "78536", NUL, "1234", NUL, "D7", Etx});
// The healthy answer to SpeedRequest; byte 0 is STX, 18 is ETX.
const TBytes SpeedAnswer = Wire({Stx, "C", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "3B", Etx});

TEST(SimPrinter, IdentifiesAsTheRowItIsSetTo)
{
    // ВАНТРЕЛ-731.1Ф and ВАНТРЕЛ-731.1К in code page 866.
    const TBytes Row2Name{0x82, 0x80, 0x8D, 0x92, 0x90, 0x85, 0x8B, '-', '7', '3', '1', '.', '1', 0x94};
    const TBytes Row6Name{0x82, 0x80, 0x8D, 0x92, 0x90, 0x85, 0x8B, '-', '7', '3', '1', '.', '1', 0x8A};

    TSimPrinter Printer;
    EXPECT_EQ(Exchange(Printer, IdentifyRequest), Wire({Stx,
                                                        "E",
                                                        NUL,
                                                        "0010",
                                                        NUL,
                                                        "0000",
                                                        NUL,
                                                        "4C",
                                                        NUL,  //
                                                        "0012345",
                                                        NUL,  //
                                                        Row2Name,
                                                        Nuls(16),
                                                        NUL,  //
                                                        "VANTREL",
                                                        Nuls(23),
                                                        NUL,  //
                                                        "1.0 VQT B3.01",
                                                        Nuls(17),
                                                        NUL,  //
                                                        "02",
                                                        Etx}));

    // An older generation: its ready printer has bit 2 clear.
    Printer.SetIdentity(6);
    EXPECT_EQ(Exchange(Printer, IdentifyRequest),
              Wire({Stx,      "E",      NUL, "0010",    NUL,      "0000", NUL,   "48",     NUL, "0012345", NUL,
                    Row6Name, Nuls(16), NUL, "VANTREL", Nuls(23), NUL,    "1.0", Nuls(27), NUL, "AE",      Etx}));
}

TEST(SimPrinter, TheGeorgianModelIsNamedInItsOwnBytes)
{
    TSimPrinter Printer;
    Printer.SetIdentity(18);
    EXPECT_EQ(Printer.Identity().ModelName, "\xC1\xDF\xCC\xD2\xD0\xC5\xCB-739\xD4");
    EXPECT_THROW(Printer.SetIdentity(20), std::out_of_range);
}

TEST(SimPrinter, AnswersEveryFlawedRequestAsTheDeviceDoes)
{
    struct TCase {
        const char* Name;
        TBytes Request;
        TBytes Answer;
    };
    const TBytes BadChecksumAnswer = Wire({Stx, "E", NUL, "0010", NUL, "001E", NUL, "4C", NUL, "53", Etx});
    const TCase Cases[] = {
        {"checksum one too high", Wire({Stx, "E8536", NUL, "1C", Etx}), BadChecksumAnswer},
        {"lower-case checksum digit", Wire({Stx, "E8536", NUL, "1b", Etx}), BadChecksumAnswer},
        {"header separator not NUL", Wire({Stx, "E8536", 0x01, "1C", Etx}), BadChecksumAnswer},
        {"frame shorter than a header", Wire({Stx, "E85", Etx}), BadChecksumAnswer},
        {"wrong password", Wire({Stx, "E1111", NUL, "09", Etx}),
         Wire({Stx, "E", NUL, "0010", NUL, "0012", NUL, "4C", NUL, "40", Etx})},
        {"no such command", Wire({Stx, "Q8536", NUL, "27", Etx}),
         Wire({Stx, "Q", NUL, "0010", NUL, "001D", NUL, "4C", NUL, "5E", Etx})},
        {"record one byte short", Wire({Stx, "C8536", NUL, "1", "4A", Etx}),
         Wire({Stx, "C", NUL, "0010", NUL, "0019", NUL, "4C", NUL, "45", Etx})},
        {"speed code without a speed", Wire({Stx, "C8536", NUL, "9", NUL, "52", Etx}),
         Wire({Stx, "C", NUL, "0010", NUL, "0015", NUL, "4C", NUL, "41", Etx})},
        {"noise before STX", Wire({0xFF, Ack, Etx, "xyz", SpeedRequest}), SpeedAnswer},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSimPrinter Printer;
        EXPECT_EQ(Exchange(Printer, Case.Request), Case.Answer);
    }
}

TEST(SimPrinter, RefusesAFrameThatLostItsEtxAndAnswersTheNext)
{
    TSimPrinter Printer;
    // The device knows the length of 'C': where its ETX belongs comes an 'X',
    // so the frame is refused there, and the rest is skipped up to the next STX.
    const TBytes Broken = Wire({Stx, "C8536", NUL, "1", NUL, "4A", "X", Etx});
    EXPECT_EQ(Exchange(Printer, Wire({Broken, SpeedRequest})),
              Wire({Stx, "C", NUL, "0010", NUL, "001E", NUL, "4C", NUL, "51", Etx, SpeedAnswer}));
}

TEST(SimPrinter, ChangesPasswordAndSpeedAndRecordsTheRequests)
{
    TSimPrinter Printer;
    EXPECT_EQ(Exchange(Printer, Wire({"noise", PasswordRequest})),
              Wire({Stx, "7", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "2F", Etx}));
    // The old password is now refused, the new one taken.
    EXPECT_EQ(Exchange(Printer, IdentifyRequest),
              Wire({Stx, "E", NUL, "0010", NUL, "0012", NUL, "4C", NUL, "40", Etx}));
    const TBytes FastRequest = Wire({Stx, "C1234", NUL, "3", NUL, "40", Etx});
    Exchange(Printer, FastRequest);
    EXPECT_EQ(Printer.BaudRate(), 115200);

    ASSERT_EQ(Printer.Requests().size(), 3u);
    const TRequest& First = Printer.Requests()[0];
    EXPECT_EQ(First.Command, '7');
    EXPECT_EQ(First.Password, (std::array<uint8_t, 4>{'8', '5', '3', '6'}));
    EXPECT_EQ(First.Data, Wire({"1234", NUL}));
    EXPECT_EQ(First.Frame, PasswordRequest);
    EXPECT_EQ(First.Result, 0);
    EXPECT_EQ(Printer.Requests()[1].Result, 18);
    EXPECT_EQ(Printer.Requests()[2].Result, 0);
    EXPECT_EQ(Printer.Received(), Wire({"noise", PasswordRequest, IdentifyRequest, FastRequest}));
}

TEST(SimPrinter, EachFaultShapesTheAnswer)
{
    struct TCase {
        const char* Name;
        void (*Shape)(TFault&);
        TBytes Stream;
    };
    const TCase Cases[] = {
        {"two ACKs first", [](TFault& F) { F.Acks = 2; }, Wire({Ack, Ack, SpeedAnswer})},
        {"stray bytes first",
         [](TFault& F) {
             F.Stray = {0xFF, 0x15};
         },
         Wire({0xFF, 0x15, SpeedAnswer})},
        {"silent", [](TFault& F) { F.Silent = true; }, {}},
        {"negative result", [](TFault& F) { F.Result = -13; },
         Wire({Stx, "C", NUL, "0010", NUL, "FFF3", NUL, "4C", NUL, "80", Etx})},
        {"wrong echo", [](TFault& F) { F.Echo = 'O'; },
         Wire({Stx, "O", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "47", Etx})},
        {"bit flipped in the echo",
         [](TFault& F) {
             F.Damages = {{1, TDamageKind::Flip, 0x20}};
         },
         Wire({Stx, "c", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "3B", Etx})},
        {"ETX dropped",
         [](TFault& F) {
             F.Damages = {{18, TDamageKind::Drop, 0}};
         },
         Wire({Stx, "C", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "3B"})},
        {"STX doubled",
         [](TFault& F) {
             F.Damages = {{0, TDamageKind::Duplicate, 0}};
         },
         Wire({Stx, SpeedAnswer})},
        {"checksum digit replaced",
         [](TFault& F) {
             F.Damages = {{17, TDamageKind::Replace, 'C'}};
         },
         Wire({Stx, "C", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "3C", Etx})},
        {"cut after five bytes", [](TFault& F) { F.CutAfter = 5; }, Wire({Stx, "C", NUL, "00"})},
        {"composed in stream order",
         [](TFault& F) {
             F.Acks = 1;
             F.Stray = {0xFF};
             F.Echo = 'O';
             F.Damages = {{18, TDamageKind::Replace, NUL}};
         },
         Wire({Ack, 0xFF, Stx, "O", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "47", NUL})},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSimPrinter Printer;
        TFault Fault;
        Case.Shape(Fault);
        Printer.Plan(Fault);
        EXPECT_EQ(Exchange(Printer, SpeedRequest), Case.Stream);
    }
}

TEST(SimPrinter, ARefusalCarriesNoRecord)
{
    TSimPrinter Printer;
    TFault Refusal;
    Refusal.Result = 25;
    Printer.Plan(Refusal);
    EXPECT_EQ(Exchange(Printer, IdentifyRequest),
              Wire({Stx, "E", NUL, "0010", NUL, "0019", NUL, "4C", NUL, "47", Etx}));
}

TEST(SimPrinter, EveryThirdAnswerTakesTheNextFaultInTurnAfterThePlannedOnes)
{
    TSimPrinter Printer;
    TFault Refusal;
    Refusal.Result = 25;
    TFault Busy;
    Busy.Acks = 1;
    Printer.Plan(Busy);
    Printer.PlanEvery(3, {Refusal, Busy});
    const TBytes Refused = Wire({Stx, "C", NUL, "0010", NUL, "0019", NUL, "4C", NUL, "45", Etx});
    const TBytes BusyAnswer = Wire({Ack, SpeedAnswer});
    const TBytes Expected[] = {BusyAnswer,  SpeedAnswer, SpeedAnswer, Refused,     SpeedAnswer,
                               SpeedAnswer, BusyAnswer,  SpeedAnswer, SpeedAnswer, Refused};
    for (size_t I = 0; I < std::size(Expected); ++I) EXPECT_EQ(Exchange(Printer, SpeedRequest), Expected[I]) << I;
}

TEST(SimPrinter, EnquiresUntilTheHostRetriesOrGivesUp)
{
    struct TCase {
        const char* Name;
        uint8_t LastReply;
        TBytes Answer;
        std::array<uint8_t, 4> PasswordAfter;
    };
    const TCase Cases[] = {
        {"retried", Eot, Wire({Stx, "7", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "2F", Etx}), {'1', '2', '3', '4'}},
        {"given up", Soh, Wire({Stx, "7", NUL, "0010", NUL, "000A", NUL, "4C", NUL, "40", Etx}), {'8', '5', '3', '6'}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSimPrinter Printer;
        TFault Attention;
        Attention.Acks = 1;
        Attention.Enquiries = {0x2C, 0x48};
        Printer.Plan(Attention);
        EXPECT_EQ(Exchange(Printer, PasswordRequest), Wire({Ack, Enq, "2C"}));
        // The device waits for the host's reply; other bytes do not end the wait.
        EXPECT_EQ(Exchange(Printer, Wire({"?", Stx})), TBytes{});
        EXPECT_EQ(Exchange(Printer, {Eot}), Wire({Enq, "48"}));
        EXPECT_EQ(Exchange(Printer, {Case.LastReply}), Case.Answer);
        EXPECT_EQ(Printer.Password(), Case.PasswordAfter);
    }
}

TEST(SimPrinter, StallsInTheMiddleOfAnAnswer)
{
    TSimPrinter Printer;
    TFault Slow;
    Slow.Acks = 1;
    Slow.Stall = TStall{3, 2};
    Printer.Plan(Slow);
    Printer.Receive(SpeedRequest.data(), SpeedRequest.size());
    uint8_t Buffer[64];
    ASSERT_EQ(Printer.Send(Buffer, sizeof Buffer), 4u);  // the ACK does not count
    EXPECT_EQ(TBytes(Buffer, Buffer + 4), Wire({Ack, Stx, "C", NUL}));
    EXPECT_EQ(Printer.Send(Buffer, sizeof Buffer), 0u);
    EXPECT_EQ(Printer.Send(Buffer, sizeof Buffer), 0u);
    EXPECT_EQ(Drain(Printer), TBytes(SpeedAnswer.begin() + 3, SpeedAnswer.end()));
}

// A late answer leaves once the host's next request is in, ahead of that
// request's own answer: '7' 37 + C1 + C0 + 77 = 22F.
TEST(SimPrinter, ALateAnswerLeavesAheadOfTheNextAnswer)
{
    TSimPrinter Printer;
    TFault Late;
    Late.Late = true;
    Printer.Plan(Late);
    EXPECT_EQ(Exchange(Printer, SpeedRequest), TBytes{});
    EXPECT_EQ(Exchange(Printer, PasswordRequest),
              Wire({SpeedAnswer, Stx, "7", NUL, "0010", NUL, "0000", NUL, "4C", NUL, "2F", Etx}));
}

TEST(SimPrinter, PlansApplyToTheirCountOfAnswersInOrder)
{
    TSimPrinter Printer;
    TFault Busy, Mute;
    Busy.Acks = 1;
    Mute.Silent = true;
    Printer.Plan(Busy, 2);
    Printer.Plan(Mute);
    EXPECT_EQ(Exchange(Printer, SpeedRequest), Wire({Ack, SpeedAnswer}));
    EXPECT_EQ(Exchange(Printer, SpeedRequest), Wire({Ack, SpeedAnswer}));
    // The lost answer still changed the password.
    EXPECT_EQ(Exchange(Printer, PasswordRequest), TBytes{});
    EXPECT_EQ(Printer.Password(), (std::array<uint8_t, 4>{'1', '2', '3', '4'}));
    EXPECT_EQ(Exchange(Printer, Wire({Stx, "C1234", NUL, "1", NUL, "3E", Etx})), SpeedAnswer);
}

// A request frame with its checksum, for records too long to sum by hand.
TBytes Request(const char* Header, const TBytes& Record)
{
    TBytes Frame = Wire({Stx, Header, NUL, Record});
    std::vector<uint8_t> Digits;
    AppendHex(Digits, Checksum(std::span(Frame).subspan(1)), 2);
    return Wire({Frame, Digits, Etx});
}

// The record of an answer: after STX and the 15-byte header, before the checksum and ETX.
TBytes RecordOf(const TBytes& Answer) { return TBytes(Answer.begin() + 16, Answer.end() - 3); }

TEST(SimPrinter, AReceiptBecomesTheLastDocument)
{
    TSimPrinter Printer;
    Printer.SetIdentity(3);  // generation 1: the record up to the sum, 42 bytes
    const TBytes LastDocRequest = Wire({Stx, "J8536", NUL, "20", Etx});
    EXPECT_EQ(RecordOf(Exchange(Printer, LastDocRequest)),
              Wire({"1", Nuls(2), "0", Nuls(5), "30122024", NUL, "1015", NUL, "FF", NUL, "0.00", Nuls(12)}));

    // A sale of one item paid with 5.00.
    TBytes Header = Nuls(75), Item = Nuls(82);
    Header[0] = '0';
    std::memcpy(&Header[9], "5.00", 4);
    Header[71] = '1';
    const TBytes Receipt = Request("K8536", Wire({Header, Item}));
    EXPECT_EQ(Exchange(Printer, Receipt), Wire({Stx, "K", NUL, "0010", NUL, "0000", NUL, "48", NUL, "38", Etx}));
    EXPECT_EQ(RecordOf(Exchange(Printer, LastDocRequest)),
              Wire({"1", Nuls(2), "1", Nuls(5), "30122024", NUL, "1015", NUL, "00", NUL, "5.00", Nuls(12)}));

    // Carried out, then answered as interrupted; a miscounted receipt is refused.
    TFault Interrupted;
    Interrupted.Result = 10;
    Interrupted.CarriedOut = true;
    Printer.Plan(Interrupted);
    EXPECT_EQ(Exchange(Printer, Receipt), Wire({Stx, "K", NUL, "0010", NUL, "000A", NUL, "48", NUL, "49", Etx}));
    EXPECT_EQ(Printer.LastDocument().DocNum, 2);
    Header[71] = '2';
    Exchange(Printer, Request("K8536", Wire({Header, Item})));
    EXPECT_EQ(Printer.Requests().back().Result, 25);
    EXPECT_EQ(Printer.LastDocument().DocNum, 2);
}

// The document, receipt and report numbers keep within their five-digit
// fields as the device's counters do: after 99999 comes 0, and each document
// still reads a number of its own.
TEST(SimPrinter, ItsCountersWrapWithinTheirFields)
{
    TSimPrinter Printer;
    Printer.SetIdentity(6);  // generation 8: the whole record, 70 bytes
    TLastDocument& Doc = Printer.LastDocument();
    Doc.DocNum = 99998;
    Doc.ReceiptNum = 99999;
    Doc.ReportNum = 99999;
    Printer.SetDayOpen(true);
    const TBytes LastDocRequest = Wire({Stx, "J8536", NUL, "20", Etx});
    const auto Record = [](const char* DocNum, const char* Type, const char* Sum, const char* ReceiptNum,
                           const char* ReportNum) {
        const auto Field = [](const char* Text, size_t Size) {
            return Wire({Text, Nuls(Size - std::strlen(Text) + 1)});
        };
        return Wire({Field("1", 2), Field(DocNum, 5), Field("30122024", 8), Field("1015", 4), Field(Type, 2),
                     Field(Sum, 15), Field(ReceiptNum, 5), Field(ReportNum, 5), Field("0.00", 15)});
    };

    Printer.Register('0', "5.00");
    EXPECT_EQ(RecordOf(Exchange(Printer, LastDocRequest)), Record("99999", "00", "5.00", "0", "99999"));
    Printer.Register('0', "6.00");
    EXPECT_EQ(RecordOf(Exchange(Printer, LastDocRequest)), Record("0", "00", "6.00", "1", "99999"));
    // An X report: its number is the report counter's, which wraps too.
    const TBytes XAnswer = Exchange(Printer, Wire({Stx, "58536", NUL, "0", NUL, "3B", Etx}));
    EXPECT_EQ(RecordOf(XAnswer), Wire({"0012345", NUL, "0", Nuls(5), "0.00", Nuls(12), "0.00", Nuls(12)}));
    EXPECT_EQ(RecordOf(Exchange(Printer, LastDocRequest)), Record("1", "04", "0.00", "1", "0"));

    // The 731.1F from sub-version 3 shows six digits of the document number.
    Printer.SetIdentity(5);
    Printer.SetFirmwareVersion("1.0 MD B3.00");
    Doc.DocNum = 99999;
    Printer.Register('0', "5.00");
    EXPECT_EQ(Doc.DocNum, 100000);
    Doc.DocNum = 999999;
    Printer.Register('0', "5.00");
    EXPECT_EQ(Doc.DocNum, 0);
}

// A custom document of one property record: a payment of 7.50, in the
// record of RecordSize bytes, whose data starts at DataAt.
TBytes FreeLayoutRecord(char Oper, const char* Flags, size_t RecordSize, size_t DataAt, const char* Count = "1")
{
    TBytes Header = Nuls(24), Prop = Nuls(RecordSize);
    Header[0] = static_cast<uint8_t>(Oper);
    std::memcpy(&Header[2], Flags, 2);
    Header[5] = '1';  // one copy across
    Header[7] = '0';
    Header[9] = Header[12] = Header[15] = '0';
    Header[18] = '0';
    std::memcpy(&Header[20], Count, std::strlen(Count));
    std::memcpy(&Prop[0], "13", 2);
    std::memcpy(&Prop[3], "00", 2);
    Prop[6] = Prop[9] = '7';
    std::memcpy(&Prop[DataAt], "7.50", 4);
    return Wire({Header, Prop});
}

TEST(SimPrinter, TakesACustomDocumentOfItsGenerationsRecordSize)
{
    struct TCase {
        const char* What;
        int Row, Generation;
        char Cmd;
        TBytes Record;
        int16_t Result;
    };
    const TCase Cases[] = {
        {"generation 6, 53-byte records", 3, 6, 'N', FreeLayoutRecord('1', "10", 53, 12), 0},
        {"generation 8, 54-byte records", 6, 8, 'P', FreeLayoutRecord('1', "10", 54, 13), 0},
        {"generation 8, a 53-byte record", 6, 8, 'N', FreeLayoutRecord('1', "10", 53, 12), 25},
        {"generation 6, a 54-byte record", 3, 6, 'N', FreeLayoutRecord('1', "10", 54, 13), 25},
        {"two records counted, one sent", 3, 6, 'N', FreeLayoutRecord('1', "10", 53, 12, "2"), 25},
        {"the sign on impression 2 of 2", 3, 6, 'N', FreeLayoutRecord('1', "20", 53, 12), 21},
        {"an unknown operation", 3, 6, 'N', FreeLayoutRecord('X', "10", 53, 12), 21},
        {"the newer generations have no such command", 8, 9, 'N', FreeLayoutRecord('1', "10", 53, 12), 29},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TSimPrinter Printer;
        TIdentity Identity = IdentityOfRow(Case.Row);
        Identity.Generation = Case.Generation;
        Printer.SetIdentity(Identity);
        const char Header[] = {Case.Cmd, '8', '5', '3', '6', 0};
        Exchange(Printer, Request(Header, Case.Record));
        EXPECT_EQ(Printer.Requests().back().Result, Case.Result);
        EXPECT_EQ(Printer.LastDocument().DocNum, Case.Result == 0 ? 1 : 0);
        if (Case.Result != 0) continue;
        EXPECT_EQ(Printer.LastDocument().TypeLetter, '1');
        EXPECT_EQ(Printer.LastDocument().Sum, "7.50");
    }
}

TEST(SimPrinter, TakesTheTablesInTheirRecordsOnly)
{
    struct TCase {
        int Row;
        const char* Header;
        TBytes Record;
        int16_t Result;
    };
    const TCase Cases[] = {
        {2, "G8536", Wire({"14032026", NUL, "0926", NUL}), 0},
        {2, "G8536", Wire({"32012026", NUL, "0926", NUL}), 5},
        {2, "G8536", Wire({"29022025", NUL, "0926", NUL}), 5},  // no leap year
        {2, "G8536", Wire({"14031999", NUL, "0926", NUL}), 5},
        {2, "G8536", Wire({"14032026", NUL, "2400", NUL}), 5},
        {2, "G8536", Wire({"14032026", NUL, "0926", NUL, NUL}), 30},  // too long: taken as a lost ETX
        {2, "F8536", Wire({"2", NUL, "18.00", NUL, Nuls(21), "14032026", NUL}), 0},
        {2, "F8536", Wire({"2", NUL, "18.0", NUL, NUL, Nuls(21), "14032026", NUL}), 5},
        {2, "F8536", Wire({"2", NUL, "05.00", NUL, Nuls(21), "14032026", NUL}), 5},
        {3, "F8536", Wire({"2", NUL, "18.00", NUL, Nuls(21), "14032026", NUL}), 29},  // generation 1
        {2, "]8536", Wire({Nuls(4), "1234567", Nuls(14)}), 0},
        {2, "]8536", Wire({Nuls(4), "12345678", Nuls(13)}), 5},
        {2, "V8536", Wire({"7", NUL, NUL, "Bakery", Nuls(35)}), 0},
        {2, "V8536", Wire({"7", NUL, 'X', "Bakery", Nuls(35)}), 5},   // a byte after the number
        {6, "V8536", Wire({"7", NUL, NUL, "Bakery", Nuls(35)}), 29},  // generation 8
        {2, "[8536", Wire({"999", NUL, "x", Nuls(20)}), 0},
        {1, "[8536", Wire({"999", NUL, "x", Nuls(20)}), 29},  // generation 9
        {2, "78536", Wire({"1234", NUL, "5", NUL, NUL, "Anna", Nuls(37)}), 0},
        {2, "78536", Wire({"1234", NUL, "5"}), 25},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Header) + " row " + std::to_string(Case.Row));
        TSimPrinter Printer;
        Printer.SetIdentity(Case.Row);
        Exchange(Printer, Request(Case.Header, Case.Record));
        EXPECT_EQ(Printer.Requests().back().Result, Case.Result);
    }

    // What it took, it keeps; an operator's entry leaves the link password alone.
    TSimPrinter Printer;
    Exchange(Printer, Request("78536", Wire({"12", NUL, NUL, NUL, "5", NUL, NUL, "Anna", Nuls(37)})));
    Exchange(Printer, Request("]8536", Wire({Nuls(4), "7654321", Nuls(14)})));
    EXPECT_EQ(Printer.Password(), TSimPrinter::DefaultPassword);
    EXPECT_EQ(Printer.Tables().Operators.at(5).Name, "Anna");
    EXPECT_EQ(Printer.Tables().Operators.at(5).Password, (std::array<uint8_t, 4>{'1', '2', 0, 0}));
    EXPECT_EQ(Exchange(Printer, IdentifyRequest).at(16), '7');  // the serial number it names itself by
}

}  // namespace
}  // namespace Sim
