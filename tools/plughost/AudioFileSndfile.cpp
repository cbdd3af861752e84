/*
 * Reads and writes audio files through libsndfile behind the tool's AudioReader and AudioWriter
 * interfaces. openAudioFile opens a file, checks its channel count, known length and sample rate,
 * and hands the open handle to SndfileReader. createAudioFile checks the channels and rate, opens
 * a WAVE file with the subtype for the chosen format, and hands it to SndfileWriter. Both classes
 * own the SNDFILE through a unique_ptr whose deleter calls sf_close, so dropping a reader or
 * writer closes its file. The reader turns interleaved samples into per-channel doubles, the
 * writer does the reverse, and both reuse member buffers across calls.
 */
#include "tools/plughost/AudioFile.h"

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace plughost {
namespace {

struct CloseFile
{
  // unique_ptr never calls its deleter on null, so a failed sf_open leaves an empty handle that is
  // never passed to sf_close.
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using FileHandle = std::unique_ptr<SNDFILE, CloseFile>;

int subtypeOf(WavFormat format)
{
  switch (format)
  {
  case WavFormat::Pcm16:
    return SF_FORMAT_PCM_16;
  case WavFormat::Pcm24:
    return SF_FORMAT_PCM_24;
  case WavFormat::Pcm32:
    return SF_FORMAT_PCM_32;
  default:
    // Float32, and any value not listed, is written as 32-bit float.
    return SF_FORMAT_FLOAT;
  }
}

class SndfileReader : public AudioReader
{
public:
  SndfileReader(FileHandle file, const SF_INFO& info) : mFile(std::move(file)), mInfo(info)
  {
    // The format field combines container and sample encoding; masking keeps only the encoding.
    // Double files are read as doubles too.
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    mIsFloat = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
  }
  double sampleRate() const override { return mInfo.samplerate; }
  int numChannels() const override { return mInfo.channels; }
  std::uint64_t numFrames() const override { return static_cast<std::uint64_t>(mInfo.frames); }

  // Integer files are read as full-scale 32-bit integers and scaled here, so every depth
  // reads exactly as our own reader does; float files are read as they are.
  bool read(std::size_t maxFrames, AudioBuffer& chunk, std::string& error) override
  {
    const auto channels = static_cast<std::size_t>(mInfo.channels);
    mInterleaved.resize(maxFrames * channels);
    sf_count_t got = 0;
    if (mIsFloat)
    {
      got = sf_readf_double(mFile.get(), mInterleaved.data(), static_cast<sf_count_t>(maxFrames));
    }
    else
    {
      mInts.resize(maxFrames * channels);
      got = sf_readf_int(mFile.get(), mInts.data(), static_cast<sf_count_t>(maxFrames));
      // sf_readf_int returns samples at full 32-bit scale, so dividing by 2^31 maps them into [-1,
      // 1). For example, a half-scale 16-bit sample reads as 1073741824 and becomes 0.5. A
      // negative count converts nothing.
      for (std::size_t i = 0; i < static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * channels; ++i)
        mInterleaved[i] = mInts[i] / 2147483648.0;
    }
    // The library sizes the audio by the file, so fewer frames before the end is a read error.
    const auto frames = static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
    mFramesRead += frames;
    // A short read is fine only once every frame the header announced has been read. Short of that
    // count it is an error naming the frame reached.
    if (frames < maxFrames && mFramesRead < numFrames())
    {
      error = "the audio file could not be read past frame " + std::to_string(mFramesRead);
      return false;
    }
    chunk.sampleRate = mInfo.samplerate;
    chunk.resize(mInfo.channels, frames);
    for (std::size_t f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < channels; ++c)
      {
        const double x = mInterleaved[f * channels + c];
        // NaN and infinite values are replaced by 0.0, so they never reach the plug-in.
        chunk.channels[c][f] = std::isfinite(x) ? x : 0.0;
      }
    return true;
  }

private:
  FileHandle mFile;
  SF_INFO mInfo;
  bool mIsFloat = false;
  std::uint64_t mFramesRead = 0;
  std::vector<double> mInterleaved;
  std::vector<int> mInts;
};

class SndfileWriter : public AudioWriter
{
public:
  SndfileWriter(FileHandle file, const std::string& path, int channels, WavFormat format)
    : mFile(std::move(file)), mPath(path), mChannels(channels), mFormat(format)
  {}

  bool write(const AudioBuffer& chunk, std::string& error) override
  {
    // The channel count is fixed at creation; a mismatched chunk is refused before anything is
    // written.
    if (chunk.numChannels() != mChannels)
    {
      error =
        "a chunk of " + std::to_string(chunk.numChannels()) + " channel(s) for a file of " + std::to_string(mChannels);
      return false;
    }
    const std::size_t frames = chunk.numFrames();
    const auto channels = static_cast<std::size_t>(mChannels);
    sf_count_t written = 0;
    if (mFormat == WavFormat::Float32)
    {
      mFloats.resize(frames * channels);
      for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < channels; ++c)
          mFloats[f * channels + c] = floatSample(chunk.channels[c][f], mClipped);
      // mClipped is passed to every conversion, so clippedSamples() totals the samples clipped
      // over all chunks written.
      written = sf_writef_float(mFile.get(), mFloats.data(), static_cast<sf_count_t>(frames));
    }
    else
    {
      // Quantised here exactly as our own writer does, then handed over at full 32-bit scale.
      const int shift = mFormat == WavFormat::Pcm16 ? 16 : mFormat == WavFormat::Pcm24 ? 8 : 0;
      // The shift puts the quantised value at the top of a 32-bit int, as sf_writef_int expects:
      // 16 bits for 16-bit, 8 for 24-bit, 0 for 32-bit. Shifting via uint32_t keeps negatives
      // defined; a 16-bit -1 becomes -65536.
      mInts.resize(frames * channels);
      for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < channels; ++c)
          mInts[f * channels + c] = static_cast<int>(
            static_cast<std::uint32_t>(quantiseSample(chunk.channels[c][f], mFormat, mClipped)) << shift);
      written = sf_writef_int(mFile.get(), mInts.data(), static_cast<sf_count_t>(frames));
    }
    // A short write is reported with the library's message for this handle.
    if (written != static_cast<sf_count_t>(frames))
    {
      error = mPath + ": " + sf_strerror(mFile.get());
      return false;
    }
    return true;
  }

  bool finish(std::string& error) override
  {
    // release() hands the handle to sf_close, so the deleter will not close it a second time. The
    // file is closed whether or not the close succeeds.
    if (sf_close(mFile.release()) != 0)
    {
      error = "cannot write " + mPath;
      return false;
    }
    return true;
  }

  std::uint64_t clippedSamples() const override { return mClipped; }

private:
  FileHandle mFile;
  std::string mPath;
  int mChannels;
  WavFormat mFormat;
  std::uint64_t mClipped = 0;
  std::vector<float> mFloats;
  std::vector<int> mInts;
};

}  // namespace

std::unique_ptr<AudioReader> openAudioFile(const std::string& path, std::string& error)
{
  SF_INFO info{};
  FileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file)
  {
    // The library refuses a WAVE file of rate 0, or of one beyond its signed integer, with a
    // message of its internals; such a rate is refused as any other the tool does not render at.
    std::uint32_t rate = 0;
    // When the header's rate can be read and checkSampleRate refuses it, error already holds the
    // tool's own rate message. Otherwise the library's message is used.
    if (!wavSampleRate(path, rate) || checkSampleRate(rate, error))
      error = sf_strerror(nullptr);
    error = path + ": " + error;
    return nullptr;
  }
  // The checks run in order: channels, then a known length, then the rate, which fills error
  // itself. Every refusal falls through to the path prefix.
  if (info.channels < 1 || info.channels > kMaxWavChannels)
    error = "unsupported channel count " + std::to_string(info.channels);
  else if (info.frames < 0)
    error = "unknown length";
  else if (checkSampleRate(info.samplerate, error))
    return std::make_unique<SndfileReader>(std::move(file), info);
  error = path + ": " + error;
  return nullptr;
}

std::unique_ptr<AudioWriter> createAudioFile(const std::string& path, int channels, double sampleRate, WavFormat format,
                                             std::string& error)
{
  // The rate test is written so that NaN fails it. The upper bound keeps the rounded rate within
  // int.
  if (channels < 1 || channels > kMaxWavChannels || !(sampleRate >= 1.0 && sampleRate <= 2147483647.0))
  {
    error = "unsupported channel count or sample rate";
    return nullptr;
  }
  SF_INFO info{};
  info.channels = channels;
  // Rounded to the nearest whole rate; for example, 44100.4 is written as 44100.
  info.samplerate = static_cast<int>(std::lround(sampleRate));
  info.format = SF_FORMAT_WAV | subtypeOf(format);
  FileHandle file(sf_open(path.c_str(), SFM_WRITE, &info));
  if (!file)
  {
    error = path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  return std::make_unique<SndfileWriter>(std::move(file), path, channels, format);
}

}  // namespace plughost
