/*
 * Holds the sample-rate rule shared by the tool's inputs, plus whole-buffer reading and writing
 * built on the chunked reader and writer interfaces.
 */
#include "tools/plughost/AudioStream.h"

#include <cstdio>

namespace plughost {

std::string acceptedSampleRates()
{
  char text[64];
  // %.0f prints the bounds without decimals: "1 to 10000000".
  std::snprintf(text, sizeof text, "a sample rate of %.0f to %.0f Hz", kMinSampleRate, kMaxSampleRate);
  return text;
}

bool checkSampleRate(double rate, std::string& error)
{
  if (rate >= kMinSampleRate && rate <= kMaxSampleRate)
    return true;
  char got[40];
  // %.15g shows the refused rate in full, e.g. 0.5. NaN fails both comparisons above and is
  // refused.
  std::snprintf(got, sizeof got, "%.15g", rate);
  error = "expected " + acceptedSampleRates() + " (got " + got + ")";
  return false;
}

bool readAll(AudioReader* reader, AudioBuffer& out, std::string& error)
{
  if (!reader)
    return false;
  AudioBuffer all, chunk;
  all.sampleRate = reader->sampleRate();
  all.resize(reader->numChannels(), 0);
  for (;;)
  {
    // Reads at most 65536 frames at a time and appends them until an empty chunk marks the end. On
    // failure, out is left untouched.
    if (!reader->read(65536, chunk, error))
      return false;
    if (chunk.numFrames() == 0)
      break;
    for (std::size_t c = 0; c < all.channels.size(); ++c)
      all.channels[c].insert(all.channels[c].end(), chunk.channels[c].begin(), chunk.channels[c].end());
  }
  out = std::move(all);
  return true;
}

bool writeAll(AudioWriter* writer, const AudioBuffer& in, std::string& error)
{
  // finish runs only after a successful write, and a null writer fails without a message.
  return writer && writer->write(in, error) && writer->finish(error);
}

}  // namespace plughost
