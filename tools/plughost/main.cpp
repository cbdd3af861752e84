// plughost: a small command-line host for VST3, VST2 and AAX modules. See usageText() for the options.
#include "tools/plughost/HostTool.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
bool stderrIsTerminal()
{
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}
}  // namespace

int main(int argc, char** argv)
{
  return plughost::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), stderrIsTerminal(), std::cout,
                                  std::cerr);
}
