/*
 * Matches program arguments against registered options and positional slots. Each option and slot
 * links itself into its list when built and unlinks when destroyed. ParseCommandLine offers every
 * argument first to the options, then to the slots, and each takes at most one argument.
 */
#include "engine/core/base/CommandLineOption.h"

#include <algorithm>
#include <cctype>

namespace kol {

namespace {

constexpr std::string_view kPrefixes = "/-";
constexpr std::string_view kSeparators = "=:";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

template <typename T>
void RemoveFirst(std::vector<T*>& entries, const T* entry) {
    auto found = std::find(entries.begin(), entries.end(), entry);
    if (found != entries.end()) {
        entries.erase(found);
    }
}

// Offers the argument to each entry in order until one takes it.
template <typename T>
bool OfferArgument(const std::vector<T*>& entries, std::string_view argument) {
    for (T* entry : entries) {
        if (entry->Accept(argument)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CommandLineOption::CommandLineOption(CommandLineOptionList& list, std::string name, bool takesValue)
    : list_(&list), name_(std::move(name)), takesValue_(takesValue) {
    list_->options_.push_back(this);
}

CommandLineOption::~CommandLineOption() {
    RemoveFirst(list_->options_, this);
}

bool CommandLineOption::Accept(std::string_view argument) {
    // An option already present refuses a second mention, so a repeated "/debug" falls through to
    // a positional slot.
    if (present_ || argument.empty() || kPrefixes.find(argument.front()) == std::string_view::npos) {
        return false;
    }
    std::string_view name = argument.substr(1);
    std::string_view value;
    if (takesValue_) {
        // The search starts at index 1, so the prefix never counts as a separator: "/level=3"
        // splits at 6 into name "level" and value "3", while "-level" alone is refused.
        const size_t separator = argument.find_first_of(kSeparators, 1);
        if (separator == std::string_view::npos) {
            return false;
        }
        name = argument.substr(1, separator - 1);
        value = argument.substr(separator + 1);
    }
    // An option without a value must match the whole text after the prefix, so "/debug=1" does not
    // name "debug".
    if (!EqualsIgnoringCase(name, name_)) {
        return false;
    }
    present_ = true;
    value_ = value;
    return true;
}

CommandLineArgument::CommandLineArgument(CommandLineOptionList& list) : list_(&list) {
    list_->arguments_.push_back(this);
}

CommandLineArgument::~CommandLineArgument() {
    RemoveFirst(list_->arguments_, this);
}

bool CommandLineArgument::Accept(std::string_view argument) {
    if (filled_) {
        return false;
    }
    filled_ = true;
    text_ = argument;
    return true;
}

void ParseCommandLine(const char* const* arguments, CommandLineOptionList& list, int count) {
    // Index 0, the program's path, is skipped; count must not exceed the entries in arguments.
    for (int i = 1; i < count; ++i) {
        const std::string_view argument = arguments[i];
        if (!OfferArgument(list.options_, argument)) {
            OfferArgument(list.arguments_, argument);
        }
    }
}

}  // namespace kol
