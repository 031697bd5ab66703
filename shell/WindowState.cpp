/*
 * Keeps the caption and command states in step with the document and passes changes on to window
 * observers. The constructor registers with the document and the destructor leaves it, so the
 * document must live longer. Document events mostly edit a copy of the command state and hand it
 * to SetCommands, which drops states that bring no change.
 */
#include "shell/WindowState.h"

#include <algorithm>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::shell {

WindowState::WindowState(core::Document& doc) : m_doc(doc) { m_doc.AddObserver(this); }

WindowState::~WindowState() { m_doc.RemoveObserver(this); }

void WindowState::AddObserver(WindowObserver* observer) {
  // A second registration is ignored, so an observer hears each change once.
  if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void WindowState::RemoveObserver(WindowObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void WindowState::SetCaption(std::string_view caption) {
  m_caption = std::string(caption);
  Notify([](WindowObserver& o) { o.CaptionChanged(); });
}

void WindowState::SetCommands(const CommandState& state) {
  // Without this test every document event would make the observers refresh their menus and
  // buttons.
  if (m_commands == state) return;
  m_commands = state;
  Notify([](WindowObserver& o) { o.CommandsChanged(); });
}

void WindowState::EnableSave(bool on) {
  CommandState s = m_commands;
  s.Save = on;
  SetCommands(s);
}

void WindowState::EnablePreview(bool on) {
  CommandState s = m_commands;
  s.Preview = on;
  SetCommands(s);
}

void WindowState::DocumentReset() {
  m_caption = " - [untitled]";
  m_commands.Optimize = false;
  // Both notices go out even if nothing differs, and after both fields are set, so an observer
  // reading either sees the new state.
  Notify([](WindowObserver& o) {
    o.CaptionChanged();
    o.CommandsChanged();
  });
}

void WindowState::DocumentRead(std::string_view path, bool untitled) {
  SetCaption(untitled ? " - [untitled.cvd]" : core::DocumentCaption(path));
  // The four states are gathered in a copy and set together, so observers get one notice and no
  // half-updated state.
  CommandState commands = m_commands;
  commands.Save = true;
  commands.Generate = true;
  commands.Optimize = m_doc.AreaCount() >= 2;
  // Preview depends on the generated page being on disk at this moment; EnablePreview can change
  // it later.
  commands.Preview = core::FileExists(core::GeneratedPageName(path));
  SetCommands(commands);
}

// A scratch copy is written under the document's name and never names the window.
void WindowState::DocumentSaved(std::string_view path) {
  if (core::EqualsIgnoreCase(core::ExtractFileExt(path), ".cvz")) return;
  SetCaption(core::DocumentCaption(path));
}

void WindowState::AreaAdded(int) { FollowAreaCount(); }

void WindowState::AreaRemoved(int) {
  // FollowAreaCount can turn Save on but not off, so removing the last area has to clear it here.
  if (m_doc.AreaCount() == 0) EnableSave(false);
  FollowAreaCount();
}

// A changed page with areas can always be saved.
void WindowState::ChangedFlagChanged() {
  if (m_doc.AreaCount() > 0 && m_doc.DocumentChanged()) EnableSave(true);
}

void WindowState::FollowAreaCount() {
  CommandState s = m_commands;
  s.Optimize = m_doc.AreaCount() >= 2;
  if (m_doc.AreaCount() > 0) s.Save = true;
  SetCommands(s);
}

}  // namespace corvina::shell
