// Creation, the effect record, its parameter and process entries, and what the plug-in
// tells or asks the host through the host's callback.
#include "framework/bindings/vst2/IPlugVST.h"

#include "framework/core/PlugTrace.h"
#include "platform/ScopedLock.h"

#include <cmath>
#include <cstring>
#include <type_traits>

using namespace vst2;

namespace {

// Host versions a × 10000 + b × 100 + c from a = 32768 on have no a × 65536 + b × 256 + c
// that fits an int.
constexpr intptr_t kFirstVersionBeyondInt = 32768 * 10000;

// Zero channels give an empty arrangement, one mono, two stereo, and any larger count a
// user-defined arrangement.
void SetArrangement(VstSpeakerArrangement* arrangement, int nChannels)
{
  arrangement->numChannels = nChannels;
  if (nChannels == 0)
    arrangement->type = kSpeakerArrEmpty;
  else if (nChannels == 1)
    arrangement->type = kSpeakerArrMono;
  else if (nChannels == 2)
    arrangement->type = kSpeakerArrStereo;
  else
    arrangement->type = kSpeakerArrUserDefined;
}

// Runs an entry's body; nothing thrown inside reaches the host, whose frames come from
// another compiler and runtime.
template <class Result, class Body>
Result Guarded(Result failed, Body body) noexcept
{
  try
  {
    // The failed value is returned when the body throws.
    return body();
  }
  catch (...)
  {
    return failed;
  }
}

}  // namespace

IPlugVST::IPlugVST(const InstanceInfo& hostCallback, int nParams, const char* channelIOStr, int nPresets,
                   const char* effectName, const char* productName, const char* makerName, int vendorVersion,
                   int uniqueId, int makerId, int latency, bool doesMidi, bool doesStateChunks, bool isInstrument, int)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, makerName, vendorVersion, uniqueId, makerId,
              latency, doesMidi, doesStateChunks, isInstrument, kBindingVST2),
    mHostCallback(hostCallback)
{
  TQ_TRACE("IPlugVST::IPlugVST", "%s", effectName);
  // The magic number and the dispatcher are what FromEffect checks before it trusts a record.
  mEffect.magic = kEffectMagic;
  mEffect.dispatcher = &VSTDispatcher;
  mEffect.process = &VSTAccumulate;
  mEffect.setParameter = &VSTSetParameter;
  mEffect.getParameter = &VSTGetParameter;
  mEffect.numPrograms = nPresets;
  mEffect.numParams = nParams;
  mEffect.numInputs = NInChannels();
  mEffect.numOutputs = NOutChannels();
  // Both replacing process forms are always offered; chunks and synth are set by the options, and
  // mono by the channel setup.
  mEffect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (doesStateChunks)
    mEffect.flags |= effFlagsProgramChunks;
  if (LegalIO(1, -1))
    mEffect.flags |= effFlagsCanMono;
  if (isInstrument)
    mEffect.flags |= effFlagsIsSynth;
  mEffect.initialDelay = latency;
  mEffect.ioRatio = 1.0f;
  // The record's object pointer is how each static entry finds its plug-in again.
  mEffect.object = this;
  mEffect.uniqueID = uniqueId;
  mEffect.version = VersionNumber(true);
  mEffect.processReplacing = &VSTReplaceFloat;
  mEffect.processDoubleReplacing = &VSTReplaceDouble;

  SetArrangement(&mInputArrangement, NInChannels());
  SetArrangement(&mOutputArrangement, NOutChannels());
  ConnectInputs(0, NInChannels(), true);
  ConnectOutputs(0, NOutChannels(), true);
  ChangeBlockSize(kInitialBlockSize);
}

IPlugVST::~IPlugVST()
{
  // A record the host still holds no longer leads here.
  mEffect.object = nullptr;
  // With the magic cleared as well, FromEffect refuses the record.
  mEffect.magic = 0;
}

AEffect* IPlugVST::HandOver(IPlugVST* plug)
{
  if (!plug)
    return nullptr;
  plug->FillEmptyPresets();
  // A plug-in with no presets still reports one program to the host.
  if (plug->mEffect.numPrograms <= 0)
    plug->mEffect.numPrograms = 1;
  return &plug->mEffect;
}

IPlugVST* IPlugVST::FromEffect(AEffect* effect)
{
  if (!effect || effect->magic != kEffectMagic || effect->dispatcher != &VSTDispatcher || !effect->object)
    return nullptr;
  IPlugVST* plug = static_cast<IPlugVST*>(effect->object);
  // The plug-in's own record must be the one passed in, so a copy of the record is refused even
  // though its object pointer is right.
  return plug->Effect() == effect ? plug : nullptr;
}

// ---- Parameter and process entries -----------------------------------------------------------

float IPlugVST::VSTGetParameter(AEffect* effect, int32_t index)
{
  return Guarded(0.0f, [&] {
    IPlugVST* plug = FromEffect(effect);
    // An unknown record, or an index with no parameter, reads as 0.
    if (!plug)
      return 0.0f;
    TQ_TRACE("IPlugVST::VSTGetParameter", "%d", index);
    // The value is read under the plug-in's mutex, the same lock the process entries hold.
    ScopedLock lock(plug->Mutex());
    const IPlugParameter* param = plug->ParamAt(index);
    return param ? static_cast<float>(param->Normal()) : 0.0f;
  });
}

void IPlugVST::VSTSetParameter(AEffect* effect, int32_t index, float value)
{
  Guarded(0, [&] {
    // Calls on unknown records are ignored.
    if (IPlugVST* plug = FromEffect(effect))
      plug->SetParameterFromHost(index, value);
    return 0;
  });
}

// The three process entries: under the lock, the host's buffers attached and the block run.
// Calls of no frames still remind the host of MIDI.
template <class Sample>
void IPlugVST::ProcessEntry(AEffect* effect, Sample** inputs, Sample** outputs, int32_t frames, EBlockMode mode)
{
  Guarded(0, [&] {
    IPlugVST* plug = FromEffect(effect);
    if (!plug)
      return 0;
    ScopedLock lock(plug->Mutex());
    // A negative frame count becomes 0, so the block still runs and MIDI is still requested.
    const int nFrames = frames > 0 ? frames : 0;
    if constexpr (std::is_same_v<Sample, float>)
    {
      // Only the float path passes the frame count when it attaches the buffers.
      plug->AttachFloatBuffers(inputs, outputs, nFrames);
      plug->RunHostBlockFloat(nFrames, mode);
    }
    else
    {
      plug->AttachDoubleBuffers(inputs, outputs);
      plug->RunHostBlockDouble(nFrames, mode);
    }
    return 0;
  });
}

void IPlugVST::AttachFloatBuffers(float** inputs, float** outputs, int nFrames)
{
  // Before each block's buffers are attached, a plug-in that does MIDI asks the host for it again.
  AskForMidi();
  AttachHostBuffers(inputs, outputs, nFrames);
}

void IPlugVST::AttachDoubleBuffers(double** inputs, double** outputs)
{
  AskForMidi();
  AttachHostBuffers(inputs, outputs);
}

void IPlugVST::VSTAccumulate(AEffect* effect, float** inputs, float** outputs, int32_t frames)
{
  // The three entries differ only in the sample type and whether the block accumulates or
  // replaces.
  ProcessEntry(effect, inputs, outputs, frames, kBlockAccumulate);
}

void IPlugVST::VSTReplaceFloat(AEffect* effect, float** inputs, float** outputs, int32_t frames)
{
  ProcessEntry(effect, inputs, outputs, frames, kBlockProcess);
}

void IPlugVST::VSTReplaceDouble(AEffect* effect, double** inputs, double** outputs, int32_t frames)
{
  ProcessEntry(effect, inputs, outputs, frames, kBlockProcess);
}

// ---- What the plug-in tells or asks the host ---------------------------------------------------

intptr_t IPlugVST::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  // Without a callback every call answers 0, which callers read as no answer: not offline, no time
  // info, and a failed send.
  return mHostCallback ? mHostCallback(&mEffect, opcode, index, value, ptr, opt) : 0;
}

void IPlugVST::AskForMidi()
{
  if (DoesMidi())
    CallHost(audioMasterWantMidi);
}

void IPlugVST::BeginInformHostOfParamChange(int paramIdx)
{
  CallHost(audioMasterBeginEdit, paramIdx);
}

void IPlugVST::InformHostOfParamChange(int paramIdx, double normalised)
{
  CallHost(audioMasterAutomate, paramIdx, 0, nullptr, static_cast<float>(normalised));
}

void IPlugVST::EndInformHostOfParamChange(int paramIdx)
{
  CallHost(audioMasterEndEdit, paramIdx);
}

void IPlugVST::RequestDisplayUpdate()
{
  CallHost(audioMasterUpdateDisplay);
}

bool IPlugVST::RendersOffline()
{
  // True only when the host reports offline processing.
  return CallHost(audioMasterGetCurrentProcessLevel) == kProcessLevelOffline;
}

const VstTimeInfo* IPlugVST::HostTimeInfo(int32_t filter)
{
  // The host answers with a pointer carried as an integer; the filter names the fields that are
  // wanted.
  return reinterpret_cast<const VstTimeInfo*>(CallHost(audioMasterGetTime, 0, filter));
}

int IPlugVST::HostSamplePosition()
{
  const VstTimeInfo* info = HostTimeInfo(0);
  // The negated comparisons also reject NaN, and the upper bound keeps the int64_t cast in range.
  if (!info || !(info->samplePos >= 0.0) || !(info->samplePos < 9.2e18))
    return 0;
  // Long sessions pass 2^31 samples: the position wraps as a 32-bit count rather than overflow.
  return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(info->samplePos + 0.5)));
}

double IPlugVST::HostTempo()
{
  const VstTimeInfo* info = HostTimeInfo(kVstTempoValid);
  // The tempo reads as 0 when it is not flagged valid or is negative.
  if (info && (info->flags & kVstTempoValid) && info->tempo >= 0.0)
    return info->tempo;
  return 0.0;
}

void IPlugVST::HostTimeSignature(int* numerator, int* denominator)
{
  if (!numerator || !denominator)
    return;
  *numerator = *denominator = 0;
  const VstTimeInfo* info = HostTimeInfo(kVstTimeSigValid);
  if (info && (info->flags & kVstTimeSigValid) && info->timeSigNumerator >= 0 && info->timeSigDenominator >= 0)
  {
    *numerator = info->timeSigNumerator;
    *denominator = info->timeSigDenominator;
  }
}

void IPlugVST::HostTransport(TransportInfo* transport)
{
  constexpr int32_t kAll = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid;
  const VstTimeInfo* info = transport ? HostTimeInfo(kAll) : nullptr;
  // Nothing is written unless at least one requested field is valid; a field whose flag is
  // missing, or whose value is out of range, keeps the caller's value.
  if (!info || !(info->flags & kAll))
    return;
  transport->samplePos = info->samplePos;
  if ((info->flags & kVstPpqPosValid) && info->ppqPos >= 0.0)
    transport->ppqPos = info->ppqPos;
  if ((info->flags & kVstTempoValid) && info->tempo > 0.0)
    transport->tempo = info->tempo;
  if ((info->flags & kVstBarsValid) && info->barStartPos >= 0.0)
    transport->lastBarPos = info->barStartPos;
  if ((info->flags & kVstCyclePosValid) && info->cycleStartPos >= 0.0 && info->cycleEndPos >= 0.0)
  {
    transport->cycleStart = info->cycleStartPos;
    transport->cycleEnd = info->cycleEndPos;
  }
  // Here both parts must be positive, while HostTimeSignature also accepts 0.
  if ((info->flags & kVstTimeSigValid) && info->timeSigNumerator > 0 && info->timeSigDenominator > 0)
  {
    transport->numerator = info->timeSigNumerator;
    transport->denominator = info->timeSigDenominator;
  }
  // Playing and cycling are always overwritten from the flags once any field is valid.
  transport->playing = (info->flags & kVstTransportPlaying) != 0;
  transport->cycling = (info->flags & kVstTransportCycleActive) != 0;
}

int IPlugVST::HostCode()
{
  // Once a code other than -1 is held, it is returned without asking the host.
  if (IPlugBase::HostCode() != -1)
    return IPlugBase::HostCode();
  // The zeroed buffer leaves an empty name when the host writes nothing.
  char product[kHostProductStringSize] = {};
  CallHost(audioMasterGetProductString, 0, 0, product);
  // A host may fill the whole buffer.
  product[kHostProductStringSize - 1] = 0;
  int version = 0;
  // The version is asked for only when the host gives a product name.
  if (product[0])
  {
    // a.b.c comes as a × 10000 + b × 100 + c and is kept as a × 65536 + b × 256 + c. An
    // answer that is not positive, or too large for that form (a 64-bit host's too), is
    // an unknown version.
    const intptr_t decimal = CallHost(audioMasterGetVendorVersion);
    if (decimal > 0 && decimal < kFirstVersionBeyondInt)
    {
      const int v = static_cast<int>(decimal);
      // For example, 30105, which is 3.1.5, becomes 3 × 65536 + 1 × 256 + 5 = 196869.
      version = (v / 10000) * 65536 + ((v / 100) % 100) * 256 + v % 100;
    }
  }
  SetHost(product, version);
  return IPlugBase::HostCode();
}

void IPlugVST::AttachEditor(IPlugEditor* editor)
{
  if (!editor)
    return;
  IPlugBase::AttachEditor(editor);
  // Where the editor opens no window there is nothing for the host to show.
  if (editor->ParentWindowType())
    mEffect.flags |= effFlagsHasEditor;
  // The rectangle is set whether or not the editor flag was raised.
  SetEditRect(editor);
}

void IPlugVST::SetEditRect(const IPlugEditor* editor)
{
  // ERect is top, left, bottom, right: the height is the bottom and the width the right, each cut
  // to 16 bits.
  mEditRect = ERect{0, 0, static_cast<int16_t>(editor->Height()), static_cast<int16_t>(editor->Width())};
}

void IPlugVST::ResizeEditor(int, int)
{
  // The size arguments are ignored; the new rectangle is taken from the editor itself.
  if (IPlugEditor* editor = Editor())
  {
    SetEditRect(editor);
    EditorResized(editor);
  }
}

void IPlugVST::PrepareForHost()
{
  // Runs once per plug-in; later calls return at once.
  if (mHostPrepared)
    return;
  mHostPrepared = true;
  const int code = HostCode();
  if (code == 15 || code == 17 || code == 18 || code == 20)
    ClampToStereo();
  // The host is told every channel; a clamp to stereo only stops the plug-in reading the rest.
  mEffect.numInputs = mInputArrangement.numChannels = NInChannels();
  mEffect.numOutputs = mOutputArrangement.numChannels = NOutChannels();
  HostSetupDone();
}

void IPlugVST::ChangeLatency(int samples)
{
  // The record's initial delay is kept equal to the latency the base class holds.
  mEffect.initialDelay = samples;
  IPlugBase::ChangeLatency(samples);
}

bool IPlugVST::SendEventToHost(VstEvent* event)
{
  // The list and its one event live on the stack and are gone once the call returns.
  VstEvents list{};
  list.numEvents = 1;
  list.events[0] = event;
  // Success only when the host answers 1.
  return CallHost(audioMasterProcessEvents, 0, 0, &list) == 1;
}

bool IPlugVST::SendMidiToHost(const MidiMessage* msg)
{
  if (!msg)
    return false;
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  // The message's offset becomes the event's delta frames, followed by the status byte and two
  // data bytes.
  event.deltaFrames = msg->offset;
  event.midiData[0] = static_cast<char>(msg->status);
  event.midiData[1] = static_cast<char>(msg->data1);
  event.midiData[2] = static_cast<char>(msg->data2);
  return SendEventToHost(reinterpret_cast<VstEvent*>(&event));
}

bool IPlugVST::SendSysexToHost(const SysexData* sysex)
{
  if (!sysex)
    return false;
  VstMidiSysexEvent event{};
  event.type = kVstSysExType;
  event.byteSize = sizeof(VstMidiSysexEvent);
  event.deltaFrames = sysex->offset;
  event.dumpBytes = sysex->size;
  // The dump field is not const, so the sysex bytes are handed over without a copy.
  event.sysexDump = reinterpret_cast<char*>(const_cast<uint8_t*>(sysex->data));
  return SendEventToHost(reinterpret_cast<VstEvent*>(&event));
}
