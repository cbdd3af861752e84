// The host tool: level figures against closed forms, the generated signal, the state file,
// the command line, and whole runs against the gain module.
#include "tools/plughost/AudioFile.h"
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/HostTool.h"
#include "tools/plughost/SignalStats.h"
#include "tools/plughost/StateFile.h"
#include "tools/plughost/ProgressBar.h"
#include "tools/plughost/Render.h"
#include "tools/plughost/TestSignal.h"
#include "tests/vst3/host/FakeGainEffect.h"
#include "tests/vst3/host/FakeGainFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace plughost;

namespace {

// What one run of the command line gave: its exit code and all it wrote to each of its two
// streams.
struct RunResult
{
  int code;
  std::string out;
  std::string err;
};

// The program as main runs it.
RunResult run(const std::vector<std::string>& args)
{
  // Both streams are caught in memory, so a test can search either one for a message after the
  // run.
  std::ostringstream out, err;
  const int code = runCommandLine(args, false, out, err);
  return {code, out.str(), err.str()};
}

// A silent 16-bit mono WAVE file whose header names the rate, patched in after writing: the
// writers refuse rates such as 0.
void writeSilentWav(const std::string& path, std::uint32_t rate, std::size_t frames)
{
  AudioBuffer silence;
  // Written at a rate the writer takes; the rate asked for replaces it in the header below.
  silence.sampleRate = 44100;
  // One channel of frames zeros, since a vector of doubles made with a count is zero-filled.
  silence.channels = {std::vector<double>(frames)};
  std::string error;
  ASSERT_TRUE(writeAudioFile(path, silence, WavFormat::Pcm16, error)) << error;
  // Opened for reading and writing together, so the file is not truncated and only the four bytes
  // below change.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // Little-endian, as WAVE header fields are: 44100 (0x0000AC44) gives the bytes 0x44, 0xAC, 0, 0.
  const char bytes[4] = {char(rate), char(rate >> 8), char(rate >> 16), char(rate >> 24)};
  // Offset 24 is the rate field when the fmt chunk follows the 12-byte RIFF header: 12, plus 8 for
  // the chunk's id and size, plus 2 for the format tag and 2 for the channel count.
  ASSERT_TRUE(file.seekp(24).write(bytes, 4));
}

// Reads a rendered file, deletes it, and gives its peak, so each caller leaves no file behind.
double peakOf(const std::string& path)
{
  AudioBuffer a;
  std::string error;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions that
  // return void.
  EXPECT_TRUE(readAudioFile(path, a, error)) << error;
  std::remove(path.c_str());
  return SignalStats::measure(a).peak;
}

}  // namespace

TEST(SignalStats, MatchesClosedForms)
{
  AudioBuffer sine;
  sine.channels.assign(1, std::vector<double>(4800));
  // Ten whole cycles in 4800 samples, so peak is 0.8 and RMS 0.8/√2; crest (peak over RMS) is √2,
  // the 3.0103 dB that 20·log10(√2) gives.
  for (std::size_t i = 0; i < 4800; ++i)
    sine.channels[0][i] = 0.8 * std::sin(6.283185307179586 * 10 * i / 4800.0);
  SignalStats s = SignalStats::measure(sine);
  EXPECT_NEAR(s.peak, 0.8, 1e-12);
  EXPECT_NEAR(s.rms, 0.8 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(toDecibels(s.crest), 3.0103, 1e-4);

  AudioBuffer silence;
  // Two channels of 100 zero frames: RMS is 0, and the crest must come out as 0 rather than from a
  // division by it.
  silence.resize(2, 100);
  s = SignalStats::measure(silence);
  EXPECT_EQ(s.crest, 0.0);
  EXPECT_NE(formatStats(s).find("silence"), std::string::npos);
}

// Gathered a chunk at a time the figures are those of the whole, and levels whose squares
// overflow a double still give a finite RMS.
TEST(SignalStats, ChunksAddUpAndLoudSignalsDoNotOverflow)
{
  TestSignalShape shape;
  shape.seconds = 0.3;
  AudioBuffer whole;
  ASSERT_TRUE(makeTestSignal(shape, whole));
  SignalMeter meter;
  SampleDigest digest;
  // Fed in chunks of 1000 frames with a shorter last one; at 44100 Hz the 13230 frames make 13
  // chunks of 1000 and one of 230.
  for (std::size_t at = 0; at < whole.numFrames(); at += 1000)
  {
    AudioBuffer chunk;
    // The min keeps the last chunk from reading past the end of the whole.
    chunk.resize(whole.numChannels(), std::min<std::size_t>(1000, whole.numFrames() - at));
    for (std::size_t c = 0; c < chunk.channels.size(); ++c)
      std::copy_n(whole.channels[c].begin() + static_cast<std::ptrdiff_t>(at), chunk.numFrames(),
                  chunk.channels[c].begin());
    meter.add(chunk);
    digest.add(chunk);
  }
  const SignalStats once = SignalStats::measure(whole), chunked = meter.stats();
  // The peak is a maximum and so must match exactly; the RMS sums in another order across chunks
  // and may differ by rounding.
  EXPECT_EQ(chunked.peak, once.peak);
  EXPECT_NEAR(chunked.rms, once.rms, 1e-15);
  EXPECT_EQ(digest.value(), sampleDigest(whole));

  AudioBuffer loud;
  // Each square would be 1e400, beyond a double's range of about 1.8e308; three of four samples at
  // 1e200 give a mean square of 0.75e400, so RMS is √0.75·1e200.
  loud.channels = {{1e200, -1e200, 0.0, 1e200}};
  const SignalStats s = SignalStats::measure(loud);
  EXPECT_EQ(s.peak, 1e200);
  EXPECT_NEAR(s.rms / 1e200, std::sqrt(0.75), 1e-15);
  loud.channels[0][2] = INFINITY;  // left out of the figures
  // The expected RMS does not change: the infinite sample adds nothing to the sum while the
  // divisor stays four.
  EXPECT_NEAR(SignalStats::measure(loud).rms / 1e200, std::sqrt(0.75), 1e-15);
}

TEST(ProgressBar, AppearsOnlyForLongRendersAndIsWipedAtTheEnd)
{
  double now = 0.0;
  std::ostringstream terminal, elsewhere;
  // The clock is the local variable now, so the test moves time by hand; true and false set
  // whether the stream is a terminal.
  ProgressBar bar(terminal, true, [&] { return now; });
  ProgressBar quiet(elsewhere, false, [&] { return now; });
  // At 0 s, 10% done: too early for a bar.
  bar.update(10, 100);
  EXPECT_EQ(terminal.str(), "") << "nothing in the first seconds";
  now = 5.0;
  bar.update(50, 100);
  quiet.update(50, 100);
  EXPECT_NE(terminal.str().find("50%"), std::string::npos);
  now = 5.01;
  // Only 10 ms after the last drawing, so 51% is not written.
  bar.update(51, 100);
  EXPECT_EQ(terminal.str().find("51%"), std::string::npos) << "redrawn a few times a second at most";
  bar.finish();
  quiet.finish();
  // The bar's line ends with a carriage return, leaving the cursor at its start.
  EXPECT_EQ(terminal.str().back(), '\r');
  EXPECT_EQ(elsewhere.str(), "");
}

TEST(TestSignal, HasTransientsAndRefusesNonsense)
{
  TestSignalShape shape;
  shape.seconds = 1.0;
  AudioBuffer a, b;
  ASSERT_TRUE(makeTestSignal(shape, a));
  ASSERT_TRUE(makeTestSignal(shape, b));
  EXPECT_EQ(a.channels, b.channels) << "deterministic";
  EXPECT_LE(SignalStats::measure(a).peak, 1.0);
  // Each hit starts at a multiple of the period: the 2 ms after it far louder than the 2 ms before.
  const std::size_t period = 44100 / 4;
  for (std::size_t onset = period; onset < a.numFrames(); onset += period)
  {
    double before = 0.0, after = 0.0;
    // 88 frames is about 2 ms at 44100 Hz (88 / 44100 ≈ 1.995 ms), taken on each side of the
    // onset.
    for (std::size_t i = 0; i < 88; ++i)
    {
      before = std::max(before, std::fabs(a.channels[0][onset - 1 - i]));
      after = std::max(after, std::fabs(a.channels[0][onset + i]));
    }
    EXPECT_GT(after, 4 * before) << "onset " << onset;
  }

  // Each lambda spoils one field; the call must fail and leave the buffer holding the earlier
  // signal, compared against a.
  for (auto mutate : std::vector<void (*)(TestSignalShape&)>{
         [](TestSignalShape& x) { x.sampleRate = std::nan(""); }, [](TestSignalShape& x) { x.seconds = 1e9; },
         [](TestSignalShape& x) { x.channels = 65; }, [](TestSignalShape& x) { x.hitsPerSecond = 0; }})
  {
    TestSignalShape bad = shape;
    mutate(bad);
    AudioBuffer untouched = a;
    EXPECT_FALSE(makeTestSignal(bad, untouched));
    EXPECT_EQ(untouched.channels, a.channels);
  }
}

TEST(StateFile, RoundTripsAndRefusesDamage)
{
  // Format, component bytes, then controller bytes; 300 controller bytes make the file longer than
  // a handful.
  SavedState state{StateFormat::Aax, {1, 2, 3}, std::vector<std::uint8_t>(300, 9)};
  const auto bytes = encodeState(state);
  SavedState back;
  std::string error;
  ASSERT_TRUE(decodeState(bytes, back, error)) << error;
  EXPECT_EQ(back.format, StateFormat::Aax);
  EXPECT_EQ(back.component, state.component);
  EXPECT_EQ(back.controller, state.controller);

  // Every length from 0 up to one short of the whole is refused.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
  {
    const std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(decodeState(shorter, back, error)) << "cut at " << cut;
  }
  auto longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(decodeState(longer, back, error));
  auto huge = bytes;
  // Setting both end bytes of the four from offset 8 gives a top byte of 0xFF whichever byte order
  // the length is stored in.
  huge[8] = 0xFF;
  huge[11] = 0xFF;  // component length near 4 GiB
  EXPECT_FALSE(decodeState(huge, back, error));
  // back still holds the state decoded first, so any refusal must leave it as it was.
  EXPECT_EQ(back.controller, state.controller) << "a refused file leaves the state alone";
}

TEST(StateFile, AStateOfAnotherFormatIsRefusedByName)
{
  const std::string path = "hosttool-format.state";
  std::string error;
  ASSERT_TRUE(writeStateFile(path, SavedState{StateFormat::Vst2, {1}, {}}, error)) << error;
  SavedState back;
  // Written as VST2 and read expecting VST3: refused, the error names the format found, and back
  // stays empty.
  EXPECT_FALSE(readStateFile(path, StateFormat::Vst3, back, error));
  EXPECT_NE(error.find("VST2 state"), std::string::npos) << error;
  EXPECT_TRUE(back.component.empty());
  EXPECT_TRUE(readStateFile(path, StateFormat::Vst2, back, error)) << error;
  std::remove(path.c_str());
}

TEST(CommandLine, ParsesOptionsAndRefusesBadValues)
{
  HostOptions o;
  std::string error;
  ASSERT_TRUE(
    parseCommandLine({"m.vst3",           "--out", "o.wav",     "--format",         "pcm24",     "--block",     "256",
                      "--double",         "--set", "Gain=6",    "--set-normalized", "Bypass=1",  "--seconds",   "0.5",
                      "--editor-picture", "e.png", "--pointer", "drag:1,-2,3,4",    "--pointer", "wheel:5,6,-2"},
                     o, error))
    << error;
  EXPECT_EQ(o.editorPicturePath, "e.png");
  ASSERT_EQ(o.pointerActions.size(), 2u);
  const hostwindow::PointerAction& drag = o.pointerActions[0];
  EXPECT_EQ(std::vector<int>({drag.kind, drag.x, drag.y, drag.x2, drag.y2}),
            std::vector<int>({hostwindow::PointerAction::Drag, 1, -2, 3, 4}));
  EXPECT_EQ(o.pointerActions[1].notches, -2);
  EXPECT_EQ(o.modulePath, "m.vst3");
  EXPECT_EQ(o.outputFormat, WavFormat::Pcm24);
  EXPECT_EQ(o.blockSize, 256);
  EXPECT_TRUE(o.doublePrecision);
  ASSERT_EQ(o.settings.size(), 2u);
  EXPECT_EQ(o.settings[0].value, "6");
  EXPECT_TRUE(o.settings[1].normalised);

  // Missing module, bad numbers, missing values, unknown options, names without values, and
  // pointer actions with a wrong count of numbers, a non-number or an unknown kind.
  const std::vector<std::vector<std::string>> bad = {
    {},
    {"m", "--block", "0"},
    {"m", "--block", "1.5"},
    {"m", "--block"},
    {"m", "--rate", "nan"},
    {"m", "--rate", "44100x"},
    {"m", "--channels", "65"},
    {"m", "--format", "pcm8"},
    {"m", "--set", "=3"},
    {"m", "--set", "Gain"},
    {"m", "--set-normalized", "Gain=1.5"},
    {"m", "--seconds", "-1"},
    {"m", "--frobnicate", "1"},
    {"m", "n"},
    {"m", "--pointer", "click:1"},
    {"m", "--pointer", "click:1,2,3"},
    {"m", "--pointer", "drag:1,2,3,x"},
    {"m", "--pointer", "hover:1,2"},
  };
  for (const auto& args : bad)
  {
    HostOptions untouched;
    // A marker: parsing that fails must not have applied any option before the bad one.
    untouched.blockSize = 77;
    EXPECT_FALSE(parseCommandLine(args, untouched, error)) << (args.empty() ? "" : args.back());
    EXPECT_EQ(untouched.blockSize, 77);
  }
}

// The input a chunk at a time from a buffer.
class BufferReader : public AudioReader
{
public:
  explicit BufferReader(const AudioBuffer& audio) : mAudio(audio) {}
  double sampleRate() const override { return mAudio.sampleRate; }
  int numChannels() const override { return mAudio.numChannels(); }
  std::uint64_t numFrames() const override { return mAudio.numFrames(); }
  bool read(std::size_t maxFrames, AudioBuffer& chunk, std::string&) override
  {
    // At most what is left: 2205 frames read 300 at a time give seven chunks of 300, one of 105,
    // then empty chunks, still with true.
    const std::size_t n = std::min(maxFrames, mAudio.numFrames() - mDone);
    chunk.resize(mAudio.numChannels(), n);
    for (std::size_t c = 0; c < chunk.channels.size(); ++c)
      std::copy_n(mAudio.channels[c].begin() + static_cast<std::ptrdiff_t>(mDone), n, chunk.channels[c].begin());
    mDone += n;
    return true;
  }

private:
  // A reference: the buffer must outlive the reader.
  const AudioBuffer& mAudio;
  std::size_t mDone = 0;
};

TEST(Render, CompensatesThePlugInsLatencyAcrossChunksAndBlocks)
{
  TestSignalShape shape;
  shape.seconds = 0.05;
  AudioBuffer in;
  ASSERT_TRUE(makeTestSignal(shape, in));
  // 1000 frames of latency outlast both a 256-frame block and a 300-frame chunk.
  for (vst3::uint32 latency : {0u, 1u, 100u, 1000u})
  {
    SCOPED_TRACE(latency);
    // Set before the factory makes the instance, since only instances made afterwards take it.
    fakegain::FakeGainEffect::setLatencyForNewInstances(latency);
    vst3::IPluginFactory* factory = fakegain::obtainFactory();
    {
      vst3host::HostDriver driver(factory);
      ASSERT_EQ(driver.load(), vst3::kResultOk);
      driver.arrange({vst3::arrangement::kStereo}, {vst3::arrangement::kStereo});
      vst3host::ProcessSettings settings;
      settings.maxBlock = 256;  // the latency spans blocks and chunks
      settings.sampleSize = vst3::kSample64;
      ASSERT_EQ(driver.start(settings), vst3::kResultOk);
      ChunkProcess process;
      std::uint64_t reported = 0;
      std::string error;
      ASSERT_TRUE(vst3ChunkProcess(driver, in.sampleRate, process, reported, error)) << error;
      EXPECT_EQ(reported, latency);
      BufferReader reader(in);
      RenderSink sink("", WavFormat::Float32, in.sampleRate);
      SignalMeter inputMeter;
      std::ostringstream terminal;
      ProgressBar progress(terminal, false);
      // Reads 300 frames at a time and is told the reported latency so the output can be moved
      // back into line with the input.
      ASSERT_TRUE(streamRender(reader, 300, reported, process, sink, inputMeter, progress, error)) << error;
      // At 0 dB and 64-bit the output must be the input itself, so any frame of misalignment
      // changes the digest.
      EXPECT_EQ(sink.digest(), sampleDigest(in)) << "0 dB, 64-bit: the very same samples, aligned";
      EXPECT_EQ(terminal.str(), "");
    }
    factory->release();
  }
  // Put back to zero so later tests' instances report no latency.
  fakegain::FakeGainEffect::setLatencyForNewInstances(0);
}

TEST(HostTool, RendersThroughTheModuleAndCarriesStateIntoTheNextRun)
{
  TestSignalShape shape;
  shape.seconds = 0.2;
  shape.channels = 1;
  AudioBuffer in;
  ASSERT_TRUE(makeTestSignal(shape, in));
  // +6 dB is a factor of 10^(6/20), about 1.995, on the input's peak.
  const double expected = SignalStats::measure(in).peak * std::pow(10.0, 6.0 / 20.0);

  const std::string state = "hosttool-state.bin";
  RunResult r = run({FAKE_GAIN_FILE, "--seconds", "0.2", "--channels", "1", "--set", "Gain=6", "--save-state", state,
                     "--out", "hosttool-render.wav", "--list", "--double"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Fake Gain"), std::string::npos);
  EXPECT_NE(r.out.find("crest"), std::string::npos);
  EXPECT_NEAR(peakOf("hosttool-render.wav"), expected, 1e-5);

  // No --set here: the same peak can only come from the gain carried in the saved state.
  r = run(
    {FAKE_GAIN_FILE, "--seconds", "0.2", "--channels", "1", "--load-state", state, "--out", "hosttool-restored.wav"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NEAR(peakOf("hosttool-restored.wav"), expected, 1e-5);
  std::remove(state.c_str());

  r = run({FAKE_GAIN_FILE, "--list"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Gain"), std::string::npos);
  // A listing alone renders nothing, so the digest line is absent.
  EXPECT_EQ(r.out.find("output digest"), std::string::npos) << "a listing alone renders nothing";
}

TEST(HostTool, RunsTheConformanceChecksAndFailsClearly)
{
  RunResult r = run({FAKE_GAIN_FILE, "--check"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("passed  Bypass persistence (64-bit)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("FAILED"), std::string::npos);

  r = run({"no-such-module.vst3"});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(r.err.empty());
  r = run({FAKE_GAIN_FILE, "--seconds", "0.1", "--set", "Volume=3"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Volume"), std::string::npos);
  r = run({FAKE_GAIN_FILE, "--seconds", "0.1", "--load-state", "no-such-state.bin"});
  EXPECT_EQ(r.code, 1);
  // A state file that does not exist is the user's error and is not reported as a fault of the
  // plug-in.
  EXPECT_EQ(r.err.find("contract"), std::string::npos) << "failures of the inputs are not the plug-in's";
}

TEST(HostTool, EmptyStateLoadsNothingAndTheInputIsNeverOverwritten)
{
  const std::string state = "hosttool-empty-state.bin", audio = "hosttool-in.wav";
  std::string error;
  // A default SavedState has no bytes, so loading it must say nothing was loaded.
  ASSERT_TRUE(writeStateFile(state, SavedState{}, error)) << error;
  RunResult r = run({FAKE_GAIN_FILE, "--seconds", "0.1", "--load-state", state});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("nothing was loaded"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("state restored"), std::string::npos);
  std::remove(state.c_str());

  TestSignalShape shape;
  shape.seconds = 0.1;
  AudioBuffer in;
  ASSERT_TRUE(makeTestSignal(shape, in));
  ASSERT_TRUE(writeAudioFile(audio, in, WavFormat::Float32, error)) << error;
  AudioBuffer before, after;
  ASSERT_TRUE(readAudioFile(audio, before, error)) << error;
  // The output names the input: refused with code 1, and the input's samples stay as they were.
  r = run({FAKE_GAIN_FILE, "--in", audio, "--out", audio, "--set", "Gain=6"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("input file"), std::string::npos) << r.err;
  ASSERT_TRUE(readAudioFile(audio, after, error)) << error;
  EXPECT_EQ(after.channels, before.channels);
  std::remove(audio.c_str());
}

// A rate or a length the tool cannot render at is refused alike whether the generated signal's
// options or an input file's header name it: the same limits, message and exit code, and no
// output file. A file's rate is the tool's to refuse, also where it does not fit the build's
// reader.
TEST(HostTool, RefusesRatesAndLengthsAlikeForTheSignalAndForFiles)
{
  const std::string in = "hosttool-limits-in.wav", out = "hosttool-limits-out.wav";
  // Both limits are inclusive: 1 and 10000000 Hz render, one frame renders.
  const std::string rates = "expected a sample rate of 1 to 10000000 Hz", length = "at least one frame";
  struct Case
  {
    std::vector<std::string> args;  // after the module
    std::uint32_t fileRate;         // the input file's header, when the args name it
    std::uint32_t fileFrames;
    int code;
    std::string message;
  };
  // Rates from options quote the text given, rates from files the number; 2147483647 and
  // 4294967295 are the largest signed and unsigned 32-bit values.
  const Case cases[] = {
    {{"--rate", "20000000"}, 0, 1, 1, rates + " (got \"20000000\")"},
    {{"--in", in}, 10000001, 10, 1, rates + " (got 10000001)"},
    {{"--in", in}, 2147483647, 10, 1, rates + " (got 2147483647)"},
    {{"--in", in}, 0, 10, 1, rates + " (got 0)"},
    {{"--in", in}, 4294967295u, 10, 1, rates + " (got 4294967295)"},
    {{"--seconds", "0"}, 0, 1, 1, "--seconds: expected a length of " + length},
    {{"--seconds", "1e-9"}, 0, 1, 1, "--seconds: expected a length of " + length + " and at most 3600 seconds"},
    {{"--seconds", "0.0009", "--rate", "1000"}, 0, 1, 1, length},
    {{"--in", in}, 44100, 0, 1, in + ": expected audio of " + length + " (got none)"},
    // The limits themselves are rendered.
    {{"--seconds", "0.001", "--rate", "1000"}, 0, 1, 0, ""},
    {{"--in", in}, 10000000, 10, 0, ""},
    {{"--in", in}, 1, 10, 0, ""},
  };
  for (const Case& c : cases)
  {
    std::vector<std::string> args = {FAKE_GAIN_FILE};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--out", out});
    // Whether the case names the input file, which then needs a header written first.
    const bool file = std::find(c.args.begin(), c.args.end(), in) != c.args.end();
    std::string trace = file ? std::to_string(c.fileRate) + " Hz, " + std::to_string(c.fileFrames) + " frames:" : "";
    for (const auto& a : c.args)
      trace += " " + a;
    SCOPED_TRACE(trace);
    if (file)
      writeSilentWav(in, c.fileRate, c.fileFrames);
    const RunResult r = run(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    // An output file is there only when the run succeeded.
    EXPECT_EQ(std::filesystem::exists(out), c.code == 0);
    if (c.code != 0)
    {
      // Files prefix their message with their path, options with the option itself.
      EXPECT_NE(r.err.find("plughost: " + std::string(file ? in + ": " : "--")), std::string::npos) << r.err;
    }
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    std::remove(out.c_str());
  }
  std::remove(in.c_str());
}

// Every output format says how many samples it clipped; float input passes the gain at 0 dB
// unchanged, so which samples lie beyond each format is known.
TEST(HostTool, EveryOutputFormatSaysHowManySamplesItClipped)
{
  const std::string in = "hosttool-clip-in.wav", out = "hosttool-clip-out.wav";
  AudioBuffer loud;
  loud.sampleRate = 44100;
  // For 24-bit PCM, 1.5, -1.5, 3.0 and also 1.0 lie beyond, as the largest positive value is just
  // under 1, while -1.0 fits: four clipped.
  loud.channels = {{0.5, 1.5, -1.0, -1.5, 1.0, 3.0, 0.25, -0.75}};
  std::string error;
  ASSERT_TRUE(writeAudioFile(in, loud, WavFormat::Float32, error)) << error;
  const std::pair<const char*, const char*> formats[] = {
    {"pcm24", "4 sample(s) beyond the range of 24-bit PCM clipped"},
    {"float", nullptr},
  };
  for (const auto& [format, line] : formats)
  {
    SCOPED_TRACE(format);
    const RunResult r = run({FAKE_GAIN_FILE, "--in", in, "--out", out, "--format", format});
    ASSERT_EQ(r.code, 0) << r.err;
    if (line)
      EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    else
      EXPECT_EQ(r.out.find("clipped"), std::string::npos) << r.out;
    // Read back, 24-bit's largest magnitude is -1.0 from the clipped -1.5 and -1.0; float keeps
    // 3.0.
    EXPECT_EQ(peakOf(out), line ? 1.0 : 3.0) << "written at the negative limit, or as it is";
  }
  std::remove(in.c_str());
}
