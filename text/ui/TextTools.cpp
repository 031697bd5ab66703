/*
 * Runs the commands that link, search, split and spell-check the editor's text or insert tags into
 * custom HTML. InstallTextTools creates one QObject, owned by the editor, which ties a handler to
 * each command name. Link, FindAndLink and Split change a local copy of the content together with
 * the document, then hand the copy back with SetContent. Applet, Image, Rule and Spell edit
 * through the input's text cursor instead. The two find dialogs live as long as the editor and
 * signal back here for each search. HunspellSpelling supplies spell checking as closures, so a
 * dictionary is opened when one is called.
 */
#include "text/ui/TextTools.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "core/Document.h"
#include "core/ProgramFolder.h"
#include "core/Prompter.h"
#include "core/Strings.h"
#include "design/ui/ObjectDialogs.h"
#include "platform/Cp1252.h"
#include "platform/HunspellChecker.h"
#include "text/HtmlInsertions.h"
#include "text/SplitArea.h"
#include "text/TextLinks.h"
#include "text/ui/FindDialog.h"
#include "text/ui/TextDialog.h"

namespace corvina::text::ui {

namespace {

// The editor is the QObject parent and deletes this object, so the reference m_editor needs no
// check. The command handlers capture `this` and depend on the same tie.
class TextTools final : public QObject {
 public:
  TextTools(TextDialog& editor, const design::ui::DialogServices& services, SpellServices spelling)
      : QObject(&editor), m_editor(editor), m_services(services), m_spelling(std::move(spelling)) {
    // Both dialogs are children of the editor, which deletes them; the pointers kept here do not
    // own them.
    m_find = new FindDialog(true, &editor);
    m_findLink = new FindDialog(false, &editor);
    connect(m_find, &FindDialog::findNext, this, [this] { FindNext(); });
    connect(m_findLink, &FindDialog::findNext, this, [this] { FindAndLink(); });
    // The find dialogs are separate windows, so they are hidden as soon as the editor closes,
    // whether by accepting or cancelling.
    connect(&editor, &QDialog::finished, this, [this] {
      m_find->hide();
      m_findLink->hide();
    });
    editor.ConnectCommand("IAnchor", [this] { Link(); });
    editor.ConnectCommand("Link1", [this] { Link(); });
    editor.ConnectCommand("FindButt", [this] { m_find->Open(SelectedText()); });
    editor.ConnectCommand("LinkTxts", [this] { m_findLink->Open(SelectedText()); });
    editor.ConnectCommand("SplitButt", [this] { Split(); });
    editor.ConnectCommand("AppletButt", [this] { Applet(); });
    editor.ConnectCommand("ImageButt", [this] { Image(); });
    editor.ConnectCommand("HRButt", [this] { Rule(); });
    editor.ConnectCommand("SpellButt", [this] { Spell(); });
    // Spell needs both a dictionary to choose and a function to open it; without either, the
    // command is greyed out and its tooltip says why.
    if (m_spelling.dictionaries.empty() || !m_spelling.open) {
      QAction* spell = editor.Action("SpellButt");
      spell->setEnabled(false);
      spell->setToolTip(QStringLiteral("No spelling dictionary is installed."));
    }
    // A handler supplied by the caller is kept. The default captures the prompter's address rather
    // than `this`, so it does not depend on this object when it is called.
    if (!m_spelling.tellError) {
      core::Prompter* prompter = &m_services.prompter;
      m_spelling.tellError = [prompter](const core::Error& e) { core::TellError(*prompter, e); };
    }
  }

 private:
  int Area() const { return m_editor.EditingArea(); }

  // Reports a failure itself, so callers simply return when they get nothing. The result is the
  // caller's own copy, and changes to it reach the editor through SetContent.
  std::optional<RichText> Content() {
    auto content = m_editor.Content();
    if (!content) {
      core::TellError(m_services.prompter, content.error());
      return std::nullopt;
    }
    return std::move(content).value();
  }

  // Qt marks paragraph breaks in selected text with U+2029; they become line feeds before the text
  // goes into a find field.
  QString SelectedText() const { return m_editor.TextInput()->textCursor().selectedText().replace(QChar(0x2029), '\n'); }

  // Shared by Link and FindAndLink; the "linkall" box is shown just for the latter, where several
  // occurrences may be linked. Nothing is returned when the dialog is rejected.
  std::optional<design::ui::LinkResult> AskLink(const design::ui::LinkRequest& request, bool withLinkAll) {
    design::ui::TLinkDialog dialog(request, m_services, &m_editor);
    if (auto* all = dialog.findChild<QCheckBox*>("linkall")) all->setVisible(withLinkAll);
    if (dialog.exec() == QDialog::Rejected) return std::nullopt;
    return dialog.Result();
  }

  void Link() {
    // Area 0 means that no area is being edited. Custom HTML is excluded here, while Applet, Image
    // and Rule accept nothing else.
    if (Area() == 0 || m_doc().Area(Area()).IsCustomHTML()) return;
    auto text = Content();
    if (!text) return;
    const LinkPrompt prompt = PrepareLink(m_doc(), Area(), m_editor.ModelSelection());
    // PrepareLink may return a range other than the user's selection. Selecting it now shows what
    // the dialog will act on, and the same range is used for the change and restored afterwards.
    m_editor.SelectModel(prompt.Selected);
    design::ui::LinkRequest request;
    request.value = {prompt.Url, prompt.EventCode, prompt.Target};
    // substr throws when the start lies past the end, so the start is limited to the text length:
    // start 12 in a text of 10 becomes 10 and gives an empty string. A negative length counts as
    // 0.
    request.linkedText = text->Text().substr(static_cast<size_t>(std::min(prompt.Selected.Start, text->Length())),
                                             static_cast<size_t>(std::max(0, prompt.Selected.Length)));
    request.clearEnabled = prompt.Link != 0;
    request.pageUrls = prompt.Urls;
    auto answer = AskLink(request, false);
    if (!answer) return;
    if (answer->action == design::ui::LinkResult::Action::Clear) {
      if (prompt.Link == 0) return;
      ClearLink(*text, m_doc(), prompt.Link, prompt.Selected);
    } else {
      const design::LinkValue& v = answer->value;
      auto applied = ApplyLink(*text, m_doc(), Area(), prompt.Link, prompt.Selected, JoinLinkText(v.Url, v.EventCode, v.Target));
      // Returning here leaves the editor's text as it was, because the local copy is dropped.
      if (!applied) return core::TellError(m_services.prompter, applied.error());
    }
    m_editor.SetContent(*text, prompt.Selected);
  }

  // Gives the search text in the code page and with the CR LF line ends used for matching.
  // Existing CR LF pairs are reduced first, otherwise "a\r\nb" would end up with CR CR LF. Nothing
  // is returned when the text cannot be converted to code page 1252, and the callers then stop
  // without a message.
  std::optional<std::string> Searched(FindDialog& dialog) {
    auto what = platform::ToCp1252(dialog.What());
    if (!what) return std::nullopt;
    return core::ReplaceAll(core::ReplaceAll(*what, "\r\n", "\n"), "\n", "\r\n");
  }

  void FindNext() {
    auto text = Content();
    auto what = Searched(*m_find);
    if (!text || !what) return;
    // The current selection is passed along, and a match becomes the new selection, so repeated
    // searches move on from the last hit.
    auto match = FindText(text->Text(), *what, m_editor.ModelSelection(), m_find->Options());
    if (!match) return m_find->SetNotFound(true);
    m_editor.SelectModel(*match);
  }

  void FindAndLink() {
    if (Area() == 0 || m_doc().Area(Area()).IsCustomHTML()) return;
    auto text = Content();
    auto what = Searched(*m_findLink);
    if (!text || !what) return;
    const Selection before = m_editor.ModelSelection();
    // The occurrences are collected from the start of the selection before the link dialog opens,
    // so an unsuccessful search never asks for a link.
    const auto found = Occurrences(text->Text(), *what, before.Start, m_findLink->Options());
    if (found.empty()) return m_findLink->SetNotFound(true);
    design::ui::LinkRequest request;
    request.linkedText = *what;
    request.pageUrls = DocumentUrls(m_doc());
    // Clear is offered without testing whether an occurrence already has a link.
    request.clearEnabled = true;
    auto answer = AskLink(request, true);
    if (!answer) return;
    const bool clear = answer->action == design::ui::LinkResult::Action::Clear;
    auto linked = LinkOccurrences(*text, m_doc(), Area(), found, answer->value.Url, clear, answer->linkAll);
    // An error is told but does not end the method: the dialog is hidden and the text is set back
    // in both cases.
    if (!linked) core::TellError(m_services.prompter, linked.error());
    m_findLink->hide();
    m_editor.SetContent(*text, before);
  }

  void Split() {
    auto text = Content();
    if (!text) return;
    const auto moved = SplitRange(text->Text(), m_editor.ModelSelection());
    if (!moved) return;
    // Changes the document at once and shortens the local copy, so the editor must be given that
    // copy below.
    auto fresh = SplitTextArea(m_doc(), Area(), *text, *moved);
    if (!fresh) return core::TellError(m_services.prompter, fresh.error());
    // The new area is already on the page: Cancel could not take the split back.
    if (auto* cancel = m_editor.findChild<QPushButton*>("CancelButt")) cancel->setEnabled(false);
    m_editor.SetContent(*text, {moved->Start, 0});
  }

  void Applet() {
    if (Area() == 0 || !m_doc().Area(Area()).IsCustomHTML()) return;
    const core::area& a = m_doc().Area(Area());
    design::AppletValues preset;
    preset.Width = std::to_string(a.Width());
    preset.Height = std::to_string(a.Height());
    auto values = design::ui::RunAppletDialog(&m_editor, preset, m_services);
    if (!values) return;
    AppletFields fields{values->Code,  values->Codebase, values->Alt,    values->Name,  values->Width,
                        values->Height, values->HSpace,  values->VSpace, values->Align, values->Params};
    const TagPair tags = AppletTags(fields);
    QTextCursor cursor = m_editor.TextInput()->textCursor();
    // Both ends are read before the first insertion because setPosition drops the selection;
    // inserting with it still active would replace the selected text instead of enclosing it.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QString open = platform::FromCp1252(tags.Open);
    // The edit block joins both insertions into one undo step.
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.insertText(open);
    // The opening tag has pushed the old end along by its own length. With a selection from 4 to 9
    // and an opening tag of 20 characters, the closing tag goes in at 29.
    cursor.setPosition(end + static_cast<int>(open.size()));
    cursor.insertText(platform::FromCp1252(tags.Close));
    cursor.endEditBlock();
    m_editor.TextInput()->setTextCursor(cursor);
  }

  bool InCustomHtml() { return Area() != 0 && m_doc().Area(Area()).IsCustomHTML(); }

  // Inserting replaces the selection, or adds at the caret when there is none. textCursor()
  // returns a copy, so the moved cursor has to be set back.
  void ReplaceSelection(const std::string& cp1252) {
    QTextCursor cursor = m_editor.TextInput()->textCursor();
    cursor.insertText(platform::FromCp1252(cp1252));
    m_editor.TextInput()->setTextCursor(cursor);
  }

  void Image() {
    if (!InCustomHtml()) return;
    const core::area& a = m_doc().Area(Area());
    design::ui::ImageInsert insert;
    insert.width = a.Width();
    insert.height = a.Height();
    const auto values = design::ui::RunImageInsertDialog(&m_editor, insert, m_services);
    if (!values) return;
    if (const auto tag = design::ImageInsertion(*values)) ReplaceSelection(*tag);
  }

  void Rule() {
    if (!InCustomHtml()) return;
    // The canvas is as wide as the page: its 100 %.
    const int32_t canvas = m_services.canvasWidth = m_doc().Page().PageWidth;
    // The canvas width reaches the dialog twice, in m_services and in the starting values, and
    // RuleInsertion gets it again below; the three must agree for percentages to come out the
    // same.
    const auto values = design::ui::RunRuleInsertDialog(&m_editor, design::RuleInsertValues(canvas), m_services);
    if (!values) return;
    const auto tag = design::RuleInsertion(*values, canvas);
    if (!tag) return core::TellError(m_services.prompter, tag.error());
    ReplaceSelection(*tag);
  }

  void Spell() {
    auto text = Content();
    if (!text) return;
    const Selection selection = m_editor.ModelSelection();
    // With nothing selected the whole text is checked.
    const bool whole = selection.Length <= 0;
    const std::string checked =
        whole ? text->Text() : text->Text().substr(static_cast<size_t>(selection.Start), static_cast<size_t>(selection.Length));
    // The run is told where the checked piece begins, because the callback below uses
    // Change.Position as a position in the full text and adds no offset.
    SpellRun run(checked, whole ? 0 : selection.Start, m_doc().Area(Area()).IsCustomHTML());
    SpellDialog dialog(
        run, m_spelling,
        [this](const SpellRun::Change& change) {
          m_editor.SelectModel({change.Position, change.Length});
          m_editor.TextInput()->textCursor().insertText(platform::FromCp1252(change.Word));
        },
        &m_editor);
    // Must be tested before Start: a dialog that is not ready gives its error as a warning, and no
    // completion message follows.
    if (!dialog.Ready()) {
      m_services.prompter.Tell(dialog.Error(), "Spell Check", core::MessageKind::Warning);
      return;
    }
    // When Start returns false the dialog is not shown, but the completion message still appears.
    if (dialog.Start()) dialog.exec();
    m_services.prompter.Tell("The spelling check is complete.", "Spell Check", core::MessageKind::Information);
  }

  core::Document& m_doc() { return m_services.doc; }

  TextDialog& m_editor;
  // A copy of its own, so the canvas width that Rule stores does not alter the caller's struct.
  design::ui::DialogServices m_services;
  SpellServices m_spelling;
  FindDialog* m_find = nullptr;
  FindDialog* m_findLink = nullptr;
};

}  // namespace

// The dictionary list is filled first because the default is chosen from it.
SpellServices HunspellSpelling() {
  SpellServices spelling;
  spelling.dictionaries = platform::InstalledDictionaries();
  spelling.dictionary = platform::DefaultDictionary(spelling.dictionaries);
  spelling.open = [](const std::string& name) -> core::Result<std::unique_ptr<SpellChecker>> {
    auto opened = platform::HunspellChecker::Open(name, core::ProgramFile(kWordListFile));
    if (!opened) return opened.error();
    return std::unique_ptr<SpellChecker>(std::move(opened).value());
  };
  spelling.addWord = [](SpellChecker& checker, const std::string& word) -> core::Status {
    // Only a Hunspell checker can write to the personal word list; another kind just accepts the
    // word, and success is returned.
    if (auto* hunspell = dynamic_cast<platform::HunspellChecker*>(&checker)) return hunspell->AddToWordList(word);
    checker.Accept(word);
    return {};
  };
  return spelling;
}

void InstallTextTools(TextDialog& editor, const design::ui::DialogServices& services, SpellServices spelling) {
  // Not a leak: the constructor makes the editor the parent, and Qt deletes children with their
  // parent.
  new TextTools(editor, services, std::move(spelling));
}

}  // namespace corvina::text::ui
