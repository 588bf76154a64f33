// The scenario actions and expectations of the simulated Outlook.
#include <stdexcept>

#include "hostmodel/outlook.h"
#include "hostsim/eventhosts/event_host_model.h"
#include "hostsim/host/host_action.h"
#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/outlook/outlook_application.h"
#include "hostsim/outlook/outlook_model.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error(why);
}

template <class W>
W& Nth(const std::vector<Ref<W>>& list, int n, const char* what) {
  if (n < 1 || static_cast<size_t>(n) > list.size()) {
    Fail("there is no " + std::string(what) + " " + std::to_string(n) + " (" +
         std::to_string(list.size()) + " open)");
  }
  return *list[static_cast<size_t>(n) - 1];
}

template <class W>
int NumberOf(const std::vector<Ref<W>>& list, const OutlookWindow* w) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == w) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string DescribeActive(const OutlookModel& m) {
  const OutlookWindow* w = m.ActiveWindow();
  if (w == nullptr) return "no window is active";
  if (int n = NumberOf(m.OpenExplorers(), w)) return "explorer " + std::to_string(n) + " is active";
  return "inspector " + std::to_string(NumberOf(m.OpenInspectors(), w)) + " is active";
}

}  // namespace

void OutlookModel::Act(const std::vector<Token>& line) {
  const std::optional<HostAction> parsed = ReadHostAction(line);
  if (!parsed) Fail("not an action of Outlook");
  const HostAction& a = *parsed;
  const std::string& v = a.verb;

  // Before Outlook starts: the profile and the start mode.
  if (v.rfind("profile ", 0) == 0) {
    if (host_.Running()) Fail("the profile is chosen before Outlook starts");
    try {
      if (v == "profile store") {
        profile_.RenameStore(profile_.Stores().front(), a.Arg(0));
      } else if (v == "profile add store") {
        profile_.AddStore(a.Arg(0));
      } else if (v == "profile add folder") {
        const ItemKind* kind = KindByWord(a.Arg(1));
        if (kind->itemType < 0) Fail("a folder holds items of an item type, not " + a.Arg(1));
        profile_.AddFolder(a.Arg(0), kind->itemType);
      } else {
        profile_.RemoveFolder(a.Arg(0));
      }
    } catch (const std::invalid_argument& e) {
      Fail(e.what());
    }
    return;
  }
  if (v == "start window" || v == "start item") {
    if (v == "start item") {
      StartWithItem(*KindByWord(a.Arg(0)), Widen(a.Arg(1)));
    } else {
      StartWithWindow();
    }
    host_.Start(false);
    return;
  }
  if (app_ && ActOnEventTable(a, host_, &ol::kApplicationEvents11, &app_->Events(), raiser_)) {
    return;
  }
  if (!host_.Running() || !space_) Fail("Outlook is not running");

  auto folderAt = [&](const std::string& path) -> Folder& {
    Folder* f = FindFolder(Widen(path));
    if (f == nullptr) Fail("no folder " + Quote(path));
    return *f;
  };

  if (v == "open explorer") {
    OpenExplorer(folderAt(a.Arg(0)), true);
  } else if (v == "open inspector") {
    const ItemKind* kind = KindByWord(a.Arg(0));
    const WString subject = Widen(a.Arg(1));
    Item* item = FindItem(kind, subject);
    Ref<Item> made;
    if (item == nullptr) {
      if (Folder* f = DefaultFolder(kind->defaultFolder)) {
        item = &AddItem(*f, *kind, subject);
      } else {
        made = NewItem(*kind, subject);
        item = made.get();
      }
    }
    OpenInspector(*item, true);
  } else if (v == "activate explorer") {
    Activate(Nth(explorers_, a.Number(0), "explorer"));
  } else if (v == "activate inspector") {
    Activate(Nth(inspectors_, a.Number(0), "inspector"));
  } else if (v == "close explorer") {
    Close(Nth(explorers_, a.Number(0), "explorer"), false);
  } else if (v == "close inspector") {
    Close(Nth(inspectors_, a.Number(0), "inspector"), true);
  } else if (v == "switch folder" || v == "switch view" || v == "select") {
    Explorer* e = ActiveExplorer();
    if (e == nullptr) Fail("no explorer is open");
    if (v == "switch folder") {
      Folder& to = folderAt(a.Arg(0));
      const bool done = e->SwitchFolder(to);
      Note(done ? "the explorer shows " + Narrow(to.Path())
                : "an add-in cancelled the switch to " + Narrow(to.Path()));
    } else if (v == "switch view") {
      const bool done = e->SwitchView(Widen(a.Arg(0)));
      Note(done ? "the explorer shows the view " + Quote(a.Arg(0))
                : "an add-in cancelled the switch to the view " + Quote(a.Arg(0)));
    } else {
      const auto& items = e->CurrentFolder()->ItemList().All();
      std::vector<Ref<Item>> chosen;
      for (size_t i = 0; i < a.args.size(); ++i) {
        const int n = a.Number(i);
        if (n < 1 || static_cast<size_t>(n) > items.size()) {
          Fail("the folder has no item " + std::to_string(n));
        }
        chosen.push_back(items[static_cast<size_t>(n) - 1]);
      }
      e->Select(std::move(chosen));
    }
  } else if (v == "send mail") {
    const ItemKind* mail = KindByWord("mail");
    const WString subject = Widen(a.Arg(0));
    Item* item = FindItem(mail, subject);
    Ref<Item> made;
    if (item == nullptr || item->Sent()) {
      made = NewItem(*mail, subject);
      item = made.get();
    }
    Send(*item);
  } else if (v == "add item") {
    Folder& f = folderAt(a.Arg(0));
    AddItem(f, *KindByWord(a.Arg(1)), Widen(a.Arg(2)));
  } else if (v == "receive mail") {
    ReceiveMail(Widen(a.Arg(0)));
  } else if (v == "open options") {
    lastPages_ = OpenOptions();
  } else if (v == "open folder properties") {
    lastPages_ = OpenFolderProperties(folderAt(a.Arg(0)));
  } else if (v == "change subject" || v == "change custom property") {
    Item* item = FindItem(nullptr, Widen(a.Arg(0)));
    if (item == nullptr) Fail("no item " + Quote(a.Arg(0)));
    if (v == "change subject") {
      item->SetSubject(Widen(a.Arg(1)));
    } else {
      item->SetCustomProperty(Widen(a.Arg(1)));
    }
  } else if (v == "expect explorer" || v == "expect inspector") {
    const bool exp = v == "expect explorer";
    const OutlookWindow* want =
        exp ? static_cast<OutlookWindow*>(&Nth(explorers_, a.Number(0), "explorer"))
            : &Nth(inspectors_, a.Number(0), "inspector");
    if (ActiveWindow() != want) Fail(DescribeActive(*this));
  } else if (v == "expect explorers" || v == "expect inspectors") {
    const size_t n = v == "expect explorers" ? explorers_.size() : inspectors_.size();
    if (n != static_cast<size_t>(a.Number(0))) Fail(std::to_string(n) + " open");
  } else if (v == "expect no window") {
    if (ActiveWindow() != nullptr) Fail(DescribeActive(*this));
  } else if (v == "expect folder") {
    Explorer* e = ActiveExplorer();
    if (e == nullptr) Fail("no explorer is open");
    const std::string path = Narrow(e->CurrentFolder()->Path());
    if (!EqualsNoCase(std::string_view(path), a.Arg(0))) Fail("the explorer shows " + path);
  } else if (v == "expect view") {
    Explorer* e = ActiveExplorer();
    if (e == nullptr) Fail("no explorer is open");
    if (Narrow(e->CurrentView()) != a.Arg(0))
      Fail("the view is " + Quote(Narrow(e->CurrentView())));
  } else if (v == "expect sent" || v == "expect not sent") {
    bool sent = false;
    for (const WString& s : sent_) sent = sent || s == Widen(a.Arg(0));
    if (sent != (v == "expect sent")) Fail(sent ? "it was sent" : "it was not sent");
  } else if (v == "expect item" || v == "expect no item") {
    const bool there = folderAt(a.Arg(0)).ItemList().FindBySubject(Widen(a.Arg(1))) != nullptr;
    if (there != (v == "expect item")) Fail(there ? "the item is there" : "no such item");
  } else if (v == "expect pages") {
    if (lastPages_.size() != static_cast<size_t>(a.Number(0))) {
      Fail(std::to_string(lastPages_.size()) + " page(s) were added");
    }
  } else if (v == "expect page") {
    bool found = false;
    for (const WString& t : lastPages_) found = found || t == Widen(a.Arg(0));
    if (!found) Fail("no page " + Quote(a.Arg(0)));
  } else {
    Fail("Outlook does not know \"" + v + "\"");
  }
}

}  // namespace mev::hostsim::outlook
