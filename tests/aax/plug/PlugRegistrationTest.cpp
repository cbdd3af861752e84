// The module's entry points and its description of the effect, through the registration host.
#include "framework/bindings/aax/AAX_CEffectGUI.h"
#include "hosts/aax/RegistrationHost.h"
#include "tests/aax/plug/PlugTestSupport.h"

namespace {
using namespace aaxhost;
using namespace aaxtest;

// The id the fixture adds to the collection's extra interfaces under the label "Definition";
// registration hands back the definition only when the collection answers it.
const ACFGuid kDefinitionId = {0x00EEF015, 0x7FD0, 0x11D6, {0x84, 0x85, 0x00, 0x30, 0x65, 0x42, 0xA0, 0x24}};

// The description's own calls, without the factory's and the references' traffic.
Calls Described(const CallLog& log)
{
  Calls described;
  // Drops reference counting and interface queries wherever they appear, and any call that begins
  // with "Factory." (rfind from position 0 is a prefix test), so only the description's own steps
  // are compared in order.
  for (const std::string& call : log.Calls())
    if (call.find(".AddRef(") == std::string::npos && call.find(".Release(") == std::string::npos &&
        call.find(".QueryInterface(") == std::string::npos && call.rfind("Factory.", 0) != 0)
      described.push_back(call);
  return described;
}

// Builds one component's expected calls in order: its declarations, the property stores on its own
// map, then the process procedure and its attachment to Effect1. The stem goes under both 51 and
// 52; for example, a stem of 0x00010002 yields "Map2.StoreProperty(51, 65538)". One private-data
// size is sizeof(void*), so the expectation holds on 32- and 64-bit builds.
Calls Component(const std::string& n, uint32_t stem, uint32_t nativeId, uint32_t suiteId)
{
  const std::string c = "Component" + n + ".";
  const std::string m = "Map" + n + ".StoreProperty(";
  return {c + "DeclarePrivateData(6, 4, 0)",
          c + "DeclareMidiNode(5, 0, \"TarvexQuoxel Midi\", 1)",
          c + "DeclareMidiNode(7, 3, \"Transport\", 65535)",
          c + "DeclareAudioInput(0)",
          c + "DeclareAudioOutput(1)",
          c + "DeclareBufferLength(3)",
          c + "DeclarePrivateData(9, 4, 0)",
          c + "DeclarePrivateData(8, " + std::to_string(sizeof(void*)) + ", 0)",
          m + "56, 0)",
          m + "51, " + std::to_string(stem) + ")",
          m + "52, " + std::to_string(stem) + ")",
          m + "60, 1)",
          m + "11, " + std::to_string(FourCC("Tvxr")) + ")",
          m + "12, " + std::to_string(FourCC("Qxls")) + ")",
          m + "13, " + std::to_string(nativeId) + ")",
          m + "14, " + std::to_string(suiteId) + ")",
          c + "RegisterProcessProcedure(ptr, Map" + n + ", null, null, null)",
          "Effect1.AttachComponent(Component" + n + ")"};
}

// Each test gets a fresh log and host, and TearDown checks that the host and every object it made
// end at a reference count of zero.
class Registration : public ::testing::Test
{
protected:
  void SetUp() override { host.extraCollectionInterfaces.push_back({kDefinitionId, "Definition"}); }
  void TearDown() override
  {
    // Tests that point the definition at the stale object reset it to null first, so only a
    // definition the module handed back is released here.
    if (definition)
      definition->Release();
    // Every reference the module took came back.
    EXPECT_EQ(host.RefCount(), 0);
    for (const auto& made : host.Made())
      EXPECT_EQ(made->RefCount(), 0) << made->Label();
  }
  ACFResult Register() { return ACFRegisterPlugin(&host, &definition); }

  // The log is declared before the host because members are built in declaration order and the
  // host is constructed with the log.
  CallLog log;
  RegistrationHost host{log};
  // What the host's variable held: a description that fails leaves it, a registration that
  // gets as far as asking for the definition clears it first.
  HostObject stale{log, "Stale"};
  IACFUnknown* definition = nullptr;
};

TEST_F(Registration, DescribesEachChannelConfigurationAndHandsBackTheDefinition)
{
  // The configurations are traced, not printed: a host's console is not the module's.
  testing::internal::CaptureStdout();
  ASSERT_EQ(Register(), kAAX_Success);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  Calls expected = {"Effect1.AppendEffectName(\"TarvexQuoxel\")", "Collection1.AppendBundleName(\"TarvexQuoxel\")",
                    "Effect1.AppendCategory(2)"};
  // Two components, one per channel configuration of the module's description; the second's stem
  // is 0x00010002, which is 65538.
  for (const Calls& component : {Component("1", 0x00000001, FourCC("EFN1"), FourCC("EFA1")),
                                 Component("2", 0x00010002, FourCC("EFN2"), FourCC("EFA2"))})
    expected.insert(expected.end(), component.begin(), component.end());
  // 65540 is 0x00010004.
  expected.insert(expected.end(), {"Effect1.RegisterProcedure(ptr, 0)", "Effect1.RegisterProcedure(ptr, 1)",
                                   "Collection1.RegisterEffect(\"com.Tarvex.aax.TarvexQuoxel\", Effect1)",
                                   "Collection1.AppendMakerName(\"Tarvex\")", "Collection1.StoreBundleVersion(65540)"});
  EXPECT_EQ(Described(log), expected);
  EXPECT_NE(definition, nullptr);
  // Procedure 0 is the parameters creator and procedure 1 the GUI creator, in the order they were
  // registered.
  EXPECT_EQ(host.Procedure(0), reinterpret_cast<ACFProcedure>(ModulePlugDescription().createParameters));
  EXPECT_EQ(host.Procedure(1), reinterpret_cast<ACFProcedure>(&CreateEffectGUI));
  EXPECT_EQ(host.ProcessProcedure(), reinterpret_cast<ACFProcedure>(&AAX_CIPlugParameters::RenderEntry));
}

TEST_F(Registration, AFailedStepKeepsTheEffectUnregisteredButStillNamesMakerAndVersion)
{
  // This is the first description call, so everything after it in the description is skipped.
  log.FailWith("Effect1.AppendEffectName", kAAX_ErrMissingInterface);
  definition = &stale;
  EXPECT_NE(Register(), kAAX_Success);
  EXPECT_TRUE(log.Matching("Collection1.RegisterEffect").empty());
  EXPECT_EQ(log.Matching("Collection1.AppendMakerName").size(), 1u);
  EXPECT_EQ(log.Matching("Collection1.StoreBundleVersion").size(), 1u);
  // A failed description leaves the caller's variable as it was.
  EXPECT_EQ(definition, &stale);
  // Cleared so TearDown does not release the stale object.
  definition = nullptr;
}

TEST_F(Registration, HostsThatCannotDescribeGetAResultAndEveryReferenceBack)
{
  definition = &stale;
  // Without the factory nothing can be described, so no collection call is made.
  host.Withhold(HostComponentFactoryInterface::kIID);
  EXPECT_EQ(Register(), kAAX_ErrMissingInterface);
  EXPECT_TRUE(log.Matching("Collection1.").empty());

  // A factory query that succeeds without a factory.
  host.nullFactory = true;
  EXPECT_EQ(Register(), kACF_Unexpected);
  EXPECT_EQ(definition, &stale);
  definition = nullptr;
}

TEST_F(Registration, ACollectionWithoutTheDefinitionFailsTheRegistration)
{
  host.extraCollectionInterfaces.clear();
  definition = &stale;
  EXPECT_EQ(Register(), kAAX_ErrMissingInterface);
  // The variable is cleared before the definition is asked for, so it stays null on this failure.
  EXPECT_EQ(definition, nullptr);
}

TEST(Description, ConfigurationTokensAreReadLikeTheFirstTwoAndNoMoreThanTheTypeIds)
{
  CallLog log;
  RegistrationHost host(log);
  AAX_PlugDescription plug = ModulePlugDescription();
  plug.channelIO = "0-2 x 3-3 4-4";
  {
    AAX_VCollection collection(&host);
    EXPECT_EQ(DescribeEffect(&collection, plug), kAAX_Success);
  }
  // The prefix catches 56, 51 and 52; 51 is 1 and 52 is 65538 for the "0-2" token. The "x" is
  // skipped and no third component is made from "4-4".
  EXPECT_EQ(log.Matching("Map1.StoreProperty(5"),
            (Calls{"Map1.StoreProperty(56, 0)", "Map1.StoreProperty(51, 1)", "Map1.StoreProperty(52, 65538)"}));
  EXPECT_EQ(log.Matching("Map2.StoreProperty(13"),
            (Calls{"Map2.StoreProperty(13, " + std::to_string(FourCC("EFN2")) + ")"}));
  EXPECT_EQ(host.Find("Component3"), nullptr);
}

TEST(Exports, AnswerTheirFixedValuesAndNeverWriteThroughNull)
{
  uint64_t version = 0;
  EXPECT_EQ(ACFGetSDKVersion(&version), kAAX_Success);
  EXPECT_EQ(uint32_t(version), 0x007756BFu);
  EXPECT_EQ(uint32_t(version >> 32), 0x00000201u);

  // The outputs start out non-null so the test can see the exports write null into them.
  int token = 0;
  void* factory = &token;
  IACFUnknown* component = reinterpret_cast<IACFUnknown*>(&token);
  EXPECT_EQ(ACFGetClassFactory(nullptr, kIID_ACFUnknown, kIID_ACFUnknown, &factory), kAAX_ErrUnsupported);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(ACFRegisterComponent(nullptr, 7, &component), kAAX_Success);
  EXPECT_EQ(component, nullptr);

  CallLog log;
  RegistrationHost host(log);
  // Null out-pointers are refused without any call reaching the host, as the empty log shows; the
  // class factory answers unsupported either way.
  EXPECT_NE(ACFGetSDKVersion(nullptr), kAAX_Success);
  EXPECT_NE(ACFRegisterComponent(nullptr, 7, nullptr), kAAX_Success);
  EXPECT_EQ(ACFGetClassFactory(nullptr, kIID_ACFUnknown, kIID_ACFUnknown, nullptr), kAAX_ErrUnsupported);
  EXPECT_NE(ACFRegisterPlugin(&host, nullptr), kAAX_Success);
  EXPECT_TRUE(log.Calls().empty());
}

TEST(Exports, StartUpAndShutDownTwiceKeepOneHostServiceAtATime)
{
  CallLog log;
  RegistrationHost host(log);
  // A second startup reuses the one services object rather than making Services2.
  EXPECT_EQ(ACFStartup(&host), kAAX_Success);
  EXPECT_EQ(ACFStartup(&host), kAAX_Success);
  EXPECT_NE(host.Find("Services1"), nullptr);
  EXPECT_EQ(host.Find("Services2"), nullptr);
  EXPECT_EQ(ACFShutdown(nullptr), kAAX_Success);
  EXPECT_EQ(ACFShutdown(nullptr), kAAX_Success);
  // After two shutdowns every reference to the services and to the host has been returned.
  EXPECT_EQ(host.Find("Services1")->RefCount(), 0);
  EXPECT_EQ(host.RefCount(), 0);
}
}  // namespace
