#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/MemoryInputStream.h"

namespace kol::testing {

// Videos written by the test-video writer into a folder of their own, and
// kept in memory for the streams that read them.
class TestVideos {
public:
    // Writes the video with the writer's options; throws when the writer fails.
    std::string Write(const std::string& name, std::vector<std::string> options) {
        const std::string path = folder_.File(name);
        options.insert(options.begin(), {KOLVIDEO_PROGRAM, path});
        if (RunProgram(options) != 0) {
            throw std::runtime_error("kolvideo failed to write " + name);
        }
        return path;
    }

    // The bytes of a written video, or of any other file.
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // A stream over bytes that this object keeps alive.
    RefCounterPtr<InputStream> Stream(const std::string& bytes) {
        contents_.push_back(std::make_unique<std::string>(bytes));
        const std::string& kept = *contents_.back();
        return MakeRef<MemoryInputStream>(kept.data(), uint32_t(kept.size()), "video.ogv");
    }

    RefCounterPtr<InputStream> WriteStream(const std::string& name, std::vector<std::string> options) {
        return Stream(Read(Write(name, std::move(options))));
    }

    const TemporaryFolder& Folder() const { return folder_; }

private:
    TemporaryFolder folder_;
    std::vector<std::unique_ptr<std::string>> contents_;
};

}  // namespace kol::testing
