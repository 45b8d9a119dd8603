/*
 * Entry point of kolpack. It reads the arguments after the program name and, on a wrong command
 * line, prints the reason and the usage text and exits with 2. Otherwise it builds the package
 * from the folder, exiting with 1 and the message if an exception escapes, or 0 when done.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "tools/kolpack/DataPackageBuilder.h"
#include "tools/kolpack/KolpackCommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    kol::impl::KolpackCommandLine commandLine;
    std::string error;
    if (!kol::impl::ParseKolpackCommandLine(arguments, commandLine, error)) {
        std::cerr << "kolpack: " << error << "\n" << kol::impl::kKolpackUsage;
        return 2;
    }
    try {
        // The builder is a temporary that lives only for this call. Whatever it throws is caught
        // below, so no error leaves main.
        kol::impl::DataPackageBuilder(commandLine.options).Build(commandLine.folder, commandLine.packagePath);
    } catch (const kol::Exception& failure) {
        std::cerr << "kolpack: " << failure.GetMessage() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "kolpack: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
