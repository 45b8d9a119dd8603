/*
 * Checks how player data files are named, written and read. A save goes to "<name>.dat" in a
 * folder named after the player's id, either as plain XML text or as the magic "kolpd", a version
 * byte of 1, a four-byte little-endian text length and a zlib stream of the text. Loading detects
 * the form from the first bytes whatever the compression setting is, and damaged headers or bodies
 * fail with distinct messages. The fixture points application storage at a temporary folder before
 * the player manager singleton is made, creates one player, and resets all singletons afterwards.
 * The last two tests fork children whose saves fail or are killed, then check that the earlier
 * file still loads.
 */
#include "engine/core/app/PlayerDataFile.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/app/GuidFactory.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace kol {
namespace {

using testing::ReadFileText;
using ::testing::StartsWith;
using testing::ThrownMessage;
using testing::WriteFileText;

namespace fs = std::filesystem;

// The document as the XML factory prints it.
std::string Printed(const XmlNode& root) {
    // Printing into memory gives the exact text a plain save should contain, so tests can compare
    // whole files and loaded trees by string.
    testing::MemoryOutputStream printed;
    XmlFactory::SaveToStream(root, printed);
    return std::string(printed.bytes.begin(), printed.bytes.end());
}

// The name holds "&" and double quotes, which XML must escape, so the round trips below also cover
// escaping.
RefCounterPtr<XmlNode> MakeSave(int level) {
    const RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("save_actual");
    root->SetInt("Adventure/Level", level);
    root->SetString("Adventure/Name", "Stadt & \"Land\"");
    return root;
}

// A document of about size bytes of hardly compressible text.
RefCounterPtr<XmlNode> MakeLargeSave(size_t size) {
    const RefCounterPtr<XmlNode> root = XmlFactory::CreateDocument("save_actual");
    // A fixed seed gives the same pseudo-random document on every run; the state carries across
    // cells, so no two cells repeat and zlib can shrink the text only a little.
    uint32_t state = 12345;
    std::string digits(64, '0');
    // Each cell counts as its 64 digits plus 20 bytes of markup. For size 1 << 20 the step is 84,
    // so the loop makes 12484 cells.
    for (size_t done = 0; done < size; done += digits.size() + 20) {
        for (char& digit : digits) {
            // Linear congruential step; bits 16 to 19 of the new state pick one hex digit.
            state = state * 1103515245u + 12345u;
            digit = "0123456789ABCDEF"[(state >> 16) & 15];
        }
        root->AddChild("Cell")->SetString("Value", digits);
    }
    return root;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted because directory iteration order is unspecified, so the comparison with an expected
    // list does not depend on it.
    std::sort(names.begin(), names.end());
    return names;
}

// Members are built in declaration order: folder and environment exist before manager's
// initializer calls OpenManager, and player is created in the constructor body once the manager is
// set up.
class PlayerDataFileTest : public ::testing::Test {
protected:
    PlayerDataFileTest() { player = manager.CreatePlayer("Anna"); }
    // Resetting the singletons keeps one test's manager and storage location from leaking into the
    // next test.
    ~PlayerDataFileTest() override { ResetFrameworkSingletons(); }

    std::string DataPath(const std::string& name) const { return GetPlayerDataFilePath(name, *player); }

    void WriteData(const std::string& name, const std::string& content) const {
        fs::create_directories(GetPlayerFolderPath(*player));
        WriteFileText(DataPath(name), content);
    }

    RefCounterPtr<XmlNode> Load(const std::string& name) const {
        RefCounterPtr<XmlNode> root;
        LoadPlayerData(name, *player, root);
        return root;
    }

    void Save(const XmlNode& root, const std::string& name, bool compression) const {
        manager.SetPlayerDataCompression(compression);
        SavePlayerData(*player, root, name);
    }

    // The manager is made once the storage lies in the temporary folder.
    PlayerManager& OpenManager() {
        // HOME and XDG_DATA_HOME are redirected as well, so nothing derived from them can reach
        // the real user folders.
        environment.Set("HOME", folder.Path().c_str());
        environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
        ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
        return *PlayerManager::GetInstance();
    }

    testing::TemporaryFolder folder;
    testing::ScopedEnvironment environment;
    // Must stay after folder and environment, since OpenManager uses both.
    PlayerManager& manager = OpenManager();
    RefCounterPtr<Player> player;
};

TEST_F(PlayerDataFileTest, FilesLieInAFolderNamedAfterThePlayersId) {
    // The player's folder and files sit under storage/UserData and are named by the id's text
    // form; the default player gets the folder of its null id.
    const std::string id = GuidFactory::GetInstance()->GuidToString(player->GetId());
    EXPECT_EQ(GetPlayerFolderPath(*player), folder.File("storage/UserData/" + id));
    EXPECT_EQ(DataPath("framework"), folder.File("storage/UserData/" + id + "/framework.dat"));
    EXPECT_EQ(GetPlayerDataFilePath("framework", *manager.GetDefaultPlayer()),
              folder.File("storage/UserData/00000000-0000-0000-0000-000000000000/framework.dat"));

    // Empty names, dot names, any slash or backslash and absolute paths are all rejected with the
    // same message before a path is built.
    for (const char* name : {"", ".", "..", "../framework", "a/b", "a\\b", "/etc/passwd"}) {
        EXPECT_EQ(ThrownMessage([&] { GetPlayerDataFilePath(name, *player); }),
                  "Invalid argument. Function GetPlayerDataFilePath.")
            << name;
    }
}

TEST_F(PlayerDataFileTest, CompressedFormIsHeaderLengthAndZlibStreamOfTheText) {
    const RefCounterPtr<XmlNode> save = MakeSave(7);
    const std::string text = Printed(*save);
    Save(*save, "save_actual", true);

    const std::string file = ReadFileText(DataPath("save_actual"));
    // Five magic bytes, one version byte and four length bytes make a 10-byte header, so a valid
    // file must be longer than 10 bytes.
    ASSERT_GT(file.size(), 10u);
    EXPECT_EQ(file.substr(0, 5), "kolpd");
    EXPECT_EQ(file[5], '\x01');
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(file[i])); };
    // Length is little-endian: byte 6 is the lowest byte and byte 9 the highest.
    EXPECT_EQ(byte(6) | byte(7) << 8 | byte(8) << 16 | byte(9) << 24, text.size());

    // 16 spare bytes let output longer than expected reach the comparison below instead of ending
    // with Z_BUF_ERROR.
    std::string inflated(text.size() + 16, '\0');
    uLongf inflatedSize = inflated.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize,
                         reinterpret_cast<const Bytef*>(file.data() + 10), file.size() - 10),
              Z_OK);
    inflated.resize(inflatedSize);
    EXPECT_EQ(inflated, text);
}

TEST_F(PlayerDataFileTest, PlainFormIsTheTextItself) {
    const RefCounterPtr<XmlNode> save = MakeSave(7);
    Save(*save, "save_actual", false);
    EXPECT_EQ(ReadFileText(DataPath("save_actual")), Printed(*save));
    // Only the final file remains, so a plain save leaves no temporary file behind.
    EXPECT_EQ(FolderNames(GetPlayerFolderPath(*player)), std::vector<std::string>{"save_actual.dat"});
}

// All four pairs of saved form and current setting; the setting changes only how later saves are
// written, never how a file is read.
TEST_F(PlayerDataFileTest, BothFormsReadWhateverTheSetting) {
    for (const bool savedCompressed : {false, true}) {
        for (const bool compressionNow : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "saved " << savedCompressed << ", now " << compressionNow);
            // Levels differ per form, so loading the other form's content would show up as a
            // mismatch.
            const RefCounterPtr<XmlNode> save = MakeSave(savedCompressed ? 3 : 4);
            Save(*save, "save_actual", savedCompressed);
            manager.SetPlayerDataCompression(compressionNow);
            const RefCounterPtr<XmlNode> loaded = Load("save_actual");
            EXPECT_EQ(loaded->GetName(), "save_actual");
            EXPECT_EQ(Printed(*loaded), Printed(*save));
        }
    }
}

// The magic counts only at the very start of the file; the same letters later in the text or after
// a byte order mark leave the file parsed as XML.
TEST_F(PlayerDataFileTest, FilesWithoutTheMagicAreReadAsPlainXml) {
    struct Case {
        std::string content;
        std::string rootName;
    };
    const Case cases[] = {
        {"<a/>", "a"},
        {"<?xml version=\"1.0\" ?><c><kolpd/></c>", "c"},
        {"\xEF\xBB\xBF<kolpd/>", "kolpd"},
    };
    for (const Case& c : cases) {
        WriteData("plain", c.content);
        EXPECT_EQ(Load("plain")->GetName(), c.rootName) << c.content;
    }
    // The magic is compared case-sensitively: "kolpD" is not the magic, so the file goes to the
    // XML parser, which rejects it.
    WriteData("plain", "kolpD<d/>");
    EXPECT_THAT(ThrownMessage([&] { Load("plain"); }), StartsWith("Error parsing XML."));
}

TEST_F(PlayerDataFileTest, DamagedHeadersAndBodiesFailWithTheirMessages) {
    const std::string path = DataPath("bad");
    const std::string unexpectedEnd = "Error reading stream \"" + path + "\". Unexpected end of stream.";
    // 16 bytes long, so a header length of 16 is correct for this body.
    std::string body = "<a>some text</a>";
    uLongf compressedSize = compressBound(body.size());
    std::string compressed(compressedSize, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                       reinterpret_cast<const Bytef*>(body.data()), body.size()),
              Z_OK);
    compressed.resize(compressedSize);
    // Builds magic, version byte and the length in little-endian order, as the save writes it.
    const auto header = [](char version, uint32_t length) {
        std::string bytes = std::string("kolpd") + version;
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>(length >> (8 * i));
        }
        return bytes;
    };
    struct Case {
        const char* label;
        std::string content;
        std::string message;
    };
    // The version is checked first and named in the message, a header cut short reports an
    // unexpected end, an impossible length is rejected as an invalid size before inflating, and a
    // length of 17 makes the loader expect one more byte than the stream yields.
    const Case cases[] = {
        {"version 2", header('\x02', 16) + compressed,
         "Unsupported player data format version \"" + path + "\". Version=2."},
        {"version 0", header('\x00', 16) + compressed,
         "Unsupported player data format version \"" + path + "\". Version=0."},
        {"ends after the magic", "kolpd", unexpectedEnd},
        {"ends inside the length", "kolpd\x01\x10\x00", unexpectedEnd},
        {"length beyond any file", header('\x01', 0xFFFFFFFF) + compressed,
         "Invalid player data size \"" + path + "\". Size=4294967295."},
        {"length beyond what the body can hold", header('\x01', 1033 * compressed.size()) + compressed,
         "Invalid player data size \"" + path + "\". Size=" + std::to_string(1033 * compressed.size()) + "."},
        {"length longer than the text", header('\x01', 17) + compressed, unexpectedEnd},
        {"body no zlib stream", header('\x01', 16) + "not compressed at all",
         "Error decompressing zip stream \"" + path + "\". Zip error: data error"},
    };
    for (const Case& c : cases) {
        WriteData("bad", c.content);
        EXPECT_EQ(ThrownMessage([&] { Load("bad"); }), c.message) << c.label;
    }

    // The same header with the right version and length loads, so the failures above come from the
    // one damaged part alone.
    WriteData("good", header('\x01', body.size()) + compressed);
    EXPECT_EQ(Load("good")->GetText(), "some text");
    // A missing file fails when opening the stream, with the full path in the message.
    EXPECT_THAT(ThrownMessage([&] { Load("missing"); }),
                StartsWith("Error opening stream \"" + DataPath("missing")));
}

// Rename replaces an existing target; renaming or deleting a file that does not exist does nothing
// and throws nothing.
TEST_F(PlayerDataFileTest, DeleteAndRenameLeaveMissingFilesAlone) {
    WriteData("save_1", "<one/>");
    WriteData("save_2", "<two/>");
    RenamePlayerDataFile(*player, "save_1", "save_2");
    EXPECT_EQ(Load("save_2")->GetName(), "one");
    EXPECT_FALSE(fs::exists(DataPath("save_1")));

    RenamePlayerDataFile(*player, "save_1", "save_2");
    EXPECT_EQ(Load("save_2")->GetName(), "one");

    DeletePlayerDataFile(*player, "save_2");
    DeletePlayerDataFile(*player, "save_2");
    EXPECT_FALSE(fs::exists(DataPath("save_2")));
}

// A file that does not exist yields a fresh root named after the file, and making it writes
// nothing to disk.
TEST_F(PlayerDataFileTest, ADataFileIsLoadedOrMadeNewNamedAfterTheFile) {
    const PlayerDataFile fresh(player, "framework");
    EXPECT_EQ(fresh.GetRoot()->GetName(), "framework");
    EXPECT_EQ(fresh.GetPlayer(), player);
    EXPECT_EQ(fresh.GetName(), "framework");
    EXPECT_FALSE(fs::exists(DataPath("framework")));

    fresh.GetRoot()->SetString("Language", "DE");
    Save(*fresh.GetRoot(), "framework", true);
    const PlayerDataFile stored(player, "framework");
    EXPECT_EQ(stored.GetRoot()->GetString("Language"), "DE");

    // An existing file that fails to parse makes the constructor throw rather than fall back to a
    // fresh root.
    WriteData("framework", "<framework>");
    EXPECT_THAT(ThrownMessage([&] { PlayerDataFile(player, "framework"); }),
                StartsWith("Error parsing XML."));
}

// Runs the action in a child process and returns its wait status.
template <typename Action>
int RunInChild(Action action) {
    // The child returns the action's result through _exit, which skips destructors and exit
    // handlers, so the child does not run the parent's test teardown.
    const pid_t child = fork();
    if (child == 0) {
        _exit(action());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Runs for both forms, because the plain and the compressed writers each need the old file kept
// whole.
TEST_F(PlayerDataFileTest, AFailingWriteLeavesTheOldFileWhole) {
    for (const bool compression : {false, true}) {
        SCOPED_TRACE(compression ? "compressed" : "plain");
        Save(*MakeSave(1), "save_actual", compression);
        // About 1 MiB of hard-to-compress text, so even the compressed output goes far beyond the
        // child's 64 KiB limit.
        const RefCounterPtr<XmlNode> large = MakeLargeSave(1 << 20);

        // The file size limit makes the disk look full to the child.
        const int status = RunInChild([&] {
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the child, so the save's own error path runs.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            // The limit applies only to the forked child; the parent's later loads and saves are
            // unaffected.
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string message =
                ThrownMessage([&] { SavePlayerData(*player, *large, "save_actual"); });
            // Exit code 0 only if the save threw its save error; any other message or a silent
            // success yields 1.
            return message.starts_with("Error saving file") ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);

        EXPECT_EQ(Load("save_actual")->GetInt("Adventure/Level", 0), 1);
        // The failed save left no temporary file behind in the player's folder.
        EXPECT_EQ(FolderNames(GetPlayerFolderPath(*player)), std::vector<std::string>{"save_actual.dat"});
    }
}

// True once the player's folder holds a temporary file with content.
bool IsTemporaryFileWritten(const std::string& playerFolder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(playerFolder)) {
        // The child may rename or remove the file between listing and sizing, so errors go into a
        // code instead of throwing.
        std::error_code ignored;
        // On error file_size returns the largest value, which is above 0, so the error code must
        // also be checked.
        if (entry.path().extension() == ".tmp" && fs::file_size(entry.path(), ignored) > 0 && !ignored) {
            return true;
        }
    }
    return false;
}

TEST_F(PlayerDataFileTest, AProcessKilledWhileSavingLeavesTheOldFileWhole) {
    Save(*MakeSave(1), "save_actual", true);
    // 8 MiB, so the write lasts long enough for the kill to land while the temporary file is still
    // being filled.
    const RefCounterPtr<XmlNode> large = MakeLargeSave(8 << 20);
    const std::string playerFolder = GetPlayerFolderPath(*player);

    // On a busy machine a child can finish its whole save between two looks; then the kill comes too late
    // and the save is tried again by a new child.
    bool killedWhileWriting = false;
    // At most 5 tries; the loop ends early once a child has died from the signal.
    for (int attempt = 0; attempt < 5 && !killedWhileWriting; ++attempt) {
        const pid_t child = fork();
        if (child == 0) {
            SavePlayerData(*player, *large, "save_actual");
            _exit(0);
        }
        // Once the new content has begun to arrive in the temporary file, the save is under way.
        int status = 0;
        bool exited = false;
        // Polls each millisecond until the temporary file has content or the child has already
        // exited on its own.
        while (!IsTemporaryFileWritten(playerFolder) && !exited) {
            // WNOHANG returns at once while the child still runs; only a return equal to the
            // child's pid means it has exited.
            exited = waitpid(child, &status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!exited) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        // Only death by signal counts; a normal exit means the save finished and the new content
        // replaced the file.
        killedWhileWriting = WIFSIGNALED(status);
        // A finished save wrote the large document, so level 1 is saved again before the next try.
        if (!killedWhileWriting) {
            Save(*MakeSave(1), "save_actual", true);
        }
    }
    ASSERT_TRUE(killedWhileWriting) << "every child finished its save before it was killed";

    // The kill interrupted the temporary file only, so the earlier level 1 save still loads.
    EXPECT_EQ(Load("save_actual")->GetInt("Adventure/Level", 0), 1);
}

}  // namespace
}  // namespace kol
