#include "VantrelFPrt.h"

#include <exception>

#include "Frame.h"
#include "VantErrors.h"

// The last document the device registered, the repeat of the last operation,
// and the recovery that tells whether a document command whose answer failed
// was carried out all the same.

namespace Vant {

TLastDocInfo TVantrelFPrt::DocInfoResponse(uint8_t Cmd, TVantCmdType CmdType)
{
    TDocInfoAnswer Answer(FDevice);
    FLink.WaitAndReceiveResponse(Cmd, Answer.Bytes(), CmdType);
    return Answer.Parse();
}

TLastDocInfo TVantrelFPrt::DocInfoCommand(uint8_t Cmd, TVantCmdType CmdType, TConstBytes OutData)
{
    TLastDocInfo Info;
    try {
        FLink.CorrectTimeouts(Cmd, CmdType);
        FLink.SendRequest(Cmd, OutData);
        Info = DocInfoResponse(Cmd, CmdType);
    } catch (...) {
        FLink.ReleaseTimeouts();
        throw;
    }
    FLink.ReleaseTimeouts();
    return Info;
}

TLastDocInfo TVantrelFPrt::InternalLastDocInfo() { return DocInfoCommand('J', vctInternal); }

int32_t TVantrelFPrt::InternalDocNumber(TVantOperType& ADocType)
{
    const TLastDocInfo Info = InternalLastDocInfo();
    ADocType = Info.FLastDocType;
    return ADocType == votUnknown ? 0 : Info.FLastDocNumber;
}

TDocOutcome TVantrelFPrt::RegisterDocument(uint8_t Cmd, TVantCmdType CmdType, std::span<const TConstBytes> Pieces,
                                           const std::function<void()>& ReadAnswer, TDocCheck& Check)
{
    // The device takes a request only with its ETX, which FinishRequest
    // writes: a failure before it leaves nothing the device could carry out.
    bool Complete = false;
    std::exception_ptr Failure;
    try {
        FLink.CorrectTimeouts(Cmd, CmdType);
        uint8_t BCC = FLink.StartRequest(Cmd);
        for (const TConstBytes Piece : Pieces) FLink.DataRequest(Piece, BCC);
        Complete = true;
        FLink.FinishRequest(BCC);
        ReadAnswer();
    } catch (const EVantEcrError& E) {
        // The device refused, and said so in a sound answer; only "interrupted
        // by the user" may come after the document was registered.
        FLink.ReleaseTimeouts();
        if (E.CodeEx() != VANT_ERR_ECR_USER_BREAK || !Check.Recover) throw;
        Failure = std::current_exception();
    } catch (...) {
        FLink.ReleaseTimeouts();
        if (!Complete || !Check.Recover) throw;
        Failure = std::current_exception();
    }
    if (!Failure) {
        FLink.ReleaseTimeouts();
        return {};
    }
    // A handler that closed the connection has ended the document with it.
    if (!GetConnected()) std::rethrow_exception(Failure);
    Check.Undecided = true;
    const TLastDocInfo After = InternalLastDocInfo();
    Check.Undecided = false;
    if (!Check.Registered(After)) std::rethrow_exception(Failure);
    return {true, After};
}

void TVantrelFPrt::RepeatOperation()
{
    Command([&] {
        RequireConnected();
        FResults.FCountersPresent = false;
        if (!FDevice.CapQuickInfoQuering()) return FLink.TransferSimple(CmdRepeatLast, vctProtocol);
        try {
            FResults.FLastDoc = DocInfoCommand(CmdRepeatLast, vctProtocol);
        } catch (const EVantBadResponse& E) {
            // Some answers carry no record: the repeat is done all the same.
            if (E.CodeEx() != VANT_BRE_PACKET_SIZE) throw;
        }
    });
}

}  // namespace Vant
