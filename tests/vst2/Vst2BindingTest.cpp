// The binding's translation of host calls and its refusals, on a small test plug-in.
#include "tests/vst2/Vst2TestSupport.h"

#include "hosts/common/GuardedBuffers.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using namespace vst2;
using vst2host::HostCallback;
using vst2host::MakeTimeInfo;
using namespace vst2test;

namespace {

// Values past the int range (wrapped to it in 32-bit builds, where intptr_t is 32 bits).
const intptr_t kBeyondInt = static_cast<intptr_t>(int64_t(INT32_MAX) + 1);
// The answer effCanDo gives for the two extension texts below, the same whether or not the plug-in
// handles MIDI.
const intptr_t kExtension = static_cast<intptr_t>(0xBEEF0000u);

// ---- Creation and the record ---------------------------------------------------------------

TEST(Vst2Record, FieldsOfTheRecord)
{
  // The default shape, as the checks below show: three programs and three parameters, two inputs
  // and two outputs.
  TestHost host;
  AEffect* e = host.effect();
  EXPECT_EQ(e->magic, 0x56737450);
  EXPECT_EQ(e->numPrograms, 3);
  EXPECT_EQ(e->numParams, 3);
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_EQ(e->flags, 0x1018);  // replacing, double replacing, a one-input configuration
  EXPECT_EQ(e->initialDelay, 0);
  EXPECT_EQ(e->ioRatio, 1.0f);
  EXPECT_EQ(e->uniqueID, 0x54737432);
  EXPECT_EQ(e->version, 10004);
  EXPECT_EQ(e->object, host.plug());
  EXPECT_TRUE(e->process && e->processReplacing && e->processDoubleReplacing && e->getParameter && e->setParameter);
  // Before the host sets anything up, the block size is 256 and every channel counts as connected.
  EXPECT_EQ(host.plug()->BlockSize(), 256);
  EXPECT_TRUE(host.plug()->IsInChannelConnected(1) && host.plug()->IsOutChannelConnected(1));
  // A latency change goes straight into the record's initialDelay, so the host sees it without
  // asking.
  host.plug()->ChangeLatency(64);
  EXPECT_EQ(e->initialDelay, 64);
}

TEST(Vst2Record, ShapesOfPlugIns)
{
  // One plug-in shape and what the record and input arrangement must show for it; the channel text
  // lists the in-out configurations.
  struct Case
  {
    const char* channelIO;
    int nPresets;
    // programs is the record's numPrograms: a shape with no presets still gets one program (0
    // presets gives 1, 2 gives 2). flag8 is the effFlagsCanMono bit as it appears in the flags, 8
    // when a "1-1" configuration exists. arrangementType and nIn describe the input arrangement:
    // in "1-1 2-2" it is stereo with two channels, and three channels give a user-defined one.
    int programs, flag8, arrangementType, nIn;
  } cases[] = {
    {"1-1 2-2", 0, 1, 8, kSpeakerArrStereo, 2},
    {"2-2", 1, 1, 0, kSpeakerArrStereo, 2},
    {"3-3", 2, 2, 0, kSpeakerArrUserDefined, 3},
    {"1-1", 1, 1, 8, kSpeakerArrMono, 1},
  };
  for (const Case& c : cases)
  {
    PlugShape shape;
    shape.channelIO = c.channelIO;
    shape.nPresets = c.nPresets;
    TestHost host(shape);
    EXPECT_EQ(host.effect()->numPrograms, c.programs) << c.channelIO;
    EXPECT_EQ(host.effect()->flags & effFlagsCanMono, c.flag8) << c.channelIO;
    EXPECT_EQ(host.plug()->InputArrangement().type, c.arrangementType) << c.channelIO;
    EXPECT_EQ(host.plug()->InputArrangement().numChannels, c.nIn) << c.channelIO;
  }
}

TEST(Vst2Record, EveryCreationIsItsOwnObjectAndFailureGivesNull)
{
  // TestEntry builds from gNextShape, so it is reset here to keep settings from other tests out of
  // these creations.
  gNextShape = PlugShape();
  HostCallback a, b;
  AEffect* first = a.Create(&TestEntry);
  AEffect* second = b.Create(&TestEntry);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_NE(first->object, second->object);
  // Each record is closed through its own dispatcher, which is how the host releases the object.
  first->dispatcher(first, effClose, 0, 0, nullptr, 0.0f);
  second->dispatcher(second, effClose, 0, 0, nullptr, 0.0f);

  // A constructor that throws must give the host a null record, not an exception.
  gNextShape.throwInConstructor = true;
  HostCallback c;
  EXPECT_EQ(c.Create(&TestEntry), nullptr);
  gNextShape = PlugShape();
}

TEST(Vst2Record, CreationIsCompletedBeforeAnotherBegins)
{
  // While the first object's free presets are being filled, a creation on another thread
  // is started and given time: it must not be made before the first is complete.
  HostCallback first, second;
  // secondMade is atomic because it is written on the other thread and read on this one during the
  // first creation.
  AEffect* secondEffect = nullptr;
  std::atomic<bool> secondMade{false};
  bool madeWhileFilling = false;
  std::thread other;
  gNextShape = PlugShape();
  // The hook runs while the first object fills its free presets, in the middle of its creation.
  gNextShape.whileFillingPresets = [&] {
    // The hook may be called more than once, for example once per preset, so the second creation
    // is started only the first time.
    if (other.joinable())
      return;
    other = std::thread([&] {
      secondEffect = second.Create(&TestEntry);
      secondMade = true;
    });
    // This gives the other thread time to finish if creations were not serialised. If they are, it
    // is still blocked at this point and secondMade stays false.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    madeWhileFilling = secondMade;
  };
  AEffect* firstEffect = first.Create(&TestEntry);
  ASSERT_TRUE(other.joinable());
  other.join();
  // The shape is reset before the ASSERT below can return early, because the hook captures this
  // test's locals by reference.
  gNextShape = PlugShape();
  EXPECT_FALSE(madeWhileFilling);
  ASSERT_TRUE(firstEffect && secondEffect);
  firstEffect->dispatcher(firstEffect, effClose, 0, 0, nullptr, 0.0f);
  secondEffect->dispatcher(secondEffect, effClose, 0, 0, nullptr, 0.0f);
}

// ---- Records that are not ours, and no host -----------------------------------------------------

TEST(Vst2Entries, NullForeignAndClosedRecordsAreSafe)
{
  TestHost host;
  // foreign has all the right entry points but no object; copy has the right object but lives at
  // another address than the record the binding made.
  AEffect foreign = *host.effect();
  foreign.object = nullptr;
  AEffect copy = *host.effect();  // the right object, but a record that is not its own
  float in[4] = {}, out[4] = {};
  float* ins[2] = {in, in};
  float* outs[2] = {out, out};
  char text[64] = {};
  // A null record, a record without an object and a record that is not the binding's own must each
  // be turned away by every entry point, with zero answers and no writes.
  for (AEffect* e : {static_cast<AEffect*>(nullptr), &foreign, &copy})
  {
    EXPECT_EQ(IPlugVST::VSTDispatcher(e, effGetParamName, 0, 0, text, 0.0f), 0);
    EXPECT_EQ(IPlugVST::VSTDispatcher(e, effClose, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(IPlugVST::VSTGetParameter(e, 0), 0.0f);
    IPlugVST::VSTSetParameter(e, 0, 1.0f);
    IPlugVST::VSTReplaceFloat(e, ins, outs, 4);
    IPlugVST::VSTAccumulate(e, ins, outs, 4);
  }
  // The setParameter of 1.0 above would show here if any of the three records had been let
  // through.
  EXPECT_EQ(host.driver.GetParameter(0), 0.0f) << "the real object was not reached";
  EXPECT_STREQ(text, "");
}

TEST(Vst2Entries, NoHostCallbackIsNoAnswer)
{
  gNextShape = PlugShape();
  // Created with no host callback at all.
  AEffect* e = TestEntry(nullptr);
  ASSERT_TRUE(e);
  TestVstPlug* plug = PlugOf(e);
  e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
  // Every question that would go to the host answers zero, false or "not sent" instead of calling
  // through a null pointer.
  EXPECT_EQ(plug->HostCode(), 0);
  EXPECT_EQ(plug->HostTempo(), 0.0);
  EXPECT_FALSE(plug->RendersOffline());
  MidiMessage msg;
  EXPECT_FALSE(plug->SendMidiToHost(&msg));
  // Setting a parameter and processing a block would otherwise talk to the host (automation, the
  // request for MIDI); here they must simply not crash.
  e->setParameter(e, 0, 0.5f);
  float buf[8] = {};
  float* io[2] = {buf, buf};
  e->processReplacing(e, io, io, 8);
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

// ---- Dispatcher opcodes with fixed answers ------------------------------------------------------

TEST(Vst2Dispatcher, OpcodesAndTheirAnswers)
{
  TestHost host;
  struct Case
  {
    // The opcode, index and value passed to the dispatcher, and the answer it must return.
    int32_t opcode, index;
    intptr_t value;
    intptr_t answer;
  } cases[] = {
    {effIdentify, 0, 0, 0x4E764566},
    {effGetVstVersion, 0, 0, 2400},
    {effGetPlugCategory, 0, 0, 1},
    {effGetVendorVersion, 0, 0, 10004},
    {effGetTailSize, 0, 0, 0},
    {effCanBeAutomated, 2, 0, 1},
    {effGetProgram, 0, 0, 0},
    {effSetBypass, 0, 1, 0},
    {effEditGetRect, 0, 0, 0},
    {effEditOpen, 0, 0, 0},
    {effEditClose, 0, 0, 0},
    {effEditIdle, 0, 0, 0},
    {effIdle, 0, 0, 0},
    {effVendorSpecific, 8, 1, 0xBEEF},  // a parameter of a stepped kind
    {effVendorSpecific, 8, 0, 0},       // a double parameter
    {effVendorSpecific, 8, 7, 0},       // no such parameter
    {effVendorSpecific, 3, 0, 0},
    {effProcessEvents, 0, 0, 0},  // no list
    {effGetChunk, 0, 0, 0},       // nowhere to put it
    {effSetChunk, 1, 80, 0},      // no data
    {effString2Parameter, 9, 0, 0},
    {effString2Parameter, 0, 0, 1},  // texts are understood
    {effGetInputProperties, 0, 0, 0},
    {9999, 0, 0, 0},
  };
  // No pointer is passed, so opcodes that need a buffer, list or chunk must answer 0 rather than
  // use it.
  for (const Case& c : cases)
    EXPECT_EQ(host.driver.Dispatch(c.opcode, c.index, c.value), c.answer) << "opcode " << c.opcode;
  // The editor flag stays clear because no editor window has been made yet.
  EXPECT_EQ(host.effect()->flags & effFlagsHasEditor, 0) << "no editor window yet";
}

TEST(Vst2Dispatcher, CanDoIsAnExactMatch)
{
  struct Case
  {
    // withMidi and withoutMidi are the answers from a plug-in that handles MIDI and from one that
    // does not.
    const char* text;
    intptr_t withMidi, withoutMidi;
  } cases[] = {
    {"receiveVstTimeInfo", 1, 1},
    {"sendVstMidiEvent", 1, 0},
    {"receiveVstEvents", 1, 0},
    {"receiveVstMidiEvent", 1, 0},
    {"receiveVstMidiEvents", 0, 0},
    {"receiveVstMidi", 0, 0},
    {"hasVelnorExtensions", kExtension, kExtension},
    {"hasVelnorViewAsConfig", kExtension, kExtension},
    {"", 0, 0},
  };
  PlugShape noMidi;
  noMidi.doesMidi = false;
  TestHost midi, plain(noMidi);
  for (const Case& c : cases)
  {
    // "receiveVstMidi" is a prefix of a known text and "receiveVstMidiEvents" extends one, and
    // both answer 0, so only exact matches count.
    EXPECT_EQ(midi.driver.Dispatch(effCanDo, 0, 0, const_cast<char*>(c.text)), c.withMidi) << c.text;
    EXPECT_EQ(plain.driver.Dispatch(effCanDo, 0, 0, const_cast<char*>(c.text)), c.withoutMidi) << c.text;
  }
  // A null text answers 0 rather than being read.
  EXPECT_EQ(midi.driver.Dispatch(effCanDo, 0, 0, nullptr), 0);
}

// ---- Texts into host buffers ------------------------------------------------------------------

// Writes into a buffer of canaries; the text and how many bytes were touched.
struct Written
{
  // The text as a C string, cut at the first terminator.
  std::string text;
  // How many bytes from the start, up to the last changed byte, the dispatcher wrote over; the
  // terminator is counted.
  int touched;
};

// Fills the buffer with 0x7E canaries, dispatches, then walks back from the end over untouched
// canaries. For "TestMaker" and its terminator, touched is 10.
Written WriteThrough(vst2host::HostDriver& driver, int32_t opcode, int32_t index)
{
  char buffer[512];
  std::memset(buffer, 0x7E, sizeof(buffer));
  driver.Dispatch(opcode, index, 0, buffer);
  int touched = sizeof(buffer);
  while (touched > 0 && buffer[touched - 1] == 0x7E)
    --touched;
  // The last byte is terminated so the string is built inside the buffer even if the plug-in wrote
  // no terminator.
  buffer[sizeof(buffer) - 1] = 0;
  return {buffer, touched};
}

TEST(Vst2Texts, LongTextsAreCutToTheirBuffers)
{
  PlugShape shape;
  shape.longTexts = true;
  TestHost host(shape);
  // A 300-character program name is sent; the name kept is cut at 255.
  host.driver.Dispatch(effSetProgramName, 0, 0, const_cast<char*>(std::string(300, 'p').c_str()));
  EXPECT_EQ(std::strlen(host.plug()->PresetNameAt(0)), 255u) << "names kept are cut at 255";
  struct Case
  {
    int32_t opcode;
    // The most bytes the opcode may write, terminator included.
    int cap;
  } cases[] = {
    {effGetParamName, 32},  {effGetParamLabel, 32},   {effGetParamDisplay, 32},  {effGetProgramName, 24},
    {effGetEffectName, 32}, {effGetVendorString, 64}, {effGetProductString, 64}, {effGetProgramNameIndexed, 24},
  };
  for (const Case& c : cases)
  {
    const Written w = WriteThrough(host.driver, c.opcode, 0);
    EXPECT_LE(w.touched, c.cap) << "opcode " << c.opcode;
    // The text must be one shorter than the bytes touched, so the last byte written is the
    // terminator and nothing follows it.
    EXPECT_EQ(w.text.size(), size_t(w.touched - 1)) << "terminated, opcode " << c.opcode;
  }
  // The long name, cut to 31 characters, fills the 32-byte cap exactly with its terminator.
  EXPECT_EQ(WriteThrough(host.driver, effGetParamName, 0).text, "A parameter name of 31 chars...");
}

TEST(Vst2Texts, ParameterProgramAndPinTexts)
{
  TestHost host;
  vst2host::HostDriver& d = host.driver;
  EXPECT_EQ(d.ParamName(1), "Switch");
  EXPECT_EQ(d.ParamLabel(2), "dB");
  EXPECT_EQ(d.ParamDisplay(1), "off");
  EXPECT_EQ(d.ParamName(3), "") << "no such parameter";
  // The buffer is not cleared beforehand, as some hosts leave it; an index with no parameter must
  // still write an empty text.
  char stale[8] = "stale";
  d.Dispatch(effGetParamDisplay, 3, 0, stale);
  EXPECT_STREQ(stale, "") << "a host's uncleared buffer gets no stale text";
  EXPECT_EQ(d.EffectName(), "TestEffect");
  EXPECT_EQ(WriteThrough(d, effGetProductString, 0).text, "TestProduct");
  EXPECT_EQ(WriteThrough(d, effGetVendorString, 0).text, "TestMaker");
  EXPECT_EQ(WriteThrough(d, effGetProgramNameIndexed, 0).text, "First");
  EXPECT_EQ(WriteThrough(d, effGetProgramNameIndexed, 1).text, "Empty");
  // A program index past the last answers 0, with a null buffer and with a real one alike.
  EXPECT_EQ(d.Dispatch(effGetProgramNameIndexed, 9, 0, nullptr), 0);
  char none[8] = "x";
  EXPECT_EQ(d.Dispatch(effGetProgramNameIndexed, 9, 0, none), 0);

  struct Pin
  {
    int32_t opcode, index;
    intptr_t answer;
    // flags and label are what the pin record must hold after the call. Pins past the last, or
    // negative, answer 0 and leave the zeroed record as it was.
    int flags;
    const char* label;
  } pins[] = {
    {effGetInputProperties, 0, 1, 3, "Input 1"}, {effGetInputProperties, 1, 1, 1, "Input 2"},
    {effGetInputProperties, 2, 0, 0, ""},        {effGetOutputProperties, 0, 1, 3, "Output 1"},
    {effGetOutputProperties, -1, 0, 0, ""},
  };
  for (const Pin& p : pins)
  {
    // Zeroed first, so untouched fields compare equal to 0 and to an empty label.
    VstPinProperties pin{};
    EXPECT_EQ(d.Dispatch(p.opcode, p.index, 0, &pin), p.answer);
    EXPECT_EQ(pin.flags, p.flags);
    EXPECT_STREQ(pin.label, p.label);
  }

  VstMidiKeyName key{};
  key.thisKeyNumber = 60;
  EXPECT_EQ(d.Dispatch(effGetMidiKeyName, 0, 0, &key), 1);
  EXPECT_STREQ(key.keyName, "Middle C");
  key.thisKeyNumber = 61;
  // Key 61 has no name: the answer is 0 and the zeroed keyName stays empty.
  EXPECT_EQ(d.Dispatch(effGetMidiKeyName, 0, 0, &key), 0);
  EXPECT_STREQ(key.keyName, "");

  // The text of a normalised value the host proposes, taken as 0..1 first: the host never
  // sees a value the parameter cannot take.
  const float inf = std::numeric_limits<float>::infinity();
  // Parameter 2 runs from -10 to 10. So 0.25 shows -10 + 0.25 × 20 = -5.0; 1.5 and +inf clamp to 1
  // (10.0); -0.5, NaN and -inf become 0 (-10.0).
  const struct
  {
    int param;
    float proposed;
    const char* shown;
  } proposals[] = {
    {2, 0.25f, "-5.0"},          {2, 1.5f, "10.0"}, {2, -0.5f, "-10.0"},
    {2, std::nanf(""), "-10.0"}, {2, inf, "10.0"},  {2, -inf, "-10.0"},
    {0, 1.5f, "-1.00"},          {1, 1.0f, "on"},   {1, 2.0f, "on"},
  };
  for (const auto& p : proposals)
  {
    char shown[64] = "stale";
    // Index 7 of the vendor opcode takes the parameter number as value, the buffer as pointer and
    // the proposal as opt, and answers 0xBEEF when it wrote a text.
    EXPECT_EQ(d.Dispatch(effVendorSpecific, 7, p.param, shown, p.proposed), 0xBEEF);
    EXPECT_STREQ(shown, p.shown) << "parameter " << p.param << " at " << p.proposed;
  }
  char shown[64] = {};
  EXPECT_EQ(d.Dispatch(effVendorSpecific, 7, 5, shown, 0.5f), 0) << "no such parameter";
}

// ---- Parameters from the host ---------------------------------------------------------------------

TEST(Vst2Params, TextsTheHostTypes)
{
  struct Case
  {
    int32_t index;
    const char* text;
    intptr_t answer;
    // value is the parameter's plain value after the text is handled.
    double value;
  } cases[] = {
    {0, "0.5", 1, 0.0},                                                 // shown negated: -0.5, clamped to the range
    {0, "-0.25", 1, 0.25}, {1, "on", 1, 1.0},    {1, "maybe", 0, 1.0},  // unknown text changes nothing
    {2, "7.5", 1, 7.5},    {2, "1e9", 1, 10.0},  {2, "nan", 0, 10.0},
    {2, "-inf", 0, 10.0},  {2, "junk", 0, 10.0}, {2, " +2.5dB", 1, 2.5},
  };
  // Every case runs on one host in order, so a refused text leaves the previous value: "maybe"
  // keeps the 1.0 from "on", and "nan", "-inf" and "junk" keep the 10.0 from "1e9", clamped.
  // Leading spaces, a plus sign and a trailing unit are accepted, as in " +2.5dB".
  TestHost host;
  for (const Case& c : cases)
  {
    EXPECT_EQ(host.driver.Dispatch(effString2Parameter, c.index, 0, const_cast<char*>(c.text)), c.answer) << c.text;
    EXPECT_DOUBLE_EQ(host.plug()->ParamAt(c.index)->Value(), c.value) << c.text;
  }

  // A host buffer without a terminator is read no further than 255 characters.
  std::vector<char> unterminated(256, ' ');
  // The 256 bytes hold no zero: "-3.5" followed only by spaces.
  std::memcpy(unterminated.data(), "-3.5", 4);
  EXPECT_EQ(host.driver.Dispatch(effString2Parameter, 2, 0, unterminated.data()), 1);
  EXPECT_DOUBLE_EQ(host.plug()->ParamAt(2)->Value(), -3.5);
}

TEST(Vst2Params, SetParameterRunsTheHandlerWithoutTellingTheHost)
{
  TestHost host;
  // Earlier records are cleared so only this call's handler runs and host calls are counted.
  host.plug()->changes.clear();
  host.driver.Host().ClearCalls();
  // 0.25 on the range -10..10 gives -5.0.
  host.driver.SetParameter(2, 0.25f);
  EXPECT_DOUBLE_EQ(host.plug()->ParamAt(2)->Value(), -5.0);
  EXPECT_EQ(host.plug()->changes, std::vector<int>{2});
  EXPECT_TRUE(host.driver.Host().CallsOf(audioMasterAutomate).empty());
  // Parameter 7 does not exist, so no handler runs and the list keeps its single entry.
  host.driver.SetParameter(7, 0.5f);
  EXPECT_EQ(host.plug()->changes.size(), 1u);
}

TEST(Vst2Params, GesturesAndAutomationReachTheHost)
{
  TestHost host;
  host.driver.Host().ClearCalls();
  host.plug()->BeginInformHostOfParamChange(2);
  // The automation call carries the parameter index and the normalised value in opt, as a float.
  host.plug()->InformHostOfParamChange(2, 0.75);
  host.plug()->EndInformHostOfParamChange(2);
  host.plug()->RequestDisplayUpdate();
  const auto calls = host.driver.Host().Calls();
  // Exactly these four calls, in this order: begin, automate, end, display update.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[1].index, 2);
  EXPECT_EQ(calls[1].opt, 0.75f);
  EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
  EXPECT_EQ(calls[3].opcode, audioMasterUpdateDisplay);
}

// ---- Programs ---------------------------------------------------------------------------------------

TEST(Vst2Programs, EditsStayWithTheirProgram)
{
  TestHost host;
  // Parameter 2 is set to its top, 10.0, while program 0 is current.
  host.driver.SetParameter(2, 1.0f);
  host.driver.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(host.driver.Dispatch(effGetProgram), 1);
  // This lowers it to -10.0 in program 1 only; switching back and forth below shows each program
  // kept its own value.
  host.driver.SetParameter(2, 0.0f);
  host.driver.Dispatch(effSetProgram, 0, 0);
  EXPECT_DOUBLE_EQ(host.plug()->ParamAt(2)->Value(), 10.0);
  host.driver.Dispatch(effSetProgram, 0, 1);
  EXPECT_DOUBLE_EQ(host.plug()->ParamAt(2)->Value(), -10.0);
  // Out of range: 5 is past the three programs, -1 is negative, and kBeyondInt does not fit an
  // int.
  std::vector<intptr_t> bad = {5, -1, kBeyondInt};
  // Where intptr_t is 64 bits, 2^32 is added as well. A binding that kept only the low 32 bits
  // would read it as program 0.
  if (sizeof(intptr_t) > sizeof(int32_t))  // a number whose low 32 bits name program 0
    bad.push_back(static_cast<intptr_t>(int64_t(1) << 32));
  for (intptr_t value : bad)
  {
    // Each refused number leaves program 1 current with its value unchanged.
    host.driver.Dispatch(effSetProgram, 0, value);
    EXPECT_EQ(host.driver.Dispatch(effGetProgram), 1) << value;
    EXPECT_DOUBLE_EQ(host.plug()->ParamAt(2)->Value(), -10.0) << value;
  }
}

// ---- Set-up ------------------------------------------------------------------------------------------

TEST(Vst2Setup, UnusableRatesAndBlockSizesKeepTheSetUp)
{
  TestHost host;
  // The rate goes in opt and the block size in value.
  host.driver.Dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
  host.driver.Dispatch(effSetBlockSize, 0, 512);
  // Zero, negative and non-finite rates, and sizes that are zero, negative or do not fit an int,
  // are all ignored.
  for (float rate : {0.0f, -44100.0f, std::nanf(""), INFINITY})
    host.driver.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  for (intptr_t size : {intptr_t(0), intptr_t(-1), kBeyondInt})
    host.driver.Dispatch(effSetBlockSize, 0, size);
  EXPECT_EQ(host.plug()->SampleRate(), 96000.0);
  EXPECT_EQ(host.plug()->BlockSize(), 512);
  // INT32_MAX is a valid int, so it is taken but capped at the binding's scratch size.
  host.driver.Dispatch(effSetBlockSize, 0, INT32_MAX);
  EXPECT_EQ(host.plug()->BlockSize(), IPlugVST::kMaxScratchFrames) << "huge blocks are sliced";
}

TEST(Vst2Setup, HostVersionIsTakenOnlyWhereItFits)
{
  // a.b.c, given as a × 10000 + b × 100 + c, is kept as a × 65536 + b × 256 + c. A version
  // that is not positive, or whose form would not fit an int, is unknown: 0.
  const struct
  {
    intptr_t answer;
    int version;
  } cases[] = {
    {10203, 0x010203}, {2400, 0x1800}, {1, 1},         {327679999, 0x7FFF6363}, {0, 0},          {-1, 0},
    {-10004, 0},       {327680000, 0}, {INT32_MAX, 0}, {INTPTR_MAX, 0},         {INTPTR_MIN, 0},
  };
  for (const auto& c : cases)
  {
    // Each case gets a fresh driver whose host answers the vendor-version query with the case's
    // number; the version is in place once Open returns.
    vst2host::HostDriver driver(&TestEntry);
    driver.Host().vendorVersion = c.answer;
    ASSERT_TRUE(driver.Create());
    driver.Open(44100.0, 64);
    EXPECT_EQ(PlugOf(driver.Effect())->HostVersion(), c.version) << c.answer;
  }
}

TEST(Vst2Setup, HostCodeIsAskedOnceAndTerminated)
{
  struct Case
  {
    std::string product;
    int code;
    bool clampedToStereo;
  } cases[] = {
    {"Forte 4", 15, true},
    {"Some Live host", 9, false},
    {"", 0, false},
    {std::string(256, 'z'), 0, false},  // fills the buffer without a NUL
  };
  for (const Case& c : cases)
  {
    gNextShape = PlugShape();
    // Three inputs, so the stereo-only clamp has a third input to disconnect.
    gNextShape.channelIO = "3-3";
    vst2host::HostDriver driver(&TestEntry);
    driver.Host().productString = c.product;
    ASSERT_TRUE(driver.Create());
    driver.Open(44100.0, 64);
    TestVstPlug* plug = PlugOf(driver.Effect());
    EXPECT_EQ(plug->HostCode(), c.code);
    // The host still sees every channel; a stereo-only host's third input is not read.
    EXPECT_EQ(driver.Effect()->numInputs, 3);
    EXPECT_EQ(plug->InputArrangement().numChannels, 3);
    EXPECT_EQ(plug->InputArrangement().type, kSpeakerArrUserDefined);
    // Only the stereo-only host (code 15 here) has the third input reported as not connected.
    EXPECT_EQ(plug->IsInChannelConnected(2), !c.clampedToStereo);
    EXPECT_TRUE(plug->IsOutChannelConnected(2));
    // The product string is asked for exactly once per creation.
    EXPECT_EQ(driver.Host().CallsOf(audioMasterGetProductString).size(), 1u);
    // The vendor version is asked for once when the host names a product, and not at all when the
    // answer is empty.
    EXPECT_EQ(driver.Host().CallsOf(audioMasterGetVendorVersion).size(), c.product.empty() ? 0u : 1u);
  }
  gNextShape = PlugShape();
}

TEST(Vst2Setup, SpeakerArrangements)
{
  TestHost host;
  VstSpeakerArrangement mono{}, stereo{};
  mono.numChannels = 1;
  stereo.numChannels = 2;
  // The input arrangement's address goes in value and the output's in ptr. A mono input leaves
  // channel 1 unconnected, while the outputs stay stereo.
  EXPECT_EQ(host.driver.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&mono), &stereo), 1);
  EXPECT_TRUE(host.plug()->IsInChannelConnected(0));
  EXPECT_FALSE(host.plug()->IsInChannelConnected(1));
  EXPECT_TRUE(host.plug()->IsOutChannelConnected(1));
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  // For the getter, value and ptr are addresses of pointers that the binding sets to its own
  // arrangement records.
  EXPECT_EQ(host.driver.Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 1);
  EXPECT_EQ(in, &host.plug()->InputArrangement());
  EXPECT_EQ(out->type, kSpeakerArrStereo);
}

// ---- Host time --------------------------------------------------------------------------------------

TEST(Vst2Time, OnlyValidFieldsAreTaken)
{
  TestHost host;
  HostCallback& h = host.driver.Host();
  TestVstPlug* plug = host.plug();
  // At 44100 Hz, 88200.4 samples truncates to position 88200. That is 2 seconds, and at 90 beats
  // per minute it is 3 quarter notes.
  h.timeInfo = MakeTimeInfo(44100.0, 88200.4, 90.0);
  EXPECT_EQ(plug->HostTempo(), 90.0);
  EXPECT_EQ(plug->HostSamplePosition(), 88200);
  TransportInfo t;
  plug->HostTransport(&t);
  EXPECT_TRUE(t.playing);
  EXPECT_EQ(t.tempo, 90.0);
  EXPECT_NEAR(t.ppqPos, 3.0, 1e-4);

  // A tempo of 0 leaves only the position valid. 5e9 is past 2^32, so it wraps to 5000000000 −
  // 4294967296 = 705032704.
  h.timeInfo = MakeTimeInfo(44100.0, 5e9, 0.0);  // a position only, past 2^32 samples
  EXPECT_EQ(plug->HostTempo(), 0.0);
  EXPECT_EQ(plug->HostSamplePosition(), static_cast<int>(static_cast<uint32_t>(int64_t(5e9))));
  TransportInfo untouched;
  plug->HostTransport(&untouched);
  // Without a valid tempo, the transport is not written, so the TransportInfo keeps its own 120
  // and not-playing.
  EXPECT_EQ(untouched.tempo, 120.0);
  EXPECT_FALSE(untouched.playing);
  // The time signature is set to 0/0 when the host gives none, overwriting the -1s.
  int num = -1, den = -1;
  plug->HostTimeSignature(&num, &den);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(den, 0);

  // With no time info at all, tempo and position are 0.
  h.hasTimeInfo = false;
  EXPECT_EQ(plug->HostTempo(), 0.0);
  EXPECT_EQ(plug->HostSamplePosition(), 0);
  h.processLevel = kProcessLevelOffline;
  EXPECT_TRUE(plug->RendersOffline());
}

// ---- Events ----------------------------------------------------------------------------------------

TEST(Vst2Events, MidiIsEchoedAndSysexHandled)
{
  TestHost host;
  host.driver.Host().ClearCalls();
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = sizeof(note);
  note.deltaFrames = 12;
  note.midiData[0] = char(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  char dump[5] = {char(0xF0), 1, 2, 3, char(0xF7)};
  VstMidiSysexEvent sysex{};
  sysex.type = kVstSysExType;
  sysex.dumpBytes = 5;
  sysex.sysexDump = dump;
  VstEvent unknown{};
  unknown.type = 99;
  // more continues the head's event pointers in memory, giving the four entries that numEvents
  // claims. The null entry and the unknown type 99 must be skipped.
  struct
  {
    VstEvents head;
    VstEvent* more[2];
  } list{};
  list.head.numEvents = 4;
  list.head.events[0] = reinterpret_cast<VstEvent*>(&note);
  list.head.events[1] = nullptr;
  list.more[0] = reinterpret_cast<VstEvent*>(&sysex);
  list.more[1] = &unknown;
  // The list is accepted. The sysex reaches the plug-in with its 5 bytes, and only the note is
  // echoed back to the host.
  EXPECT_EQ(host.driver.Dispatch(effProcessEvents, 0, 0, &list), 1);
  EXPECT_EQ(host.plug()->sysexSizes, std::vector<int>{5});
  const auto sent = host.driver.Host().CallsOf(audioMasterProcessEvents);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].midi.size(), 1u);
  // The echoed note has a byteSize of 32 and keeps its offset of 12 frames and its note number.
  EXPECT_EQ(sent[0].midi[0].byteSize, 32);
  EXPECT_EQ(sent[0].midi[0].deltaFrames, 12);
  EXPECT_EQ(sent[0].midi[0].midiData[1], 60);

  SysexData out;
  out.size = 5;
  out.data = reinterpret_cast<const uint8_t*>(dump);
  // A sysex sent to the host arrives as one event whose byteSize is that of the sysex event
  // record.
  EXPECT_TRUE(host.plug()->SendSysexToHost(&out));
  const auto dumps = host.driver.Host().CallsOf(audioMasterProcessEvents);
  ASSERT_EQ(dumps.back().sysex.size(), 1u);
  EXPECT_EQ(dumps.back().sysex[0].byteSize, int32_t(sizeof(VstMidiSysexEvent)));
}

// ---- Audio -------------------------------------------------------------------------------------------

TEST(Vst2Audio, AccumulateAddsAndEveryBlockAsksForMidi)
{
  TestHost host;  // the base process copies input to output
  host.driver.Host().ClearCalls();
  // 1000 frames is more than the default block size of 256, so a block larger than the set-up size
  // is exercised too.
  for (int frames : {3, 256, 1000})
  {
    // The buffers have guard areas, so a write past either end of a channel is caught by
    // GuardsIntact.
    hostcommon::GuardedBuffers<float> in(2, frames), out(2, frames);
    in.Fill(0.25f);
    out.Fill(1.0f);
    // process adds to the output: 1.0 + 0.25 = 1.25. processReplacing then overwrites it with
    // 0.25.
    host.effect()->process(host.effect(), in.Pointers(), out.Pointers(), frames);
    EXPECT_EQ(out.Channel(1)[frames - 1], 1.25f);
    host.effect()->processReplacing(host.effect(), in.Pointers(), out.Pointers(), frames);
    EXPECT_EQ(out.Channel(0)[frames - 1], 0.25f);
    EXPECT_TRUE(out.GuardsIntact());
  }
  // Three sizes, two calls each: six requests for MIDI, one per block.
  EXPECT_EQ(host.driver.Host().CallsOf(audioMasterWantMidi).size(), 6u);
  // Null buffer arrays and counts that are no block change nothing and do not crash, but
  // every call, of no frames too, reminds the host of MIDI.
  hostcommon::GuardedBuffers<float> in(2, 4), out(2, 4);
  out.Fill(1.0f);
  // Four more calls with null arrays or frame counts of 0 or less add four requests, giving 10,
  // and leave the 1.0 in the output untouched.
  host.effect()->processReplacing(host.effect(), nullptr, nullptr, 64);
  host.effect()->process(host.effect(), in.Pointers(), out.Pointers(), 0);
  host.effect()->processReplacing(host.effect(), in.Pointers(), out.Pointers(), 0);
  host.effect()->processDoubleReplacing(host.effect(), nullptr, nullptr, -5);
  EXPECT_EQ(out.Channel(0)[0], 1.0f);
  EXPECT_TRUE(out.GuardsIntact());
  EXPECT_EQ(host.driver.Host().CallsOf(audioMasterWantMidi).size(), 10u);
}

}  // namespace
