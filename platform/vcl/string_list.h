// TStrings and TStringList: lists of 8-bit strings with associated objects, searched without
// regard to ASCII case by default, streamed as a "Strings" list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/events.h"
#include "platform/vcl/persistent.h"

namespace mev::vcl {

#ifdef _WIN32
inline constexpr std::string_view sLineBreak = "\r\n";
#else
inline constexpr std::string_view sLineBreak = "\n";
#endif

class TStrings : public TPersistent {
  MEV_VCL_CLASS(TStrings)

  virtual int Count() const = 0;
  virtual std::string Get(int Index) const = 0;
  virtual void Put(int Index, const std::string& S);
  virtual TObject* Objects(int Index) const;
  virtual void PutObject(int Index, TObject* AObject);
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  std::string operator[](int Index) const { return Get(Index); }
  // The index of the new string.
  virtual int Add(const std::string& S);
  int AddObject(const std::string& S, TObject* AObject);
  void AddStrings(TStrings* Strings);
  void Append(const std::string& S) { Add(S); }
  virtual int IndexOf(const std::string& S) const;
  int IndexOfName(const std::string& Name) const;
  int IndexOfObject(const TObject* AObject) const;
  void Move(int CurIndex, int NewIndex);
  void Exchange(int Index1, int Index2);
  bool Equals(const TStrings& Other) const;

  // Lines joined by sLineBreak (each line ends with one); setting splits on CR, LF, CRLF.
  std::string Text() const;
  void SetText(std::string_view Value);
  // "Name=Value" entries.
  std::string Names(int Index) const;
  std::string Values(const std::string& Name) const;
  void SetValue(const std::string& Name, const std::string& Value);

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  void Assign(TPersistent* Source) override;

 protected:
  // Text comparison of the list: without regard to ASCII case unless a descendant says so.
  virtual int CompareStrings(const std::string& S1, const std::string& S2) const;
  // Called when the first update begins (true) and the last ends (false).
  virtual void SetUpdateState(bool) {}
  void DefineProperties(TFiler& Filer) override;

 private:
  int updateCount_ = 0;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  MEV_VCL_CLASS(TStringList)

  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  TObject* Objects(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  int Add(const std::string& S) override;
  int IndexOf(const std::string& S) const override;
  // Binary search of a sorted list; Index is where S is or would be.
  bool Find(const std::string& S, int& Index) const;
  void Sort();

  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool Value);
  // The list frees its objects when it deletes their entries.
  bool OwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

  // Raised around every change once no update is open.
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  int CompareStrings(const std::string& S1, const std::string& S2) const override;
  void SetUpdateState(bool Updating) override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct Item {
    std::string S;
    TObject* Object = nullptr;
  };
  void CheckIndex(int Index) const;
  void InsertItem(int Index, const std::string& S, TObject* AObject);
  void FreeObject(TObject* AObject);

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  bool ownsObjects_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
};

}  // namespace mev::vcl
