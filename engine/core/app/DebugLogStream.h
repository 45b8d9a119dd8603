#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace kol {

// One channel of the debug log: a text file, truncated when opened. A file
// that cannot be opened or written leaves the stream failed and its entries
// lost, which the log never reports.
class DebugLogStream {
public:
    explicit DebugLogStream(const std::string& path);

    // Ends the previous line and writes one entry: the time stamp (which ends
    // with a blank), the severity's tag, a blank and the message. The entry
    // reaches the file at once; its line stays open.
    void WriteEntry(std::string_view timeStamp, int severity, std::string_view message);

private:
    std::ofstream file_;
};

// "(Info)", "(Exception)", "(Warning)" or "(Error)"; empty for any other value.
const char* GetLogSeverityTag(int severity);

}  // namespace kol
