/*
 * Reads and writes RIFF/WAVE audio. A reader opens the file, walks its chunks to find the first
 * fmt chunk and the first data chunk, checks the format, then seeks to the samples; each read
 * decodes the next whole frames into a buffer. A writer first writes a header whose lengths are
 * zero. Each write then appends interleaved little-endian frames and counts clipped samples.
 * finish pads the data to an even length and rewrites the header in place with the real lengths,
 * so the order is create, any number of writes, then finish.
 */
#include "tools/plughost/WavFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace plughost {
namespace {

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;

std::uint16_t le16(const std::uint8_t* p)
{
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p)
{
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes the low byte first. Only the low 16 bits of v are used, and put24 and put32 are built
// from this function.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put24(std::vector<std::uint8_t>& out, std::uint32_t v)
{
  put16(out, v);
  out.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
  put16(out, v);
  put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag)
{
  out.insert(out.end(), tag, tag + 4);
}

// found stops a second fmt chunk from replacing the first one.
struct FmtInfo
{
  bool found = false;
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// p points to a zero-filled 40-byte buffer, and length is the byte count the chunk holds in the
// file. The fields are read at fixed offsets: tag 0, channels 2, rate 4, block alignment 12 and
// bits 14. The byte rate at offset 8 is not read.
bool parseFmt(const std::uint8_t* p, std::uint64_t length, FmtInfo& fmt, std::string& error)
{
  if (length < 16)
  {
    error = "fmt chunk too short";
    return false;
  }
  fmt.found = true;
  fmt.tag = le16(p);
  fmt.channels = le16(p + 2);
  fmt.sampleRate = le32(p + 4);
  fmt.blockAlign = le16(p + 12);
  fmt.bits = le16(p + 14);
  if (fmt.tag == kTagExtensible)
  {
    if (length < 40)
    {
      error = "extensible fmt chunk too short";
      return false;
    }
    fmt.tag = le16(p + 24);  // the sub-format GUID starts with the plain format tag
  }
  return true;
}

// Block alignment must equal the channel count times the whole bytes per sample. Stereo 24-bit
// data needs 6, so a file that stores 24-bit stereo samples in 8-byte frames is refused.
bool checkFmt(const FmtInfo& fmt, std::string& error)
{
  if (fmt.channels < 1 || fmt.channels > kMaxWavChannels)
  {
    error = "unsupported channel count " + std::to_string(fmt.channels);
    return false;
  }
  if (!checkSampleRate(fmt.sampleRate, error))
    return false;
  const bool pcmOk = fmt.tag == kTagPcm && (fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
  const bool floatOk = fmt.tag == kTagFloat && fmt.bits == 32;
  if (!pcmOk && !floatOk)
  {
    error = "unsupported sample format (tag " + std::to_string(fmt.tag) + ", " + std::to_string(fmt.bits) + " bits)";
    return false;
  }
  if (fmt.blockAlign != fmt.channels * (fmt.bits / 8))
  {
    error = "block alignment does not match the channel count and sample size";
    return false;
  }
  return true;
}

// Integer samples are divided by 2^(bits-1), so the most negative code gives exactly -1.0 and the
// most positive gives just under 1.0. For 16-bit, 32767 gives 32767/32768.
double decodeSample(const std::uint8_t* p, const FmtInfo& fmt)
{
  if (fmt.tag == kTagFloat)
  {
    float f;
    const std::uint32_t bits = le32(p);
    std::memcpy(&f, &bits, sizeof f);
    return std::isfinite(f) ? static_cast<double>(f) : 0.0;  // damaged data never reaches audio
  }
  switch (fmt.bits)
  {
  case 16:
    return static_cast<std::int16_t>(le16(p)) / 32768.0;
  case 24:
  {
    std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    // Sign-extends the 24-bit value: the bytes FF FF FF give 0xFFFFFF, and subtracting 0x1000000
    // gives -1.
    if (v & 0x800000)
      v -= 0x1000000;
    return v / 8388608.0;
  }
  default:
    return static_cast<std::int32_t>(le32(p)) / 2147483648.0;
  }
}

// Rounds x * scale to the nearest integer inside [-scale, scale - 1]; a value that rounds
// outside is counted in clipped.
std::int64_t quantise(double x, double scale, std::uint64_t& clipped)
{
  // NaN becomes silence and is not counted as clipped.
  if (std::isnan(x))
    return 0;
  const double v = std::nearbyint(x * scale);
  // With a scale of 32768, an input of 1.0 rounds to 32768, which is above 32767, so it is clamped
  // to 32767 and counted. An input of -1.0 gives -32768 and fits.
  if (v > scale - 1.0)
  {
    ++clipped;
    return static_cast<std::int64_t>(scale) - 1;
  }
  if (v < -scale)
  {
    ++clipped;
    return -static_cast<std::int64_t>(scale);
  }
  return static_cast<std::int64_t>(v);
}

// Negative integers cast to uint32 keep their two's-complement low bytes, so put16 writes -1 as FF
// FF.
void encodeSample(std::vector<std::uint8_t>& out, double x, WavFormat format, std::uint64_t& clipped)
{
  switch (format)
  {
  case WavFormat::Pcm16:
    put16(out, static_cast<std::uint32_t>(quantiseSample(x, format, clipped)));
    break;
  case WavFormat::Pcm24:
    put24(out, static_cast<std::uint32_t>(quantiseSample(x, format, clipped)));
    break;
  case WavFormat::Pcm32:
    put32(out, static_cast<std::uint32_t>(quantiseSample(x, format, clipped)));
    break;
  case WavFormat::Float32:
  {
    const float f = floatSample(x, clipped);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    put32(out, bits);
    break;
  }
  }
}

}  // namespace

// Values beyond ±1.0 pass through unchanged and uncounted; only magnitudes beyond the largest
// finite float are clamped.
float floatSample(double x, std::uint64_t& clipped)
{
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (std::isnan(x))
    return 0.0f;
  if (std::fabs(x) > kLargest)
  {
    ++clipped;
    return static_cast<float>(x > 0.0 ? kLargest : -kLargest);
  }
  return static_cast<float>(x);
}

// The default case serves Pcm32. Float32 would also land here, but encodeSample sends float
// samples to floatSample instead.
std::int32_t quantiseSample(double x, WavFormat format, std::uint64_t& clipped)
{
  switch (format)
  {
  case WavFormat::Pcm16:
    return static_cast<std::int32_t>(quantise(x, 32768.0, clipped));
  case WavFormat::Pcm24:
    return static_cast<std::int32_t>(quantise(x, 8388608.0, clipped));
  default:
    return static_cast<std::int32_t>(quantise(x, 2147483648.0, clipped));
  }
}

namespace {

int bytesPerSample(WavFormat format)
{
  switch (format)
  {
  case WavFormat::Pcm16:
    return 2;
  case WavFormat::Pcm24:
    return 3;
  default:
    return 4;
  }
}

}  // namespace

namespace {

// Where a file's format and samples are, found by walking its chunks.
struct WavLayout
{
  FmtInfo fmt;
  bool hasData = false;
  std::uint64_t dataOffset = 0;
  std::uint64_t dataLength = 0;  // cut to what the image holds
};

// readAt(offset, count, out) copies bytes that lie inside the image of the given size.
template <class ReadAt>
bool walkChunks(std::uint64_t size, ReadAt readAt, WavLayout& layout, std::string& error)
{
  std::uint8_t head[12];
  if (size < 12 || !readAt(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
  {
    error = "not a RIFF/WAVE file";
    return false;
  }
  // Each pass reads one 8-byte chunk header and stops once a full header no longer fits in the
  // file.
  for (std::uint64_t pos = 12; pos + 8 <= size;)
  {
    std::uint8_t chunk[8];
    if (!readAt(pos, 8, chunk))
      break;
    const std::uint64_t chunkSize = le32(chunk + 4);
    const std::uint64_t body = pos + 8;
    // Clamps a chunk's declared size to the bytes left in the file, so a truncated data chunk
    // gives a shorter dataLength instead of a read past the end.
    const std::uint64_t available = std::min<std::uint64_t>(chunkSize, size - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !layout.fmt.found)
    {
      // Bytes that a short chunk does not supply stay zero. parseFmt receives available rather
      // than the copied count, so it refuses chunks shorter than 16 bytes, or 40 for the
      // extensible format.
      std::uint8_t fmt[40] = {};
      if (!readAt(body, std::min<std::uint64_t>(available, sizeof fmt), fmt) ||
          !parseFmt(fmt, available, layout.fmt, error))
        return false;
    }
    else if (std::memcmp(chunk, "data", 4) == 0 && !layout.hasData)
    {
      layout.hasData = true;
      layout.dataOffset = body;
      layout.dataLength = available;
    }
    // Odd sizes skip one pad byte: a 3-byte chunk at offset 12 puts the next chunk at 12 + 8 + 3 +
    // 1 = 24. The 32-bit chunk size cannot overflow pos.
    pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }
  if (!layout.fmt.found)
  {
    error = "no fmt chunk";
    return false;
  }
  if (!layout.hasData)
  {
    error = "no data chunk";
    return false;
  }
  return true;
}

// Walks the chunks of the file open in file (see walkChunks); size is the file's size.
bool readLayout(std::ifstream& file, std::uint64_t size, WavLayout& layout, std::string& error)
{
  const auto readAt = [&file](std::uint64_t at, std::uint64_t count, std::uint8_t* to) {
    // Clears eof or fail flags left by an earlier short read, so that the seek can succeed.
    file.clear();
    return static_cast<bool>(file.seekg(static_cast<std::streamoff>(at)) &&
                             file.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count)));
  };
  return walkChunks(size, readAt, layout, error);
}

// The file opened at its end; false when it cannot be.
bool openAtEnd(std::ifstream& file, const std::string& path, std::uint64_t& size)
{
  file.open(path, std::ios::binary);
  if (!file || !file.seekg(0, std::ios::end))
    return false;
  size = static_cast<std::uint64_t>(file.tellg());
  return true;
}

void decodeFrames(const std::uint8_t* bytes, std::size_t frames, const FmtInfo& fmt, AudioBuffer& out)
{
  // Frames step by blockAlign, and channel c is read at c times the sample size within its frame.
  const std::size_t sampleBytes = fmt.bits / 8;
  out.sampleRate = fmt.sampleRate;
  out.resize(fmt.channels, frames);
  for (std::size_t f = 0; f < frames; ++f, bytes += fmt.blockAlign)
    for (int c = 0; c < fmt.channels; ++c)
      out.channels[static_cast<std::size_t>(c)][f] = decodeSample(bytes + c * sampleBytes, fmt);
}

bool checkWritable(int channels, double sampleRate, std::string& error)
{
  if (channels < 1 || channels > kMaxWavChannels)
  {
    error = "unsupported channel count " + std::to_string(channels);
    return false;
  }
  // The rate must fit the header's 32-bit field; a NaN rate fails the negated comparison.
  if (!(sampleRate >= 1.0 && sampleRate <= 4294967295.0))
  {
    error = "sample rate out of range";
    return false;
  }
  return true;
}

// The 44-byte header of a plain WAVE file whose data chunk holds dataBytes.
void putHeader(std::vector<std::uint8_t>& bytes, int channels, std::uint32_t rate, WavFormat format,
               std::uint64_t dataBytes)
{
  const std::uint32_t frameBytes = static_cast<std::uint32_t>(channels * bytesPerSample(format));
  putTag(bytes, "RIFF");
  // The RIFF size counts the 36 header bytes after this field, the data and its pad byte: 100 data
  // bytes give 136, and 101 give 138.
  put32(bytes, static_cast<std::uint32_t>(dataBytes + 36 + (dataBytes & 1)));
  putTag(bytes, "WAVE");
  putTag(bytes, "fmt ");
  put32(bytes, 16);
  put16(bytes, format == WavFormat::Float32 ? kTagFloat : kTagPcm);
  put16(bytes, static_cast<std::uint32_t>(channels));
  put32(bytes, rate);
  put32(bytes, rate * frameBytes);
  put16(bytes, frameBytes);
  put16(bytes, static_cast<std::uint32_t>(bytesPerSample(format) * 8));
  putTag(bytes, "data");
  put32(bytes, static_cast<std::uint32_t>(dataBytes));
}

// A WAVE file's lengths are 32-bit.
bool fitsWave(std::uint64_t dataBytes)
{
  // The 37 is the 36 bytes counted in the RIFF size plus a possible pad byte, so the RIFF size
  // field is never exceeded.
  return dataBytes + 37 <= 0xFFFFFFFFull;
}

void encodeFrames(const AudioBuffer& in, WavFormat format, std::vector<std::uint8_t>& bytes, std::uint64_t& clipped)
{
  // Interleaves the samples: every channel of frame 0, then every channel of frame 1, and so on.
  for (std::size_t f = 0; f < in.numFrames(); ++f)
    for (const auto& ch : in.channels)
      encodeSample(bytes, ch[f], format, clipped);
}

}  // namespace

std::unique_ptr<WavReader> WavReader::open(const std::string& path, std::string& error)
{
  std::unique_ptr<WavReader> reader(new WavReader);
  std::ifstream& file = reader->mFile;
  std::uint64_t size = 0;
  if (!openAtEnd(file, path, size))
  {
    error = "cannot open " + path;
    return nullptr;
  }
  WavLayout layout;
  if (!readLayout(file, size, layout, error) || !checkFmt(layout.fmt, error))
  {
    error = path + ": " + error;
    return nullptr;
  }
  // The chunk walk leaves the stream elsewhere and possibly failed. Reads then run sequentially
  // from the first sample.
  file.clear();
  file.seekg(static_cast<std::streamoff>(layout.dataOffset));
  reader->mSampleRate = layout.fmt.sampleRate;
  reader->mChannels = layout.fmt.channels;
  reader->mTag = layout.fmt.tag;
  reader->mBits = layout.fmt.bits;
  // A trailing partial frame is dropped: 1003 data bytes with 4-byte frames give 250 frames.
  reader->mFrames = layout.dataLength / layout.fmt.blockAlign;
  return reader;
}

bool WavReader::read(std::size_t maxFrames, AudioBuffer& chunk, std::string& error)
{
  // Limits the request to the frames left; a failed or short file read is reported and leaves
  // mDone unchanged.
  const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(maxFrames, mFrames - mDone));
  FmtInfo fmt;
  fmt.tag = mTag;
  fmt.bits = mBits;
  fmt.channels = static_cast<std::uint16_t>(mChannels);
  fmt.sampleRate = static_cast<std::uint32_t>(mSampleRate);
  // Recomputes the block alignment that checkFmt already matched against the header.
  fmt.blockAlign = static_cast<std::uint16_t>(mChannels * (mBits / 8));
  mBytes.resize(frames * fmt.blockAlign);
  if (!mFile.read(reinterpret_cast<char*>(mBytes.data()), static_cast<std::streamsize>(mBytes.size())))
  {
    error = "the audio file could not be read";
    return false;
  }
  decodeFrames(mBytes.data(), frames, fmt, chunk);
  mDone += frames;
  return true;
}

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path, int channels, double sampleRate, WavFormat format,
                                             std::string& error)
{
  if (!checkWritable(channels, sampleRate, error))
    return nullptr;
  std::unique_ptr<WavWriter> writer(new WavWriter);
  writer->mPath = path;
  writer->mChannels = channels;
  // The rate is rounded to the nearest integer, so 44100.4 is written as 44100.
  writer->mRate = static_cast<std::uint32_t>(std::lround(sampleRate));
  writer->mFormat = format;
  writer->mFile.open(path, std::ios::binary | std::ios::trunc);
  std::vector<std::uint8_t> header;
  // A placeholder header with zero lengths keeps the data at offset 44 until finish rewrites it. A
  // failed open makes this write fail.
  putHeader(header, channels, writer->mRate, format, 0);
  if (!writer->mFile.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size())))
  {
    error = "cannot write " + path;
    return nullptr;
  }
  return writer;
}

bool WavWriter::write(const AudioBuffer& chunk, std::string& error)
{
  const std::uint64_t bytes = static_cast<std::uint64_t>(mChannels) * bytesPerSample(mFormat) * chunk.numFrames();
  if (chunk.numChannels() != mChannels)
  {
    error =
      "a chunk of " + std::to_string(chunk.numChannels()) + " channel(s) for a file of " + std::to_string(mChannels);
    return false;
  }
  for (const auto& ch : chunk.channels)
  {
    if (ch.size() != chunk.numFrames())
    {
      error = "channels differ in length";
      return false;
    }
  }
  // Checked before anything is written, so a refused chunk leaves the file and mDataBytes
  // unchanged.
  if (!fitsWave(mDataBytes + bytes))
  {
    error = mPath + ": too long for a WAVE file";
    return false;
  }
  mBytes.clear();
  encodeFrames(chunk, mFormat, mBytes, mClipped);
  if (!mFile.write(reinterpret_cast<const char*>(mBytes.data()), static_cast<std::streamsize>(mBytes.size())))
  {
    error = "cannot write " + mPath;
    return false;
  }
  // Counts only sample bytes; finish adds the pad byte separately.
  mDataBytes += bytes;
  return true;
}

bool WavWriter::finish(std::string& error)
{
  std::vector<std::uint8_t> header;
  putHeader(header, mChannels, mRate, mFormat, mDataBytes);
  // Mono 24-bit audio with an odd frame count has an odd data length and gets one zero pad byte
  // after the samples.
  if ((mDataBytes & 1) != 0)
    mFile.put(0);
  // The rewritten header is the same 44 bytes as the placeholder, so it overwrites only itself and
  // no samples.
  if (!mFile.seekp(0) ||
      !mFile.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size())))
  {
    error = "cannot write " + mPath;
    return false;
  }
  // Checking after close also catches errors that surface when buffered data is flushed.
  mFile.close();
  if (!mFile)
  {
    error = "cannot write " + mPath;
    return false;
  }
  return true;
}

bool wavSampleRate(const std::string& path, std::uint32_t& rate)
{
  std::ifstream file;
  std::uint64_t size = 0;
  WavLayout layout;
  std::string ignored;
  // Skips checkFmt, so a file whose rate or format a reader would refuse still reports its rate.
  if (!openAtEnd(file, path, size) || !readLayout(file, size, layout, ignored))
    return false;
  rate = layout.fmt.sampleRate;
  return true;
}

bool readWavFile(const std::string& path, AudioBuffer& out, std::string& error)
{
  return readAll(WavReader::open(path, error).get(), out, error);
}

bool writeWavFile(const std::string& path, const AudioBuffer& in, WavFormat format, std::string& error)
{
  return writeAll(WavWriter::create(path, in.numChannels(), in.sampleRate, format, error).get(), in, error);
}

}  // namespace plughost
