/*
 * Implements string lists with attached objects in two layers. TStrings builds searching, name and
 * value lookup, line splitting, copying and streaming from a few virtual primitives such as Count,
 * Get, Insert and Delete, and TStringList supplies those over a vector. While a TStringList is
 * sorted, Find picks the place of a new string, and Put and Insert refuse to work. Edits call
 * Changing before and Changed after, and both stay silent while the update count is above zero.
 */
#include "platform/vcl/string_list.h"

#include <algorithm>

#include "platform/ole/scope_exit.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {
namespace {
[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo info = TClassBuilder<TStrings, TPersistent>("TStrings").Build();
  return info;
}

void TStrings::Put(int Index, const std::string& S) {
  // The object is read first because Delete removes the entry it belongs to; Insert then makes a
  // new entry that needs it attached again.
  TObject* o = Objects(Index);
  UpdateScope update(*this);
  Delete(Index);
  Insert(Index, S);
  PutObject(Index, o);
  update.End();
}

// A list that overrides neither this nor PutObject holds no objects: reads give null and writes
// are dropped, so AddObject still adds its string.
TObject* TStrings::Objects(int) const {
  return nullptr;
}

void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const std::string& S) {
  const int i = Count();
  Insert(i, S);
  return i;
}

// The string goes in first and the object is attached at the index Add returned, which in a sorted
// list need not be the last one.
int TStrings::AddObject(const std::string& S, TObject* AObject) {
  const int i = Add(S);
  PutObject(i, AObject);
  return i;
}

void TStrings::AddStrings(TStrings* Strings) {
  UpdateScope update(*this);
  for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->Objects(i));
  update.End();
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
  return CompareText(S1, S2);
}

int TStrings::IndexOf(const std::string& S) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

// The name ends at the first '=', so "a=b=c" has the name "a" and the value "b=c". Entries without
// '=' are passed over, and the first match wins.
int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    const size_t eq = s.find('=');
    if (eq != std::string::npos && CompareStrings(s.substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == AObject) return i;
  return -1;
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  // NewIndex is tested before the entry is removed, since a failing Insert afterwards would lose
  // the string. It is the final position: moving 0 to 2 in [a, b, c] leaves [b, c] and then
  // inserts at 2, giving [b, c, a].
  if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
  UpdateScope update(*this);
  const std::string s = Get(CurIndex);
  TObject* o = Objects(CurIndex);
  Delete(CurIndex);
  Insert(NewIndex, s);
  PutObject(NewIndex, o);
  update.End();
}

void TStrings::Exchange(int Index1, int Index2) {
  UpdateScope update(*this);
  // The first entry is copied out before it is overwritten. Strings and objects are exchanged in
  // separate steps because Put keeps the object already at that index.
  const std::string s1 = Get(Index1);
  TObject* o1 = Objects(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, Objects(Index2));
  Put(Index2, s1);
  PutObject(Index2, o1);
  update.End();
}

// Compares strings byte for byte, even where CompareStrings would ignore case, and takes no
// account of the objects.
bool TStrings::Equals(const TStrings& Other) const {
  if (Count() != Other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != Other.Get(i)) return false;
  return true;
}

std::string TStrings::Text() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    r += Get(i);
    r += sLineBreak;
  }
  return r;
}

void TStrings::SetText(std::string_view Value) {
  UpdateScope update(*this);
  Clear();
  size_t i = 0;
  while (i < Value.size()) {
    size_t j = i;
    while (j < Value.size() && Value[j] != '\r' && Value[j] != '\n') ++j;
    Add(std::string(Value.substr(i, j - i)));
    // CR followed by LF is taken as one break, while two like breaks in a row give an empty line:
    // "a\n\nb" becomes "a", "", "b". A break at the very end adds no entry, so text produced by
    // Text does not gain a line.
    if (j < Value.size() && Value[j] == '\r') ++j;
    if (j < Value.size() && Value[j] == '\n') ++j;
    i = j;
  }
  update.End();
}

std::string TStrings::Names(int Index) const {
  const std::string s = Get(Index);
  const size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::Values(const std::string& Name) const {
  const int i = IndexOfName(Name);
  if (i < 0) return {};
  const std::string s = Get(i);
  return s.substr(s.find('=') + 1);
}

// An empty value means removal, so no "Name=" entry is written here; with no entry to remove,
// nothing happens.
void TStrings::SetValue(const std::string& Name, const std::string& Value) {
  const int i = IndexOfName(Name);
  if (Value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i >= 0) {
    Put(i, Name + "=" + Value);
  } else {
    Add(Name + "=" + Value);
  }
}

void TStrings::BeginUpdate() {
  // The state call comes before the increment here and after the decrement in EndUpdate, so both
  // see a count of 0 and TStringList can raise its events. Two nested updates thus give one
  // OnChanging at the first begin and one OnChange at the last end.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  // An end without a matching begin is ignored, which keeps the count from going negative.
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  // Also taken for a null Source, as the cast then yields null.
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Without this test, Clear would empty the source before it was copied.
  if (source == this) return;
  UpdateScope update(*this);
  Clear();
  AddStrings(source);
  update.End();
}

// Streams the strings alone, without their objects. Reading replaces the present contents, and the
// last argument reports no data for an empty list.
void TStrings::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty(
      "Strings",
      [this](TReader& r) {
        r.ReadListBegin();
        UpdateScope update(*this);
        Clear();
        while (!r.EndOfList()) Add(r.ReadString());
        r.ReadListEnd();
        update.End();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (int i = 0; i < Count(); ++i) w.WriteString(Get(i));
        w.WriteListEnd();
      },
      Count() > 0);
}

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo info = TClassBuilder<TStringList, TStrings>("TStringList").Build();
  return info;
}

TStringList::~TStringList() {
  // The handlers are dropped before owned objects are freed, so a destructor that touches the list
  // does not reach them.
  OnChange.Clear();
  OnChanging.Clear();
  if (ownsObjects_)
    for (Item& i : items_) FreeObject(i.Object);
}

void TStringList::FreeObject(TObject* AObject) {
  delete AObject;
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

std::string TStringList::Get(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<size_t>(Index)].S;
}

TObject* TStringList::Objects(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<size_t>(Index)].Object;
}

void TStringList::Put(int Index, const std::string& S) {
  // A replaced string could break the order that the binary search in Find relies on.
  if (sorted_) throw EListError("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  items_[static_cast<size_t>(Index)].S = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  items_[static_cast<size_t>(Index)].Object = AObject;
  Changed();
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  items_.insert(items_.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) {
  if (sorted_) throw EListError("Operation not allowed on sorted list");
  // Index may equal Count, which appends.
  if (Index < 0 || Index > Count()) IndexError(Index);
  InsertItem(Index, S, nullptr);
}

// Duplicates are looked for in a sorted list alone; an unsorted one appends whatever it is given.
// With dupIgnore the index of the existing entry comes back and nothing is inserted, and with
// dupAccept the new string goes in front of its equals.
int TStringList::Add(const std::string& S) {
  if (!sorted_) {
    const int i = Count();
    InsertItem(i, S, nullptr);
    return i;
  }
  int i = 0;
  if (Find(S, i)) {
    if (duplicates_ == TDuplicates::dupIgnore) return i;
    if (duplicates_ == TDuplicates::dupError)
      throw EListError("String list does not allow duplicates");
  }
  InsertItem(i, S, nullptr);
  return i;
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  TObject* o = items_[static_cast<size_t>(Index)].Object;
  // The entry leaves the list before its object is freed, so the list never holds a pointer to an
  // object being destroyed here.
  items_.erase(items_.begin() + Index);
  if (ownsObjects_) FreeObject(o);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  std::vector<Item> old;
  // The entries are swapped out first, so destructors of owned objects that look at the list find
  // it empty.
  old.swap(items_);
  if (ownsObjects_)
    for (Item& i : old) FreeObject(i.Object);
  Changed();
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  if (caseSensitive_) return S1.compare(S2) < 0 ? -1 : (S1 == S2 ? 0 : 1);
  return CompareText(S1, S2);
}

// Needs the items ordered by the current CompareStrings and does not check this. Index ends as the
// place of S or where it would go: "b" in [a, c] gives 1. With dupAccept the search goes on to the
// left after a hit, so [a, b, b, c] gives the first "b", at 1. Otherwise setting lo to mid, above
// hi, ends the loop at that hit.
bool TStringList::Find(const std::string& S, int& Index) const {
  int lo = 0;
  int hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = CompareStrings(items_[static_cast<size_t>(mid)].S, S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ != TDuplicates::dupAccept) lo = mid;
      }
    }
  }
  Index = lo;
  return found;
}

int TStringList::IndexOf(const std::string& S) const {
  if (!sorted_) return TStrings::IndexOf(S);
  int i = 0;
  return Find(S, i) ? i : -1;
}

void TStringList::Sort() {
  Changing();
  // Equal strings keep their relative order, and the objects travel with their strings inside
  // Item.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.S, b.S) < 0; });
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  if (Value) Sort();
  sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (caseSensitive_ == Value) return;
  caseSensitive_ = Value;
  // The two comparisons order differently: "a" precedes "B" without case but follows it with case,
  // so Find would miss entries if the old order stayed.
  if (sorted_) Sort();
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

}  // namespace mev::vcl
