/*
 * The editor side of an AAX effect: the host starts an instance with its host object, attaches a
 * view container that holds a native window, asks for the view size, and stops the instance.
 * StartInstance builds wrappers over the host's controller and transport, queries the
 * effect-parameters interface, and lets the subclass make its view contents. AttachViewContainer
 * then opens the view in the container's window and announces each parameter identifier.
 * EndInstance undoes this: it closes the container first, then releases the contents and the
 * wrappers. AAX_CEffectGUI_IPLUG binds all of this to an IPlugAAX plug-in and its IGraphics
 * editor, and lets the host take parameter clicks along with their modifier keys.
 */
#include "framework/bindings/aax/AAX_CEffectGUI.h"

#include "framework/bindings/aax/AAX_CString.h"
#include "framework/bindings/aax/IPlugAAX.h"

#include <cstdio>
#include <new>

// ---- AAX_CEffectGUI ----------------------------------------------------------------------------

AAX_CEffectGUI::~AAX_CEffectGUI()
{
  // A host that released the editor without stopping it still gets its references back.
  EndInstance();
}

// The three IACFUnknown methods forward to the controlling unknown, so queries and reference
// counts are those of the aggregate the object belongs to.
ACFResult ACF_STDCALL AAX_CEffectGUI::QueryInterface(const ACFGuid& iid, void** out)
{
  return ControllingUnknown()->QueryInterface(iid, out);
}

uint32_t ACF_STDCALL AAX_CEffectGUI::AddRef()
{
  return ControllingUnknown()->AddRef();
}

uint32_t ACF_STDCALL AAX_CEffectGUI::Release()
{
  return ControllingUnknown()->Release();
}

ACFResult AAX_CEffectGUI::InnerQueryInterface(const ACFGuid& iid, void** out)
{
  // Only the editor interface is answered here, with one reference added; any other identifier, or
  // a null out pointer, goes to the base class.
  if (out && iid == AAX_IACFEffectGUI::kIID)
  {
    auto* face = static_cast<AAX_IACFEffectGUI*>(this);
    *out = face;
    face->AddRef();
    return kAAX_Success;
  }
  return CACFUnknown::InnerQueryInterface(iid, out);
}

ACFResult AAX_CEffectGUI::StartInstance(IACFUnknown* hostObject)
{
  return GuardedHostCall([&] {
    // A second start gives back what the first one took.
    EndInstance();
    // The controller is allocated before the null check, so a null host object or a failed
    // allocation returns kAAX_ErrNoHostObjects with no parameters, transport or view contents set.
    mController.reset(new (std::nothrow) AAX_VController(hostObject));
    if (!hostObject || !mController)
      return kAAX_ErrNoHostObjects;
    // MakeViewContents reads ParametersInterface(), so the parameters must be queried before the
    // contents are made.
    mEffectParameters.QueryFrom(hostObject);
    // A failed transport allocation leaves mTransport null, and the start still succeeds.
    mTransport.reset(new (std::nothrow) AAX_VTransport(hostObject));
    MakeViewContents();
    return kAAX_Success;
  });
}

ACFResult AAX_CEffectGUI::StopInstance()
{
  return GuardedHostCall([&] {
    EndInstance();
    return kAAX_Success;
  });
}

void AAX_CEffectGUI::EndInstance()
{
  // Nothing that belongs to the instance is kept past its stop: the window closes while the
  // instance's editor still exists.
  CloseViewContainer();
  ReleaseViewContents();
  mEffectParameters.Reset();
  mController.reset();
  mTransport.reset();
}

ACFResult AAX_CEffectGUI::AttachViewContainer(IACFUnknown* viewHost)
{
  return GuardedHostCall([&] {
    // Any earlier container is dropped first, so attaching twice, or passing null to detach,
    // leaves at most one view open.
    CloseViewContainer();
    if (!viewHost)
      return kAAX_Success;
    mViewContainer.reset(new (std::nothrow) AAX_VViewContainer(viewHost));
    // A failed allocation ends as success with no view.
    if (!mViewContainer)
      return kAAX_Success;
    MakeViewContainer();
    // Parameters are announced only once a container exists and the view has been made.
    AnnounceParameters();
    return kAAX_Success;
  });
}

void AAX_CEffectGUI::CloseViewContainer()
{
  if (!mViewContainer)
    return;
  DropViewContainer();
  mViewContainer.reset();
}

void AAX_CEffectGUI::AnnounceParameters()
{
  // Nothing is announced when there is no parameters interface or the count fails; identifiers
  // that fail to copy are skipped, and the rest go out in index order.
  AAX_IACFEffectParameters* parameters = ParametersInterface();
  int32_t count = 0;
  if (!parameters || parameters->CountParameters(&count) != kAAX_Success)
    return;
  for (int32_t i = 0; i < count; ++i)
  {
    AAX_CString id;
    if (parameters->CopyParameterIdAt(i, &id) == kAAX_Success)
      ParameterNotice(id.Chars());
  }
}

void* AAX_CEffectGUI::ContainerWindow() const
{
  return mViewContainer ? mViewContainer->NativeWindow() : nullptr;
}

// ---- AAX_CEffectGUI_IPLUG ------------------------------------------------------------------------

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG()
{
  // Virtual calls made during the base destructor reach only the base versions, so this class
  // closes its own view and releases its contents here; EndInstance in the base destructor then
  // finds no container.
  CloseViewContainer();
  ReleaseViewContents();
}

void AAX_CEffectGUI_IPLUG::MakeViewContents()
{
  // Only an instance of this module is taken for a plug-in: the host could hand back any
  // object.
  mPlug = dynamic_cast<IPlugAAX*>(AAX_CIPlugParameters::FromInterface(ParametersInterface()));
  // Only an IGraphics editor is kept; without one, mGraphics stays null and the view methods below
  // do nothing.
  mGraphics = mPlug ? dynamic_cast<IGraphics*>(mPlug->Editor()) : nullptr;
}

void AAX_CEffectGUI_IPLUG::ReleaseViewContents()
{
  // Only the pointers are forgotten; neither the plug-in nor the editor is deleted here.
  mGraphics = nullptr;
  mPlug = nullptr;
}

void AAX_CEffectGUI_IPLUG::MakeViewContainer()
{
  void* window = ContainerWindow();
  if (!window || !mGraphics)
    return;
  // The plug-in learns of the container and the click filter is set before the view opens in the
  // parent window.
  mPlug->AttachHostView(ViewContainer());
  mGraphics->SetHostClickFilter(this);
  mGraphics->OpenInParent(window);
}

void AAX_CEffectGUI_IPLUG::DropViewContainer()
{
  if (!mGraphics)
    return;
  // The editor forgets the container before its window goes.
  mGraphics->SetHostClickFilter(nullptr);
  mPlug->AttachHostView(nullptr);
  mGraphics->CloseView();
}

ACFResult AAX_CEffectGUI_IPLUG::QueryViewSize(AAX_Point* size)
{
  if (!size)
    return kAAX_ErrBadTextOrOutput;
  // Without an editor the size is left as the host passed it, and the call still succeeds.
  if (mGraphics)
  {
    size->vertical = float(mGraphics->Height());
    size->horizontal = float(mGraphics->Width());
  }
  return kAAX_Success;
}

bool AAX_CEffectGUI_IPLUG::HostTakesClick(int paramIdx, const PointerModifiers& mods)
{
  AAX_IViewContainer* view = ViewContainer();
  // With no container or a negative index, the click stays with the editor.
  if (!view || paramIdx < 0)
    return false;
  // The identifier the plug-in gives the parameter's AAX counterpart.
  char id[32];
  // The identifier is the one-based index as text; for example, index 4 becomes "5".
  std::snprintf(id, sizeof(id), "%i", paramIdx + 1);
  uint32_t hostModifiers = 0;
  // A failed read of the host's modifiers counts as no modifiers.
  if (view->CurrentModifiers(&hostModifiers) != kAAX_Success)
    hostModifiers = 0;
  // For example, alt plus a right click with no host bits gives kClickAlt | kClickRight.
  const uint32_t mask = (mods.alt ? kClickAlt : 0) | (mods.control ? kClickControl : 0) |
                        (mods.shift ? kClickShift : 0) | (mods.right ? kClickRight : 0) | hostModifiers;
  return view->ForwardParameterClick(id, mask) == kAAX_Success;
}

IACFUnknown* CreateEffectGUI()
{
  try
  {
    // The nothrow new yields null when allocation fails; the catch covers an exception thrown by
    // the constructor.
    return static_cast<AAX_IACFEffectGUI*>(new (std::nothrow) AAX_CEffectGUI_IPLUG);
  }
  catch (...)
  {
    return nullptr;
  }
}
