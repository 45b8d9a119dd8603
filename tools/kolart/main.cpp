/*
 * The kolart command line: it reads the options, builds the art from the recipe folder into the
 * output folder unless only checking is asked for, and then checks the output folder in both
 * cases. Exit code 2 means a wrong command line, 1 means a build error or any fault found by the
 * check, and 0 means the check found no fault.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "tools/kolart/ArtBuilder.h"
#include "tools/kolart/ArtChecker.h"

namespace {

constexpr const char* kUsage =
    "Usage: kolart [options] <recipe folder> <output folder>\n"
    "       kolart --check <output folder>\n"
    "  --set NAME            the graphics set's source folder (default desktop)\n"
    "  --scale S             the graphics set's scale (default 1)\n"
    "  --font-folder PATH    where the TrueType files of the fonts are\n"
    "  --contact-sheet PATH  also write the contact sheet there\n"
    "The output is checked after it is written; --check only checks.\n";

// Reads the options; false for a wrong command line.
bool ParseArguments(const std::vector<std::string>& arguments, kol::impl::ArtBuildOptions& options,
                    bool& checkOnly) {
    std::vector<std::string> folders;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that needs a value but comes last fails this test and falls to the "--"
        // branch, so it is reported as a wrong command line.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--check") {
            checkOnly = true;
        } else if (argument == "--set" && hasValue) {
            options.setFolder = arguments[++i];
        } else if (argument == "--scale" && hasValue) {
            // A scale that is not a number makes std::stod throw; main catches that as a
            // std::exception and exits with 1, not with the usage text.
            options.scale = std::stod(arguments[++i]);
        } else if (argument == "--font-folder" && hasValue) {
            options.fontFolder = arguments[++i];
        } else if (argument == "--contact-sheet" && hasValue) {
            options.contactSheet = arguments[++i];
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            folders.push_back(argument);
        }
    }
    // Check-only mode needs exactly one folder; the other options are accepted but have no effect
    // there.
    if (checkOnly && folders.size() == 1) {
        options.outputFolder = folders[0];
        return true;
    }
    // Written as a negation so that a NaN scale is rejected along with zero and negative ones.
    if (checkOnly || folders.size() != 2 || !(options.scale > 0.0)) {
        return false;
    }
    options.recipeFolder = folders[0];
    options.outputFolder = folders[1];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    kol::impl::ArtBuildOptions options;
    bool checkOnly = false;
    try {
        // argv[0], the program's own name, is left out of the arguments.
        if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options, checkOnly)) {
            std::cerr << kUsage;
            return 2;
        }
        if (!checkOnly) {
            kol::impl::BuildArt(options);
        }
    } catch (const kol::Exception& failure) {
        std::cerr << "kolart: " << failure.GetMessage() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "kolart: " << failure.what() << "\n";
        return 1;
    }
    // Runs after a successful build as well as in check-only mode, with each fault printed on its
    // own line.
    const std::vector<std::string> faults = kol::impl::CheckArtFolder(options.outputFolder);
    for (const std::string& fault : faults) {
        std::cerr << "kolart: " << fault << "\n";
    }
    return faults.empty() ? 0 : 1;
}
