#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace Ombrion::testing {

// A copy of a built program of the game in a folder of the test: the
// executable with the ResourceLoader.xml and the data folder that lie beside
// it; and a fresh home folder, which HOME names while the copy lives.
class ProgramInstallation {
public:
    explicit ProgramInstallation(const std::string& builtProgram);

    std::string GetProgramPath() const;
    // The copy's data folder, which its ResourceLoader.xml names.
    std::string GetDataRoot() const;
    // Where the program keeps the player's data, its run guard and its logs.
    std::string GetUserFolder() const;
    // The engine's log of the newest run on the channel ("kol1-debug",
    // "sound-debug"); empty while there is none.
    std::string ReadLog(const std::string& channel = "kol1-debug") const;
    // The same log from the byte offset on: what a long run wrote since a point it marked.
    std::string ReadLogFrom(size_t offset, const std::string& channel = "kol1-debug") const;
    // The files of the newest run's logs, one per channel.
    std::vector<std::string> ListLogFiles() const;
    // Replaces the first occurrence of the text in the file of the copy's data
    // folder ("GameData/xml/framework.xml"); throws when the file does not say it.
    void ReplaceInDataFile(const std::string& file, const std::string& text, const std::string& replacement);

private:
    kol::testing::TemporaryFolder folder_;
    kol::testing::ScopedEnvironment environment_;
    std::string programName_;
};

}  // namespace Ombrion::testing
