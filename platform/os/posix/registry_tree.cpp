/*
 * Builds, searches, changes and writes out the tree that holds one hive. Keys and values are
 * indexed by their folded names while the spelling they were created with stays in the node or
 * entry, so lookups ignore letter case and the written text keeps the original spelling. ParseHive
 * turns registry text into such a tree, ApplyOp replays one recorded change on it, and
 * SerializeHive produces the text again. Nothing here takes a lock, so callers must keep other
 * threads away from the tree meanwhile.
 */
#include "platform/os/posix/registry_tree.h"

#include "platform/os/posix/registry_journal.h"
#include "platform/os/reg_names.h"
#include "platform/os/reg_text.h"

namespace mev::os::posix {

TRegNode* TRegNode::Find(const std::vector<std::string>& path) {
  TRegNode* node = this;
  for (const std::string& part : path) {
    const auto it = node->Keys.find(FoldName(part));
    if (it == node->Keys.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

TRegNode* TRegNode::FindOrCreate(const std::vector<std::string>& path) {
  TRegNode* node = this;
  for (const std::string& part : path) {
    // A new map slot holds a null pointer, which tells a missing key from an existing one. An
    // existing key keeps its first spelling: asking for "SOFTWARE" after "Software" changes
    // nothing.
    auto& slot = node->Keys[FoldName(part)];
    if (!slot) {
      slot = std::make_unique<TRegNode>();
      slot->Name = part;
    }
    node = slot.get();
  }
  return node;
}

bool TRegNode::Remove(const std::vector<std::string>& path) {
  // The empty path means the root itself, which has no parent map to be erased from.
  if (path.empty()) return false;
  std::vector<std::string> parentPath(path.begin(), path.end() - 1);
  TRegNode* parent = Find(parentPath);
  return parent && parent->Keys.erase(FoldName(path.back())) > 0;
}

void ApplyOp(TRegNode& root, const TRegOp& op) {
  switch (op.Kind) {
    case TRegOp::TKind::CreateKey:
      root.FindOrCreate(op.Path);
      break;
    case TRegOp::TKind::SetValue: {
      // A value written again under another letter case keeps the name it was created with.
      auto [it, created] = root.FindOrCreate(op.Path)->Values.try_emplace(FoldName(op.Name));
      if (created) it->second.Name = op.Name;
      it->second.Value = op.Value;
      break;
    }
    case TRegOp::TKind::DeleteValue:
      // Find and not FindOrCreate: replaying a deletion must not bring back a key that is already
      // gone.
      if (TRegNode* node = root.Find(op.Path)) node->Values.erase(FoldName(op.Name));
      break;
    case TRegOp::TKind::DeleteKey:
      root.Remove(op.Path);
      break;
  }
}

void CheckKeyNames(const std::vector<std::string>& path, int line) {
  for (const std::string& part : path) {
    for (char c : part) {
      // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
      // every non-ASCII name would be refused.
      if (static_cast<unsigned char>(c) < 0x20) {
        throw RegTextError(line, c == '\0' ? "a key name with a NUL character"
                                           : "a key name with a control character");
      }
    }
  }
}

std::unique_ptr<TRegNode> ParseHive(std::string_view text, std::string_view rootName) {
  CheckHiveMark(text);
  auto root = std::make_unique<TRegNode>();
  root->Name = std::string(rootName);
  TRegNode* current = nullptr;
  const std::string foldedRoot = FoldName(rootName);
  ParseRegText(text, [&](const TRegTextEntry& entry) {
    switch (entry.Kind) {
      case TRegTextEntry::TKind::Key:
      case TRegTextEntry::TKind::DeleteKey: {
        std::vector<std::string> parts = SplitKeyPath(entry.KeyPath);
        if (parts.empty() || FoldName(parts.front()) != foldedRoot) {
          throw RegTextError(entry.Line, "key \"" + entry.KeyPath + "\" does not belong to " +
                                             std::string(rootName));
        }
        // The root node stands for the first part, so "HKEY_CURRENT_USER\Software\X" is looked up
        // as Software, X.
        parts.erase(parts.begin());
        CheckKeyNames(parts, entry.Line);
        if (entry.Kind == TRegTextEntry::TKind::Key) {
          current = root->FindOrCreate(parts);
        } else {
          root->Remove(parts);
          // The node may have gone with the removed subtree, so the pointer must not be kept.
          current = nullptr;
        }
        break;
      }
      case TRegTextEntry::TKind::Value: {
        auto [it, created] = current->Values.try_emplace(FoldName(entry.Name));
        if (created) it->second.Name = entry.Name;
        it->second.Value = entry.Value;
        break;
      }
      case TRegTextEntry::TKind::DeleteValue:
        current->Values.erase(FoldName(entry.Name));
        break;
    }
  });
  return root;
}

namespace {

// The path is one buffer shared by the whole recursion: each child appends its name and the resize
// cuts it off again for the next sibling. The key line is written even without values, so an empty
// key survives a reload.
void WriteNode(TRegTextWriter& writer, const TRegNode& node, std::string& path) {
  writer.Key(path);
  for (const auto& [folded, entry] : node.Values) writer.Value(entry.Name, entry.Value);
  for (const auto& [folded, child] : node.Keys) {
    const size_t length = path.size();
    path.append("\\").append(child->Name);
    WriteNode(writer, *child, path);
    path.resize(length);
  }
}

}  // namespace

std::string SerializeHive(const TRegNode& root, std::string_view rootName, uint64_t generation) {
  TRegTextWriter writer;
  std::string text = writer.Take();
  text.append(HiveMarkLine(generation)).append("\r\n");
  writer = TRegTextWriter(false);
  std::string path(rootName);
  // The root needs no key line of its own when it has no values, since ParseHive creates it in any
  // case.
  if (!root.Values.empty()) {
    writer.Key(path);
    for (const auto& [folded, entry] : root.Values) writer.Value(entry.Name, entry.Value);
  }
  for (const auto& [folded, child] : root.Keys) {
    path.assign(rootName).append("\\").append(child->Name);
    WriteNode(writer, *child, path);
  }
  text.append(writer.Text()).append("\r\n").append(kHiveEndLine).append("\r\n");
  return text;
}

}  // namespace mev::os::posix
