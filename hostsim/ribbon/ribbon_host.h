#pragma once
// The Ribbon of a simulated Office 2007 or later: after an add-in's OnConnection it asks the
// add-in for IRibbonExtensibility and for the customUI of each ribbon ID the host shows (the
// host's own at once; Outlook's inspector kinds the first time one opens), checks each
// document against the customUI rules, calls its onLoad, and keeps the documents of the
// connected add-ins until they disconnect. The get... callbacks of a control are called when
// it is first shown and again after an invalidation; every callback goes into the call trace.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostmodel/ribbon.h"
#include "hostsim/object/session.h"
#include "hostsim/object/variant.h"
#include "hostsim/ribbon/xml_tree.h"
#include "platform/os/bitmap_handle.h"

namespace mev::hostsim {

class OfficeHost;
struct AddInSlot;
struct HostWindow;
class HostObject;
class RibbonUiObject;

// One callback's answer, kept until the control is invalidated.
struct CallbackValue {
  bool answered = false;  // false when the callback failed or gave nothing usable
  std::string text;
  int number = 0;
  bool flag = false;
  std::string picture;      // "16x16 picture" for an image
  os::BitmapPixels pixels;  // the picture's, copied: the add-in may free it at any time
};

struct RibbonDocument {
  WString progId;
  std::string ribbonId;
  XmlElement root;
  Ref<RibbonUiObject> ui;
  // Callback answers by element and attribute ("getLabel", "getItemLabel#2").
  std::map<const XmlElement*, std::map<std::string, CallbackValue>> answers;
  // Answers of loadImage by image id.
  std::map<std::string, CallbackValue> images;
  // What the user did that a control shows until it is invalidated.
  std::map<const XmlElement*, bool> pressed;
  std::map<const XmlElement*, std::string> typed;
  std::map<const XmlElement*, int> chosen;
  // What each dynamic menu's getContent answered, as a checked menu.
  std::map<const XmlElement*, std::unique_ptr<XmlElement>> content;
  // Contents invalidated while a picture of the ribbon may still point into them; freed when
  // the next picture is built.
  std::vector<std::unique_ptr<XmlElement>> staleContent;
};

class RibbonHost {
 public:
  explicit RibbonHost(OfficeHost& host);
  ~RibbonHost();
  RibbonHost(const RibbonHost&) = delete;
  RibbonHost& operator=(const RibbonHost&) = delete;

  // Whether the host shows a Ribbon at all (version 12 and later, a host that has one).
  bool Shown() const noexcept;
  // The ribbon ID of a main window of this host ("" for none).
  std::string MainRibbonId() const;

  void AddInConnected(AddInSlot& slot);
  // Before the add-in object goes: its documents go, their IRibbonUI fails from now on.
  void AddInDisconnected(AddInSlot& slot);
  // A window with this ribbon ID opened: the add-ins that were not asked for it yet are now.
  void WindowOpened(const std::string& ribbonId);
  // The host quits: everything goes.
  void Reset() noexcept;

  // Office's "Show add-in user interface errors": off, the host drops a faulty document
  // without a word, as Office does by default. The simulated host says it unless told.
  void SetShowErrors(bool show) noexcept { showErrors_ = show; }
  bool ShowErrors() const noexcept { return showErrors_; }

  // The documents shown in a window of this ribbon ID, in the order the add-ins loaded.
  std::vector<RibbonDocument*> DocumentsFor(const std::string& ribbonId) const;

  // IRibbonUI: the controls of a document (or one of them, by id) ask again when next shown.
  void Invalidate(RibbonDocument& document, const std::string* controlId);
  void ActivateTab(RibbonDocument& document, const std::string& tabId);
  const std::string& ActiveTab() const noexcept { return activeTab_; }

  // A callback of the document's add-in, with its arguments in declaration order. The answer
  // of a get... callback, or nothing when the add-in gave none (said in the transcript).
  std::optional<Variant> Callback(RibbonDocument& document, const std::string& name,
                                  std::vector<Variant*> args);
  // An IRibbonControl for an element of the document, in the active window.
  Ref<HostObject> ControlFor(const XmlElement& element);

  OfficeHost& Host() const noexcept { return host_; }
  void Note(const std::string& line);
  void Problem(const RibbonDocument* document, const std::string& line);

 private:
  struct AddInRibbon {
    WString progId;
    hostmodel::IRibbonExtensibility* extensibility = nullptr;  // counted
    IDispatch* callbacks = nullptr;                            // counted
    std::set<std::string> asked;
  };
  void Ask(AddInRibbon& addIn, const std::string& ribbonId);
  void Load(AddInRibbon& addIn, const std::string& ribbonId, const std::string& xml);
  void Release(AddInRibbon& addIn) noexcept;
  AddInRibbon* Find(const WString& progId);

  OfficeHost& host_;
  bool showErrors_ = true;
  std::string activeTab_;
  std::vector<std::unique_ptr<AddInRibbon>> addIns_;
  std::vector<std::unique_ptr<RibbonDocument>> documents_;
  // Documents of add-ins that went while one of their callbacks ran; freed once it returned.
  std::vector<std::unique_ptr<RibbonDocument>> retired_;
  int callbackDepth_ = 0;
};

}  // namespace mev::hostsim
