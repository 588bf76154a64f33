// The customUI rules the simulated Office holds an add-in's XML to, each broken once in a
// small document, with the line and column where the host says it broke.
#include <gtest/gtest.h>

#include <string>

#include "hostsim/ribbon/custom_ui_rules.h"
#include "hostsim/ribbon/xml_tree.h"

namespace mev::hostsim {
namespace {

// The version number decides which namespace a root may have: with 12 only the 2006/01 one passes,
// with 14 either does. The cases below pair each namespace with a version on that footing.
const std::string k2006 = "http://schemas.microsoft.com/office/2006/01/customui";
const std::string k2009 = "http://schemas.microsoft.com/office/2009/07/customui";

// A document whose group (on line 5) holds `controls` (from line 6).
std::string InGroup(const std::string& controls, const std::string& ns = k2006) {
  return "<customUI xmlns=\"" + ns + "\">\n <ribbon>\n  <tabs>\n   <tab id=\"T\" label=\"T\">\n" +
         "    <group id=\"G\" label=\"G\">\n" + controls + "\n    </group>\n   </tab>\n" +
         "  </tabs>\n </ribbon>\n</customUI>";
}

// Serves both as what a case expects and as what FirstProblem found, so the two can be compared
// field by field.
struct Problem {
  std::string message;  // the first problem's text contains this
  int line;             // 0: any (where a parser notices a malformed document is its own)
  int column;
};

// Joins the two stages a document goes through, parsing and then the rules, into one answer; no
// value means that both accepted it. Just the first rule problem is kept, so a case that broke
// several rules would be judged by whichever is listed first.
std::optional<Problem> FirstProblem(const std::string& xml, int version) {
  const XmlParsed parsed = ParseXml(xml);
  // Without a root there is no tree to hand to the rules, so the parser's error is returned in the
  // same form as a broken rule.
  if (!parsed.root) return Problem{parsed.error.message, parsed.error.line, parsed.error.column};
  const auto problems = CheckCustomUi(*parsed.root, version);
  if (problems.empty()) return std::nullopt;
  return Problem{problems[0].message, problems[0].line, problems[0].column};
}

// The expected position is that of the offending element's opening bracket, also when an attribute
// is at fault: the onChange case expects column 6, where its button starts.
TEST(CustomUiRulesTest, EachBrokenRuleIsNamedWithItsLineAndColumn) {
  struct Case {
    const char* name;
    std::string xml;
    int version;
    Problem expected;
  };
  const Case cases[] = {
      {"malformed", InGroup("     <button id=\"B\">"), 12, {"", 0, 0}},
      {"unknown element",
       InGroup("     <buton id=\"B\"/>"),
       12,
       {"the element \"buton\" is not allowed in \"group\"", 6, 6}},
      {"element out of place",
       InGroup("     <tab id=\"B\"/>"),
       12,
       {"the element \"tab\" is not allowed in \"group\"", 6, 6}},
      {"attribute not allowed",
       InGroup("     <button id=\"B\" onChange=\"X\"/>"),
       12,
       {"the attribute \"onChange\" is not allowed on \"button\"", 6, 6}},
      {"id twice",
       InGroup("     <button id=\"B\"/>\n     <button id=\"B\"/>"),
       12,
       {"the id \"B\" is used twice", 7, 6}},
      {"no id",
       InGroup("     <button label=\"B\"/>"),
       12,
       {"\"button\" needs exactly one of id, idMso and idQ", 6, 6}},
      {"two ids",
       InGroup("     <button id=\"B\" idMso=\"Copy\"/>"),
       12,
       {"\"button\" needs exactly one of id, idMso and idQ", 6, 6}},
      {"static and callback",
       InGroup("     <button id=\"B\" label=\"B\" getLabel=\"L\"/>"),
       12,
       {"\"label\" and \"getLabel\" cannot both be given on \"button\"", 6, 6}},
      {"two placements",
       InGroup("     <button id=\"B\" insertAfterMso=\"Copy\" insertBeforeMso=\"Paste\"/>"),
       12,
       {"\"button\" has more than one insertAfter/insertBefore", 6, 6}},
      {"launcher not last",
       InGroup("     <dialogBoxLauncher><button id=\"L\"/></dialogBoxLauncher>\n"
               "     <button id=\"B\"/>"),
       12,
       {"the dialogBoxLauncher must be the last element of its group", 6, 6}},
      {"no boolean",
       "<customUI xmlns=\"" + k2006 + "\">\n <ribbon startFromScratch=\"yes\"/>\n</customUI>",
       12,
       {"the attribute \"startFromScratch\" takes true or false, not \"yes\"", 2, 2}},
      {"element of 2010 in a 2007 document",
       "<customUI xmlns=\"" + k2006 + "\">\n <backstage/>\n</customUI>",
       14,
       {"the element \"backstage\" needs the 2009/07 customUI namespace", 2, 2}},
      {"2010 namespace in Office 2007",
       InGroup("     <button id=\"B\"/>", k2009),
       12,
       {"not customUI in the 2006/01 customUI namespace", 1, 1}},
      {"another root", "<ribbon xmlns=\"" + k2006 + "\"/>", 12, {"the root is \"ribbon\"", 1, 1}},
      {"another namespace",
       "<customUI xmlns=\"urn:other\"/>",
       14,
       {"not customUI in the 2006/01 or 2009/07 customUI namespace", 1, 1}},
      {"element outside the namespace",
       "<customUI xmlns=\"" + k2006 + "\" xmlns:x=\"urn:x\">\n  <x:ribbon/>\n</customUI>",
       12,
       {"the element \"ribbon\" is not in the customUI namespace", 2, 3}},
  };
  for (const Case& c : cases) {
    // All cases share the same checks, so a failure could not be told apart without the name.
    SCOPED_TRACE(c.name);
    const std::optional<Problem> problem = FirstProblem(c.xml, c.version);
    // An assertion and not an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(problem.has_value());
    // The text is searched for, not compared whole. The malformed case expects an empty text,
    // which is found in any message, so its message is checked for content further down.
    EXPECT_NE(problem->message.find(c.expected.message), std::string::npos) << problem->message;
    if (c.expected.line == 0) {
      EXPECT_GE(problem->line, 6);
      EXPECT_GT(problem->column, 0);
      EXPECT_FALSE(problem->message.empty());
    } else {
      EXPECT_EQ(problem->line, c.expected.line);
      EXPECT_EQ(problem->column, c.expected.column);
    }
  }
}

// Depth has to be refused while parsing: no root comes back, so nothing that walks the tree gets
// to see the 100000 levels.
TEST(CustomUiRulesTest, ADocumentNestedBeyondAnySchemaIsRefusedNotRecursedInto) {
  std::string xml = "<customUI xmlns=\"" + k2006 + "\">";
  for (int i = 0; i < 100000; ++i) xml += "<menu>";
  // As many end tags as start tags keep the document well formed, which leaves the depth as the
  // one thing to refuse.
  for (int i = 0; i < 100000; ++i) xml += "</menu>";
  xml += "</customUI>";
  const XmlParsed parsed = ParseXml(xml);
  ASSERT_FALSE(parsed.root.has_value());
  EXPECT_NE(parsed.error.message.find("nested deeper than 64"), std::string::npos)
      << parsed.error.message;
}

// The counterpart of the broken cases: it fails when a rule becomes so strict that it turns away a
// valid document.
TEST(CustomUiRulesTest, ValidDocumentsOfBothSchemasPass) {
  // The ids must differ from one another and from the T and G that InGroup gives its tab and
  // group, hence T1 for the toggle button. The dialogBoxLauncher has to stay last in its group.
  // The first label holds letters outside ASCII, so text of several bytes a character passes
  // through the parser too.
  const std::string controls =
      "     <button id=\"B\" label=\"Grüße, Привет\" imageMso=\"Copy\" onAction=\"A\"/>\n"
      "     <toggleButton id=\"T1\" getLabel=\"L\" getPressed=\"P\" onAction=\"A\"/>\n"
      "     <checkBox id=\"C\" label=\"C\" onAction=\"A\"/>\n"
      "     <editBox id=\"E\" getText=\"T\" onChange=\"C\"/>\n"
      "     <comboBox id=\"K\" label=\"K\"><item id=\"K1\" label=\"One\"/></comboBox>\n"
      "     <dropDown id=\"D\" getItemCount=\"N\" getItemLabel=\"L\" onAction=\"A\"/>\n"
      "     <gallery id=\"Y\" columns=\"2\" getItemCount=\"N\"/>\n"
      "     <menu id=\"M\" label=\"M\"><button id=\"M1\" label=\"M1\"/><menuSeparator "
      "id=\"S1\"/></menu>\n"
      "     <splitButton id=\"P\"><button id=\"P1\" label=\"P1\"/><menu id=\"P2\"/></splitButton>\n"
      "     <labelControl id=\"LC\" label=\"x\"/>\n"
      "     <separator id=\"S\"/>\n"
      "     <box id=\"X\"><buttonGroup id=\"BG\"><button id=\"BG1\"/></buttonGroup></box>\n"
      "     <dialogBoxLauncher><button id=\"DL\" onAction=\"A\"/></dialogBoxLauncher>";
  // The same controls are checked under each namespace, with the version that goes with it.
  EXPECT_FALSE(FirstProblem(InGroup(controls), 12).has_value());
  EXPECT_FALSE(FirstProblem(InGroup(controls, k2009), 14).has_value());
  // Covers what InGroup's frame leaves out: onLoad on the root, a true startFromScratch, and a
  // built-in tab named by idMso that takes a group of the add-in.
  const std::string builtIn = "<customUI xmlns=\"" + k2006 +
                              "\" onLoad=\"L\">\n <ribbon startFromScratch=\"true\">\n"
                              "  <tabs><tab idMso=\"TabAddIns\"><group id=\"G\"/></tab></tabs>\n"
                              " </ribbon>\n</customUI>";
  EXPECT_FALSE(FirstProblem(builtIn, 12).has_value());
}

TEST(CustomUiRulesTest, EveryProblemOfADocumentIsListed) {
  const XmlParsed parsed =
      ParseXml(InGroup("     <buton id=\"A\"/>\n     <button id=\"B\" foo=\"1\"/>"));
  ASSERT_TRUE(parsed.root.has_value());
  const auto problems = CheckCustomUi(*parsed.root, 12);
  // The size is asserted first because both entries are indexed below.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].line, 6);
  EXPECT_EQ(problems[1].line, 7);
}

}  // namespace
}  // namespace mev::hostsim

namespace mev::hostsim {
namespace {

// The content of a dynamic menu is a document of its own with menu as its root, so it does not go
// through CheckCustomUi. The cases show that the element and id rules still hold inside it.
TEST(CustomUiRulesTest, ADynamicMenusContentIsAMenuOfMenuControls) {
  struct Case {
    const char* name;
    std::string xml;
    std::string problem;  // empty: valid
  };
  const Case cases[] = {
      {"menu", "<menu xmlns=\"" + k2006 + "\"><button id=\"A\" label=\"A\"/></menu>", ""},
      {"not a menu", "<group xmlns=\"" + k2006 + "\"/>", "not a menu of the customUI namespace"},
      {"other namespace", "<menu xmlns=\"" + k2009 + "\"/>", "not a menu"},
      {"group control in a menu", "<menu xmlns=\"" + k2006 + "\"><editBox id=\"E\"/></menu>",
       "the element \"editBox\" is not allowed in \"menu\""},
      {"rule inside", "<menu xmlns=\"" + k2006 + "\"><button label=\"A\"/></menu>",
       "needs exactly one of id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlParsed parsed = ParseXml(c.xml);
    ASSERT_TRUE(parsed.root.has_value());
    // The second argument is the namespace the root must have. With k2006 given, the menu in k2009
    // is refused although it is a menu.
    const auto problems = CheckMenuContent(*parsed.root, k2006);
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty());
    } else {
      ASSERT_FALSE(problems.empty());
      EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
    }
  }
}

}  // namespace
}  // namespace mev::hostsim
