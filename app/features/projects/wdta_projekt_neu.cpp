/*
 * Runs the new-project wizard. page_ steps from NewProjectDraft::FirstPage to LastPage; each
 * page's entry line shows the draft's value for it, and kPages gives its title and help. PB_WEITER
 * checks the entry, stores it in draft_ and moves on. PB_BACK keeps the description when leaving
 * the last page. Each move re-runs BUTTONSHOW, REFRESHINFOTEXT and showEntryOfPage or
 * showDescriptionPage. PB_FERTIG hands draft_ to NewProjectCreation. Only on success does it end
 * the wizard, flag the project list as changed and ask the main window to open the new project.
 */
#include "projects/wdta_projekt_neu.h"

#include "base/init_globals.h"
#include "base/main_window.h"
#include "base/shell_icons.h"
#include "binding/composed_length_limit.h"
#include "core/case_insensitive_path.h"
#include "fennick/my_sel_dir.h"
#include "fennick/program_folder.h"
#include "harrowin/table_text.h"
#include "projects/fitted_title.h"
#include "projects/new_project_creation.h"

#include <QPixmap>

namespace tessarin::projects {

namespace {

// Title and help of one wizard page, kept as UTF-8 literals and converted in REFRESHINFOTEXT.
struct PageText {
    const char* title;
    const char* help;
};

// A sentence spliced into several help texts by literal concatenation; it is undefined again after
// the table.
#define SEARCH_HINT "Sie können das Verzeichnis auch mit dem Button 'Suchen...' "

// Entry i belongs to page i + 1, so the name page comes first, and the description page, the
// eighth, has no help text.
const std::array<PageText, 8> kPages = {{
    {"Projektname", "Bitte geben Sie im Eingabefeld den Namen für Ihr neues Kardune Tessarin Projekt ein!"},
    {"Verzeichnis für Zeichnungen", "Bitte geben Sie im Eingabefeld das Verzeichnis an, in dem die "
                                    "Zeichnungen für dieses Projekt gespeichert "
                                    "werden sollen." SEARCH_HINT "auf Ihrem PC auswählen!"},
    {"Verzeichnis für Rasterdaten", "Bitte geben Sie im Eingabefeld das Verzeichnis an, in dem Rasterdaten "
                                    "für dieses Projekt gespeichert werden "
                                    "sollen." SEARCH_HINT "auf Ihrem PC auswählen!"},
    {"Verzeichnis für Sachdaten", "Bitte geben Sie im Eingabefeld das Verzeichnis an, in dem Sachdaten für "
                                  "dieses Projekt gespeichert werden "
                                  "sollen." SEARCH_HINT "auf Ihrem PC auswählen!"},
    {"Verzeichnis für Texte und Schriftverkehr",
     "Bitte geben Sie das Verzeichnis an, in dem Texte für dieses Projekt gespeichert werden." SEARCH_HINT
     "auswählen!\r\nKardune Tessarin wird die Daten aus diesem Verzeichns im Projektmanager anzeigen. Sie "
     "können "
     "bequem Ihr Textvearbeitungsprogramm direkt aus Kardune Tessarin heraus starten und diese Daten "
     "bearbeiten!"},
    {"Verzeichnis für Tabellen",
     "Bitte geben Sie das Verzeichnis an, in dem Tabellen für dieses Projekt gespeichert werden." SEARCH_HINT
     "auswählen!\r\nKardune Tessarin wird die Daten aus diesem Verzeichns im Projektmanager anzeigen. Sie "
     "können "
     "bequem Ihr Tabellenkalkulationsprogramm direkt aus Kardune Tessarin heraus starten und diese Daten "
     "bearbeiten!"},
    {"Verzeichnis für Multimedia-Daten",
     "Bitte geben Sie das Verzeichnis an, in dem Multimedia-Daten (z.B. Animationen, Videofilme) gespeichert "
     "werden." SEARCH_HINT "auswählen!"},
    {"Projektinformationen", ""},
}};

#undef SEARCH_HINT

} // namespace

WDTAPROJEKTNEU::WDTAPROJEKTNEU(QWidget* owner)
    : tessarin::fennick::MyDialogWindow(owner, QStringLiteral("wdtaProjektNeu_PX"), false) {
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(tessarin::base::shellIcon(QStringLiteral("ICONEU_PX")));
    QFont nameFont = FT_PROJEKTNAME->font();
    nameFont.setBold(true);
    nameFont.setItalic(true);
    FT_PROJEKTNAME->setFont(nameFont);
    // Placeholder in the bold italic title until a name passes the first page.
    showName(QStringLiteral("Namenlos"));
    // The picture is the installation's own; without it the place stays empty.
    const auto picture = tessarin::findExistingPath(
        QString(tessarin::fennick::programFolder() + QStringLiteral("ProjNeu.BMP")).toStdString());
    if (picture) {
        WSDTA_NEUESPROJEKTBILD->setPixmap(QPixmap(QString::fromStdString(picture->string())));
    }
    // The multi-line editor belongs to the description page only; showDescriptionPage swaps it in.
    MLE_INFO->hide();
    connect(Ui::WDTAPROJEKTNEU_PX::PB_WEITER, &QPushButton::clicked, this, [this] { PB_WEITER(); });
    connect(Ui::WDTAPROJEKTNEU_PX::PB_BACK, &QPushButton::clicked, this, [this] { PB_BACK(); });
    connect(Ui::WDTAPROJEKTNEU_PX::PB_SUCHEN, &QPushButton::clicked, this, [this] { PB_SUCHEN(); });
    connect(Ui::WDTAPROJEKTNEU_PX::PB_FERTIG, &QPushButton::clicked, this, [this] { PB_FERTIG(); });
    connect(Ui::WDTAPROJEKTNEU_PX::PB_ABBRUCH, &QPushButton::clicked, this, [this] { PB_ABBRUCH(); });
    connect(SLE_NEU, &QLineEdit::textChanged, this, [this] { enableNext(); });
    // Only the name's page limits the line; a paste too long for the
    // project table is refused whole, as "Weiter" would refuse it.
    connect(&binding::ComposedLengthLimit::of(*SLE_NEU, 0), &binding::ComposedLengthLimit::refused, this,
            [this](const QString& composed) {
                // The same check PB_WEITER applies to the name, so a refused paste is reported the
                // same way.
                refuseUnstorableEntry(kProjectNameSubject, composed, QStringLiteral("NAME"), this);
            });
    showEntryOfPage();
    BUTTONSHOW();
    REFRESHINFOTEXT();
    // Called explicitly because setText fires textChanged only when the text changes. If the first
    // suggestion equals the line's initial text, the button would otherwise keep its designer
    // state.
    enableNext();
}

tessarin::base::MainWindow* WDTAPROJEKTNEU::mainWindow() const {
    return tessarin::base::MainWindow::of(parentWidget());
}

QString WDTAPROJEKTNEU::startDrive() const {
    return tessarin::base::programState().startDrive;
}

void WDTAPROJEKTNEU::enableNext() {
    // Only emptiness matters here; length and stored form are checked when Weiter is pressed.
    Ui::WDTAPROJEKTNEU_PX::PB_WEITER->setEnabled(!SLE_NEU->text().isEmpty());
}

void WDTAPROJEKTNEU::REFRESHINFOTEXT() {
    // page_ - 1 maps the page to kPages; at() throws std::out_of_range for a page outside the
    // table.
    const PageText& text = kPages.at(static_cast<std::size_t>(page_ - 1));
    GB_PROJEKTNEU->setTitle(QString::fromUtf8(text.title));
    FT_INFO->setText(QString::fromUtf8(text.help));
}

void WDTAPROJEKTNEU::BUTTONSHOW() {
    // Fertig replaces Weiter on the last page, Back is disabled on the first, and Suchen shows
    // only where folderOfPage yields a folder.
    const bool last = page_ == NewProjectDraft::LastPage;
    Ui::WDTAPROJEKTNEU_PX::PB_WEITER->setVisible(!last);
    Ui::WDTAPROJEKTNEU_PX::PB_FERTIG->setVisible(last);
    Ui::WDTAPROJEKTNEU_PX::PB_BACK->setEnabled(page_ > NewProjectDraft::FirstPage);
    Ui::WDTAPROJEKTNEU_PX::PB_SUCHEN->setVisible(NewProjectDraft::folderOfPage(page_).has_value());
}

void WDTAPROJEKTNEU::showDescriptionPage(bool shown) {
    // showDescriptionPage(false) makes Suchen visible again; PB_BACK's following BUTTONSHOW sets
    // it right for the page.
    FT_INFO->setVisible(!shown);
    SLE_NEU->setVisible(!shown);
    Ui::WDTAPROJEKTNEU_PX::PB_SUCHEN->setVisible(!shown);
    MLE_INFO->setVisible(shown);
    if (shown) {
        MLE_INFO->setFocus();
    }
}

void WDTAPROJEKTNEU::showName(const QString& name) {
    constexpr int kLargest = 14;
    constexpr int kSmallest = 9;
    // As many lines as leave the picture below room in the wizard's height.
    constexpr int kLines = 5;
    showFittedTitle(*FT_PROJEKTNAME, name, kLargest, kSmallest, kLines);
}

void WDTAPROJEKTNEU::showEntryOfPage() {
    // The name's line takes no more letters, counted composed, than the
    // project table holds. A folder is made whole only when the project is
    // created, and a suggestion may be longer than its field: that is said,
    // not cut.
    const int width = page_ == NewProjectDraft::FirstPage ? projectTextWidth(QStringLiteral("NAME")) : 0;
    // Called on every page, so the name page's limit is lifted, with width 0, on the folder pages.
    binding::ComposedLengthLimit::of(*SLE_NEU, width);
    // draft_ supplies the page's value, with the start drive, so returning to a page shows what
    // was stored for it.
    SLE_NEU->setText(draft_.valueOfPage(page_, startDrive()));
}

void WDTAPROJEKTNEU::PB_WEITER() {
    // Text from other programs may spell "é" as "e" and an accent: the
    // project's key and its folders are made of the form the table stores.
    const QString entry = harrowin::composedText(SLE_NEU->text());
    // A failing check returns before page_ changes, leaving the wizard on this page with the entry
    // as typed.
    if (page_ == NewProjectDraft::FirstPage) {
        if (refuseUnstorableEntry(kProjectNameSubject, entry, QStringLiteral("NAME"), this) ||
            refuseTakenName(entry, this)) {
            return;
        }
        // The composed form, not the raw text, is stored and shown in the title.
        draft_.name = entry;
        showName(entry);
    } else if (const auto folder = NewProjectDraft::folderOfPage(page_)) {
        if (refuseUnstorableEntry(folderSubject(entry), entry, folderField(*folder), this)) {
            return;
        }
        // A folder entry is only checked against its field's width here; refuseTakenName applies
        // to the name alone.
        draft_.setFolder(*folder, entry);
    }
    // Advances only after storing: the description page shows the editor, and any other page loads
    // its own entry.
    ++page_;
    if (page_ == NewProjectDraft::LastPage) {
        showDescriptionPage(true);
    } else {
        showEntryOfPage();
    }
    BUTTONSHOW();
    REFRESHINFOTEXT();
}

void WDTAPROJEKTNEU::PB_BACK() {
    if (page_ <= NewProjectDraft::FirstPage) {
        return;
    }
    if (page_ == NewProjectDraft::LastPage) {
        // The description typed so far goes into draft_ before the editor is hidden.
        draft_.info = MLE_INFO->toPlainText();
        showDescriptionPage(false);
    }
    // An entry changed on the current page without Weiter is dropped, since showEntryOfPage
    // reloads the earlier page from draft_.
    --page_;
    BUTTONSHOW();
    REFRESHINFOTEXT();
    showEntryOfPage();
}

void WDTAPROJEKTNEU::PB_SUCHEN() {
    const QString chosen =
        tessarin::fennick::GETPFAD(QStringLiteral("Bitte Verzeichnis wählen"), SLE_NEU->text());
    // An empty result leaves the entry as it was.
    if (!chosen.isEmpty()) {
        SLE_NEU->setText(chosen);
    }
}

void WDTAPROJEKTNEU::PB_FERTIG() {
    draft_.info = MLE_INFO->toPlainText();
    // On failure the wizard stays open on the last page with draft_ intact.
    if (!NewProjectCreation(this).create(draft_)) {
        // The user may correct the folder or the name and try again.
        return;
    }
    tessarin::base::MainWindow* owner = mainWindow();
    EndDialog(QDialog::Accepted);
    if (owner != nullptr) {
        // Set before the open request, so an explorer refreshing on this flag lists the new
        // project.
        owner->setPROJEKTCHANGED(true);
        owner->DATEIPROJEKTBEARBEITEN(draft_.name.trimmed());
    }
}

void WDTAPROJEKTNEU::PB_ABBRUCH() {
    EndDialog(QDialog::Rejected);
}

} // namespace tessarin::projects
