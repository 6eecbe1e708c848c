// linepeer: opens a pseudo-terminal, prints the path of its slave side on
// stdout, and sends back every byte that comes in on it, until it is stopped.
// It holds the slave open itself, so the line stays up while the program on
// the other side opens and closes its port.
//
// With --xon-after MS it also plays a device that stops the line: after it
// has sent back an XOFF it sends XON on its own MS milliseconds later.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned char Xon = 0x11;
constexpr unsigned char Xoff = 0x13;

[[noreturn]] void Fail(const char* What)
{
    std::fprintf(stderr, "linepeer: %s: %s\n", What, std::strerror(errno));
    std::exit(1);
}

void WriteAll(int Fd, const unsigned char* Data, ssize_t Size)
{
    while (Size > 0) {
        const ssize_t Written = write(Fd, Data, size_t(Size));
        if (Written < 0) {
            if (errno == EINTR) continue;
            Fail("write");
        }
        Data += Written;
        Size -= Written;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int XonAfterMs = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--xon-after" && i + 1 < argc) {
            XonAfterMs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: linepeer [--xon-after MS]\n");
            return 2;
        }
    }

    const int Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) Fail("pseudo-terminal");
    const char* SlavePath = ptsname(Master);
    if (!SlavePath) Fail("ptsname");
    const int Slave = open(SlavePath, O_RDWR | O_NOCTTY);
    if (Slave < 0) Fail("open slave");
    termios Raw{};
    if (tcgetattr(Slave, &Raw) != 0) Fail("tcgetattr");
    cfmakeraw(&Raw);
    if (tcsetattr(Slave, TCSANOW, &Raw) != 0) Fail("tcsetattr");

    std::printf("%s\n", SlavePath);
    std::fflush(stdout);

    unsigned char Buffer[4096];
    for (;;) {
        pollfd In{.fd = Master, .events = POLLIN, .revents = 0};
        const int Ready = poll(&In, 1, -1);
        if (Ready < 0) {
            if (errno == EINTR) continue;
            Fail("poll");
        }
        const ssize_t Got = read(Master, Buffer, sizeof Buffer);
        if (Got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            Fail("read");
        }
        WriteAll(Master, Buffer, Got);
        if (XonAfterMs >= 0 && std::memchr(Buffer, Xoff, size_t(Got))) {
            usleep(useconds_t(XonAfterMs) * 1000);
            WriteAll(Master, &Xon, 1);
        }
    }
}
