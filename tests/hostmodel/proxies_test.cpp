// The proxies as a host sees them: a fake dispatch object records every call by name, with
// its flags and its arguments in declaration order, and answers from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hostmodel/host_proxies.h"
#include "hostmodel/office_proxies.h"
#include "platform/ole/com_object.h"
#include "platform/ole/exceptions.h"

namespace mev::hostmodel {
namespace {

// How a test writes an argument: "i4:5", "bstr:text", "bool:true", "missing", "dispatch",
// "empty".
std::string Describe(const VARIANT& v) {
  // vt says which member of the union is valid, so it is examined before any member is read. The
  // match is exact: an integer passed by reference has VT_BYREF added and comes out through the
  // default branch as "vt:16387".
  switch (v.vt) {
    case VT_I4:
      return "i4:" + std::to_string(v.lVal);
    case VT_BSTR:
      return "bstr:" + ToAnsi(v.bstrVal);
    case VT_BOOL:
      // VARIANT_TRUE is -1, not 1. A C++ true stored without conversion would match neither
      // constant and show up as "bad".
      return std::string("bool:") + (v.boolVal == VARIANT_TRUE    ? "true"
                                     : v.boolVal == VARIANT_FALSE ? "false"
                                                                  : "bad");
    case VT_ERROR:
      // Automation marks an omitted optional argument with this error code instead of leaving the
      // argument out.
      return v.scode == DISP_E_PARAMNOTFOUND ? "missing" : "error";
    case VT_DISPATCH:
      // A null object is still an argument that was passed, so it is told apart from "missing".
      return v.pdispVal ? "dispatch" : "nothing";
    case VT_EMPTY:
      return "empty";
    default:
      return "vt:" + std::to_string(v.vt);
  }
}

// Stands in for any host object: it accepts whatever name it is asked for, gives it an ID, and
// logs each Invoke under that name. A test scripts it through answers and failure, then reads
// calls and idLookups.
class FakeHostObject : public ComObject<FakeHostObject, IDispatch> {
 public:
  struct Call {
    std::string name;
    WORD flags;
    std::vector<std::string> args;  // declaration order
    bool putValueNamed;             // the put value travelled as DISPID_PROPERTYPUT
  };
  std::vector<Call> calls;
  // Keyed by member name. A function and not a stored value, because each call gives its result
  // away and the next one needs a new variant.
  std::map<std::string, std::function<OleVariant()>> answers;
  HRESULT failure = S_OK;  // answered by every Invoke when set
  // Counts calls of GetIDsOfNames, not the names in them.
  int idLookups = 0;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) noexcept override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) noexcept override {
    ++idLookups;
    for (UINT i = 0; i < count; ++i) {
      const std::string name = ToAnsi(names[i]);
      auto it = std::find(names_.begin(), names_.end(), name);
      // insert returns an iterator to the new element; the old one would be unusable, since
      // growing the vector may move its contents.
      if (it == names_.end()) it = names_.insert(names_.end(), name);
      // The ID is the position plus 100, so the first name asked for gets 100 and the second 101.
      // Asking again for a known name gives the same ID.
      ids[i] = static_cast<DISPID>(it - names_.begin()) + 100;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) noexcept override {
    Call call;
    // Reverses the numbering of GetIDsOfNames, so the ID must come from this same object. For any
    // other value at() throws, and in a noexcept function that ends the program.
    call.name = names_.at(static_cast<std::size_t>(id - 100));
    call.flags = flags;
    // The count is tested first because the array of named IDs may be null when there are none.
    call.putValueNamed =
        params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    // DISPPARAMS holds the arguments last to first, so the walk goes from the end down to index 0.
    // For Move(nullptr, 2) rgvarg[0] is i4:2 and rgvarg[1] is the omitted bar, which gives
    // "missing", "i4:2". Testing i > 0 and reading i - 1 keeps the unsigned counter from wrapping.
    for (UINT i = params->cArgs; i > 0; --i) call.args.push_back(Describe(params->rgvarg[i - 1]));
    calls.push_back(call);
    // The call is logged before this return, so failed calls appear in calls too.
    if (failure != S_OK) return failure;
    auto answer = answers.find(call.name);
    // A caller that wants no result passes null, and the answer is then not even produced. Detach
    // hands the variant's contents to the caller, who must clear them; otherwise the temporary
    // would free a string or release an object that the caller still uses. A name without an
    // answer leaves the result untouched and still succeeds.
    if (answer != answers.end() && result) *result = answer->second().Detach();
    return S_OK;
  }

 private:
  // May only grow at the end, because positions are the IDs already handed out.
  std::vector<std::string> names_;
};

ComPtr<FakeHostObject> MakeHost() {
  auto host = MakeComObject<FakeHostObject>();
  // Scripted for each host made here because two tests read it as a number: the call table and the
  // typed reads, which expect olContactItem back.
  host->answers["DefaultItemType"] = [] {
    return OleVariant(static_cast<int>(outlook::olContactItem));
  };
  return host;
}

struct CallCase {
  const char* what;
  // Receives the host under test and a second object, which serves as the argument where a call
  // passes one.
  std::function<void(IDispatch*, IDispatch* other)> call;
  const char* name;
  WORD flags;
  std::vector<std::string> args;
};

TEST(Proxies, CallTheHostByNameWithArgumentsInDeclarationOrder) {
  using W = WideString;
  // Each row pairs one proxy call with the single Invoke it must cause. An std::nullopt has to
  // arrive as "missing" in its own place, so that the arguments after it keep their positions.
  const CallCase cases[] = {
      {"bars Add, MenuBar omitted",
       [](IDispatch* d, IDispatch*) {
         // The omitted third argument is still sent, which keeps the final true in fourth place.
         CommandBarsProxy(d).Add(W(OLESTR("Custom 2")), msoBarTop, std::nullopt, true);
       },
       "Add",
       DISPATCH_METHOD,
       {"bstr:Custom 2", "i4:1", "missing", "bool:true"}},
      {"bars FindControl by Id",
       [](IDispatch* d, IDispatch*) {
         CommandBarsProxy(d).FindControl(msoControlButton, 1079, std::nullopt, std::nullopt);
       },
       "FindControl",
       DISPATCH_METHOD,
       {"i4:1", "i4:1079", "missing", "missing"}},
      {"bars FindControl by Tag",
       [](IDispatch* d, IDispatch*) {
         CommandBarsProxy(d).FindControl(msoControlPopup, std::nullopt, W(OLESTR("T1")),
                                         std::nullopt);
       },
       "FindControl",
       DISPATCH_METHOD,
       {"i4:10", "missing", "bstr:T1", "missing"}},
      {"bars FindControls by Id only",
       [](IDispatch* d, IDispatch*) {
         CommandBarsProxy(d).FindControls(std::nullopt, 5, std::nullopt, std::nullopt);
       },
       "FindControls",
       DISPATCH_METHOD,
       {"missing", "i4:5", "missing", "missing"}},
      {"bars Item",
       [](IDispatch* d, IDispatch*) { CommandBarsProxy(d).Item(2); },
       "Item",
       DISPATCH_PROPERTYGET,
       {"i4:2"}},
      {"bar FindControl recursive",
       [](IDispatch* d, IDispatch*) {
         CommandBarProxy(d).FindControl(1, std::nullopt, W(OLESTR("x")), std::nullopt, true);
       },
       "FindControl",
       DISPATCH_METHOD,
       {"i4:1", "missing", "bstr:x", "missing", "bool:true"}},
      {"bar Position put",
       [](IDispatch* d, IDispatch*) { CommandBarProxy(d).SetPosition(msoBarFloating); },
       "Position",
       DISPATCH_PROPERTYPUT,
       {"i4:4"}},
      {"bar Delete",
       [](IDispatch* d, IDispatch*) { CommandBarProxy(d).Delete(); },
       "Delete",
       DISPATCH_METHOD,
       {}},
      {"controls Add popup before 3",
       [](IDispatch* d, IDispatch*) {
         CommandBarControlsProxy(d).Add(msoControlPopup, std::nullopt, std::nullopt, 3, true);
       },
       "Add",
       DISPATCH_METHOD,
       {"i4:10", "missing", "missing", "i4:3", "bool:true"}},
      {"controls Add plain control by Id",
       [](IDispatch* d, IDispatch*) {
         // Trailing omitted arguments are sent as well: five entries arrive although only the
         // second has a value.
         CommandBarControlsProxy(d).Add(std::nullopt, 1079, std::nullopt, std::nullopt,
                                        std::nullopt);
       },
       "Add",
       DISPATCH_METHOD,
       {"missing", "i4:1079", "missing", "missing", "missing"}},
      {"control Caption put",
       [](IDispatch* d, IDispatch*) { CommandBarControlProxy(d).SetCaption(OLESTR("Go")); },
       "Caption",
       DISPATCH_PROPERTYPUT,
       {"bstr:Go"}},
      {"control OnAction put",
       [](IDispatch* d, IDispatch*) {
         CommandBarControlProxy(d).SetOnAction(OLESTR("!<My.AddIn>"));
       },
       "OnAction",
       DISPATCH_PROPERTYPUT,
       {"bstr:!<My.AddIn>"}},
      {"control Move within its bar",
       [](IDispatch* d, IDispatch*) { CommandBarControlProxy(d).Move(nullptr, 2); },
       "Move",
       DISPATCH_METHOD,
       {"missing", "i4:2"}},
      {"control Move onto a bar",
       [](IDispatch* d, IDispatch* other) {
         // Move takes the bar by pointer, so the proxy needs a named variable. A null pointer
         // there means omitted, as the row above shows with "missing" and not "nothing".
         CommandBarProxy bar(other);
         CommandBarControlProxy(d).Move(&bar, std::nullopt);
       },
       "Move",
       DISPATCH_METHOD,
       {"dispatch", "missing"}},
      {"control Delete not temporary",
       [](IDispatch* d, IDispatch*) { CommandBarControlProxy(d).Delete(false); },
       "Delete",
       DISPATCH_METHOD,
       {"bool:false"}},
      {"button State put",
       [](IDispatch* d, IDispatch*) { CommandBarButtonProxy(d).SetState(msoButtonDown); },
       "State",
       DISPATCH_PROPERTYPUT,
       {"i4:-1"}},
      {"button Picture put",
       [](IDispatch* d, IDispatch* other) { CommandBarButtonProxy(d).SetPicture(other); },
       "Picture",
       DISPATCH_PROPERTYPUT,
       {"dispatch"}},
      {"button PasteFace",
       [](IDispatch* d, IDispatch*) { CommandBarButtonProxy(d).PasteFace(); },
       "PasteFace",
       DISPATCH_METHOD,
       {}},
      {"combo AddItem, index omitted",
       [](IDispatch* d, IDispatch*) {
         CommandBarComboBoxProxy(d).AddItem(OLESTR("one"), std::nullopt);
       },
       "AddItem",
       DISPATCH_METHOD,
       {"bstr:one", "missing"}},
      {"combo ListIndex put",
       [](IDispatch* d, IDispatch*) { CommandBarComboBoxProxy(d).SetListIndex(3); },
       "ListIndex",
       DISPATCH_PROPERTYPUT,
       {"i4:3"}},
      {"add-in Object put",
       [](IDispatch* d, IDispatch* other) { COMAddInProxy(d).SetObject(other); },
       "Object",
       DISPATCH_PROPERTYPUT,
       {"dispatch"}},
      {"outlook GetNamespace",
       [](IDispatch* d, IDispatch*) { outlook::ApplicationProxy(d).GetNamespace(OLESTR("MAPI")); },
       "GetNamespace",
       DISPATCH_METHOD,
       {"bstr:MAPI"}},
      {"outlook ActiveExplorer",
       [](IDispatch* d, IDispatch*) { outlook::ApplicationProxy(d).ActiveExplorer(); },
       "ActiveExplorer",
       DISPATCH_METHOD,
       {}},
      {"outlook Inspectors",
       [](IDispatch* d, IDispatch*) { outlook::ApplicationProxy(d).Inspectors(); },
       "Inspectors",
       DISPATCH_PROPERTYGET,
       {}},
      {"outlook GetDefaultFolder",
       [](IDispatch* d, IDispatch*) {
         outlook::NameSpaceProxy(d).GetDefaultFolder(outlook::olFolderSentMail);
       },
       "GetDefaultFolder",
       DISPATCH_METHOD,
       {"i4:5"}},
      {"outlook folder DefaultItemType",
       [](IDispatch* d, IDispatch*) { outlook::MAPIFolderProxy(d).DefaultItemType(); },
       "DefaultItemType",
       DISPATCH_PROPERTYGET,
       {}},
      {"word NormalTemplate",
       [](IDispatch* d, IDispatch*) { word::ApplicationProxy(d).NormalTemplate(); },
       "NormalTemplate",
       DISPATCH_PROPERTYGET,
       {}},
      {"host Quit",
       [](IDispatch* d, IDispatch*) { HostApplicationProxy(d).Quit(); },
       "Quit",
       DISPATCH_METHOD,
       {}},
      {"mappoint RemoveCommands",
       [](IDispatch* d, IDispatch* other) { mappoint::ApplicationProxy(d).RemoveCommands(other); },
       "RemoveCommands",
       DISPATCH_METHOD,
       {"dispatch"}},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.what);
    // New objects for each row, so calls holds nothing from earlier rows.
    auto host = MakeHost();
    auto other = MakeHost();
    c.call(host.get(), other.get());
    // Guards the access to calls[0], and also fails if a proxy makes an extra call to the host.
    ASSERT_EQ(host->calls.size(), 1u);
    const auto& call = host->calls[0];
    EXPECT_EQ(call.name, c.name);
    EXPECT_EQ(call.flags, c.flags);
    EXPECT_EQ(call.args, c.args);
    // Checked in both directions: a property put must name its value DISPID_PROPERTYPUT, and
    // methods and gets must not.
    EXPECT_EQ(call.putValueNamed, c.flags == DISPATCH_PROPERTYPUT);
  }
}

TEST(Proxies, TypedReadsConvertTheHostsAnswer) {
  auto host = MakeHost();
  host->answers["Count"] = [] { return OleVariant(7); };
  host->answers["Name"] = [] { return OleVariant(OLESTR("Standard")); };
  host->answers["BuiltIn"] = [] { return OleVariant(true); };
  host->answers["Position"] = [] { return OleVariant(3); };
  EXPECT_EQ(CommandBarsProxy(host.get()).Count(), 7);
  // The same fake serves as bar, collection and folder, because the proxies address it by member
  // name alone.
  CommandBarProxy bar(host.get());
  EXPECT_EQ(bar.Name(), WideString(OLESTR("Standard")));
  EXPECT_TRUE(bar.BuiltIn());
  EXPECT_EQ(bar.Position(), 3);
  EXPECT_EQ(outlook::MAPIFolderProxy(host.get()).DefaultItemType(), outlook::olContactItem);
}

TEST(Proxies, LookupsThatFindNothingGiveAnEmptyProxy) {
  auto host = MakeHost();
  auto found = MakeHost();
  struct Case {
    const char* what;
    std::function<OleVariant()> answer;
    bool expectObject;
  };
  // A host can report "not found" as an empty variant, a null variant or a null object pointer.
  // All three must give a proxy that tests false, and none may raise an error.
  const Case cases[] = {
      {"empty", [] { return OleVariant(); }, false},
      {"null", [] { return OleVariant::Null(); }, false},
      {"nothing", [] { return OleVariant(static_cast<IDispatch*>(nullptr)); }, false},
      {"object", [&] { return OleVariant(static_cast<IDispatch*>(found.get())); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning replaces the answer of the previous case, so one host serves the whole loop.
    host->answers["FindControl"] = c.answer;
    host->answers["ActiveInspector"] = c.answer;
    EXPECT_EQ(static_cast<bool>(
                  CommandBarsProxy(host.get()).FindControl(1, 2, std::nullopt, std::nullopt)),
              c.expectObject);
    auto inspector = outlook::ApplicationProxy(host.get()).ActiveInspector();
    EXPECT_EQ(static_cast<bool>(inspector), c.expectObject);
    if (c.expectObject) {
      // The proxy must hold the very object the host returned.
      EXPECT_EQ(inspector.get(), static_cast<IDispatch*>(found.get()));
    }
  }
}

TEST(Proxies, FailuresRaiseInTheCaller) {
  auto host = MakeHost();
  host->failure = E_FAIL;
  try {
    CommandBarControlProxy(host.get()).SetHelpFile(OLESTR("x.hlp"));
    // FAIL records the failure and returns from the test; it throws nothing, so the handler below
    // cannot hide it.
    FAIL() << "no exception";
  } catch (const EOleSysError& e) {
    // The host's HRESULT must reach the caller unchanged.
    EXPECT_EQ(e.ErrorCode(), E_FAIL);
  }
  // A proxy that holds no object refuses before reaching any host.
  CommandBarProxy none;
  EXPECT_FALSE(none);
  try {
    none.Name();
    FAIL() << "no exception";
  } catch (const EOleSysError& e) {
    // E_POINTER differs from the E_FAIL scripted above, which shows that the refusal came from the
    // proxy.
    EXPECT_EQ(e.ErrorCode(), E_POINTER);
  }
}

TEST(Proxies, ANameIsResolvedOncePerObject) {
  auto host = MakeHost();
  host->answers["Count"] = [] { return OleVariant(1); };
  CommandBarsProxy bars(host.get());
  EXPECT_EQ(bars.Count() + bars.Count(), 2);
  // Both reads go through one proxy. The first asks for the ID of Count and gets 100, the second
  // must invoke 100 without asking again.
  EXPECT_EQ(host->idLookups, 1);
}

}  // namespace
}  // namespace mev::hostmodel
