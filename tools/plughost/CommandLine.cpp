/*
 * Turns the argument list into HostOptions. Plain flags take no value; every other argument
 * starting with '-' takes the next argument as its value; anything else is the one module path.
 * Each value is checked as it is read, and the first failure stops parsing with its message in
 * error. Parsing fills a local HostOptions that is copied out only on success, so options is
 * unchanged on failure. After the loop, a module is required unless help was asked for, and the
 * length is checked against the final rate.
 */
#include "tools/plughost/CommandLine.h"

#include "framework/core/NumberText.h"
#include "tools/plughost/TestSignal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace plughost {
namespace {

// The whole text is one finite number, read as the plug-in reads numbers.
bool parseNumber(const std::string& text, double& value)
{
  const char* end = nullptr;
  double v = 0.0;
  // ReadNumber must stop exactly at the end of the text, so trailing characters are refused: "2x"
  // fails where "2" passes.
  if (!ReadNumber(text.c_str(), &v, &end) || *end != '\0')
    return false;
  value = v;
  return true;
}

bool parseInt(const std::string& text, int minimum, int maximum, int& value)
{
  double v = 0.0;
  // A whole number within range: "2.0" gives 2 and "2.5" fails. The range is checked before the
  // cast, so the cast always fits.
  if (!parseNumber(text, v) || v != std::floor(v) || v < minimum || v > maximum)
    return false;
  value = static_cast<int>(v);
  return true;
}

bool parseSetting(const std::string& text, bool normalised, ParameterSetting& setting)
{
  // Splits at the first '=', so "a=b=c" gives name "a" and value "b=c". A leading '=' (empty name)
  // is refused. An empty value passes for --set.
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    return false;
  setting.name = text.substr(0, eq);
  setting.value = text.substr(eq + 1);
  setting.normalised = normalised;
  if (normalised)
  {
    double v = 0.0;
    // A normalised value must be a number from 0 to 1 inclusive; display text is checked later,
    // against the plug-in.
    return parseNumber(setting.value, v) && v >= 0.0 && v <= 1.0;
  }
  return true;
}

bool parseFormat(const std::string& text, WavFormat& format)
{
  // Only these exact lower-case names are accepted.
  if (text == "pcm16")
    format = WavFormat::Pcm16;
  else if (text == "pcm24")
    format = WavFormat::Pcm24;
  else if (text == "pcm32")
    format = WavFormat::Pcm32;
  else if (text == "float")
    format = WavFormat::Float32;
  else
    return false;
  return true;
}

// Used both for the range check on --seconds and for the frame check after the loop.
constexpr char kSecondsAccepted[] = "expected a length of at least one frame and at most 3600 seconds";

}  // namespace

bool parseCommandLine(const std::vector<std::string>& args, HostOptions& options, std::string& error)
{
  HostOptions parsed;
  std::string secondsText;
  for (std::size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    // bad() builds the message from the option and its value, or reports the value as missing when
    // the option is last.
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? args[i + 1] : std::string();
    auto bad = [&](const std::string& what) {
      error = hasValue ? arg + ": " + what + " (got \"" + value + "\")" : arg + ": missing value";
      return false;
    };
    // Flags take no value, so they can sit anywhere, even between an option and the module path.
    if (arg == "-h" || arg == "--help")
    {
      parsed.help = true;
      continue;
    }
    if (arg == "--list")
    {
      parsed.listParameters = true;
      continue;
    }
    if (arg == "--check")
    {
      parsed.conformance = true;
      continue;
    }
    if (arg == "--double")
    {
      parsed.doublePrecision = true;
      continue;
    }
    if (arg == "--editor")
    {
      parsed.showEditor = true;
      continue;
    }
    // A lone "-" is not an option and is taken as the module path.
    if (arg.size() > 1 && arg[0] == '-')
    {
      if (!hasValue)
        return bad("missing value");
      // Skips the value so it is not read again as the module path.
      ++i;
      if (arg == "--in")
        parsed.inputPath = value;
      else if (arg == "--out")
        parsed.outputPath = value;
      else if (arg == "--save-state")
        parsed.saveStatePath = value;
      else if (arg == "--load-state")
        parsed.loadStatePath = value;
      else if (arg == "--editor-picture")
        parsed.editorPicturePath = value;
      else if (arg == "--pointer")
      {
        hostwindow::PointerAction action;
        // parsePointerAction writes its own message into error.
        if (!hostwindow::parsePointerAction(value, &action, &error))
          return false;
        parsed.pointerActions.push_back(action);
      }
      else if (arg == "--format")
      {
        if (!parseFormat(value, parsed.outputFormat))
          return bad("expected pcm16, pcm24, pcm32 or float");
      }
      else if (arg == "--rate")
      {
        // The rate is stored before it is checked, but a refusal returns before parsed is copied
        // out.
        if (!parseNumber(value, parsed.sampleRate) || parsed.sampleRate < kMinSampleRate ||
            parsed.sampleRate > kMaxSampleRate)
          return bad("expected " + acceptedSampleRates());
      }
      else if (arg == "--seconds")
      {
        // Kept to quote in the later frame check. It stays empty when --seconds is not given.
        secondsText = value;
        // The length must be above 0 and at most 3600 seconds.
        if (!parseNumber(value, parsed.seconds) || parsed.seconds <= 0.0 || parsed.seconds > 3600.0)
          return bad(kSecondsAccepted);
      }
      else if (arg == "--channels")
      {
        if (!parseInt(value, 1, 64, parsed.channels))
          return bad("expected 1 to 64 channels");
      }
      else if (arg == "--block")
      {
        // 1 << 16 is the upper bound of 65536 frames.
        if (!parseInt(value, 1, 1 << 16, parsed.blockSize))
          return bad("expected a block size of 1 to 65536");
      }
      else if (arg == "--set" || arg == "--set-normalized")
      {
        ParameterSetting setting;
        if (!parseSetting(value, arg == "--set-normalized", setting))
          return bad(arg == "--set" ? "expected NAME=VALUE" : "expected NAME=VALUE with VALUE in 0..1");
        parsed.settings.push_back(setting);
      }
      else
      {
        error = "unknown option " + arg;
        return false;
      }
      continue;
    }
    // A second positional argument is refused rather than replacing the first.
    if (!parsed.modulePath.empty())
    {
      error = "more than one module given: " + arg;
      return false;
    }
    parsed.modulePath = arg;
  }
  // --help alone needs no module.
  if (parsed.modulePath.empty() && !parsed.help)
  {
    error = "no module given";
    return false;
  }
  // Known only once the rate is: a length too short for one frame at it.
  if (signalFrames(parsed.sampleRate, parsed.seconds) == 0)
  {
    // Checked after the loop because --rate may come after --seconds. The message quotes the
    // --seconds text as given, empty when the default length was used.
    error = "--seconds: " + std::string(kSecondsAccepted) + " (got \"" + secondsText + "\")";
    return false;
  }
  // Copied out only once every check has passed.
  options = parsed;
  return true;
}

std::string usageText()
{
  // The help text, shown both for --help and after a refused command line.
  return "usage: plughost MODULE [options]\n"
         "  MODULE                 a VST3 module (a .vst3 bundle folder or the module file itself)\n"
         "                         or a VST2 module (a .dll or .so file)\n"
         "                         or an AAX module (a .aaxplugin bundle folder or the module file)\n"
         "  --check                run the conformance checks on the module's audio effect class\n"
         "  --list                 list the parameters with their current values (alone, without\n"
         "                         --in, --out or the editor, it renders nothing)\n"
         "  --in FILE              process this audio file (default: a generated signal with transients)\n"
         "  --seconds S            length of the generated signal (default 4)\n"
         "  --channels N           channels of the generated signal (default 2)\n"
         "  --rate HZ              sample rate of the generated signal (default 44100)\n"
         "  --out FILE             write the processed audio as a WAVE file\n"
         "  --format F             pcm16, pcm24, pcm32 or float (default float; values beyond the\n"
         "                         format's range are clipped, and the clipped samples counted)\n"
         "  --block N              block size (default 512)\n"
         "  --double               process 64-bit samples\n"
         "  --set NAME=TEXT        set a parameter (title or id) from its display text\n"
         "  --set-normalized NAME=V  set a parameter to the normalised value V (0..1)\n"
         "  --load-state FILE      restore a saved state before processing\n"
         "  --save-state FILE      save the state after processing\n"
         "editor (Windows builds; after rendering, on the plug-in as the audio left it):\n"
         "  --editor               open the plug-in's editor in a window and wait until it is closed\n"
         "  --editor-picture FILE  open the editor and save what its window shows as a PNG file\n"
         "  --pointer ACTION       before that, act in the editor: click:X,Y right-click:X,Y\n"
         "                         double-click:X,Y drag:X,Y,X2,Y2 wheel:X,Y,NOTCHES (repeatable)\n";
}

}  // namespace plughost
