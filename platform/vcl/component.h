// TComponent: owner, name, owned components, notifications and component state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/name_index.h"
#include "platform/vcl/persistent.h"

namespace mev::vcl {

enum TComponentStateFlag : uint32_t {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csWriting = 1u << 2,
  csDestroying = 1u << 3,
  csDesigning = 1u << 4,
  csAncestor = 1u << 5,
  csUpdating = 1u << 6,
  csFixups = 1u << 7,
  csFreeNotification = 1u << 8,
  csInline = 1u << 9,
  csDesignInstance = 1u << 10,
};
using TComponentState = uint32_t;

enum class TOperation { opInsert, opRemove };
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
  MEV_VCL_CLASS(TComponent)

  // Owned by AOwner (which frees it) when AOwner is given.
  explicit TComponent(TComponent* AOwner);
  // Frees the owned components, last first, each removed from this owner first.
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // A valid identifier (or empty), unique among the owner's components.
  virtual void SetName(const std::string& NewName);
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t v) { tag_ = v; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const;
  const std::vector<TComponent*>& ComponentList() const { return components_; }
  int ComponentIndex() const;
  // Case-insensitive; null when none.
  TComponent* FindComponent(std::string_view AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  // Marks the component and those it owns as being destroyed.
  void Destroying();

  // AComponent hears of this component's destruction (and this of its) by Notification.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  TComponentState ComponentState() const { return state_; }
  bool HasState(TComponentStateFlag f) const { return (state_ & f) != 0; }
  void SetDesigning(bool Value, bool SetChildren = true);
  void SetInline(bool Value);
  // The state flags that a reader or writer sets while it works.
  void IncludeState(TComponentState f) { state_ |= f; }
  void ExcludeState(TComponentState f) { state_ &= ~f; }

  // Design-time position, streamed as "Left" and "Top".
  int32_t DesignLeft() const { return designLeft_; }
  int32_t DesignTop() const { return designTop_; }
  void SetDesignPosition(int32_t Left, int32_t Top) {
    designLeft_ = Left;
    designTop_ = Top;
  }

  // After the whole form was read (references resolved): clears csLoading.
  virtual void Loaded();
  // Told when a component is inserted into or removed from the owner, or when a component
  // that asked for free notification goes away.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ReadState(TReader& Reader);
  virtual void WriteState(TWriter& Writer);
  // The components written as children of this one in a form.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetParentComponent(TComponent*) {}
  virtual TComponent* GetParentComponent() { return nullptr; }
  virtual void SetChildOrder(TComponent*, int) {}
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void ValidateInsert(TComponent*) {}

  TPersistent* GetOwner() override { return owner_; }
  std::string GetNamePath() override { return name_; }

 protected:
  void DefineProperties(TFiler& Filer) override;
  // Points the owner's published field of this component's name at it (or clears it).
  void SetReference(bool Enable);

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  // Adds the owned component to (or takes it out of) the index of names.
  void IndexName(TComponent* AComponent, bool Add);
  // The owned components that hear of their siblings: those whose class overrides
  // Notification, that own components (to tell them on) or that have free notifications. The
  // others would do nothing with it, and telling each of them of every sibling made reading a
  // form and freeing it quadratic. A component is sorted in at the first notification after
  // it came, when it is built; Listen adds it at once when it starts to listen.
  void Listen(TComponent* AComponent);
  void SortInComers(TComponent* Except);
  static bool Listens(const TComponent& AComponent);
  void Notify(TComponent* AComponent, TOperation Operation);

  TComponent* owner_ = nullptr;
  std::string name_;
  int32_t tag_ = 0;
  std::vector<TComponent*> components_;
  TNameIndex named_;
  std::vector<TComponent*> freeNotifies_;
  std::map<std::uint64_t, TComponent*> listeners_;  // by the order they came in
  std::vector<TComponent*> comers_;                 // came since the last notification
  std::uint64_t nextArrival_ = 0;
  std::uint64_t arrival_ = 0;  // the order in which it came to its owner
  TComponentState state_ = 0;
  int32_t designLeft_ = 0;
  int32_t designTop_ = 0;
};

}  // namespace mev::vcl
