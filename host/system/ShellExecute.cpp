/*
 * Opens web addresses and local folders through xdg-open and refuses anything else. ShellExecute
 * asks IsAllowed, which picks the check by verb: IsWebAddress for "open" and IsExistingFolder for
 * "explore". A refused request is logged with its text made printable and never starts a program.
 * An allowed one goes to RunProgram as the only argument after the program name, and MapOpenExit
 * turns the outcome into the header's codes.
 */
#include "host/system/ShellExecute.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/base/Log.h"
#include "host/system/PrintableText.h"
#include "host/system/ProgramRunner.h"

namespace host::system {

namespace {

constexpr const char* kOpenProgram = "xdg-open";

// xdg-open's exit codes.
constexpr int kOpenFileNotFound = 2;
constexpr int kOpenToolNotFound = 3;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == expected;
           });
}

bool IsExistingFolder(const std::string& path) {
    struct stat status {};
    return path.starts_with('/') && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The verb must match exactly, so "Open" is refused.
bool IsAllowed(std::string_view verb, const std::string& file) {
    if (verb == kVerbOpen) {
        return IsWebAddress(file);
    }
    if (verb == kVerbExplore) {
        return IsExistingFolder(file);
    }
    return false;
}

int MapOpenExit(const ProgramExit& exit) {
    // xdg-open missing from PATH is reported as no association, the same as its own exit code 3.
    if (exit.kind == ProgramExit::Kind::NotFound) {
        return SE_ERR_NOASSOC;
    }
    if (exit.kind != ProgramExit::Kind::Exited) {
        return kShellExecuteFailed;
    }
    switch (exit.status) {
        case 0:
            return kShellExecuteSucceeded;
        case kOpenFileNotFound:
            return SE_ERR_FNF;
        case kOpenToolNotFound:
            return SE_ERR_NOASSOC;
        default:
            return kShellExecuteFailed;
    }
}

}  // namespace

bool IsWebAddress(std::string_view text) {
    std::string_view rest;
    if (StartsWithIgnoringCase(text, "http://")) {
        rest = text.substr(7);
    } else if (StartsWithIgnoringCase(text, "https://")) {
        rest = text.substr(8);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    // The whole text is checked, scheme included. A blank (0x20), DEL (0x7F), control bytes and
    // bytes above ASCII all fail.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code > 0x20 && code < 0x7F;
    });
}

int ShellExecute(std::string_view verb, const std::string& file) {
    if (!IsAllowed(verb, file)) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "Refused to " << PrintableText(std::string(verb)) << " \"" << PrintableText(file)
            << "\": only web addresses and existing folders are opened.";
        return kShellExecuteFailed;
    }
    return MapOpenExit(RunProgram({kOpenProgram, file}));
}

}  // namespace host::system
