/*
 * Tests FileStreamStdIO, a stream built from a C stdio mode string and a path, through its write,
 * read, seek, size, position and flush calls. Each failure is checked by its full message, which
 * names the operation and the path and ends with the system's error sentence; ThrownMessage
 * returns the text of the exception a lambda throws. Plain std::fstream helpers create and read
 * the files, so the expected contents do not depend on the class under test. Special files (a
 * named pipe and /dev/full) cover errors a regular file cannot produce.
 */
#include "engine/core/io/FileStreamStdIO.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"

namespace kol::impl {
namespace {

using testing::ThrownMessage;

void WriteFile(const std::string& path, const std::string& content) {
    // Binary mode keeps the bytes unchanged, with no newline translation.
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class FileStreamStdIOTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
};

TEST_F(FileStreamStdIOTest, WritesReadsAndAppends) {
    const std::string path = folder.File("save.dat");
    {
        // "wb" creates or truncates the file. Seeking to 0 and writing one byte overwrites the H,
        // so the size stays 11 and the position becomes 1.
        RefCounterPtr<OutputRandomAccessStream> out = MakeRef<FileStreamStdIO>("wb", path);
        out->Write("hello world", 11);
        out->Seek(0, SeekOriginBegin);
        out->Write("J", 1);
        EXPECT_EQ(out->GetSize(), 11u);
        EXPECT_EQ(out->GetPosition(), 1u);
        EXPECT_EQ(out->GetName(), path);
    }
    {
        // "ab" appends at the end, so the file becomes "Jello world!".
        RefCounterPtr<OutputStream> out = MakeRef<FileStreamStdIO>("ab", path);
        out->Write("!", 1);
    }
    EXPECT_EQ(ReadFile(path), "Jello world!");
}

TEST_F(FileStreamStdIOTest, ShortReadAtTheEndIsNoError) {
    const std::string path = folder.File("sixty.bin");
    WriteFile(path, std::string(60, 'x'));
    RefCounterPtr<FileStreamStdIO> stream = MakeRef<FileStreamStdIO>("rb", path);
    std::string buffer(100, '\0');
    // Asking for 100 bytes of a 60-byte file returns the 60 available, and the next call returns
    // 0, with neither call throwing.
    EXPECT_EQ(stream->Read(buffer.data(), 100), 60u);
    EXPECT_EQ(stream->Read(buffer.data(), 100), 0u);

    stream->Seek(0, SeekOriginBegin);
    // ReadStreamExactly, unlike Read, treats fewer bytes than requested as an error.
    EXPECT_EQ(ThrownMessage([&] { ReadStreamExactly(*stream, 100, buffer.data()); }),
              "Error reading stream \"" + path + "\". Unexpected end of stream.");
}

TEST_F(FileStreamStdIOTest, SizeKeepsThePosition) {
    const std::string path = folder.File("sixty.bin");
    WriteFile(path, std::string(60, 'x'));
    RefCounterPtr<FileStreamStdIO> stream = MakeRef<FileStreamStdIO>("rb", path);
    // Fifty bytes before the end of a 60-byte file is position 10. GetSize must leave that
    // position in place after measuring.
    stream->Seek(-50, SeekOriginEnd);
    EXPECT_EQ(stream->GetSize(), 60u);
    EXPECT_EQ(stream->GetPosition(), 10u);
    // SeekOriginCurrent is relative: 10 + 5 = 15.
    stream->Seek(5, SeekOriginCurrent);
    EXPECT_EQ(stream->GetPosition(), 15u);
}

TEST_F(FileStreamStdIOTest, FailuresCarryThePathAndTheSystemText) {
    const std::string missing = folder.File("missing.xml");
    // The constructor itself throws for a missing file, so no stream object is made.
    EXPECT_EQ(ThrownMessage([&] { FileStreamStdIO("rb", missing); }),
              "Error opening stream \"" + missing + "\". No such file or directory.");

    const std::string path = folder.File("data.bin");
    WriteFile(path, "abc");
    RefCounterPtr<FileStreamStdIO> readOnly = MakeRef<FileStreamStdIO>("rb", path);
    // Writing to a stream opened with "rb" throws with the descriptor error instead of failing
    // silently.
    EXPECT_EQ(ThrownMessage([&] { readOnly->Write("x", 1); }),
              "Error writing stream \"" + path + "\". Bad file descriptor.");
    // A negative absolute offset is refused by the system.
    EXPECT_EQ(ThrownMessage([&] { readOnly->Seek(-1, SeekOriginBegin); }),
              "Error setting stream position \"" + path + "\".  Invalid argument.");

    RefCounterPtr<FileStreamStdIO> writeOnly = MakeRef<FileStreamStdIO>("wb", folder.File("out.bin"));
    char buffer[4];
    // Reading from a stream opened with "wb" fails in the same way.
    EXPECT_EQ(ThrownMessage([&] { writeOnly->Read(buffer, 4); }),
              "Error reading stream \"" + folder.File("out.bin") + "\". Bad file descriptor.");
}

TEST_F(FileStreamStdIOTest, PositionOfAPipeFailsWithTheSystemText) {
    const std::string path = folder.File("pipe");
    // mkfifo creates a named pipe, which has no file position.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opened for reading and writing, a pipe opens without waiting for a peer.
    RefCounterPtr<FileStreamStdIO> stream = MakeRef<FileStreamStdIO>("r+b", path);
    // Both reading and setting the position throw.
    EXPECT_EQ(ThrownMessage([&] { stream->GetPosition(); }),
              "Error getting stream position \"" + path + "\".  Illegal seek.");
    EXPECT_EQ(ThrownMessage([&] { stream->Seek(0, SeekOriginBegin); }),
              "Error setting stream position \"" + path + "\".  Illegal seek.");
}

// /dev/full accepts nothing: a large write fails at once, a small one when it
// reaches the disk.
TEST_F(FileStreamStdIOTest, FullDiskIsReportedByWriteOrFlush) {
    // Systems without a writable /dev/full skip this test instead of failing it.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    RefCounterPtr<FileStreamStdIO> large = MakeRef<FileStreamStdIO>("wb", "/dev/full");
    // 1 << 20 is 1048576 bytes.
    const std::string block(1 << 20, 'x');
    EXPECT_EQ(ThrownMessage([&] { large->Write(block.data(), static_cast<uint32_t>(block.size())); }),
              "Error writing stream \"/dev/full\". No space left on device.");

    RefCounterPtr<FileStreamStdIO> small = MakeRef<FileStreamStdIO>("wb", "/dev/full");
    // This one byte is accepted by Write, so the error only appears in Flush.
    small->Write("x", 1);
    EXPECT_EQ(ThrownMessage([&] { small->Flush(); }),
              "Error writing stream \"/dev/full\". No space left on device.");
}

TEST_F(FileStreamStdIOTest, FlushPutsTheBytesInTheFile) {
    const std::string path = folder.File("flushed.dat");
    RefCounterPtr<FileStreamStdIO> stream = MakeRef<FileStreamStdIO>("wb", path);
    stream->Write("kept", 4);
    stream->Flush();
    // After Flush the bytes can be read by a separate stream while this one is still open.
    EXPECT_EQ(ReadFile(path), "kept");
}

}  // namespace
}  // namespace kol::impl
