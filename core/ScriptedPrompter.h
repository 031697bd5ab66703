#pragma once
/// A Prompter that records every request and answers from a script: for tests and for the
/// headless commands (which answer every question with a fixed choice).

#include <deque>
#include <string>
#include <vector>

#include "core/Prompter.h"

namespace corvina::core {

class ScriptedPrompter final : public Prompter {
 public:
  enum class RequestType { YesNo, YesNoCancel, Tell, OpenFile, SaveFile };
  struct Request {
    RequestType type;
    std::string text;     ///< message text, or the dialog title for file requests
    std::string caption;  ///< caption, or the filter for file requests
    MessageKind kind = MessageKind::Information;
    std::string proposed;
  };

  /// Answers used when the script is empty.
  Answer defaultYesNo = Answer::No;
  Answer defaultYesNoCancel = Answer::Cancel;

  void QueueAnswer(Answer a) { m_answers.push_back(a); }
  /// A file chosen by the next file dialog; an empty optional cancels it.
  void QueueFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }
  /// The filter reported selected by the next ChooseSaveFileAndFilter (0 when none is queued).
  void QueueFilter(int index) { m_filters.push_back(index); }

  const std::vector<Request>& Requests() const { return m_requests; }
  void ClearRequests() { m_requests.clear(); }
  /// The texts of every message and question so far, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& r : m_requests) out.push_back(r.text);
    return out;
  }

  Answer AskYesNo(std::string_view text, std::string_view caption, MessageKind kind) override {
    m_requests.push_back({RequestType::YesNo, std::string(text), std::string(caption), kind, {}});
    return Next(defaultYesNo);
  }
  Answer AskYesNoCancel(std::string_view text, std::string_view caption, MessageKind kind) override {
    m_requests.push_back({RequestType::YesNoCancel, std::string(text), std::string(caption), kind, {}});
    return Next(defaultYesNoCancel);
  }
  void Tell(std::string_view text, std::string_view caption, MessageKind kind) override {
    m_requests.push_back({RequestType::Tell, std::string(text), std::string(caption), kind, {}});
  }
  std::optional<std::string> ChooseOpenFile(const FileRequest& r) override {
    m_requests.push_back({RequestType::OpenFile, r.title, r.filter, MessageKind::Information, r.proposedName});
    return NextFile();
  }
  std::optional<std::string> ChooseSaveFile(const FileRequest& r) override {
    m_requests.push_back({RequestType::SaveFile, r.title, r.filter, MessageKind::Information, r.proposedName});
    return NextFile();
  }
  std::optional<FileChoice> ChooseSaveFileAndFilter(const FileRequest& r) override {
    auto path = ChooseSaveFile(r);
    int filter = 0;
    if (!m_filters.empty()) {
      filter = m_filters.front();
      m_filters.pop_front();
    }
    if (!path) return std::nullopt;
    return FileChoice{std::move(*path), filter};
  }

 private:
  Answer Next(Answer fallback) {
    if (m_answers.empty()) return fallback;
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
  }
  std::optional<std::string> NextFile() {
    if (m_files.empty()) return std::nullopt;
    auto f = m_files.front();
    m_files.pop_front();
    return f;
  }

  std::deque<Answer> m_answers;
  std::deque<std::optional<std::string>> m_files;
  std::deque<int> m_filters;
  std::vector<Request> m_requests;
};

}  // namespace corvina::core
