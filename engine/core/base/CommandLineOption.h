#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kol {

class CommandLineOption;
class CommandLineArgument;

// The options and positional argument slots that one parse fills, in the order
// they registered. The list does not own them; each removes itself when it goes.
class CommandLineOptionList {
public:
    CommandLineOptionList() = default;
    CommandLineOptionList(const CommandLineOptionList&) = delete;
    CommandLineOptionList& operator=(const CommandLineOptionList&) = delete;

private:
    friend class CommandLineOption;
    friend class CommandLineArgument;
    friend void ParseCommandLine(const char* const* arguments, CommandLineOptionList& list, int count);

    std::vector<CommandLineOption*> options_;
    std::vector<CommandLineArgument*> arguments_;
};

// A named switch such as "/debug" or "-debug", or with a value "/level=3" or
// "-level:3". Names compare without regard to letter case.
class CommandLineOption {
public:
    CommandLineOption(CommandLineOptionList& list, std::string name, bool takesValue = false);
    CommandLineOption(const CommandLineOption&) = delete;
    CommandLineOption& operator=(const CommandLineOption&) = delete;
    ~CommandLineOption();

    const std::string& GetName() const { return name_; }
    bool TakesValue() const { return takesValue_; }
    // Set when an argument named the option.
    bool IsPresent() const { return present_; }
    // The text after the first separator; empty for an option without a value.
    const std::string& GetValue() const { return value_; }

    // Takes the argument when it names this option and the option is not
    // present yet; true when taken.
    bool Accept(std::string_view argument);

private:
    CommandLineOptionList* list_;
    std::string name_;
    bool takesValue_;
    bool present_ = false;
    std::string value_;
};

// A slot for one argument that no option takes.
class CommandLineArgument {
public:
    explicit CommandLineArgument(CommandLineOptionList& list);
    CommandLineArgument(const CommandLineArgument&) = delete;
    CommandLineArgument& operator=(const CommandLineArgument&) = delete;
    ~CommandLineArgument();

    bool IsFilled() const { return filled_; }
    const std::string& GetText() const { return text_; }

    // Takes the argument when the slot is still free; true when taken.
    bool Accept(std::string_view argument);

private:
    CommandLineOptionList* list_;
    bool filled_ = false;
    std::string text_;
};

// Offers each argument after the program's path to the options in order, then
// to the free positional slots; an argument nobody takes is ignored.
void ParseCommandLine(const char* const* arguments, CommandLineOptionList& list, int count);

}  // namespace kol
