/*
 * Turns an inspector's kind word and its compose state into a ribbon ID, by a table searched from
 * the top and a fallback for words it lacks.
 */
#include "hostsim/ribbon/outlook_ribbon_ids.h"

namespace mev::hostsim {

std::string OutlookInspectorRibbonId(std::string_view kindWord, bool compose) {
  struct Entry {
    std::string_view kind, read, write;
  };
  static constexpr Entry kIds[] = {
      {"mail", "Microsoft.Outlook.Mail.Read", "Microsoft.Outlook.Mail.Compose"},
      {"post", "Microsoft.Outlook.Post.Read", "Microsoft.Outlook.Post.Compose"},
      {"appointment", "Microsoft.Outlook.Appointment", ""},
      {"contact", "Microsoft.Outlook.Contact", ""},
      {"task", "Microsoft.Outlook.Task", ""},
      {"journal", "Microsoft.Outlook.Journal", ""},
      {"distlist", "Microsoft.Outlook.DistributionList", ""},
      {"meeting-request", "Microsoft.Outlook.MeetingRequest.Read",
       "Microsoft.Outlook.MeetingRequest.Send"},
      {"task-request", "Microsoft.Outlook.Task", ""},
  };
  for (const Entry& e : kIds) {
    if (e.kind != kindWord) continue;
    // An empty write ID marks a kind with one ribbon for both states: "contact" gives
    // Microsoft.Outlook.Contact even when compose is true, while "mail" then gives the Compose ID.
    return std::string(compose && !e.write.empty() ? e.write : e.read);
  }
  // Responses and notes: Outlook shows them as read messages.
  if (kindWord == "note") return {};
  return "Microsoft.Outlook.Mail.Read";
}

}  // namespace mev::hostsim
