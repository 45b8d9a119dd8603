#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace kol::testing {

// What the collecting server received in one request.
struct ReceivedPart {
    std::string name;
    std::string fileName;
    std::string content;

    friend bool operator==(const ReceivedPart&, const ReceivedPart&) = default;
};

inline void PrintTo(const ReceivedPart& part, std::ostream* out) {
    *out << part.name << " " << part.fileName << " \"" << part.content << "\"";
}
struct ReceivedRequest {
    std::string path;
    // The whole reply went out (the client did not end the transfer first).
    bool replied = false;
    std::vector<ReceivedPart> parts;
};

// A collecting server of the test's own on a free port of 127.0.0.1 (a
// Python standard library server), answering every post with one status and
// reply and recording what it received.
class UploadServer {
public:
    // False, with the fixture reported as not ready, when it does not come up.
    bool Start(int status, const std::string& reply);
    // "http://127.0.0.1:<port>" followed by the path.
    std::string GetUrl(const std::string& path) const;
    // The requests recorded so far, once there are at least that many or the
    // wait is over.
    std::vector<ReceivedRequest> WaitForRequests(
        size_t count, std::chrono::milliseconds wait = std::chrono::seconds(10)) const;

private:
    std::vector<ReceivedRequest> ReadRequests() const;

    TemporaryFolder folder_;
    BackgroundProgram server_;
    std::string port_;
};

}  // namespace kol::testing
