#pragma once
// The host tool's whole run: load the module, play the host sequence, list and set
// parameters, restore state, render, print level figures, write the result, save state,
// unload. Returns the process exit code: 0 on success, 1 on a failure, 2 when the plug-in
// broke the host contract (the breaches are printed).

#include "tools/plughost/CommandLine.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace plughost {

int runHost(const HostOptions& options, std::ostream& out, std::ostream& err);

// The program on argv[1..]: a bad command line is refused with the usage (exit code 1), help
// prints the usage, anything else runs the host; terminal: standard error is one (for the
// progress bar).
int runCommandLine(const std::vector<std::string>& args, bool terminal, std::ostream& out, std::ostream& err);

}  // namespace plughost
