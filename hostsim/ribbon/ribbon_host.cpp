/*
 * Drives the exchange between connected add-ins and the ribbon documents they supply. A connecting
 * add-in is queried for its interfaces and asked for XML by ribbon ID; the text is parsed,
 * checked, stored and announced through onLoad. Named callbacks all pass through Callback, where
 * add-in code may reenter the host, so the depth of calls is counted and documents of a
 * disconnected add-in wait in retired_ until the outermost call ends. Answers and user state are
 * keyed by element address, so a stored tree must not move.
 */
#include "hostsim/ribbon/ribbon_host.h"

#include <cstdio>

#include "hostsim/host/application.h"
#include "hostsim/host/office_host.h"
#include "hostsim/ribbon/custom_ui_rules.h"
#include "hostsim/ribbon/ribbon_objects.h"

namespace mev::hostsim {
namespace {

std::string Hex(HRESULT hr) {
  char buf[16];
  // Always eight upper-case digits: E_INVALIDARG gives 0x80070057.
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return buf;
}

// Calls into an add-in: whatever it raises stays on its side of the call.
template <class F>
HRESULT Guarded(F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    // A C++ exception comes back as an HRESULT like any other, so callers have one kind of result
    // to handle.
    return hr::kAddInRaised;
  }
}

// Depth first, the element itself before its children. Only the id attribute is compared, so an
// element named by idMso or idQ is not found.
const XmlElement* FindById(const XmlElement& e, const std::string& id) {
  if (const std::string* own = e.Attribute("id"); own != nullptr && *own == id) return &e;
  for (const XmlElement& child : e.children) {
    if (const XmlElement* found = FindById(child, id)) return found;
  }
  return nullptr;
}

// Forgets what a control and everything below it answered and showed.
void ForgetAnswers(RibbonDocument& d, const XmlElement& e) {
  d.answers.erase(&e);
  d.pressed.erase(&e);
  d.typed.erase(&e);
  d.chosen.erase(&e);
  if (const auto menu = d.content.find(&e); menu != d.content.end()) {
    // Taken out before the entry is erased, because the menu's children must still be walked:
    // their addresses are keys in the same maps.
    std::unique_ptr<XmlElement> content = std::move(menu->second);
    d.content.erase(menu);
    if (content) {
      for (const XmlElement& child : content->children) ForgetAnswers(d, child);
      d.staleContent.push_back(std::move(content));
    }
  }
  for (const XmlElement& child : e.children) ForgetAnswers(d, child);
}

}  // namespace

RibbonHost::RibbonHost(OfficeHost& host) : host_(host) {}

RibbonHost::~RibbonHost() {
  // The interface pointers in addIns_ are raw and counted; destroying the vector alone would leave
  // them unreleased.
  Reset();
}

bool RibbonHost::Shown() const noexcept {
  if (host_.MajorVersion() < hostmodel::kFirstRibbonVersion) return false;
  switch (host_.Config().host) {
    case hostmodel::Host::Excel:
    case hostmodel::Host::Word:
    case hostmodel::Host::PowerPoint:
    case hostmodel::Host::Outlook:
      return true;
    default:
      return false;
  }
}

// Empty means there is no main ribbon to ask for; AddInConnected tests for that.
std::string RibbonHost::MainRibbonId() const {
  if (!Shown()) return {};
  switch (host_.Config().host) {
    case hostmodel::Host::Excel:
      return "Microsoft.Excel.Workbook";
    case hostmodel::Host::Word:
      return "Microsoft.Word.Document";
    case hostmodel::Host::PowerPoint:
      return "Microsoft.PowerPoint.Presentation";
    case hostmodel::Host::Outlook:
      // Outlook 2007 kept command bars in its explorer.
      return host_.MajorVersion() >= hostmodel::kFirstOutlookExplorerRibbonVersion
                 ? "Microsoft.Outlook.Explorer"
                 : std::string();
    default:
      return {};
  }
}

void RibbonHost::Note(const std::string& line) {
  host_.GetTranscript().Add(line);
}

void RibbonHost::Problem(const RibbonDocument*, const std::string& line) {
  // The setting governs the transcript line only; Ask and Callback add their trace entries either
  // way.
  if (showErrors_) Note(line);
}

// Ignores case. The pointer stays valid while addIns_ grows, since the vector holds unique_ptrs,
// but not after the entry is erased.
RibbonHost::AddInRibbon* RibbonHost::Find(const WString& progId) {
  for (auto& a : addIns_) {
    if (EqualsNoCase(WStringView(a->progId), WStringView(progId))) return a.get();
  }
  return nullptr;
}

void RibbonHost::AddInConnected(AddInSlot& slot) {
  if (!Shown() || slot.object == nullptr || Find(slot.progId) != nullptr) return;
  auto addIn = std::make_unique<AddInRibbon>();
  addIn->progId = slot.progId;
  hostmodel::IRibbonExtensibility* ext = nullptr;
  Guarded([&] {
    return slot.object->QueryInterface(IidOf<hostmodel::IRibbonExtensibility>(),
                                       reinterpret_cast<void**>(&ext));
  });
  if (ext == nullptr) return;  // an add-in of command bars only
  // May stay null: such an add-in can still supply customUI, but Callback then returns nullopt for
  // it.
  IDispatch* callbacks = nullptr;
  Guarded([&] {
    return slot.object->QueryInterface(IidOf<IDispatch>(), reinterpret_cast<void**>(&callbacks));
  });
  addIn->extensibility = ext;
  addIn->callbacks = callbacks;
  AddInRibbon& kept = *addIn;
  addIns_.push_back(std::move(addIn));
  // The host's own ribbon at once, then those of the windows open now.
  std::vector<std::string> ids;
  if (const std::string main = MainRibbonId(); !main.empty()) ids.push_back(main);
  for (const HostWindow& w : host_.Windows()) {
    if (!w.ribbonId.empty()) ids.push_back(w.ribbonId);
  }
  for (const std::string& id : ids) {
    // Two open windows of the same kind put their ID in the list twice; the second time it is
    // already in asked and is skipped.
    if (kept.asked.count(id) == 0) Ask(kept, id);
  }
}

void RibbonHost::WindowOpened(const std::string& ribbonId) {
  if (ribbonId.empty()) return;
  // Goes by index because Ask runs add-in code: if that leads to another add-in being added,
  // iterators into addIns_ would be invalidated.
  for (size_t i = 0; i < addIns_.size(); ++i) {
    if (addIns_[i]->asked.count(ribbonId) == 0) Ask(*addIns_[i], ribbonId);
  }
}

void RibbonHost::Ask(AddInRibbon& addIn, const std::string& ribbonId) {
  // Marked before the call, so a failed or empty answer is not asked for again, nor is the same ID
  // asked for twice if a window opens during the call.
  addIn.asked.insert(ribbonId);
  const WString wideId = Widen(ribbonId);
  BSTR id = SysAllocString(wideId.c_str());
  BSTR xml = nullptr;
  SetErrorInfo(0, nullptr);
  const HRESULT h = Guarded([&] { return addIn.extensibility->GetCustomUI(id, &xml); });
  SysFreeString(id);
  // The returned BSTR belongs to the caller, so it is copied and then freed. SysFreeString accepts
  // null, which covers an add-in that set nothing.
  const std::string text = xml != nullptr ? Narrow(xml) : std::string();
  SysFreeString(xml);
  Session& session = host_.GetSession();
  TraceEntry entry;
  entry.ordinal = session.NextOrdinal();
  entry.object = "add-in " + Narrow(addIn.progId);
  entry.member = "GetCustomUI";
  entry.args = "(" + Quote(ribbonId) + ")";
  entry.result = h;
  entry.outcome = FAILED(h) ? Hex(h) : std::to_string(text.size()) + " characters";
  session.Trace().Add(entry);
  const std::string who = "customUI of " + Narrow(addIn.progId) + " for " + ribbonId;
  if (FAILED(h)) {
    Problem(nullptr, who + ": GetCustomUI failed with " + Hex(h));
    return;
  }
  if (text.empty()) return;  // nothing for this ribbon
  Load(addIn, ribbonId, text);
}

void RibbonHost::Load(AddInRibbon& addIn, const std::string& ribbonId, const std::string& xml) {
  const std::string who = "customUI of " + Narrow(addIn.progId) + " for " + ribbonId;
  XmlParsed parsed = ParseXml(xml);
  if (!parsed.root) {
    Problem(nullptr, who + ", line " + std::to_string(parsed.error.line) + ", column " +
                         std::to_string(parsed.error.column) + ": " + parsed.error.message);
    Problem(nullptr, who + " is not loaded");
    return;
  }
  const std::vector<CustomUiProblem> problems = CheckCustomUi(*parsed.root, host_.MajorVersion());
  // One broken rule is enough to keep the whole document out, but each is reported before the
  // closing line.
  if (!problems.empty()) {
    for (const CustomUiProblem& p : problems) {
      Problem(nullptr, who + ", line " + std::to_string(p.line) + ", column " +
                           std::to_string(p.column) + ": " + p.message);
    }
    Problem(nullptr, who + " is not loaded");
    return;
  }
  auto document = std::make_unique<RibbonDocument>();
  document->progId = addIn.progId;
  document->ribbonId = ribbonId;
  // The tree reaches its final place on the heap before element addresses serve as map keys;
  // moving the unique_ptr into documents_ later leaves it where it is.
  document->root = std::move(*parsed.root);
  document->ui =
      MakeRef<RibbonUiObject>(host_.SharedSession(), *this, *document, host_.MajorVersion());
  RibbonDocument& d = *document;
  // Stored before onLoad runs, so that DocumentsFor already finds it if the add-in's code leads
  // back into the host. The local pointer is null from here on, hence the reference d.
  documents_.push_back(std::move(document));
  Note(who + " is loaded");
  if (const std::string* onLoad = d.root.Attribute("onLoad")) {
    Variant ui;
    Result(ui.get()).SetObject(d.ui.get());
    Callback(d, *onLoad, {&ui});
  }
}

// The pointers are borrowed: they are good only while the add-in stays connected.
std::vector<RibbonDocument*> RibbonHost::DocumentsFor(const std::string& ribbonId) const {
  std::vector<RibbonDocument*> found;
  for (const auto& d : documents_) {
    if (d->ribbonId == ribbonId) found.push_back(d.get());
  }
  return found;
}

void RibbonHost::Invalidate(RibbonDocument& document, const std::string* controlId) {
  // Null stands for every control. The menus are moved to staleContent before the map is cleared,
  // which would otherwise free them. Answers in images are kept in both cases.
  if (controlId == nullptr) {
    document.answers.clear();
    document.pressed.clear();
    document.typed.clear();
    document.chosen.clear();
    for (auto& [element, menu] : document.content) document.staleContent.push_back(std::move(menu));
    document.content.clear();
    return;
  }
  const XmlElement* e = FindById(document.root, *controlId);
  // Office's "Value does not fall within the expected range".
  if (e == nullptr) {
    throw HostError(E_INVALIDARG, "The customUI has no control \"" + *controlId + "\".");
  }
  ForgetAnswers(document, *e);
}

void RibbonHost::ActivateTab(RibbonDocument& document, const std::string& tabId) {
  const XmlElement* e = FindById(document.root, tabId);
  if (e == nullptr || e->name != "tab") {
    throw HostError(E_INVALIDARG, "The customUI has no tab \"" + tabId + "\".");
  }
  // One id serves the whole host, so activating a tab of another document replaces it.
  activeTab_ = tabId;
}

Ref<HostObject> RibbonHost::ControlFor(const XmlElement& element) {
  Ref<HostObject> context;
  if (host_.Model() != nullptr) context = host_.Model()->ActiveWindowObject();
  if (!context && host_.App() != nullptr && host_.ActiveWindow() != nullptr) {
    // ActiveWindow points into the contiguous Windows array, so the difference is the window's
    // index: 2 for the third window.
    const size_t index = static_cast<size_t>(host_.ActiveWindow() - host_.Windows().data());
    context = MakeRef<WindowObject>(*host_.App(), index, nullptr, "Window");
  }
  std::string id = element.AttributeOr("id");
  // The first non-empty one of id, idMso and idQ names the control to the add-in.
  if (id.empty()) id = element.AttributeOr("idMso", element.AttributeOr("idQ"));
  return Ref<HostObject>(MakeRef<RibbonControlObject>(
      host_.SharedSession(), Widen(id), Widen(element.AttributeOr("tag")), std::move(context)));
}

// Looks the name up with GetIDsOfNames, then calls Invoke. Nullopt covers an add-in without
// IDispatch, an unknown name and a failed call; the last two also leave a trace entry and a
// problem line.
std::optional<Variant> RibbonHost::Callback(RibbonDocument& document, const std::string& name,
                                            std::vector<Variant*> args) {
  AddInRibbon* addIn = Find(document.progId);
  const std::string who = Narrow(document.progId);
  if (addIn == nullptr || addIn->callbacks == nullptr) return std::nullopt;
  Session& session = host_.GetSession();
  TraceEntry entry;
  entry.object = "add-in " + who;
  entry.member = name;
  entry.kind = CallKind::kMethod;
  entry.args = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    entry.args += (i ? ", " : "") + DescribeVariant(args[i]->get());
  }
  entry.args += ")";
  // A document whose add-in goes inside the call stays alive until the call has returned.
  ++callbackDepth_;
  struct Leave {
    RibbonHost& r;
    ~Leave() {
      // Runs on every way out. With one callback inside another the depth falls from 2 to 1 and
      // frees nothing, then to 0 and frees. Until then document can still be used for the messages
      // below, even if its add-in was disconnected.
      if (--r.callbackDepth_ == 0) r.retired_.clear();
    }
  } leave{*this};
  WString wide = Widen(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = DISPID_UNKNOWN;
  // Held for the call, as a COM caller does: the add-in may be disconnected inside it.
  IDispatch* target = addIn->callbacks;
  target->AddRef();
  struct Unhold {
    IDispatch* t;
    ~Unhold() {
      Guarded([&] { return static_cast<HRESULT>(t->Release()); });
    }
  } unhold{target};
  HRESULT h = Guarded([&] { return target->GetIDsOfNames(IID_NULL, names, 1, 0, &id); });
  Variant result;
  if (SUCCEEDED(h)) {
    // Arguments go last first.
    std::vector<VARIANT> reversed;
    // Plain copies of the VARIANT structs: args still owns their strings and objects, so reversed
    // must not clear them. Control, id, index becomes index, id, control.
    for (size_t i = args.size(); i > 0; --i) reversed.push_back(*args[i - 1]->get());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO excep{};
    SetErrorInfo(0, nullptr);
    h = Guarded([&] {
      return target->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.get(), &excep,
                            nullptr);
    });
    // The EXCEPINFO strings are the caller's to free, so the description is copied first.
    std::string description = excep.bstrDescription ? Narrow(excep.bstrDescription) : "";
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrHelpFile);
    entry.outcome = FAILED(h) ? description : DescribeVariant(result.get());
    entry.result = h;
    // Numbered after Invoke returns, so whatever the session numbered during the callback comes
    // before it.
    entry.ordinal = session.NextOrdinal();
    session.Trace().Add(entry);
    if (FAILED(h)) {
      Problem(&document, who + ": the callback " + Quote(name) + " failed with " + Hex(h) +
                             (description.empty() ? "" : " (" + description + ")"));
      return std::nullopt;
    }
    return result;
  }
  // Reached only when the name lookup failed; Invoke was not tried.
  entry.result = h;
  entry.outcome = "not answered";
  entry.ordinal = session.NextOrdinal();
  session.Trace().Add(entry);
  Problem(&document, who + ": the add-in does not answer the callback " + Quote(name) + " of " +
                         document.ribbonId);
  return std::nullopt;
}

void RibbonHost::AddInDisconnected(AddInSlot& slot) {
  AddInRibbon* addIn = Find(slot.progId);
  if (addIn == nullptr) return;
  for (auto& d : documents_) {
    if (!EqualsNoCase(WStringView(d->progId), WStringView(slot.progId))) continue;
    // The add-in may hold its IRibbonUI longer than the document lives, so the object is cut off
    // before the document can be freed.
    d->ui->Detach();
    retired_.push_back(std::move(d));
  }
  // Moving the documents out left null entries behind; they are swept here because erasing inside
  // the loop would disturb it.
  std::erase(documents_, nullptr);
  // Inside a callback the documents wait, and Callback's Leave frees them.
  if (callbackDepth_ == 0) retired_.clear();
  Release(*addIn);
  std::erase_if(addIns_, [&](const auto& a) { return a.get() == addIn; });
}

void RibbonHost::Release(AddInRibbon& addIn) noexcept {
  if (addIn.extensibility) Guarded([&] { return HRESULT(addIn.extensibility->Release()); });
  if (addIn.callbacks) Guarded([&] { return HRESULT(addIn.callbacks->Release()); });
  // Nulled so that a second Release of the same entry does nothing.
  addIn.extensibility = nullptr;
  addIn.callbacks = nullptr;
}

void RibbonHost::Reset() noexcept {
  // Detached while the documents still exist, since an add-in's reference can keep a ui object
  // alive past them.
  for (auto& d : documents_) d->ui->Detach();
  documents_.clear();
  if (callbackDepth_ == 0) retired_.clear();
  for (auto& a : addIns_) Release(*a);
  addIns_.clear();
  activeTab_.clear();
}

}  // namespace mev::hostsim
