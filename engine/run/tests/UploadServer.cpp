#include "engine/run/tests/UploadServer.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/core/base/testing/ContinuousIntegration.h"
#include "engine/core/base/testing/FileContent.h"

namespace kol::testing {

namespace {

std::string FromHex(const std::string& hex) {
    std::string bytes;
    if (hex == "-") {
        return bytes;
    }
    for (size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

}  // namespace

bool UploadServer::Start(int status, const std::string& reply) {
    WriteFileText(folder_.File("reply"), reply);
    const auto port =
        server_.StartUntilReady({"python3", std::string(KOL_TEST_DATA_DIR) + "/upload_server.py",
                                 folder_.File("record"), std::to_string(status), folder_.File("reply")},
                                GetFixtureStartTimeout());
    if (!port) {
        ReportFixtureNotReady("the loopback upload server (python3)");
        return false;
    }
    port_ = *port;
    return true;
}

std::string UploadServer::GetUrl(const std::string& path) const {
    return "http://127.0.0.1:" + port_ + path;
}

std::vector<ReceivedRequest> UploadServer::WaitForRequests(size_t count,
                                                           std::chrono::milliseconds wait) const {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<ReceivedRequest> requests = ReadRequests();
    while (requests.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        requests = ReadRequests();
    }
    return requests;
}

std::vector<ReceivedRequest> UploadServer::ReadRequests() const {
    std::vector<ReceivedRequest> requests;
    std::istringstream record(ReadFileText(folder_.File("record")));
    std::vector<ReceivedRequest> complete;
    std::string kind;
    while (record >> kind) {
        if (kind == "request") {
            ReceivedRequest request;
            int replied = 0;
            record >> request.path >> replied;
            request.replied = replied == 1;
            requests.push_back(request);
        } else if (kind == "part" && !requests.empty()) {
            ReceivedPart part;
            std::string hex;
            record >> part.name >> part.fileName >> hex;
            part.content = FromHex(hex);
            requests.back().parts.push_back(part);
        } else if (kind == "end" && !requests.empty()) {
            complete.push_back(requests.back());
        }
    }
    return complete;
}

}  // namespace kol::testing
