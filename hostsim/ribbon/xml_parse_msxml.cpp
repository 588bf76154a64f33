// On Windows the document is parsed by the system's MSXML, through its SAX reader: the
// elements arrive with their namespaces resolved, and the reader's locator says where each
// one is and where a malformed document broke.
#include <msxml2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hostsim/object/text.h"
#include "hostsim/ribbon/xml_tree.h"
#include "platform/com/guid_parse.h"
#include "platform/ole/com_boundary.h"
#include "platform/ole/com_ptr.h"

namespace mev::hostsim {
namespace {

// The identities of the SDK's msxml2.h, which ships no import library for them.
constexpr CLSID kSaxReader30 = ParseGuid("{3124C396-FB13-4836-A6AD-1317F1713688}");
constexpr IID kSaxReaderIid = ParseGuid("{A4F96ED0-F829-476E-81C0-CDC7BD2A0802}");
constexpr IID kContentHandlerIid = ParseGuid("{1545CDFA-9E4E-4497-A8A4-2BF7D0112C44}");
constexpr IID kErrorHandlerIid = ParseGuid("{A60511C4-CCF5-479E-98A3-DC8DC545B7D0}");

// The reader passes a length with each string, so the length and not a closing null decides where
// it ends; a null pointer or a length of zero or less gives an empty string.
std::string Utf8(const wchar_t* text, int length) {
  if (text == nullptr || length <= 0) return {};
  return Narrow(WStringView(text, static_cast<size_t>(length)));
}

bool SameGuid(REFIID a, REFIID b) {
  return IsEqualGUID(a, b) != FALSE;
}

// Builds the element tree while the reader reads. It lives on the stack for one parse, so its
// reference count is not kept.
class TreeBuilder : public ISAXContentHandler, public ISAXErrorHandler {
 public:
  explicit TreeBuilder(const WString& text) : text_(text) {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'\n') lineStarts_.push_back(i + 1);
    }
  }

  // Moves the tree out, so it is called once, after the parse. A recorded failure wins over a
  // tree, even a complete one.
  XmlParsed Take() {
    XmlParsed parsed;
    if (failed_ || !root_) {
      parsed.error = failed_ ? error_ : XmlError{1, 1, "the document has no element"};
      return parsed;
    }
    parsed.root = std::move(*root_);
    return parsed;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // COM wants one and the same IUnknown pointer for an object each time, and two bases here
    // derive from it, so the content handler's is always the one given.
    if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, kContentHandlerIid)) {
      *out = static_cast<ISAXContentHandler*>(this);
    } else if (SameGuid(iid, kErrorHandlerIid)) {
      *out = static_cast<ISAXErrorHandler*>(this);
    }
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }
  // Fixed values that never reach zero; a Release by the reader does not delete the builder.
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }

  // ISAXContentHandler
  HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator* locator) noexcept override {
    locator_ = locator;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE startDocument() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE endDocument() noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE startPrefixMapping(const wchar_t*, int, const wchar_t*,
                                               int) noexcept override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE endPrefixMapping(const wchar_t*, int) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE startElement(const wchar_t* uri, int uriLength, const wchar_t* local,
                                         int localLength, const wchar_t* qname, int qnameLength,
                                         ISAXAttributes* attributes) noexcept override {
    return GuardedCall(L"", [&]() -> HRESULT {
      XmlElement e;
      e.ns = Utf8(uri, uriLength);
      e.name = Utf8(local, localLength);
      // The qualified name is needed because the search runs over the raw text, where the prefix
      // is still written.
      Locate(e, WStringView(qname != nullptr ? qname : L"", std::max(qnameLength, 0)));
      int count = 0;
      if (attributes != nullptr && SUCCEEDED(attributes->getLength(&count))) {
        for (int i = 0; i < count; ++i) {
          const wchar_t* name = nullptr;
          const wchar_t* value = nullptr;
          int nameLength = 0;
          int valueLength = 0;
          if (FAILED(attributes->getQName(i, &name, &nameLength)) ||
              FAILED(attributes->getValue(i, &value, &valueLength))) {
            continue;
          }
          // Attributes keep their prefix as written, unlike elements, whose namespace and local
          // name are stored apart.
          std::string attribute = Utf8(name, nameLength);
          // Namespace declarations are no attributes of the element (Wine's reader lists them).
          if (attribute == "xmlns" || attribute.rfind("xmlns:", 0) == 0) continue;
          e.attributes.emplace_back(std::move(attribute), Utf8(value, valueLength));
        }
      }
      // open_ holds the ancestors, so kMaxXmlDepth levels are accepted and the next one fails. The
      // failure is recorded before E_FAIL goes back, so that the general message in ParseXml does
      // not take its place.
      if (open_.size() >= kMaxXmlDepth) {
        FailWith({e.line, e.column, "elements nested deeper than " + std::to_string(kMaxXmlDepth)});
        return E_FAIL;  // ends the parse
      }
      open_.push_back(std::move(e));
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE endElement(const wchar_t*, int, const wchar_t*, int, const wchar_t*,
                                       int) noexcept override {
    return GuardedCall(L"", [&] {
      if (open_.empty()) return;
      // A finished element moves into its parent, or becomes the root when no other is open. With
      // b inside a, b joins a's children first and a then becomes root_.
      XmlElement done = std::move(open_.back());
      open_.pop_back();
      if (open_.empty()) {
        root_ = std::move(done);
      } else {
        open_.back().children.push_back(std::move(done));
      }
    });
  }
  // Text between tags is dropped; the tree holds only elements and their attributes.
  HRESULT STDMETHODCALLTYPE characters(const wchar_t*, int) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ignorableWhitespace(const wchar_t*, int) noexcept override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE processingInstruction(const wchar_t*, int, const wchar_t*,
                                                  int) noexcept override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE skippedEntity(const wchar_t*, int) noexcept override { return S_OK; }

  // ISAXErrorHandler: the first fault ends the parse.
  HRESULT STDMETHODCALLTYPE error(ISAXLocator* locator, const wchar_t* message,
                                  HRESULT code) noexcept override {
    return Fault(locator, message, code);
  }
  HRESULT STDMETHODCALLTYPE fatalError(ISAXLocator* locator, const wchar_t* message,
                                       HRESULT code) noexcept override {
    return Fault(locator, message, code);
  }
  HRESULT STDMETHODCALLTYPE ignorableWarning(ISAXLocator*, const wchar_t*,
                                             HRESULT) noexcept override {
    return S_OK;
  }

  // Only the first failure is kept, so a later and more general one cannot hide its position.
  void FailWith(XmlError error) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(error);
  }

 private:
  HRESULT Fault(ISAXLocator* locator, const wchar_t* message, HRESULT code) noexcept {
    return GuardedCall(L"", [&] {
      XmlError e;
      if (locator != nullptr) {
        locator->getLineNumber(&e.line);
        locator->getColumnNumber(&e.column);
      }
      e.message = message != nullptr ? Narrow(message) : "the document is not well-formed";
      // Trailing line breaks would split the report that the message is later joined into.
      while (!e.message.empty() && (e.message.back() == '\n' || e.message.back() == '\r')) {
        e.message.pop_back();
      }
      FailWith(std::move(e));
      return code;
    });
  }

  // Elements arrive in document order, so this one's start tag is the first "<qname" after
  // the previous one's (a commented-out tag of the same name would mislead it). The reader's
  // locator runs ahead of the tag by an amount of its own; it is the fallback.
  void Locate(XmlElement& e, WStringView qname) {
    size_t start = std::wstring::npos;
    if (!qname.empty()) {
      for (size_t at = nextSearch_; at + qname.size() < text_.size(); ++at) {
        at = text_.find(L'<', at);
        if (at == std::wstring::npos || at + 1 + qname.size() > text_.size()) break;
        // What follows the name must end it, or a search for tab would stop at tabs. A name that
        // reaches the end of the text counts as ended.
        const wchar_t after =
            at + 1 + qname.size() < text_.size() ? text_[at + 1 + qname.size()] : L'>';
        const bool boundary = after == L' ' || after == L'\t' || after == L'\r' || after == L'\n' ||
                              after == L'/' || after == L'>';
        if (boundary && WStringView(text_).substr(at + 1, qname.size()) == qname) {
          start = at;
          break;
        }
      }
    }
    if (start == std::wstring::npos) {
      int line = 1;
      int column = 1;
      if (locator_ != nullptr) {
        locator_->getLineNumber(&line);
        locator_->getColumnNumber(&column);
      }
      // The locator's values count from 1 and are held inside the text: a line of 0 becomes 1, and
      // one past the end becomes the last.
      const size_t l = std::min(static_cast<size_t>(std::max(line, 1)), lineStarts_.size());
      start =
          std::min(lineStarts_[l - 1] + static_cast<size_t>(std::max(column, 1) - 1), text_.size());
    } else {
      // Moves past this '<' so that the next element of the same name finds its own tag. After a
      // fallback the position stays, as no tag was found to move past.
      nextSearch_ = start + 1;
    }
    size_t l = 0;
    while (l + 1 < lineStarts_.size() && lineStarts_[l + 1] <= start) ++l;
    e.line = static_cast<int>(l + 1);
    e.column = static_cast<int>(start - lineStarts_[l] + 1);
  }

  // A reference, so the caller's string must outlive the builder; lineStarts_ and nextSearch_ are
  // offsets into it.
  const WString& text_;
  std::vector<size_t> lineStarts_;
  ISAXLocator* locator_ = nullptr;  // the reader's, during the parse
  size_t nextSearch_ = 0;           // where the next element's start tag is looked for
  std::vector<XmlElement> open_;
  std::optional<XmlElement> root_;
  bool failed_ = false;
  XmlError error_;
};

}  // namespace

XmlParsed ParseXml(std::string_view utf8) {
  // The same string is parsed and searched by Locate, so the reader's line numbers and the offsets
  // agree.
  const WString text = Widen(utf8);
  TreeBuilder builder(text);
  // A thread that has not joined COM yet (a test, a tool) joins it for the parse.
  const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Declared before reader and so destroyed after it: the reader must be released before COM is
  // left. CoUninitialize has to match each successful join, S_FALSE included; on a thread already
  // in another kind of apartment the join fails, and there is nothing to undo.
  struct Leave {
    HRESULT joined;
    ~Leave() {
      if (SUCCEEDED(joined)) CoUninitialize();
    }
  } leave{joined};
  ComPtr<ISAXXMLReader> reader;
  HRESULT h = CoCreateInstance(kSaxReader30, nullptr, CLSCTX_INPROC_SERVER, kSaxReaderIid,
                               reinterpret_cast<void**>(reader.put()));
  if (FAILED(h) || !reader) {
    builder.FailWith({0, 0, "MSXML's SAX reader is not available here"});
    return builder.Take();
  }
  reader->putContentHandler(&builder);
  reader->putErrorHandler(&builder);
  VARIANT input;
  VariantInit(&input);
  input.vt = VT_BSTR;
  input.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  h = reader->parse(input);
  VariantClear(&input);
  // The builder keeps no reference count, so the reader must not be left with pointers to it.
  reader->putContentHandler(nullptr);
  reader->putErrorHandler(nullptr);
  // Takes effect only when the parse failed and no error was recorded on the way, because FailWith
  // keeps an earlier one.
  if (FAILED(h)) builder.FailWith({0, 0, "the document is not well-formed"});
  return builder.Take();
}

}  // namespace mev::hostsim
