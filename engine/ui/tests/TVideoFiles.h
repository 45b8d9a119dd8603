/*
 * Writes test videos by running the video-writing program and copying the file it produces into
 * the game data.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/testing/DataFolder.h"

namespace kol::testing {

// Writes a video made by the test-video writer with its options into the data folder.
inline void WriteDataVideo(const DataFolder& data, const std::string& path,
                           std::vector<std::string> options) {
    const TemporaryFolder folder;
    const std::string file = folder.File("video.ogv");
    // The program and the output file go in front of the options; the vector is the function's own
    // copy. A nonzero exit throws before any data is written.
    options.insert(options.begin(), {KOLVIDEO_PROGRAM, file});
    if (RunProgram(options) != 0) {
        throw std::runtime_error("kolvideo failed to write " + path);
    }
    std::ifstream stream(file, std::ios::binary);
    data.WriteGameData(path,
                       std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()));
}

}  // namespace kol::testing
