/*
 * Writes shell scripts that append their arguments to a "<name>.runs" file beside them, and reads
 * those files back as one argument list per run. Add writes the script and makes it executable.
 * GetRuns splits the record on zero bytes and groups the fields by the count that leads each run.
 */
#include "host/system/testing/StubPrograms.h"

#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/base/testing/FileContent.h"

namespace host::system::testing {

StubPrograms::StubPrograms() {
    // PATH holds only this folder, so FindProgramOnPath finds only programs added here.
    environment_.Set("PATH", GetFolder().c_str());
}

void StubPrograms::Add(const std::string& name, int exitCode) {
    // Each run appends its argument count and its arguments, each ended by a
    // zero byte, so any argument is recorded exactly.
    const std::string script =
        "#!/bin/sh\n{ printf '%s\\0' \"$#\"; for argument in \"$@\"; do printf '%s\\0' "
        "\"$argument\"; done; } >> '" +
        folder_.File(name + ".runs") + "'\nexit " + std::to_string(exitCode) + "\n";
    const std::string path = folder_.File(name);
    kol::testing::WriteFileText(path, script);
    // FindProgramOnPath accepts only regular files the user may execute.
    chmod(path.c_str(), 0700);
}

std::vector<std::vector<std::string>> StubPrograms::GetRuns(const std::string& name) const {
    const std::string record = kol::testing::ReadFileText(folder_.File(name + ".runs"));
    std::vector<std::string> fields;
    // Every field ends with a zero byte, so "2\0a\0\0" (a run with "a" and "") splits into "2",
    // "a" and "".
    for (size_t start = 0; start < record.size();) {
        const size_t end = record.find('\0', start);
        fields.push_back(record.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::vector<std::string>> runs;
    for (size_t index = 0; index < fields.size();) {
        const size_t count = std::strtoul(fields[index].c_str(), nullptr, 10);
        // A count that promises more fields than remain ends parsing, and the runs read so far are
        // kept. In the trace above, count 2 takes "a" and "" and gives one run {"a", ""}.
        if (index + 1 + count > fields.size()) {
            break;
        }
        runs.emplace_back(fields.begin() + index + 1, fields.begin() + index + 1 + count);
        index += 1 + count;
    }
    return runs;
}

}  // namespace host::system::testing
