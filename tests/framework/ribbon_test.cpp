// The add-in's Ribbon in the simulated Office: a module with a TmevRibbon, loaded by hosts of
// version 12 and later as Office loads it, and not asked by the older ones; its customUI
// checked by the host, which names what is wrong or, when told, keeps quiet as Office does.
#include <gtest/gtest.h>

#include <string>

#include "framework/addin/addin.h"
#include "framework/ribbon/ribbon.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/ribbon/ribbon_host.h"
#include "hostsim/ribbon/ribbon_objects.h"
#include "hostsim/ribbon/ribbon_view.h"
#include "tests/framework/buildup_fixture.h"

namespace mev::test {
namespace {

const char kNamespace[] = "http://schemas.microsoft.com/office/2006/01/customui";

// A tab "Tools" with one button; `extra` goes into the group (from line 4).
std::string ToolsTab(const std::string& extra = {}) {
  return std::string("<customUI xmlns=\"") + kNamespace + "\">\n" +
         "<ribbon><tabs><tab id=\"ToolsTab\" label=\"Tools\">\n" +
         "<group id=\"ToolsGroup\" label=\"Grüße\">\n" + "<button id=\"Go\" label=\"Go\"/>" +
         extra + "\n</group></tab></tabs></ribbon></customUI>";
}

class RibbonTest : public BuildUpTest {
 protected:
  // The module serves `xml` for every ribbon ID (or only for `ribbonId`).
  void Serve(std::string xml, std::string ribbonId = {}) {
    design = [xml, ribbonId](TTestModule& m) {
      auto* ribbon = new TmevRibbon(&m);
      ribbon->CustomUI()->SetText(xml);
      if (!ribbonId.empty()) ribbon->RibbonIDs()->Add(ribbonId);
    };
  }
  bool Said(const std::string& text) { return H().Host().GetTranscript().Contains(text); }
  std::string Who() { return std::string("customUI of ") + kTestProgID + " for "; }
  std::vector<hostsim::ShownControl> Tabs() { return hostsim::ShowRibbon(H().Host().Ribbon()); }
  bool Shows(const std::string& tab) {
    const auto tabs = Tabs();
    const hostsim::ShownControl* t = hostsim::FindShown(tabs, tab, {});
    return t != nullptr && t->visible;
  }
};

TEST_F(RibbonTest, OfficeTwentyOhSevenLoadsTheModulesCustomUiAndShowsItsTab) {
  Serve(ToolsTab());
  Host(ohaExcel, 12);
  Start();
  EXPECT_EQ(Calls("GetCustomUI"), 1u);
  EXPECT_TRUE(Said(Who() + "Microsoft.Excel.Workbook is loaded"));
  EXPECT_TRUE(Shows("Tools"));
  const auto tabs = Tabs();
  const hostsim::ShownControl* group = hostsim::FindShown(tabs, "Tools", {"ToolsGroup"});
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->label, "Grüße");  // the form's UTF-8 reaches the host as it was written
  Quit();
  EXPECT_EQ(H().Host().LastLedger(), 0u);
}

TEST_F(RibbonTest, TheModuleInvalidatesThroughTheRibbonOfOnLoadAndLetsGoOfItAtTheDisconnection) {
  Serve(ToolsTab());
  Host(ohaExcel, 12);
  Start();
  auto* addIn = static_cast<TmevAddin*>(H().Slot().object);
  // The host may keep the add-in object beyond the disconnection (COMAddIn.Object).
  ComPtr<hostmodel::IDTExtensibility2> keep(H().Slot().object);
  auto documents = H().Host().Ribbon().DocumentsFor("Microsoft.Excel.Workbook");
  ASSERT_EQ(documents.size(), 1u);
  const hostsim::Ref<hostsim::RibbonUiObject> ui = documents[0]->ui;
  addIn->Ribbon().KeepRibbon(ui.get());  // as onLoad does
  addIn->Ribbon().KeepRibbon(ui.get());  // a second onLoad keeps it once
  EXPECT_EQ(ui->ComRefs(), 1u);
  auto* ribbon = dynamic_cast<TmevRibbon*>(Module().Components(0));
  ASSERT_NE(ribbon, nullptr);
  ribbon->Invalidate();
  ribbon->InvalidateControl(OLESTR("Go"));
  EXPECT_EQ(Calls("Invalidate"), 1u);
  EXPECT_EQ(Calls("InvalidateControl"), 1u);
  // No ribbon of the add-in holds it: the host's refusal reaches the caller.
  EXPECT_THROW(ribbon->InvalidateControl(OLESTR("Nowhere")), std::exception);
  H().Host().DisconnectAddIn(ToWide(kTestProgID));
  EXPECT_EQ(addIn->Ribbon().RibbonCount(), 0u);
  EXPECT_EQ(ui->ComRefs(), 0u);
}

TEST_F(RibbonTest, OlderHostsAreNotOfferedTheRibbon) {
  Serve(ToolsTab());
  Host(ohaExcel, 11);
  Start();
  EXPECT_EQ(Calls("GetCustomUI"), 0u);
  EXPECT_FALSE(H().Host().Ribbon().Shown());
  // Asked anyway, the add-in object says no below version 12.
  ComPtr<hostmodel::IRibbonExtensibility> ribbon;
  EXPECT_EQ(H().Slot().object->QueryInterface(IidOf<hostmodel::IRibbonExtensibility>(),
                                              reinterpret_cast<void**>(ribbon.put())),
            E_NOINTERFACE);
}

TEST_F(RibbonTest, ADocumentOnlyForAnotherRibbonIsNotGiven) {
  Serve(ToolsTab(), "Microsoft.Word.Document");
  Host(ohaExcel, 12);
  Start();
  EXPECT_EQ(Calls("GetCustomUI"), 1u);
  EXPECT_FALSE(Said(Who() + "Microsoft.Excel.Workbook is loaded"));
  EXPECT_FALSE(Shows("Tools"));
}

TEST_F(RibbonTest, AFaultyDocumentIsDroppedAndTheHostSaysWhereItBroke) {
  struct Case {
    const char* name;
    std::string xml;
    std::string said;
  };
  const Case cases[] = {
      // Where a parser notices the unclosed tag is its own: line 4 or 5.
      {"malformed", ToolsTab("<button id=\"X\">"), ", line "},
      {"rule", ToolsTab("<buton id=\"X\"/>"),
       ", line 4, column 29: the element \"buton\" is not allowed in \"group\""},
      {"two ids", ToolsTab("<button id=\"Go\"/>"),
       ", line 4, column 29: the id \"Go\" is used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(c.xml);
    Host(ohaExcel, 12);
    Start();
    EXPECT_TRUE(Said(Who() + "Microsoft.Excel.Workbook" + c.said));
    EXPECT_TRUE(Said(Who() + "Microsoft.Excel.Workbook is not loaded"));
    EXPECT_FALSE(Shows("Tools"));
    Quit();
    EXPECT_EQ(H().Host().LastLedger(), 0u);
  }
}

TEST_F(RibbonTest, SilentlyAsOfficeWhenTheUserDidNotAskForErrors) {
  Serve(ToolsTab("<buton id=\"X\"/>"));
  Host(ohaExcel, 12);
  H().Host().Ribbon().SetShowErrors(false);
  Start();
  EXPECT_EQ(Calls("GetCustomUI"), 1u);
  EXPECT_FALSE(Said(Who()));
  EXPECT_FALSE(Shows("Tools"));
}

TEST_F(RibbonTest, ACallbackTheModuleDoesNotHaveIsNamed) {
  Serve(ToolsTab("<button id=\"Lost\" getLabel=\"NoSuchHandler\"/>"));
  Host(ohaExcel, 12);
  Start();
  const auto tabs = Tabs();
  const hostsim::ShownControl* lost = hostsim::FindShown(tabs, "Tools", {"ToolsGroup", "Lost"});
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->label, "");
  EXPECT_TRUE(Said("the add-in does not answer the callback \"NoSuchHandler\""));
  EXPECT_TRUE(Log().empty());  // nothing of it reached the module's errors
}

TEST_F(RibbonTest, OutlookAsksForEachInspectorKindOnceAndForItsExplorerFromTwentyTen) {
  struct Case {
    int version;
    size_t afterStart;
  };
  for (const Case c : {Case{12, 0}, Case{14, 1}}) {
    SCOPED_TRACE(c.version);
    Serve(ToolsTab(), "Microsoft.Outlook.Mail.Read");
    Host(ohaOutlook, c.version);
    Start();
    EXPECT_EQ(Calls("GetCustomUI"), c.afterStart);
    for (int round = 0; round < 2; ++round) {
      H().Host().Model()->Act(hostsim::Tokenize("open inspector mail \"Note\""));
      EXPECT_EQ(Calls("GetCustomUI"), c.afterStart + 1);
      EXPECT_TRUE(Shows("Tools"));
      H().Host().Model()->Act(hostsim::Tokenize("close inspector 1"));
    }
    H().Host().Model()->Act(hostsim::Tokenize("open inspector contact \"Ann\""));
    EXPECT_EQ(Calls("GetCustomUI"), c.afterStart + 2);
    EXPECT_FALSE(Shows("Tools"));
    Quit();
    EXPECT_EQ(H().Host().LastLedger(), 0u);
  }
}

}  // namespace
}  // namespace mev::test
