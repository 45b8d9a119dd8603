/*
 * Writes a plain-text crash report from inside a signal handler using only system calls and the
 * statically allocated ReportState. PrepareCrashReports runs the backtrace path once ahead of
 * time. WriteCrashReport then lets one caller at a time write: the signal, process and thread,
 * instruction address, backtrace and memory map, in that order, through ReportFile. A second
 * crashing thread waits for the first writer instead of writing its own report.
 */
#include "host/system/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace host::system {

namespace {

constexpr int kMaxFrames = 64;

// Everything the writer touches lives here, so that it never allocates.
struct ReportState {
    char folder[PATH_MAX];
    void* frames[kMaxFrames];
    int frameCount;
    char copyBuffer[4096];
};
// A single static instance, so no memory is allocated at crash time.
ReportState state;

// Set while a report is being written.
std::atomic<bool> writing{false};

class ReportFile {
public:
    explicit ReportFile(int fd) : fd_(fd) {}

    // Handles partial writes by advancing through the data. It retries on EINTR and gives up
    // silently on any other error or a zero-byte write.
    void Write(const char* data, size_t size) {
        while (size > 0) {
            const ssize_t written = write(fd_, data, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
    }

    void Text(const char* text) {
        size_t size = 0;
        while (text[size] != '\0') {
            ++size;
        }
        Write(text, size);
    }

    // Builds digits from the end of the buffer. Negation is done in unsigned arithmetic so that
    // the most negative long still converts, and 24 chars fit 20 digits plus a sign. For example,
    // −42 fills '2', '4', '-' and writes "-42".
    void Decimal(long value) {
        char digits[24];
        int at = sizeof(digits);
        const bool negative = value < 0;
        unsigned long rest =
            negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            digits[--at] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative) {
            digits[--at] = '-';
        }
        Write(digits + at, sizeof(digits) - at);
    }

    // Fixed width with zero padding. On 64-bit, 0x1f is written as 0x000000000000001f.
    void Hex(uintptr_t value) {
        char digits[2 + 2 * sizeof(uintptr_t)];
        digits[0] = '0';
        digits[1] = 'x';
        for (size_t index = sizeof(digits) - 1; index >= 2; --index) {
            digits[index] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        }
        Write(digits, sizeof(digits));
    }

    int GetDescriptor() const { return fd_; }

private:
    int fd_;
};

const char* GetSignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        case SIGTRAP:
            return "SIGTRAP";
        default:
            // Unlisted signals print no name; the number is still written before it.
            return "";
    }
}

_Unwind_Reason_Code RecordFrame(_Unwind_Context* context, void*) {
    // Stops at the buffer's capacity or at the first frame with no instruction address.
    if (state.frameCount == kMaxFrames) {
        return _URC_END_OF_STACK;
    }
    const _Unwind_Ptr address = _Unwind_GetIP(context);
    if (address == 0) {
        return _URC_END_OF_STACK;
    }
    state.frames[state.frameCount++] = reinterpret_cast<void*>(address);
    return _URC_NO_REASON;
}

void RecordBacktrace() {
    state.frameCount = 0;
    _Unwind_Backtrace(RecordFrame, nullptr);
}

void MakeFolders(const char* path) {
    size_t length = 0;
    // Copies at most PATH_MAX − 1 characters so the terminator always fits.
    while (path[length] != '\0' && length + 1 < sizeof(state.folder)) {
        state.folder[length] = path[length];
        ++length;
    }
    state.folder[length] = '\0';
    // Each '/' after the first character briefly ends the string to create that parent folder.
    // mkdir failures, such as an existing folder, are ignored. The last component is the file
    // itself, so no folder is made for it.
    for (size_t index = 1; index < length; ++index) {
        if (state.folder[index] == '/') {
            state.folder[index] = '\0';
            mkdir(state.folder, 0700);
            state.folder[index] = '/';
        }
    }
}

// A new private file at the path. Whatever was there goes first, a symbolic
// link included, and O_EXCL with O_NOFOLLOW refuses one planted in between.
int CreateReportFile(const char* path) {
    MakeFolders(path);
    unlink(path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The open mode passes through the umask; fchmod sets exactly 0600.
        fchmod(fd, 0600);
    }
    return fd;
}

void WriteSignal(ReportFile& file, int signal, const siginfo_t* info) {
    file.Text("Signal: ");
    file.Decimal(signal);
    file.Text(" ");
    file.Text(GetSignalName(signal));
    if (info != nullptr) {
        file.Text("\nSignal code: ");
        file.Decimal(info->si_code);
        file.Text("\nFault address: ");
        file.Hex(reinterpret_cast<uintptr_t>(info->si_addr));
    }
    file.Text("\n");
}

void WriteThread(ReportFile& file) {
    file.Text("Process: ");
    file.Decimal(getpid());
    file.Text("\nThread: ");
    file.Decimal(gettid());
    // PR_GET_NAME fills at most 16 bytes including the terminator; the zeroed 17th byte keeps the
    // string terminated regardless.
    char name[17] = {};
    if (prctl(PR_GET_NAME, name) == 0) {
        file.Text(" \"");
        file.Text(name);
        file.Text("\"");
    }
    file.Text("\n");
}

void WriteInstructionAddress(ReportFile& file, const void* context) {
    if (context == nullptr) {
        return;
    }
    // The context is read as a ucontext_t. Architectures other than x86-64 and AArch64 write no
    // address line.
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    const auto address = static_cast<uintptr_t>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
    const auto address = static_cast<uintptr_t>(machine->pc);
#else
    return;
#endif
    file.Text("Instruction address: ");
    file.Hex(address);
    file.Text("\n");
}

void WriteBacktrace(ReportFile& file) {
    RecordBacktrace();
    file.Text("Backtrace:\n");
    // Writes the symbols straight to the file descriptor without building strings in memory.
    backtrace_symbols_fd(state.frames, state.frameCount, file.GetDescriptor());
}

void WriteMemoryMap(ReportFile& file) {
    file.Text("Memory map:\n");
    // The map is copied through the fixed 4096-byte buffer so that addresses in the backtrace can
    // be matched to loaded files.
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        return;
    }
    while (true) {
        const ssize_t count = read(maps, state.copyBuffer, sizeof(state.copyBuffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        file.Write(state.copyBuffer, static_cast<size_t>(count));
    }
    close(maps);
}

void WaitForOtherWriter() {
    const timespec pause{0, 10'000'000};
    // Waits at most 200 × 10 ms = 2 s for the other writer, then returns regardless.
    for (int attempt = 0; attempt < 200 && writing.load(); ++attempt) {
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

void PrepareCrashReports() {
    // Runs the unwinder and symbol lookup once outside any handler, so that their first use, which
    // can load libraries and allocate, happens here. The output goes to /dev/null.
    RecordBacktrace();
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        backtrace_symbols_fd(state.frames, state.frameCount, nowhere);
        close(nowhere);
    }
}

void WriteCrashReport(const char* path, int signal, const siginfo_t* info, const void* context) {
    // exchange both claims the flag and reports whether another thread already held it.
    if (writing.exchange(true)) {
        WaitForOtherWriter();
        return;
    }
    // errno is restored at the end so the interrupted code sees the value it had before.
    const int savedErrno = errno;
    const int fd = CreateReportFile(path);
    if (fd >= 0) {
        ReportFile file(fd);
        file.Text(kCrashReportTitle);
        file.Text("\n");
        WriteSignal(file, signal, info);
        WriteThread(file);
        WriteInstructionAddress(file, context);
        WriteBacktrace(file);
        WriteMemoryMap(file);
        // If the file cannot be created, no report is written, but errno and the flag are still
        // restored.
        close(fd);
    }
    errno = savedErrno;
    writing.store(false);
}

}  // namespace host::system
