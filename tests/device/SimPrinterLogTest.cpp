// The simulated printer's traffic log, as a test on the host reads it: the
// moment the host has an answer, the log holds the request and the answer.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The simulated printer on a pseudo-terminal of its own, logging to a fresh file.
class SimPrinterLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        char Dir[] = "/tmp/simlogXXXXXX";
        ASSERT_NE(::mkdtemp(Dir), nullptr);
        FDir = Dir;
        FLog = FDir + "/traffic.log";
        int Out[2];
        ASSERT_EQ(::pipe(Out), 0);
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&Actions, Out[0]);
        std::string Program = VANT_SIMPRINTER, Log = "--log", Row = "--row", Six = "6";
        char* Argv[] = {Program.data(), Row.data(), Six.data(), Log.data(), FLog.data(), nullptr};
        ASSERT_EQ(posix_spawn(&FPid, Argv[0], &Actions, nullptr, Argv, environ), 0);
        posix_spawn_file_actions_destroy(&Actions);
        ::close(Out[1]);
        // Its first line names the terminal.
        std::string Slave;
        for (char C; ::read(Out[0], &C, 1) == 1 && C != '\n';) Slave += C;
        ::close(Out[0]);
        FLine = ::open(Slave.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(FLine, 0) << Slave;
        termios Raw{};
        ASSERT_EQ(::tcgetattr(FLine, &Raw), 0);
        ::cfmakeraw(&Raw);
        ASSERT_EQ(::tcsetattr(FLine, TCSANOW, &Raw), 0);
    }
    void TearDown() override
    {
        if (FLine >= 0) ::close(FLine);
        if (FPid > 0) {
            ::kill(FPid, SIGTERM);
            ::waitpid(FPid, nullptr, 0);
        }
        std::remove(FLog.c_str());
        ::rmdir(FDir.c_str());
    }
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> Lines;
        std::ifstream File(FLog);
        for (std::string Line; std::getline(File, Line);) Lines.push_back(Line);
        return Lines;
    }

    pid_t FPid = -1;
    int FLine = -1;
    std::string FDir, FLog;
};

TEST_F(SimPrinterLog, HoldsTheRequestAndTheAnswerOnceTheHostHasReadIt)
{
    // The identification: STX 'E', the password 8536, NUL, checksum 1B, ETX.
    const unsigned char Request[] = {0x02, 0x45, 0x38, 0x35, 0x33, 0x36, 0x00, 0x31, 0x42, 0x03};
    ASSERT_EQ(::write(FLine, Request, sizeof(Request)), ssize_t(sizeof(Request)));
    // The answer, to its ETX.
    std::string Answer;
    for (unsigned char Byte = 0; Byte != 0x03;) {
        ASSERT_EQ(::read(FLine, &Byte, 1), 1);
        char Hex[4];
        std::snprintf(Hex, sizeof(Hex), " %02X", Byte);
        Answer += Hex;
    }
    ASSERT_EQ(Answer.substr(0, 9), " 02 45 00");

    const std::vector<std::string> Lines = LogLines();
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0], "> 02 45 38 35 33 36 00 31 42 03");
    EXPECT_EQ(Lines[1], "<" + Answer);
}

}  // namespace
