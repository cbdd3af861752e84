/*
 * Implements the module's exported entry points. Startup and shutdown set and clear the host
 * services, and the unload query returns the number of live objects. Plug-in registration
 * describes the effect into a host collection and hands back its plug-in definition. Component
 * registration and class factories provide nothing. Each body runs inside Entry, so no exception
 * crosses into the host.
 */
#include "framework/bindings/aax/ACFModuleEntry.h"

#include "framework/bindings/aax/AAX_VHostServices.h"
#include "framework/bindings/aax/CACFUnknown.h"
#include "sdk/aax/ACFExports.h"

#include <type_traits>

// The entry points are what hosts call them as, calling convention included.
static_assert(std::is_same<decltype(&ACFStartup), ACFStartupProc>::value &&
                std::is_same<decltype(&ACFShutdown), ACFShutdownProc>::value &&
                std::is_same<decltype(&ACFCanUnloadNow), ACFCanUnloadNowProc>::value &&
                std::is_same<decltype(&ACFGetSDKVersion), ACFGetSDKVersionProc>::value &&
                std::is_same<decltype(&ACFRegisterPlugin), ACFRegisterPluginProc>::value &&
                std::is_same<decltype(&ACFRegisterComponent), ACFRegisterComponentProc>::value &&
                std::is_same<decltype(&ACFGetClassFactory), ACFGetClassFactoryProc>::value,
              "entry point types");

namespace {
// Runs an entry's body; an exception leaving it becomes the protocol's "unexpected" result.
template <typename Body>
ACFResult Entry(Body body) noexcept
{
  try
  {
    return body();
  }
  catch (...)
  {
    return kACF_Unexpected;
  }
}
}  // namespace

ACFResult ACF_STDCALL ACFStartup(IACFUnknown* host)
{
  return Entry([&] {
    SetHostServices(host);
    return kAAX_Success;
  });
}

ACFResult ACF_STDCALL ACFShutdown(IACFUnknown*)
{
  return Entry([&] {
    SetHostServices(nullptr);
    return kAAX_Success;
  });
}

ACFResult ACF_STDCALL ACFCanUnloadNow(IACFUnknown*)
{
  // The result is the live-object count itself, not a success code.
  return Entry([&] { return CACFUnknown::LiveObjectCount(); });
}

ACFResult ACF_STDCALL ACFGetSDKVersion(uint64_t* version)
{
  return Entry([&] {
    if (!version)
      return kAAX_ErrBadTextOrOutput;
    *version = kACF_SDKVersion;
    return kAAX_Success;
  });
}

ACFResult ACF_STDCALL ACFRegisterPlugin(IACFUnknown* host, IACFUnknown** definition)
{
  return Entry([&] {
    // The description runs before the output is touched, so a failed description leaves the
    // caller's pointer as it was.
    if (!definition)
      return kAAX_ErrBadTextOrOutput;
    AAX_VCollection collection(host);
    const ACFResult result = DescribeEffect(&collection, ModulePlugDescription());
    if (result != kAAX_Success)
      return result;
    *definition = nullptr;
    HostCollectionInterface* face = collection.HostInterface();
    void* out = nullptr;
    // The definition comes from the collection's host interface; when that interface is missing or
    // the query fails, the output stays null and kAAX_ErrMissingInterface is returned.
    if (!face || face->QueryInterface(kIID_ACFPluginDefinition, &out) != kAAX_Success)
      return kAAX_ErrMissingInterface;
    *definition = static_cast<IACFUnknown*>(out);
    return kAAX_Success;
  });
}

ACFResult ACF_STDCALL ACFRegisterComponent(IACFUnknown*, uint32_t, IACFUnknown** component)
{
  return Entry([&] {
    if (!component)
      return kAAX_ErrBadTextOrOutput;
    *component = nullptr;
    return kAAX_Success;
  });
}

ACFResult ACF_STDCALL ACFGetClassFactory(IACFUnknown*, const ACFGuid&, const ACFGuid&, void** factory)
{
  return Entry([&] {
    // There is never a class factory; the output is nulled when given, and the call returns
    // unsupported.
    if (factory)
      *factory = nullptr;
    return kAAX_ErrUnsupported;
  });
}
