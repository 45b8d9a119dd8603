// Writes small videos of every kind the demuxer takes into the demuxer
// fuzzer's corpus folder, made by the test-video writer.
//
//   kol_media_seeds <corpus root>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool WriteVideo(const std::filesystem::path& path, std::vector<std::string> options) {
    // The writer's path goes first as argv[0], then the output path, then the options.
    options.insert(options.begin(), {KOLVIDEO_PROGRAM, path.string()});
    std::vector<char*> argv;
    for (std::string& option : options) {
        // The strings in options live until the spawn returns, so their buffers can stand as argv.
        argv.push_back(option.data());
    }
    // posix_spawn needs the argument list to end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // Succeeds only when the spawn, the wait and a normal exit with status 0 all do.
    return posix_spawn(&child, KOLVIDEO_PROGRAM, nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kol_media_seeds <corpus root>\n");
        return 2;
    }
    // The corpus subfolder takes the name of the fuzz target it feeds.
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "kol_media_fuzz_OggDemuxer";
    std::filesystem::create_directories(folder);
    // The && chain stops at the first video the writer fails to make.
    const bool written =
        WriteVideo(folder / "pictures.ogv",
                   {"--frames", "3", "--picture", "32x16", "--colours", "81,90,240/41,240,110"}) &&
        WriteVideo(folder / "odd.ogv", {"--frames", "2", "--picture", "17x9", "--offset", "1,3"}) &&
        WriteVideo(folder / "sound.ogv", {"--sound", "0.1", "--rate", "8000", "--tone", "0.05"}) &&
        WriteVideo(folder / "both.ogv", {"--frames", "2", "--picture", "16x16", "--sound", "0.1", "--rate",
                                         "8000", "--channels", "2", "--text-stream"});
    if (!written) {
        std::fprintf(stderr, "kol_media_seeds: the test-video writer failed\n");
        return 1;
    }
    return 0;
}
