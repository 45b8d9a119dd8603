/*
 * Builds each player data file's path and reads and writes its XML document in plain or compressed
 * form. Saving either prints the document straight into the file or prints it to memory, writes a
 * ten-byte header holding the text length and then the zlib bytes. Loading checks the first bytes
 * for the header and either inflates the rest or rewinds and parses plain XML. The player manager
 * singleton supplies both the user-data folder and the compression setting. PlayerDataFile
 * combines these by loading on construction when its file exists.
 */
#include "engine/core/app/PlayerDataFile.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "engine/core/app/GuidFactory.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/ByteOrder.h"
#include "engine/core/base/Exception.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/ZlibInputStream.h"
#include "engine/core/io/ZlibOutputStream.h"

namespace kol {

namespace {

constexpr std::array<char, 5> kMagic = {'k', 'o', 'l', 'p', 'd'};
constexpr uint8_t kVersion = 1;
// Five magic bytes, one version byte and four length bytes.
constexpr uint32_t kHeaderSize = 10;

// Deflate cannot expand one compressed byte to more than 1032 plain bytes.
constexpr uint64_t kMaxExpansion = 1032;
// Far above any player's data; keeps a damaged header from asking for
// gigabytes before the data is seen.
constexpr uint64_t kMaxTextSize = 64u << 20;

// Collects written bytes in memory: the printed document, whose length the
// compressed form's header holds before the compressed bytes, and those bytes.
class TextOutputStream : public OutputStream {
public:
    explicit TextOutputStream(std::string name) : name_(std::move(name)) {}

    std::string GetName() const override { return name_; }
    // Writing only appends, so size and position are always the same.
    uint32_t GetSize() override { return static_cast<uint32_t>(text.size()); }
    uint32_t GetPosition() override { return static_cast<uint32_t>(text.size()); }
    void Write(const void* data, uint32_t count) override {
        text.append(static_cast<const char*>(data), count);
    }

    std::string text;

private:
    std::string name_;
};

void WriteCompressed(const XmlNode& root, OutputStream& file) {
    const RefCounterPtr<TextOutputStream> printed = MakeRef<TextOutputStream>(file.GetName());
    XmlFactory::SaveToStream(root, *printed);
    const uint32_t length = printed->GetSize();
    std::array<uint8_t, kHeaderSize> header{};
    std::copy(kMagic.begin(), kMagic.end(), header.begin());
    // Header layout: bytes 0 to 4 are the magic, byte 5 the version and bytes 6 to 9 the length,
    // lowest byte first; a length of 0x00012345 is stored as 45 23 01 00.
    header[5] = kVersion;
    for (int i = 0; i < 4; ++i) {
        header[6 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    file.Write(header.data(), kHeaderSize);

    // The file is only lent to this function, and the compressor keeps its destination:
    // it writes to a stream of its own, copied to the file when it is complete.
    const RefCounterPtr<TextOutputStream> compressed = MakeRef<TextOutputStream>(file.GetName());
    RefCounterPtr<impl::ZlibOutputStream> zip;
    impl::CreateZlibOutputStream(zip, compressed.Get());
    zip->Write(printed->text.data(), length);
    // Finish flushes the compressor's last bytes into compressed; copying before it would cut the
    // stream short.
    zip->Finish();
    file.Write(compressed->text.data(), compressed->GetSize());
}

bool IsPlainFileName(const std::string& name) {
    // Refusing separators, "." and ".." keeps the resulting path inside the player's folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string GetPlayerFolderPath(const Player& player) {
    return PlayerManager::GetInstance()->GetUserDataFolder() + "/" +
           GuidFactory::GetInstance()->GuidToString(player.GetId());
}

std::string GetPlayerDataFilePath(const std::string& name, const Player& player) {
    if (!IsPlainFileName(name)) {
        ThrowInvalidArgument("GetPlayerDataFilePath");
    }
    return GetPlayerFolderPath(player) + "/" + name + ".dat";
}

bool ReadPlayerDataHeader(InputStream& stream, uint32_t& length) {
    std::array<char, kMagic.size()> magic{};
    // A stream shorter than five bytes also counts as no header, so short plain files take the
    // plain path.
    if (stream.Read(magic.data(), magic.size()) != magic.size() || magic != kMagic) {
        return false;
    }
    uint8_t version = 0;
    ReadStreamExactly(stream, 1, &version);
    if (version != kVersion) {
        std::ostringstream message;
        message << "Unsupported player data format version"
                << " \"" << stream.GetName() << "\"."
                << " Version=" << static_cast<int>(version) << ".";
        ThrowException(message);
    }
    std::array<uint8_t, 4> bytes{};
    ReadStreamExactly(stream, bytes.size(), bytes.data());
    const uint32_t declared = ReadLittleEndian32(bytes.data());

    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.GetPosition();
    // The compressed byte count is what remains after the ten header bytes; a stream already at or
    // past its end gives 0, so only a declared length of 0 passes.
    const uint64_t compressed = size > position ? size - position : 0;
    // The declared length must fit both limits: 100 remaining bytes allow at most 103200, and no
    // file may declare more than 64 MiB.
    if (declared > std::min(compressed * kMaxExpansion, kMaxTextSize)) {
        std::ostringstream message;
        message << "Invalid player data size"
                << " \"" << stream.GetName() << "\"."
                << " Size=" << declared << ".";
        ThrowException(message);
    }
    length = declared;
    return true;
}

void LoadPlayerData(const std::string& name, const Player& player, RefCounterPtr<XmlNode>& out) {
    const RefCounterPtr<InputStream> file =
        FileSystem::GetInstance()->OpenInputStream(GetPlayerDataFilePath(name, player));
    uint32_t length = 0;
    if (ReadPlayerDataHeader(*file, length)) {
        RefCounterPtr<InputStream> text;
        // The inflating stream reads on from the end of the header, given the declared text
        // length.
        impl::CreateZlibInputStream(text, file, length);
        out = XmlFactory::LoadFromStream(*text);
        return;
    }
    // The header check consumed up to five bytes, so the stream goes back to its start before the
    // plain XML is parsed.
    InputStream::GetRandomAccessStream(file)->Seek(0, SeekOriginBegin);
    out = XmlFactory::LoadFromStream(*file);
}

void SavePlayerData(const Player& player, const XmlNode& root, const std::string& name) {
    const std::string path = GetPlayerDataFilePath(name, player);
    FileSystem& files = *FileSystem::GetInstance();
    // A new player has no folder yet, so it is made before the save.
    files.CreateDirectories(GetPlayerFolderPath(player));
    // The setting is read once and captured, so the whole save uses one form.
    const bool compression = PlayerManager::GetInstance()->GetPlayerDataCompression();
    files.SaveFile(path, [&root, compression](OutputStream& file) {
        if (compression) {
            WriteCompressed(root, file);
        } else {
            XmlFactory::SaveToStream(root, file);
        }
    });
}

void DeletePlayerDataFile(const Player& player, const std::string& name) {
    FileSystem::GetInstance()->DeleteFile(GetPlayerDataFilePath(name, player));
}

void RenamePlayerDataFile(const Player& player, const std::string& fromName, const std::string& toName) {
    const std::string from = GetPlayerDataFilePath(fromName, player);
    const std::string to = GetPlayerDataFilePath(toName, player);
    FileSystem& files = *FileSystem::GetInstance();
    // A missing from file leaves the to file as it is.
    if (!files.Exists(from)) {
        return;
    }
    // The to file is removed first so the move does not meet an existing file at that path.
    files.DeleteFile(to);
    files.Move(from, to);
}

PlayerDataFile::PlayerDataFile(const RefCounterPtr<Player>& player, const std::string& name)
    : player_(player), name_(name) {
    // A null player is refused before any path is built from it.
    if (!player_) {
        ThrowInvalidArgument("PlayerDataFile::PlayerDataFile");
    }
    if (FileSystem::GetInstance()->Exists(GetPlayerDataFilePath(name_, *player_))) {
        LoadPlayerData(name_, *player_, root_);
    } else {
        root_ = XmlFactory::CreateDocument(name_);
    }
}

}  // namespace kol
