/*
 * Holds the steps shared by the format-specific sessions: opening the input, deciding whether to
 * render, streaming the render with level figures and a digest, restoring and saving state chunks,
 * and mapping the outcome to an exit code. runChunkSession fixes the order: restore state, apply
 * settings, list, render, editor, save. So settings override the restored state, the listing shows
 * them, and the saved state reflects both the audio processed and the editor actions. The plug-in
 * is reached only through the callbacks ChunkPlugIn carries.
 */
#include "tools/plughost/SessionSteps.h"

#include "tools/plughost/AudioFile.h"
#include "tools/plughost/EditorMode.h"
#include "tools/plughost/SignalStats.h"
#include "tools/plughost/TestSignal.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace plughost {
namespace {

// Whole blocks per chunk, so blocks fall where a render of the whole file in one piece puts
// them; a few thousand frames, so a chunk costs little memory.
std::size_t chunkFramesFor(int blockSize)
{
  // Rounds 8192 frames down to whole blocks, never below one block. For example, blocks of 512
  // give 8192, blocks of 3000 give 6000, and blocks of 10000 give 10000. A block size below 1
  // counts as 1.
  const auto block = static_cast<std::size_t>(std::max(blockSize, 1));
  return block * std::max<std::size_t>(1, 8192 / block);
}

const char* formatName(WavFormat format)
{
  switch (format)
  {
  case WavFormat::Pcm16:
    return "16-bit PCM";
  case WavFormat::Pcm24:
    return "24-bit PCM";
  case WavFormat::Pcm32:
    return "32-bit PCM";
  default:
    return "32-bit float";
  }
}

bool sameFile(const std::string& a, const std::string& b)
{
  // Empty paths never match. A path that does not exist yet, or any error from equivalent, counts
  // as a different file.
  std::error_code failed;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, failed) && !failed;
}

}  // namespace

std::unique_ptr<AudioReader> openInput(const HostOptions& options, std::string& error)
{
  if (!options.inputPath.empty())
  {
    std::unique_ptr<AudioReader> file = openAudioFile(options.inputPath, error);
    // Refused as a generated signal too short for one frame is.
    if (file && file->numFrames() == 0)
    {
      // An empty file is refused like a too-short generated signal; a file that cannot be opened
      // returns null with openAudioFile's message.
      error = options.inputPath + ": expected audio of at least one frame (got none)";
      return nullptr;
    }
    return file;
  }
  TestSignalShape shape;
  shape.sampleRate = options.sampleRate;
  shape.seconds = options.seconds;
  shape.channels = options.channels;
  // The generated signal is shaped by --rate, --seconds and --channels, which parseCommandLine has
  // already checked.
  std::unique_ptr<AudioReader> signal = TestSignalReader::open(shape);
  if (!signal)
    error = "cannot generate the test signal";
  return signal;
}

bool rendersAudio(const HostOptions& options)
{
  // Rendering is skipped only when --list is given alone; adding --in, --out or the editor renders
  // as well.
  return !options.listParameters || !options.inputPath.empty() || !options.outputPath.empty() || wantsEditor(options);
}

bool renderAndReport(const HostOptions& options, AudioReader& input, std::uint64_t latency, const ChunkProcess& process,
                     std::ostream& out, std::ostream& terminal, std::string& error)
{
  // The input is still being read while the output is written.
  if (sameFile(options.inputPath, options.outputPath))
  {
    error = "the output file is the input file";
    return false;
  }
  RenderSink sink(options.outputPath, options.outputFormat, input.sampleRate());
  SignalMeter inputMeter;
  ProgressBar progress(terminal, options.showProgress);
  // Input levels are measured in the meter, and output levels and the digest in the sink, while
  // the chunks stream through.
  if (!streamRender(input, chunkFramesFor(options.blockSize), latency, process, sink, inputMeter, progress, error))
    return false;
  out << "input:  " << formatStats(inputMeter.stats()) << "\n";
  out << "output: " << formatStats(sink.stats()) << "\n";
  char digest[64];
  // The digest is printed as 16 hex digits, so identical renders print identical lines.
  std::snprintf(digest, sizeof digest, "output digest: %016llx\n", static_cast<unsigned long long>(sink.digest()));
  out << digest;
  // Without --out there is no file, so no clipping count and no "wrote" line.
  if (options.outputPath.empty())
    return true;
  if (sink.clippedSamples() > 0)
    out << sink.clippedSamples() << " sample(s) beyond the range of " << formatName(options.outputFormat)
        << " clipped in the output file\n";
  out << "wrote " << options.outputPath << "\n";
  return true;
}

bool reportEmptyState(const HostOptions& options, const SavedState& state, std::ostream& out)
{
  // Empty only when both parts are empty. The caller then loads nothing and still succeeds.
  if (!state.component.empty() || !state.controller.empty())
    return false;
  out << "the state file " << options.loadStatePath << " holds no state: nothing was loaded\n";
  return true;
}

bool restoreChunkState(const HostOptions& options, StateFormat format, const ChunkIn& restore, std::ostream& out,
                       std::string& error)
{
  if (options.loadStatePath.empty())
    return true;
  SavedState state;
  if (!readStateFile(options.loadStatePath, format, state, error))
    return false;
  if (reportEmptyState(options, state, out))
    return true;
  // Only the component part is handed to the plug-in; the controller part is not used by this
  // step.
  if (!restore(state.component))
  {
    error = "the plug-in refused the saved state";
    return false;
  }
  out << "state restored from " << options.loadStatePath << "\n";
  return true;
}

bool saveChunkState(const HostOptions& options, StateFormat format, const ChunkOut& save, std::ostream& out,
                    std::string& error)
{
  if (options.saveStatePath.empty())
    return true;
  SavedState state;
  state.format = format;
  state.component = save();
  // An empty chunk counts as a failure and leaves any existing state file untouched.
  if (state.component.empty())
  {
    error = "the plug-in could not save its state";
    return false;
  }
  if (!writeStateFile(options.saveStatePath, state, error))
    return false;
  out << "state saved to " << options.saveStatePath << " (" << state.component.size() << " bytes)\n";
  return true;
}

bool runChunkSession(const HostOptions& options, AudioReader& input, const ChunkPlugIn& plug, std::ostream& out,
                     std::ostream& terminal, std::string& error)
{
  if (!restoreChunkState(options, plug.format, plug.restore, out, error))
    return false;
  for (const auto& setting : options.settings)
    if (!plug.apply(setting, error))
      return false;
  if (options.listParameters)
    plug.list(out);
  // When only listing, no render is done.
  if (rendersAudio(options) && !renderAndReport(options, input, plug.latency, plug.process, out, terminal, error))
    return false;
  // Runs after the render, on the plug-in as the audio left it.
  if (wantsEditor(options) && !runEditor(options, *plug.editor, out, error))
    return false;
  return saveChunkState(options, plug.format, plug.save, out, error);
}

// A failure outranks a broken contract: the exit code is kExitFailure even when problems are
// listed too. Problems alone give kExitBreach.
int reportOutcome(bool ok, const std::string& error, const std::vector<std::string>& problems, std::ostream& err)
{
  if (!ok)
    err << "plughost: " << error << "\n";
  for (const auto& p : problems)
    err << "plughost: host contract broken: " << p << "\n";
  if (!ok)
    return kExitFailure;
  return problems.empty() ? 0 : kExitBreach;
}

}  // namespace plughost
