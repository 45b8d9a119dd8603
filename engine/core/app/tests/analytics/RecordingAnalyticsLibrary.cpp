// A stand-in for the analytics library that the engine loads at run time. It
// accepts the library's three calls and records them, so tests can read what
// crossed the boundary. The application id "refused" makes the start fail,
// and the category "throw" makes event tracking throw.
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

std::mutex recordLock;
std::u16string record;

void Record(const std::u16string& call) {
    std::lock_guard<std::mutex> lock(recordLock);
    record += call;
    record += u'\n';
}

std::u16string Text(const char16_t* text) {
    return text != nullptr ? std::u16string(text) : std::u16string(u"(null)");
}

}  // namespace

extern "C" {

int DeskMetricsStart(const char16_t* applicationId, const char16_t* version) {
    Record(u"Start(" + Text(applicationId) + u", " + Text(version) + u")");
    return Text(applicationId) == u"refused" ? -1 : 1;
}

int DeskMetricsTrackEvent(const char16_t* category, const char16_t* json) {
    Record(u"TrackEvent(" + Text(category) + u", " + Text(json) + u")");
    if (Text(category) == u"throw") {
        throw std::runtime_error("tracking failed");
    }
    return 7;
}

int DeskMetricsStop() {
    Record(u"Stop()");
    return 0;
}

// The calls so far, one line each, as UTF-16; valid until the next call.
const char16_t* RecordedAnalyticsCalls() {
    static std::u16string copy;
    std::lock_guard<std::mutex> lock(recordLock);
    copy = record;
    return copy.c_str();
}

void ClearRecordedAnalyticsCalls() {
    std::lock_guard<std::mutex> lock(recordLock);
    record.clear();
}

}  // extern "C"
