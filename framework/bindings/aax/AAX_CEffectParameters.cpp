/*
 * Answers the host's calls about an effect's parameters. StartInstance makes wrappers over the
 * host's controller, automation and transport, gives the automation to the parameter registry and
 * the controller to the packet queue, lets the plug-in define its parameters, and leaves the
 * bypass out of the controls chunk. EndInstance undoes this in the opposite order; it runs from
 * StopInstance, from every StartInstance and from the destructor. Most per-identifier calls find
 * their parameter through Find, and the Answer and Change templates supply the common pointer
 * checks, not-found result and finite-value rule. Values the host sets pass through
 * ApplyHostValueThen and RecordHostChange, which mark packets dirty and advance the counter that
 * CountChanges reports.
 */
#include "framework/bindings/aax/AAX_CEffectParameters.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {
// The lines of a short name, cut at line feeds; the text after the last one counts when not empty.
std::vector<std::string> LinesOf(const std::string& text)
{
  // For example, "Gain\nGn" gives {"Gain", "Gn"}, and "A\n\nB\n" gives {"A", "", "B"}: a trailing
  // feed adds no line, and empty text gives no lines.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t feed = text.find('\n'); feed != std::string::npos; feed = text.find('\n', start))
  {
    lines.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

// A short name is cut to this many characters before it is split into lines.
constexpr size_t kShortNameChars = 255;

// A value moved by a host's delta, kept within 0..1. A NaN stays NaN, and the change it is
// handed to refuses it, so the value the user set is not lost to it.
double ClampSum(double current, double delta)
{
  // For example, 0.9 + 0.25 gives 1.15, clamped to 1.0; a delta of minus infinity gives 0.0. Both
  // comparisons are false for NaN, so NaN passes through.
  const double v = current + delta;
  return v > 1.0 ? 1.0 : (v < 0.0 ? 0.0 : v);
}
}  // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters()
{
  // A host that released the instance without stopping it still gets its references back.
  EndInstance();
}

// ---- IACFUnknown ----------------------------------------------------------------------------

ACFResult ACF_STDCALL AAX_CEffectParameters::QueryInterface(const ACFGuid& iid, void** out)
{
  return ControllingUnknown()->QueryInterface(iid, out);
}

uint32_t ACF_STDCALL AAX_CEffectParameters::AddRef()
{
  return ControllingUnknown()->AddRef();
}

uint32_t ACF_STDCALL AAX_CEffectParameters::Release()
{
  return ControllingUnknown()->Release();
}

ACFResult AAX_CEffectParameters::InnerQueryInterface(const ACFGuid& iid, void** out)
{
  // Both interface revisions are handed the same pointer, cast to the base interface.
  if (out && (iid == AAX_IACFEffectParameters::kIID || iid == AAX_IACFEffectParameters_V2::kIID))
  {
    auto* face = static_cast<AAX_IACFEffectParameters*>(this);
    *out = face;
    face->AddRef();
    return kAAX_Success;
  }
  return CACFUnknown::InnerQueryInterface(iid, out);
}

// ---- Instance -------------------------------------------------------------------------------

ACFResult AAX_CEffectParameters::StartInstance(IACFUnknown* hostController)
{
  return GuardedHostCall([&] {
    // A second start without a stop would orphan the first instance's parameters and wrappers.
    EndInstance();
    // The allocations are nothrow: a failed one leaves its pointer null, and the start goes on
    // with whatever was made.
    mController = new (std::nothrow) AAX_VController(hostController);
    mAutomation = new (std::nothrow) AAX_VAutomationDelegate(hostController);
    mTransport = new (std::nothrow) AAX_VTransport(hostController);
    // The registry has the automation delegate before DefineParameters adds anything, so every
    // parameter is added with the delegate in place.
    mParameters.UseAutomationDelegate(mAutomation);
    mPackets.Attach(mController, this);
    // A failing DefineParameters returns its own code; the wrappers stay until the next stop or
    // start, and the bypass is not excluded.
    if (const ACFResult defined = DefineParameters(); defined != kAAX_Success)
      return defined;
    AAX_CString bypassId;
    // The result is not checked; whatever identifier comes back is left out of the chunk, so the
    // saved controls state neither holds nor restores the bypass.
    CopyBypassParameterId(&bypassId);
    ExcludeFromChunk(bypassId.Chars());
    return kAAX_Success;
  });
}

ACFResult AAX_CEffectParameters::StopInstance()
{
  EndInstance();
  return kAAX_Success;
}

void AAX_CEffectParameters::EndInstance()
{
  // Parameters withdraw from the host's automation while it is still there.
  mParameters.RemoveAll();
  // The registry drops the delegate, and the queue drops the controller, before the deletes below
  // free them.
  mParameters.UseAutomationDelegate(nullptr);
  mPackets.Attach(nullptr, this);
  delete mController;
  mController = nullptr;
  delete mAutomation;
  mAutomation = nullptr;
  delete mTransport;
  mTransport = nullptr;
}

ACFResult AAX_CEffectParameters::HandleHostNotification(uint32_t type, const void* data, uint32_t size)
{
  return GuardedHostCall([&] {
    // Only preview notifications that carry at least four bytes act; any other notification
    // succeeds and does nothing.
    if (type != kPreviewNotification || !data || size < sizeof(int32_t))
      return kAAX_Success;
    if (AAX_IParameter* preview = Find(kPreviewParameterId))
    {
      int32_t on = 0;
      // Copying the bytes out avoids reading host data that may not be aligned for an int32_t.
      std::memcpy(&on, data, sizeof on);
      preview->WriteBool(on != 0);
    }
    return kAAX_Success;
  });
}

// ---- Parameters by identifier ---------------------------------------------------------------

ACFResult AAX_CEffectParameters::CountParameters(int32_t* count) const
{
  if (!count)
    return kAAX_ErrBadTextOrOutput;
  *count = mParameters.Count();
  return kAAX_Success;
}

ACFResult AAX_CEffectParameters::CopyBypassParameterId(AAX_IString* id) const
{
  if (!id)
    return kAAX_ErrBadTextOrOutput;
  return GuardedHostCall([&] {
    // The identifier is empty when the plug-in has no master bypass parameter.
    const AAX_CString answer(Find(kMasterBypassParameterId) ? kMasterBypassParameterId : "");
    id->AssignFrom(&answer);
    return kAAX_Success;
  });
}

ACFResult AAX_CEffectParameters::QueryParameterAutomatable(const char* id, bool* automatable) const
{
  // Answer leaves the output untouched for an unknown identifier, so it is cleared first and a
  // miss reads as false.
  if (automatable)
    *automatable = false;
  return Answer(id, automatable, [](const AAX_IParameter& parameter) { return parameter.AcceptsAutomation(); });
}

ACFResult AAX_CEffectParameters::QueryParameterStepCount(const char* id, int32_t* steps) const
{
  if (!steps)
    return kAAX_ErrBadTextOrOutput;
  const AAX_IParameter* parameter = Find(id);
  if (!parameter)
    return kAAX_ErrParameterNotFound;
  // A count above INT32_MAX does not fit the output; kAAX_ErrStepCount is returned and the output
  // is left as it was.
  if (parameter->StepCount() > 0x7FFFFFFFu)
    return kAAX_ErrStepCount;
  *steps = int32_t(parameter->StepCount());
  return kAAX_Success;
}

ACFResult AAX_CEffectParameters::CopyParameterName(const char* id, AAX_IString* name) const
{
  if (!name)
    return kAAX_ErrBadTextOrOutput;
  return GuardedHostCall([&] {
    // An unknown identifier gives an empty name and success, unlike most lookups here, which
    // return not found.
    if (const AAX_IParameter* parameter = Find(id))
    {
      const AAX_CString full = parameter->FullName();
      name->AssignFrom(&full);
    }
    else
      name->AssignCharsChained("");
    return kAAX_Success;
  });
}

ACFResult AAX_CEffectParameters::CopyParameterShortName(const char* id, AAX_IString* name, int32_t limit) const
{
  if (!name)
    return kAAX_ErrBadTextOrOutput;
  return GuardedHostCall([&] {
    const AAX_IParameter* parameter = Find(id);
    if (!parameter)
    {
      name->AssignChars("");
      return kAAX_Success;
    }
    // For example, short name "Gain\nGn": limit 4 picks "Gain", limit 3 picks "Gn", and limit 1
    // fits no line, so the first character of the uncut short name is copied.
    const AAX_CString shortName = parameter->ShortNameForLength(limit);
    const std::vector<std::string> lines = LinesOf(shortName.Std().substr(0, kShortNameChars));
    // The longest line that fits wins; of equal lengths the first.
    size_t best = 0;
    for (const std::string& line : lines)
      if (best < line.size() && limit >= 0 && line.size() <= size_t(limit))
      {
        name->AssignChars(line.c_str());
        best = line.size();
      }
    // When no line fits, the short name is cut to the limit instead; when there are no lines at
    // all, the name is not written.
    if (best == 0 && !lines.empty())
    {
      if (limit >= 1)
        shortName.CopySubrange(0, uint32_t(limit), name);
      else
        name->AssignChars("");
    }
    return kAAX_Success;
  });
}

ACFResult AAX_CEffectParameters::QueryParameterDefault(const char* id, double* normalized) const
{
  return Answer(id, normalized, [](const AAX_IParameter& parameter) { return parameter.NormalizedDefault(); });
}

ACFResult AAX_CEffectParameters::ChangeParameterDefault(const char* id, double normalized)
{
  return Change(id, normalized,
                [](AAX_IParameter& parameter, double value) { parameter.ChangeNormalizedDefault(value); });
}

ACFResult AAX_CEffectParameters::QueryParameterKind(const char* id, int32_t* kind) const
{
  return Answer(id, kind, [](const AAX_IParameter& parameter) { return parameter.ValueKind(); });
}

ACFResult AAX_CEffectParameters::QueryParameterLayoutWord(const char* id, int32_t* word) const
{
  return Answer(id, word, [](const AAX_IParameter& parameter) { return parameter.LayoutWord(); });
}

ACFResult AAX_CEffectParameters::FindParameter(const char* id, AAX_IParameter** parameter)
{
  if (!parameter)
    return kAAX_ErrBadTextOrOutput;
  *parameter = Find(id);
  // On a miss the output is set to null as well as the error being returned.
  return *parameter ? kAAX_Success : kAAX_ErrParameterNotFound;
}

ACFResult AAX_CEffectParameters::FindParameterIndex(const char* id, int32_t* index) const
{
  if (!index)
    return kAAX_ErrBadTextOrOutput;
  *index = mParameters.IndexOf(id);
  return *index >= 0 ? kAAX_Success : kAAX_ErrParameterNotFound;
}

ACFResult AAX_CEffectParameters::CopyParameterIdAt(int32_t index, AAX_IString* id) const
{
  if (!id)
    return kAAX_ErrBadTextOrOutput;
  const AAX_IParameter* parameter = mParameters.At(index);
  // An index out of range writes an empty identifier and returns not found.
  id->AssignCharsChained(parameter ? parameter->IdString() : "");
  return parameter ? kAAX_Success : kAAX_ErrParameterNotFound;
}

ACFResult AAX_CEffectParameters::QueryParameterExtra(const char*, uint32_t, int32_t* value) const
{
  if (value)
    *value = 0;
  // The value is zeroed, and the call always returns unsupported.
  return kAAX_ErrUnsupported;
}

// ---- Texts ----------------------------------------------------------------------------------

ACFResult AAX_CEffectParameters::ParseParameterText(const char* id, double* normalized, const AAX_IString* text) const
{
  if (!normalized || !text)
    return kAAX_ErrBadTextOrOutput;
  return GuardedHostCall([&] {
    const AAX_IParameter* parameter = Find(id);
    if (!parameter)
      return kAAX_ErrParameterNotFound;
    double parsed = 0.0;
    // A text that does not parse returns kAAX_ErrBadTextOrOutput and leaves the output untouched.
    if (!parameter->NormalizedFromText(AAX_CString(*text), parsed))
      return kAAX_ErrBadTextOrOutput;
    *normalized = parsed;
    return kAAX_Success;
  });
}

ACFResult AAX_CEffectParameters::FormatNormalizedValue(const char* id, double normalized, AAX_IString* text,
                                                       int32_t limit) const
{
  if (!text)
    return kAAX_ErrBadTextOrOutput;
  return GuardedHostCall([&] {
    const AAX_IParameter* parameter = Find(id);
    if (!parameter)
      return kAAX_ErrParameterNotFound;
    AAX_CString shown;
    // A text that cannot be made within the limit is an error here, and the host's string is not
    // written.
    if (!parameter->TextOfNormalizedLimited(normalized, limit, shown))
      return kAAX_ErrBadTextOrOutput;
    text->AssignFrom(&shown);
    return kAAX_Success;
  });
}

ACFResult AAX_CEffectParameters::FormatCurrentValue(const char* id, AAX_IString* text, int32_t limit) const
{
  if (!text)
    return kAAX_ErrBadTextOrOutput;
  return GuardedHostCall([&] {
    const AAX_IParameter* parameter = Find(id);
    if (!parameter)
      return kAAX_ErrParameterNotFound;
    AAX_CString shown;
    parameter->CurrentValueTextLimited(limit, shown);
    text->AssignFrom(&shown);
    return kAAX_Success;
  });
}

// ---- Values ---------------------------------------------------------------------------------

ACFResult AAX_CEffectParameters::QueryNormalizedValue(const char* id, double* normalized) const
{
  return Answer(id, normalized, [](const AAX_IParameter& parameter) { return parameter.NormalizedValue(); });
}

ACFResult AAX_CEffectParameters::ChangeNormalizedValue(const char* id, double normalized)
{
  return Change(id, normalized,
                [](AAX_IParameter& parameter, double value) { parameter.ChangeNormalizedValue(value); });
}

ACFResult AAX_CEffectParameters::ChangeNormalizedValueBy(const char* id, double delta)
{
  double current = 0.0;
  // A read-then-write step: an unknown identifier fails at the read. For example, 0.4 with a delta
  // of 0.3 becomes 0.7, and 0.8 with 0.5 becomes 1.0. A NaN delta is refused by Change.
  if (const ACFResult read = QueryNormalizedValue(id, &current); read != kAAX_Success)
    return read;
  // This path goes through ChangeNormalizedValue, not ApplyHostValue, so nothing is marked dirty
  // or counted.
  return ChangeNormalizedValue(id, ClampSum(current, delta));
}

ACFResult AAX_CEffectParameters::BeginParameterGesture(const char* id)
{
  // The fixed 0.0 always passes Change's finiteness check, so only an unknown identifier can fail
  // a gesture.
  return Change(id, 0.0, [](AAX_IParameter& parameter, double) { parameter.BeginGesture(); });
}

ACFResult AAX_CEffectParameters::EndParameterGesture(const char* id)
{
  return Change(id, 0.0, [](AAX_IParameter& parameter, double) { parameter.EndGesture(); });
}

ACFResult AAX_CEffectParameters::ApplyHostValue(const char* id, double normalized, uint32_t)
{
  // Marking and counting happen only after the value has been applied; a refused value returns its
  // error first.
  const ACFResult applied = ApplyHostValueThen(id, normalized, [](AAX_IParameter&) {});
  return applied != kAAX_Success ? applied : RecordHostChange(id);
}

ACFResult AAX_CEffectParameters::RecordHostChange(const char* id)
{
  return GuardedHostCall([&] {
    // The change is counted even when the marking fails, and the marking's result is returned.
    const ACFResult marked = mPackets.MarkDirty(id, true);
    CountChange();
    return marked;
  });
}

ACFResult AAX_CEffectParameters::ApplyHostValueBy(const char* id, double delta)
{
  double current = 0.0;
  if (const ACFResult read = QueryNormalizedValue(id, &current); read != kAAX_Success)
    return read;
  // A delta applied by the host is marked and counted like any other host value, with cause 0.
  return ApplyHostValue(id, ClampSum(current, delta), 0);
}

ACFResult AAX_CEffectParameters::FlushPackets()
{
  // Sends the packets that RecordHostChange marked dirty.
  return GuardedHostCall([&] { return mPackets.SendDirty(); });
}

ACFResult AAX_CEffectParameters::FillCustomData(uint32_t, void* block, uint32_t size)
{
  if (!block)
    return size == 0 ? kAAX_Success : kAAX_ErrBadTextOrOutput;
  // Every data type gets a block of zeros.
  std::memset(block, 0, size);
  return kAAX_Success;
}

void AAX_CEffectParameters::CountChange()
{
  // The counter never goes negative: INT32_MAX is followed by 0.
  mChangeCounter = mChangeCounter == INT32_MAX ? 0 : mChangeCounter + 1;
}

ACFResult AAX_CEffectParameters::CountChanges(int32_t* changes) const
{
  if (!changes)
    return kAAX_ErrBadTextOrOutput;
  *changes = mChangeCounter;
  return kAAX_Success;
}

ACFResult AAX_CEffectParameters::EmptyAnswer(ACFWord, ACFWord, ACFWord, uint32_t* answer)
{
  if (!answer)
    return kAAX_ErrBadTextOrOutput;
  *answer = 0;
  return kAAX_Success;
}
