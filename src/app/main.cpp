// Entry point: parses the command line and runs the window or the headless back end.
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckRecord.h"
#include "app/CommandLine.h"
#include "app/Desktop.h"
#include "app/Headless.h"
#include "platform/core/DataError.h"
#include "platform/core/PrintableText.h"

#ifndef VANTREL_VERSION
// Used when the build passes no version of its own. It has to be a string literal, since it is
// streamed as text.
#define VANTREL_VERSION "0"
#endif

int main(int argc, char** argv) {
  using namespace vt;
  Options options;
  try {
    options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    options.programPath = argc > 0 ? argv[0] : "";
    options.checkRecordFile = CheckRecordFile();
  } catch (const UsageError& e) {
    std::cerr << "vantrel: " << PrintableText(e.message) << '\n';
    return 2;
  }
  // Help is tested before version, so a command line asking for both prints the usage text alone
  // and ends with 0 without starting either back end.
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "vantrel " << VANTREL_VERSION << '\n';
    return 0;
  }
  try {
    // The back end's result becomes the exit code. Handlers are tried in order, so the general
    // std::exception one stays last: bad data or bad usage ends with 2, other standard exceptions
    // with 1.
    return options.headless ? RunHeadless(options) : RunDesktop(options);
  } catch (const DataError& e) {
    std::cerr << "vantrel: " << PrintableText(e.what()) << '\n';
    return 2;
  } catch (const UsageError& e) {
    std::cerr << "vantrel: " << PrintableText(e.message) << '\n';
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "vantrel: " << PrintableText(e.what()) << '\n';
    return 1;
  }
}
