// The state and bank chunks: their bytes, round trips, and damaged data that must change
// nothing.
#include "tests/core/RecordingEditor.h"
#include "tests/vst2/Vst2TestSupport.h"

#include <cmath>
#include <cstring>

using namespace vst2;
using namespace vst2test;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends v as four bytes, least significant first, so 5 becomes 05 00 00 00, the form the bank
// chunk uses for the length before each name.
void PutInt(Bytes& b, int32_t v)
{
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<unsigned char>(uint32_t(v) >> (8 * i)));
}

// Appends a value in the chunk's eight-byte form, made by the same EncodeDouble the plug-in's
// chunks are compared against, so the expected bytes do not depend on the machine's own layout.
void PutDouble(Bytes& b, double v)
{
  unsigned char raw[8];
  EncodeDouble(v, raw);
  b.insert(b.end(), raw, raw + 8);
}

// The four-byte magic followed by four version bytes; AcceptedForms shows an all-zero version
// taken as an older layout and read as a bare state.
const Bytes kHeader = {'t', 'f', 'f', 'p', 0, 0, 1, 0};

// Everything a chunk could change: every preset's name, flag and state, and the values.
struct Snapshot
{
  explicit Snapshot(TestVstPlug* plug)
  {
    for (int i = 0; i < plug->NPresets(); ++i)
    {
      const PresetSlot* slot = plug->PresetAt(i);
      names.push_back(slot->name);
      flags.push_back(slot->initialised);
      // Copies the bytes rather than keeping a pointer, so a refused chunk that still rewrote a
      // slot's stored state in place would show as a difference.
      states.emplace_back(slot->state.Data(), slot->state.Data() + slot->state.Size());
    }
    for (int i = 0; i < plug->NParams(); ++i)
      values.push_back(plug->ParamAt(i)->Value());
    current = plug->CurrentPresetIdx();
  }
  bool operator==(const Snapshot& o) const
  {
    return names == o.names && flags == o.flags && states == o.states && values == o.values && current == o.current;
  }

  std::vector<std::string> names;
  std::vector<bool> flags;
  std::vector<Bytes> states;
  std::vector<double> values;
  int current;
};

TEST(Vst2Chunks, StateChunkBytes)
{
  TestHost host;
  // Level runs from -10 to 10 dB, so the normalised 0.75 becomes -10 + 0.75 * 20 = 5.0; the other
  // two parameters keep their plain default of 0.0, so the state chunk is the header and then
  // plain values in parameter order.
  host.driver.SetParameter(2, 0.75f);
  Bytes expected = kHeader;
  PutDouble(expected, 0.0);
  PutDouble(expected, 0.0);
  PutDouble(expected, 5.0);
  EXPECT_EQ(host.driver.GetChunk(false), expected);
}

TEST(Vst2Chunks, BankChunkBytes)
{
  PlugShape shape;
  shape.nPresets = 2;
  TestHost host(shape);
  PresetSlot* second = host.plug()->PresetAt(1);
  second->initialised = false;
  second->state.Clear();
  // Each preset is a four-byte name length, the name without a terminator, one flag byte and, only
  // when the flag is 1, its three values; the emptied second preset carries its name "Empty", flag
  // 0 and no state bytes, and nothing records the current program.
  Bytes expected = kHeader;
  PutInt(expected, 5);
  expected.insert(expected.end(), {'F', 'i', 'r', 's', 't', 1});
  for (int i = 0; i < 3; ++i)
    PutDouble(expected, 0.0);
  PutInt(expected, 5);
  expected.insert(expected.end(), {'E', 'm', 'p', 't', 'y', 0});
  EXPECT_EQ(host.driver.GetChunk(true), expected);
}

TEST(Vst2Chunks, BankRoundTripRestoresEveryPresetThenTheCurrentOne)
{
  // Programs 0 and 2 differ and program 1 is empty. A project reopened with either program
  // current runs, shows and sounds like that program, not like the bank's last.
  TestHost source;
  // Program 0 keeps Level at 10 dB; after the switch, program 2 gets Level -5 dB (0.25 normalised)
  // and Switch on, while program 1 is emptied below.
  source.driver.SetParameter(2, 1.0f);
  source.driver.Dispatch(effSetProgram, 0, 2);
  source.driver.Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Third"));
  source.driver.SetParameter(2, 0.25f);
  source.driver.SetParameter(1, 1.0f);
  PresetSlot* second = source.plug()->PresetAt(1);
  second->initialised = false;
  second->state.Clear();
  const Bytes bank = source.driver.GetChunk(true);

  const struct
  {
    int current;
    std::vector<double> values;
  } cases[] = {{0, {0.0, 0.0, 10.0}}, {2, {0.0, 1.0, -5.0}}};
  for (const auto& c : cases)
  {
    TestHost target;
    // The bank carries no current index, so the target's own current program must survive the load
    // and be the one whose preset is applied.
    target.driver.Dispatch(effSetProgram, 0, c.current);
    const PresetSlot* empty = target.plug()->PresetAt(1);
    const Bytes keptState(empty->state.Data(), empty->state.Data() + empty->state.Size());
    RecordingEditor* editor = new RecordingEditor();
    target.plug()->AttachEditor(editor);
    // Drops the pushes made while attaching, so only pushes caused by the load are counted.
    editor->pushes.clear();

    ASSERT_TRUE(target.driver.SetChunk(true, bank));
    for (int i : {0, 2})
    {
      EXPECT_STREQ(target.plug()->PresetAt(i)->name, source.plug()->PresetAt(i)->name);
      EXPECT_TRUE(target.plug()->PresetAt(i)->initialised);
    }
    EXPECT_FALSE(empty->initialised);
    EXPECT_EQ(Bytes(empty->state.Data(), empty->state.Data() + empty->state.Size()), keptState)
      << "an uninitialised preset keeps what it stored";

    EXPECT_EQ(target.driver.Dispatch(effGetProgram), c.current);
    std::vector<double> values, shown(c.values.size());
    for (int i = 0; i < target.plug()->NParams(); ++i)
      values.push_back(target.plug()->ParamAt(i)->Value());
    EXPECT_EQ(values, c.values) << "program " << c.current;
    for (const RecordingEditor::Push& push : editor->pushes)
      shown[size_t(push.paramIdx)] = push.normalised ? -1.0 : push.value;
    EXPECT_EQ(shown, c.values) << "the controls of program " << c.current;
    const auto out = target.driver.Render({std::vector<double>(64, 0.5)}, 64, true);
    // The last of 64 frames of a 0.5 input must be scaled by the program's gain: 0.5 * 10^(10/20)
    // ≈ 1.581 for program 0 and 0.5 * 10^(-5/20) ≈ 0.281 for program 2.
    EXPECT_DOUBLE_EQ(out[0][63], 0.5 * std::pow(10.0, c.values[2] / 20.0)) << "the sound of program " << c.current;
  }
}

TEST(Vst2Chunks, AcceptedForms)
{
  struct Case
  {
    const char* what;
    int32_t index;
    Bytes data;
    intptr_t answer;
    double param2;
  };
  // bare holds three plain values and no header, magicOnly stops right after the magic, and
  // oldVersion puts an all-zero version before the same values.
  Bytes bare, magicOnly = {'t', 'f', 'f', 'p'}, oldVersion = {'t', 'f', 'f', 'p', 0, 0, 0, 0};
  for (double v : {0.5, 1.0, 2.0})
  {
    PutDouble(bare, v);
    PutDouble(oldVersion, v);
  }
  // Index 1 asks for a program state and 0 for a bank; a param2 of 2.0 shows the third value was
  // applied and 0.0 that the default stayed, so with index 0 both a bare state and the old-version
  // form are read as a state.
  Case cases[] = {
    {"bare state", 1, bare, 1, 2.0},
    {"magic only", 1, magicOnly, 0, 0.0},
    {"old version read as a state", 0, oldVersion, 1, 2.0},
    {"bare state as a bank", 0, bare, 1, 2.0},
  };
  for (const Case& c : cases)
  {
    TestHost host;
    EXPECT_EQ(
      host.driver.Dispatch(effSetChunk, c.index, intptr_t(c.data.size()), const_cast<unsigned char*>(c.data.data())),
      c.answer)
      << c.what;
    EXPECT_DOUBLE_EQ(host.plug()->ParamAt(2)->Value(), c.param2) << c.what;
  }
}

TEST(Vst2Chunks, ShortOrDamagedDataChangesNothing)
{
  // The data comes from a plug-in whose every value differs, so that anything applied shows.
  TestHost source;
  // A normalised 0.9 gives 0.9, Switch on and Level 8 dB, all unlike the target's defaults.
  for (int i = 0; i < 3; ++i)
    source.driver.SetParameter(i, 0.9f);
  source.driver.Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Kept"));
  const Bytes state = source.driver.GetChunk(false);
  const Bytes bank = source.driver.GetChunk(true);
  // The same three values with the eight header bytes removed.
  const Bytes bare(state.begin() + std::ptrdiff_t(kHeader.size()), state.end());
  TestHost host;
  const Snapshot before(host.plug());

  // Every prefix, to one byte or one value short of the last value, with the header or without.
  for (const Bytes* whole : {&state, &bare, &bank})
  {
    // n stops one short of the whole, so each prefix lacks at least the final byte of the last
    // value.
    for (size_t n = 1; n < whole->size(); ++n)
    {
      Bytes prefix(whole->begin(), whole->begin() + n);
      // Bytes short of the header are a bare state, itself short.
      EXPECT_FALSE(host.driver.SetChunk(whole == &bank, prefix)) << n;
      // ASSERT stops at the first change, since every later check would start from altered state.
      ASSERT_TRUE(Snapshot(host.plug()) == before) << "prefix of " << n << " bytes";
    }
  }
  // Name lengths that lie.
  for (int32_t length : {-1, 0x7FFFFFF0, 300, INT32_MIN})
  {
    Bytes damaged = kHeader;
    PutInt(damaged, length);
    damaged.insert(damaged.end(), 40, 'n');
    EXPECT_FALSE(host.driver.SetChunk(true, damaged)) << length;
    ASSERT_TRUE(Snapshot(host.plug()) == before) << length;
  }
  // Byte counts that lie: nothing is read.
  for (intptr_t size : {intptr_t(-1), intptr_t(0), intptr_t(IPlugVST::kMaxChunkBytes) + 1, intptr_t(INTPTR_MAX)})
  {
    // state holds only a few dozen bytes, so the size argument alone must make the call return 0,
    // whether it is negative, zero or above kMaxChunkBytes.
    EXPECT_EQ(host.driver.Dispatch(effSetChunk, 1, size, const_cast<unsigned char*>(state.data())), 0) << size;
    ASSERT_TRUE(Snapshot(host.plug()) == before);
  }
  // Whole, they are taken.
  EXPECT_TRUE(host.driver.SetChunk(false, bare));
  EXPECT_TRUE(Snapshot(host.plug()).values == Snapshot(source.plug()).values);
  EXPECT_TRUE(host.driver.SetChunk(false, state));
  EXPECT_TRUE(host.driver.SetChunk(true, bank));
  EXPECT_TRUE(Snapshot(host.plug()) == Snapshot(source.plug()));
}

TEST(Vst2Chunks, LongNamesAreCutAndTheChunkHandedOutMayComeBack)
{
  TestHost host;
  Bytes bank = kHeader;
  for (int preset = 0; preset < 3; ++preset)
  {
    // Three presets, each with a 300-byte name and flag 0 so that no state follows; the load must
    // succeed and keep 255 characters of each name.
    PutInt(bank, 300);
    bank.insert(bank.end(), 300, 'a' + preset);
    bank.push_back(0);
  }
  ASSERT_TRUE(host.driver.SetChunk(true, bank));
  EXPECT_EQ(std::strlen(host.plug()->PresetAt(2)->name), 255u);

  // The host hands back the very bytes it was given.
  void* data = nullptr;
  // data receives a pointer to bytes the plug-in holds, so handing it straight back makes the set
  // read from the very buffer it gave out.
  const intptr_t size = host.driver.Dispatch(effGetChunk, 1, 0, &data);
  ASSERT_GT(size, 0);
  EXPECT_EQ(host.driver.Dispatch(effSetChunk, 1, size, data), 1);
}

}  // namespace
