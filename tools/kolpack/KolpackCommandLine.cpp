/*
 * Reads kolpack's arguments into a KolpackCommandLine. ArgumentReader walks the list once:
 * arguments without "--" are kept as positionals, and options are read as they come, the numeric
 * ones taking the next argument as their value. After the walk it requires exactly two
 * positionals, the folder and the package path, rejects a resource version outside format 2 and
 * settles the parameter. On any fault the reason goes into error and parsing returns false,
 * leaving out partly filled.
 */
#include "tools/kolpack/KolpackCommandLine.h"

#include <optional>
#include <string_view>

#include "engine/core/base/StringUtils.h"

namespace kol::impl {

namespace {

// Decimal, or hexadecimal after "0x"; no sign, no blanks.
std::optional<uint32_t> ParseNumber(const std::string& text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // "0x1F" is read as "1F" in base 16, giving 31.
        return ParseStrictNumber<uint32_t>(std::string_view(text).substr(2), 16);
    }
    return ParseStrictNumber<uint32_t>(text);
}

class ArgumentReader {
public:
    ArgumentReader(const std::vector<std::string>& arguments, std::string& error)
        : arguments_(arguments), error_(error) {}

    bool Parse(KolpackCommandLine& out) {
        while (next_ < arguments_.size()) {
            const std::string& argument = arguments_[next_++];
            // Anything not starting with "--", a single dash included, counts as a positional.
            if (!argument.starts_with("--")) {
                positional_.push_back(argument);
            } else if (!ReadOption(argument, out.options)) {
                return false;
            }
        }
        if (positional_.size() != 2) {
            return Fail("Name one folder and one package file.");
        }
        // This is checked after the walk, so the options may come in any order; with no
        // --format-version the default 2 applies.
        if (out.options.resourceVersion != 0 && out.options.formatVersion != 2) {
            return Fail("Only format version 2 has a resource version.");
        }
        out.folder = positional_[0];
        out.packagePath = positional_[1];
        out.options.parameter =
            parameter_.value_or(DataPackageBuilder::MakeDefaultParameter(out.packagePath));
        return true;
    }

private:
    bool ReadOption(const std::string& option, DataPackageBuildOptions& options) {
        if (option == "--store" || option == "--compress") {
            // A second storage option, even the same one repeated, is refused.
            if (storageChosen_) {
                return Fail("Choose one of --store and --compress.");
            }
            storageChosen_ = true;
            options.storage = option == "--store" ? RecordStorage::Stored : RecordStorage::Compressed;
            return true;
        }
        // Options take their value as the next argument; a form such as "--parameter=5" is an
        // unknown option.
        if (option != "--format-version" && option != "--resource-version" && option != "--parameter") {
            return Fail("Unknown option " + option + ".");
        }
        const std::optional<uint32_t> value = ReadNumber(option);
        if (!value) {
            return false;
        }
        if (option == "--format-version") {
            if (*value > kDataPackageNewestVersion) {
                return Fail("The format version is 0, 1 or 2.");
            }
            options.formatVersion = static_cast<uint8_t>(*value);
        } else if (option == "--resource-version") {
            options.resourceVersion = *value;
        } else {
            // The parameter is kept aside until the package path is known, because its default is
            // derived from that path.
            parameter_ = value;
        }
        return true;
    }

    std::optional<uint32_t> ReadNumber(const std::string& option) {
        // An option as the last argument has no value to read.
        if (next_ == arguments_.size()) {
            Fail(option + " needs a number.");
            return std::nullopt;
        }
        const std::optional<uint32_t> value = ParseNumber(arguments_[next_++]);
        if (!value) {
            // The reason is set, and the empty value returned makes ReadOption return false.
            Fail(option + " needs a number from 0 to 4294967295.");
        }
        return value;
    }

    // Always returns false so that callers can end with "return Fail(...)".
    bool Fail(const std::string& reason) {
        error_ = reason;
        return false;
    }

    // Both are references to the caller's objects, so the reader must not outlive the call that
    // made it.
    const std::vector<std::string>& arguments_;
    std::string& error_;
    size_t next_ = 0;
    std::vector<std::string> positional_;
    std::optional<uint32_t> parameter_;
    bool storageChosen_ = false;
};

}  // namespace

bool ParseKolpackCommandLine(const std::vector<std::string>& arguments, KolpackCommandLine& out,
                             std::string& error) {
    // A new reader for each call, so no positionals or option state carry over from one parse to
    // the next.
    return ArgumentReader(arguments, error).Parse(out);
}

}  // namespace kol::impl
