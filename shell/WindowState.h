#pragma once
/// What the main window shows of the document beside the page: the caption's document part and
/// the enabling of the commands that follow the document.  It follows the document: a reset
/// makes the page untitled, areas added and removed enable Save and Optimize, a document read
/// or saved names its file.

#include <string>
#include <string_view>
#include <vector>

#include "core/Document.h"

namespace corvina::shell {

/// The enabling of commands that follows the document (menu items and their buttons).
struct CommandState {
  bool Save = false;      ///< "&Save", "Save &As..." and the save button
  bool Optimize = false;  ///< at least two areas
  bool Generate = true;
  bool Preview = false;   ///< Preview and Edit HTML: a page with the document's name exists
  bool operator==(const CommandState&) const = default;
};

/// Told of changes of the window state.  All methods have empty defaults.
class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void CaptionChanged() {}
  virtual void CommandsChanged() {}
};

class WindowState final : public core::DocumentObserver {
 public:
  /// Observes `doc`, which must outlive it.
  explicit WindowState(core::Document& doc);
  ~WindowState() override;
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;

  void AddObserver(WindowObserver* observer);
  void RemoveObserver(WindowObserver* observer);

  /// The window caption's document part (" - page.cvd", " - [untitled]", ...).
  const std::string& Caption() const { return m_caption; }
  void SetCaption(std::string_view caption);
  const CommandState& Commands() const { return m_commands; }
  void SetCommands(const CommandState& state);
  void EnableSave(bool on);
  void EnablePreview(bool on);

  // ---- following the document -----------------------------------------------------------
  void DocumentReset() override;
  void DocumentRead(std::string_view path, bool untitled) override;
  void DocumentSaved(std::string_view path) override;
  void AreaAdded(int n) override;
  void AreaRemoved(int n) override;
  void ChangedFlagChanged() override;

 private:
  template <class F>
  void Notify(F&& f) {
    const auto observers = m_observers;  // an observer may remove itself
    for (auto* o : observers) f(*o);
  }
  void FollowAreaCount();

  core::Document& m_doc;
  std::vector<WindowObserver*> m_observers;
  std::string m_caption = " - [untitled]";
  CommandState m_commands;
};

}  // namespace corvina::shell
