// Plug-ins of other shapes than the effect: parameter groups as units, undefined parameters,
// many presets, MIDI input, a side-chain bus, and an instrument with two output buses.
#include "framework/bindings/vst3/IPlugVST3.h"
#include "hosts/vst3/AudioBuffers.h"
#include "hosts/vst3/EventList.h"
#include "hosts/vst3/HostObject.h"
#include "hosts/vst3/ParameterChanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vst3;

namespace {
// Counts the ShapedPlug objects alive. The constructor raises it and the destructor lowers it, so
// Instance's destructor can check that the last release really destroyed the plug-in.
int gLiving = 0;

class ShapedPlug : public IPlugVST3
{
public:
  ShapedPlug(const char* channelIO, int nPresets, bool isInstrument, int sideChain)
    : IPlugVST3(nullptr, 4, channelIO, nPresets, "Shaped", "", "Maker", 0x10000, 0x53687064, 0x4D6B7220, 0, true, false,
                isInstrument, sideChain)
  {
    ++gLiving;
    // Groups are numbered as they first appear. "Envelope" (parameters 0 and 2) becomes unit 1 and
    // "Mode" (parameter 1) becomes unit 2; with the root unit that makes the three units the first
    // test expects.
    ParamAt(0)->DefineDouble("Attack", 10.0, 1.0, 100.0, 1.0, "ms", "Envelope");
    ParamAt(1)->DefineBool("Hold", false, "", "Mode");
    ParamAt(2)->DefineDouble("Decay", 50.0, 1.0, 500.0, 0.5, "ms", "Envelope");
    // Parameter 3 is never defined.
  }
  ~ShapedPlug() override { --gLiving; }
  // Copies every message in arrival order, so tests can compare status, data bytes and sample
  // offset after a process call.
  void HandleMidiMessage(const MidiMessage* msg) override { received.push_back(*msg); }

  std::vector<MidiMessage> received;
};

// A plug-in made and initialised as a host does; released (and destroyed) at the end.
struct Instance
{
  // The plug-in is made with new and initialised with no host context, as a host would do before
  // any other call.
  Instance(const char* channelIO, int nPresets = 1, bool isInstrument = false, int sideChain = 0)
    : plug(new ShapedPlug(channelIO, nPresets, isInstrument, sideChain))
  {
    EXPECT_EQ(plug->initialize(nullptr), kResultOk);
  }
  ~Instance()
  {
    // Terminate comes before the final release, which the checks below expect to drop the count to
    // 0 and destroy the plug-in. A test that keeps an extra reference fails here.
    plug->terminate();
    EXPECT_EQ(static_cast<IComponent*>(plug)->release(), 0u);
    EXPECT_EQ(gLiving, 0);
  }
  tresult Process(int32 frames, vst3host::AudioBuffers* in, vst3host::AudioBuffers* out,
                  IParameterChanges* changes = nullptr, IEventList* events = nullptr)
  {
    // Value-initialised, so every field not set below is zero or null. A null buffer set gives
    // zero buses, and 0 frames with parameter changes delivers only the changes.
    ProcessData d{};
    d.numSamples = frames;
    d.numInputs = in ? in->busCount() : 0;
    d.inputs = in ? in->buses() : nullptr;
    d.numOutputs = out ? out->busCount() : 0;
    d.outputs = out ? out->buses() : nullptr;
    d.inputParameterChanges = changes;
    d.inputEvents = events;
    return plug->process(d);
  }
  std::u16string BusName(BusDirection dir, int32 index)
  {
    BusInfo info{};
    EXPECT_EQ(plug->getBusInfo(kAudio, dir, index, info), kResultTrue);
    return info.name;
  }

  ShapedPlug* plug;
};

ParameterInfo InfoOf(IPlugVST3* plug, ParamID id)
{
  // Searches by id rather than by list index, since the listed order need not follow the ids. A
  // missing id records a failure and returns zeroed info so the test can go on.
  for (int32 i = 0; i < plug->getParameterCount(); ++i)
  {
    ParameterInfo info{};
    plug->getParameterInfo(i, info);
    if (info.id == id)
      return info;
  }
  ADD_FAILURE() << "no parameter " << id;
  return {};
}
}  // namespace

TEST(PlugShapes, GroupsBecomeUnitsAndUndefinedParametersStayHidden)
{
  Instance s("2-2");
  ShapedPlug* p = s.plug;
  // The total counts only the three defined parameters among the plug-in's own. Parameter 3 was
  // never defined, so it is neither listed nor given a parameter object.
  EXPECT_EQ(p->getParameterCount(), 2 + 3 + 128);
  EXPECT_EQ(InfoOf(p, 1).unitId, 2);
  EXPECT_EQ(InfoOf(p, 2).unitId, 1);
  EXPECT_EQ(p->getParameterObject(3), nullptr);
  EXPECT_EQ(p->getUnitCount(), 3);
  UnitInfo u{};
  ASSERT_EQ(p->getUnitInfo(2, u), kResultOk);
  EXPECT_EQ(u.parentUnitId, kRootUnitId);
  EXPECT_EQ(std::u16string(u.name), u"Mode");

  // A parameter with a fractional step shows its decimals.
  String128 text = {};
  // Decay has a step of 0.5, so the plain value 250.5 survives the round trip through its
  // normalised value and is shown with one decimal.
  ASSERT_EQ(p->getParamStringByValue(2, p->plainParamToNormalized(2, 250.5), text), kResultOk);
  EXPECT_EQ(std::u16string(text), u"250.5");

  // Re-initialising after terminate numbers the groups the same way.
  p->terminate();
  // Units are rebuilt on initialize. Numbering them by first appearance again gives Envelope unit
  // 1 on every pass.
  ASSERT_EQ(p->initialize(nullptr), kResultOk);
  EXPECT_EQ(p->getUnitCount(), 3);
  EXPECT_EQ(InfoOf(p, 2).unitId, 1);
}

TEST(PlugShapes, ListParametersOfferTheDisplayTextsInTableOrder)
{
  Instance s("2-2");
  ShapedPlug* p = s.plug;
  // Display texts are added while terminated, so the next initialize builds the parameter with
  // them. The bool then has four values, a step count of 3.
  p->terminate();
  p->ParamAt(1)->AddDisplayText(3, "three");
  p->ParamAt(1)->AddDisplayText(2, "two");
  ASSERT_EQ(p->initialize(nullptr), kResultOk);
  const Parameter* hold = p->getParameterObject(1);
  ASSERT_NE(hold, nullptr);
  ASSERT_EQ(hold->getInfo().stepCount, 3);
  std::vector<std::u16string> texts;
  // Normalised values 0, 1/3, 2/3 and 1 select entries 0 to 3. "off" and "on" come first, then the
  // added texts in the order added (3 before 2), not sorted by value.
  for (int i = 0; i <= 3; ++i)
  {
    String128 text = {};
    hold->toString(i / 3.0, text);
    texts.push_back(text);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"off", u"on", u"three", u"two"}));
}

TEST(PlugShapes, PresetParameterSelectsEveryOneOfManyPresets)
{
  Instance s("2-2", 49);
  vst3host::ParameterChanges changes;
  for (int k = 0; k < 49; ++k)
  {
    changes.clear();
    // k / 49 selects preset k among 49. For example, k = 48 gives about 0.98, which must still
    // land on the last preset and not round to a neighbour.
    changes.add(IPlugVST3::kPresetParamId, 0, k / 49.0);
    ASSERT_EQ(s.Process(0, nullptr, nullptr, &changes), kResultOk);
    EXPECT_EQ(s.plug->CurrentPresetIdx(), k);
  }
}

TEST(PlugShapes, MidiEventsAndControllersReachTheHandler)
{
  Instance s("2-2");
  vst3host::EventList events;
  events.addNoteOn(5, 3, 60, 0.5f);
  events.addNoteOff(9, 3, 60, 0.0f);
  events.addNoteOn(1, 2, 61, 7.0f);  // velocity beyond 1 is full velocity
  vst3host::ParameterChanges changes;
  // Id 4 + 7 addresses MIDI controller 7. At 1.0 it arrives as value 127 on channel 0, offset 0,
  // ahead of the note events.
  changes.add(4 + 7, 0, 1.0);  // controller 7
  ASSERT_EQ(s.Process(0, nullptr, nullptr, &changes, &events), kResultOk);
  const std::vector<MidiMessage>& m = s.plug->received;
  ASSERT_EQ(m.size(), 4u);
  // Each row is status, data1, data2 and offset. Velocity 0.5 becomes 63 (0.5 × 127 = 63.5,
  // truncated). Channel 3 gives statuses 0x93 and 0x83. Velocity 7.0 is held at 127.
  const int expected[4][4] = {{0xB0, 7, 127, 0}, {0x93, 60, 63, 5}, {0x83, 60, 0, 9}, {0x92, 61, 127, 1}};
  for (int i = 0; i < 4; ++i)  // parameter changes come before events
    EXPECT_EQ((std::vector<int>{m[i].status, m[i].data1, m[i].data2, m[i].offset}),
              std::vector<int>(expected[i], expected[i] + 4))
      << i;
}

TEST(PlugShapes, SideChainBusFollowsItsActivation)
{
  // With "2-2 3-2" and side-chain 1, the inputs are a stereo main bus plus a one-channel aux bus
  // carrying the third input channel.
  Instance s("2-2 3-2", 1, false, 1);
  ShapedPlug* p = s.plug;
  ASSERT_EQ(p->getBusCount(kAudio, kInput), 2);
  BusInfo aux{};
  p->getBusInfo(kAudio, kInput, 1, aux);
  EXPECT_EQ(aux.busType, kAux);
  EXPECT_EQ(aux.channelCount, 1);

  SpeakerArrangement one[1] = {arrangement::kStereo}, two[2] = {arrangement::kStereo, arrangement::kStereo};
  SpeakerArrangement out = arrangement::kStereo;
  // One input arrangement is refused because the plug-in has two input buses; giving both is
  // accepted.
  EXPECT_EQ(p->setBusArrangements(one, 1, &out, 1), kResultFalse);
  EXPECT_EQ(p->setBusArrangements(two, 2, &out, 1), kResultOk);
  EXPECT_EQ(s.BusName(kInput, 1), u"Sidechain Input");

  // Realtime, 32-bit samples, at most 64 frames per block, at 48 kHz.
  ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
  ASSERT_EQ(p->setupProcessing(setup), kResultOk);
  p->activateBus(kAudio, kOutput, 0, 1);
  vst3host::AudioBuffers in, outBuffers;
  in.configure(kSample32, {2, 1}, 64);
  outBuffers.configure(kSample32, {2}, 64);
  ASSERT_EQ(s.Process(64, &in, &outBuffers), kResultOk);
  // The aux bus starts inactive, so until the host activates it the side chain is off and input
  // channel 2 (the third, counted from 0) is not connected.
  EXPECT_FALSE(p->IsSideChainActive());
  EXPECT_FALSE(p->IsInChannelConnected(2));
  p->activateBus(kAudio, kInput, 1, 1);
  ASSERT_EQ(s.Process(64, &in, &outBuffers), kResultOk);
  EXPECT_TRUE(p->IsSideChainActive());
  EXPECT_TRUE(p->IsInChannelConnected(2));
  // The buffers are checked for writes beyond the frames and channels they were configured with.
  EXPECT_TRUE(in.guardsIntact() && outBuffers.guardsIntact());
}

TEST(PlugShapes, SideChainCountIsKeptWithinTheInputChannels)
{
  // The input buses a host is shown: each one's type and channel count. A count outside the
  // plug-in's inputs must not announce channels it does not have.
  const struct
  {
    const char* channelIO;
    int sideChain;
    const char* buses;
  } cases[] = {
    {"2-2 3-2", 1, " main:2 aux:1"},
    {"2-2", -1, " main:2"},
    {"1-1", 2, " aux:1"},
  };
  // A fresh Instance per case, so each one's destructor also checks the release and the live
  // count.
  for (const auto& c : cases)
  {
    Instance s(c.channelIO, 1, false, c.sideChain);
    std::string buses;
    for (int32 i = 0; i < s.plug->getBusCount(kAudio, kInput); ++i)
    {
      BusInfo info{};
      s.plug->getBusInfo(kAudio, kInput, i, info);
      // Lists buses as " type:channels". For example, "1-1" with side-chain 2 gives a single
      // one-channel aux bus and no main bus. Side-chain -1 on "2-2" adds no aux bus at all.
      buses += (info.busType == kMain ? " main:" : " aux:") + std::to_string(info.channelCount);
    }
    EXPECT_EQ(buses, c.buses) << c.channelIO << " side-chain " << c.sideChain;
  }
}

TEST(PlugShapes, InstrumentOutputBusesTakeConsecutiveChannels)
{
  // "0-4" as an instrument gives no inputs and two stereo output buses, the second named "Output
  // 2".
  Instance s("0-4", 1, true, 0);
  ShapedPlug* p = s.plug;
  EXPECT_EQ(p->getBusCount(kAudio, kInput), 0);
  ASSERT_EQ(p->getBusCount(kAudio, kOutput), 2);
  EXPECT_EQ(s.BusName(kOutput, 1), u"Output 2");
  EXPECT_EQ(p->getParameterObject(IPlugVST3::kBypassParamId), nullptr) << "instruments have no bypass";

  ProcessSetup setup{kRealtime, kSample64, 32, 48000.0};
  ASSERT_EQ(p->setupProcessing(setup), kResultOk);
  p->activateBus(kAudio, kOutput, 0, 1);
  vst3host::AudioBuffers out;
  out.configure(kSample64, {2, 2}, 32);
  // Every output sample starts at 0.5, so untouched samples can be told from written ones.
  out.fill(0.5);
  ASSERT_EQ(s.Process(32, nullptr, &out), kResultOk);
  // The first argument of sample() is the bus. With only bus 0 active, only its channels are
  // written, with silence since there is no input.
  EXPECT_EQ(out.sample(0, 1, 7), 0.0) << "the active bus is written (silence: no inputs)";
  EXPECT_EQ(out.sample(1, 0, 7), 0.5) << "the inactive bus is left alone";
  EXPECT_TRUE(p->IsOutChannelConnected(1));
  // Output channels are counted across buses. Channel 1 is bus 0's second channel; channels 2 and
  // 3 belong to bus 1 and connect only once it is activated.
  EXPECT_FALSE(p->IsOutChannelConnected(2));
  p->activateBus(kAudio, kOutput, 1, 1);
  ASSERT_EQ(s.Process(32, nullptr, &out), kResultOk);
  EXPECT_EQ(out.sample(1, 0, 7), 0.0);
  EXPECT_TRUE(p->IsOutChannelConnected(3));
  EXPECT_TRUE(out.guardsIntact());
}
