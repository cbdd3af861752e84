/*
 * Supplies a test plug-in built on IPlugVST, a host fixture that creates it, and a lifecycle
 * routine run against any entry point. TestHost stores its PlugShape in gNextShape before creating
 * the driver, and TestEntry reads that global when the factory runs, so each plug-in takes the
 * shape of the TestHost that made it. The plug-in defines parameter 0 as a 0 to 1 value with
 * negated display, parameter 1 as a switch and every further one as a -10 to 10 dB level. A change
 * to parameter 2 sets the gain applied to the output after the base class processes a block.
 * PlayWholeLife drives an effect through creation, odd block sizes, automation, programs, chunks,
 * suspend and close.
 */
#include "tests/vst2/Vst2TestSupport.h"

#include "hosts/common/GuardedBuffers.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace vst2test {

PlugShape gNextShape;

namespace {
// 300 characters, past the 255 kept for a preset name, used for the effect, product, maker and
// first-preset names when longTexts is set.
const std::string kLong(300, 'x');

// Runs inside the base-class initialiser, so with throwInConstructor set the throw leaves before
// IPlugVST is constructed.
int NParamsOf(const PlugShape& shape)
{
  if (shape.throwInConstructor)
    throw std::runtime_error("construction fails");
  return shape.nParams;
}
}  // namespace

TestVstPlug::TestVstPlug(vst2::AudioMasterCallback host, const PlugShape& shape)
  : IPlugVST(host, NParamsOf(shape), shape.channelIO, shape.nPresets,
             shape.longTexts ? kLong.c_str() : shape.effectName, shape.longTexts ? kLong.c_str() : shape.productName,
             shape.longTexts ? kLong.c_str() : shape.makerName, 0x00010004, 0x54737432, 0x4D6B7232, 0, shape.doesMidi,
             false, false)
{
  const char* name = shape.longTexts ? "A parameter name of 31 chars..." : "Amount";
  const char* unit = shape.longTexts ? "A unit label of 31 characters.." : "%";
  for (int i = 0; i < NParams(); ++i)
  {
    if (i == 0)
    {
      ParamAt(i)->DefineDouble(name, 0.0, 0.0, 1.0, 0.01, unit);
      ParamAt(i)->SetNegateDisplay(true);
    }
    else if (i == 1)
    {
      ParamAt(i)->DefineBool("Switch", false);
    }
    else
    {
      ParamAt(i)->DefineDouble("Level", 0.0, -10.0, 10.0, 0.1, "dB");
    }
  }
  if (NPresets() > 0)
    FillFreePresets(shape.longTexts ? kLong.c_str() : "First", 1);
  // Assigned after FillFreePresets, so any WriteState made while the constructor fills presets
  // finds the hook empty.
  mWhileFillingPresets = shape.whileFillingPresets;
}

bool TestVstPlug::WriteState(StateChunk* chunk)
{
  // Runs the test's hook before the base class writes, letting a test act in the middle of a state
  // write.
  if (mWhileFillingPresets)
    mWhileFillingPresets();
  return IPlugVST::WriteState(chunk);
}

void TestVstPlug::HandleParameterChange(int paramIdx, int cause)
{
  changes.push_back(paramIdx);
  if (paramIdx == 2)
    mGain = std::pow(10.0, ParamAt(2)->Value() / 20.0);
  IPlugVST::HandleParameterChange(paramIdx, cause);
}

template <class Sample>
void TestVstPlug::ApplyGain(Sample** outputs, int nFrames) const
{
  // Skips a null outputs array or a null channel, and scales in place what the base class wrote.
  for (int ch = 0; outputs && ch < NOutChannels(); ++ch)
  {
    for (int i = 0; outputs[ch] && i < nFrames; ++i)
      outputs[ch][i] = static_cast<Sample>(outputs[ch][i] * mGain);
  }
}

void TestVstPlug::ProcessBlockDouble(double** inputs, double** outputs, int nFrames)
{
  IPlugVST::ProcessBlockDouble(inputs, outputs, nFrames);
  ApplyGain(outputs, nFrames);
}

void TestVstPlug::ProcessBlockFloat(float** inputs, float** outputs, int nFrames)
{
  IPlugVST::ProcessBlockFloat(inputs, outputs, nFrames);
  ApplyGain(outputs, nFrames);
}

bool TestVstPlug::NoteNameFor(int noteNumber, char* out, int capacity)
{
  // Only note 60 has a name; every other note reports none.
  if (noteNumber != 60)
    return false;
  std::snprintf(out, static_cast<size_t>(capacity), "Middle C");
  return true;
}

vst2::AEffect* VST2_CALLBACK TestEntry(vst2::AudioMasterCallback host)
{
  // The lambda runs later, inside Create, so it sees gNextShape as it stands at that moment.
  return IPlugVST::Create([host] { return new TestVstPlug(host, gNextShape); });
}

TestHost::TestHost(const PlugShape& shape)
{
  // Set before Create, since the factory reads it during creation.
  gNextShape = shape;
  EXPECT_TRUE(driver.Create());
  driver.Open(44100.0, 256);
}

namespace {

template <class Sample>
void ProcessOddBlocks(vst2host::HostDriver& driver, bool replacing)
{
  vst2::AEffect* effect = driver.Effect();
  // Odd sizes, one larger than the announced block size.
  for (int frames : {1, 77, 255, 1000})
  {
    // Guarded buffers expose any write past a channel's frames, which the 1000-frame block, above
    // the 256 announced at open, invites.
    hostcommon::GuardedBuffers<Sample> in(effect->numInputs, frames), out(effect->numOutputs, frames);
    in.Fill(Sample(0.25));
    out.Fill(Sample(0.5));
    // The double path ignores replacing; float blocks go through processReplacing or the
    // accumulating process call.
    if constexpr (std::is_same_v<Sample, double>)
      effect->processDoubleReplacing(effect, in.Pointers(), out.Pointers(), frames);
    else if (replacing)
      effect->processReplacing(effect, in.Pointers(), out.Pointers(), frames);
    else
      effect->process(effect, in.Pointers(), out.Pointers(), frames);
    EXPECT_TRUE(in.GuardsIntact() && out.GuardsIntact()) << frames << " frames";
    for (int ch = 0; ch < out.Channels(); ++ch)
    {
      for (int i = 0; i < frames; ++i)
        ASSERT_TRUE(std::isfinite(out.Channel(ch)[i])) << ch << ":" << i;
    }
  }
}

void AutomateEveryParameter(vst2host::HostDriver& driver)
{
  for (int i = 0; i < driver.NumParams(); ++i)
  {
    const float before = driver.GetParameter(i);
    driver.SetParameter(i, 1.0f);
    EXPECT_FLOAT_EQ(driver.GetParameter(i), 1.0f) << driver.ParamName(i);
    // NaN must be refused and leave 1.0, and -3 must clamp to 0.0; before is restored so later
    // steps start from the original value.
    driver.SetParameter(i, std::nanf(""));
    EXPECT_FLOAT_EQ(driver.GetParameter(i), 1.0f) << "NaN is refused";
    driver.SetParameter(i, -3.0f);
    EXPECT_FLOAT_EQ(driver.GetParameter(i), 0.0f) << "clamped";
    driver.SetParameter(i, before);
    EXPECT_FALSE(driver.ParamName(i).empty());
    // Name and display texts must be strictly shorter than kParamTextSize, leaving room for a
    // terminator.
    EXPECT_LT(driver.ParamName(i).size(), size_t(vst2::kParamTextSize));
    EXPECT_LT(driver.ParamDisplay(i).size(), size_t(vst2::kParamTextSize));
  }
}

}  // namespace

void PlayWholeLife(vst2::PluginEntryProc entry)
{
  vst2host::HostDriver driver(entry);
  ASSERT_TRUE(driver.Create());
  vst2::AEffect* effect = driver.Effect();
  EXPECT_EQ(effect->magic, vst2::kEffectMagic);
  EXPECT_GE(effect->numPrograms, 1);
  driver.Open(48000.0, 256);
  // The product string is asked for exactly once across creation and open.
  EXPECT_EQ(driver.Host().CallsOf(vst2::audioMasterGetProductString).size(), 1u);

  ProcessOddBlocks<float>(driver, true);
  ProcessOddBlocks<float>(driver, false);
  ProcessOddBlocks<double>(driver, true);
  AutomateEveryParameter(driver);

  char name[256] = {};
  driver.Dispatch(vst2::effSetProgramName, 0, 0, const_cast<char*>("Renamed"));
  driver.Dispatch(vst2::effGetProgramName, 0, 0, name);
  EXPECT_STREQ(name, "Renamed");
  driver.Dispatch(vst2::effSetProgram, 0, 0);
  EXPECT_EQ(driver.Dispatch(vst2::effGetProgram), 0);

  // A state saved and handed back restores what was saved.
  driver.SetParameter(0, 0.75f);
  const std::vector<unsigned char> state = driver.GetChunk(false);
  ASSERT_FALSE(state.empty());
  // Moving the value away makes the restore visible, since only the saved state brings back 0.75.
  driver.SetParameter(0, 0.25f);
  EXPECT_TRUE(driver.SetChunk(false, state));
  EXPECT_NEAR(driver.GetParameter(0), 0.75f, 0.01f);
  const std::vector<unsigned char> bank = driver.GetChunk(true);
  EXPECT_TRUE(driver.SetChunk(true, bank));

  driver.Suspend();
  // After suspend and resume the effect must still process odd blocks.
  driver.Resume();
  ProcessOddBlocks<float>(driver, true);
  driver.Close();
  // Close leaves the driver without an effect.
  EXPECT_EQ(driver.Effect(), nullptr);
}

}  // namespace vst2test
