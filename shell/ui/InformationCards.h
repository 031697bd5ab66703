#pragma once
/// The information cards of the running program: the card window ("Corvina Help": a small
/// always-on-top tool window in the colours of tooltips) and `ShowCard` / `ShowCardForced`
/// with the suppression rules of the settings.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "shell/ui/CardHost.h"

class QCheckBox;
class QPushButton;
class QTextBrowser;

namespace corvina::core {
class Settings;
}

namespace corvina::shell::ui {

/// The card window.  It shows one card at a time; a card that appears by itself first plays
/// its attention animation (two flashes) with the text hidden.
class CardWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit CardWindow(core::Settings& settings, QWidget* parent = nullptr);

  enum class Attention { Play, Skip };
  /// Shows card n, placed against `anchor` (the main window; the screen's top area when null).
  void ShowNumber(int n, Attention attention, const QWidget* anchor);

  int Number() const { return m_number; }
  /// True while the attention animation runs (the text is hidden meanwhile).
  bool Animating() const { return m_flashes > 0; }
  QTextBrowser* Text() const { return m_text; }
  QCheckBox* DontShowAgain() const { return m_dontShow; }
  QPushButton* CloseButton() const { return m_close; }

  /// Each flash of the animation: on, then off.
  static constexpr int kFlashMs = 160;
  static constexpr int kFlashes = 2;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Flash();
  void SetHighlight(bool on);
  void Place(const QWidget* anchor);

  core::Settings& m_settings;
  QTextBrowser* m_text;
  QCheckBox* m_dontShow;
  QPushButton* m_close;
  QTimer m_flashTimer;
  int m_number = -1;
  int m_flashes = 0;  // steps left: two per flash
  bool m_syncing = false;
};

/// `ShowCard` and `ShowCardForced` for every window of the program.
class InformationCards final : public CardHost {
 public:
  explicit InformationCards(core::Settings& settings);
  ~InformationCards() override;

  /// The window the cards are placed against (the main window).
  void SetAnchor(QWidget* anchor);

  void ShowCard(int n) override;
  void ShowCardForced(int n) override;

  /// The card window, created with the first card.
  CardWindow* Window() const { return m_window; }

 private:
  void Show(int n, CardWindow::Attention attention);

  core::Settings& m_settings;
  QPointer<QWidget> m_anchor;
  QPointer<CardWindow> m_window;
};

}  // namespace corvina::shell::ui
