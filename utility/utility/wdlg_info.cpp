/*
 * Builds the contact box from projectInfo: name and version in the upper field, origin and licence
 * in the lower. Each field is fixed at four text lines high with its scroll bars off. info sets
 * the caption when a title is given and runs the box modally.
 */
#include "utility/wdlg_info.h"

#include "utility/project_info.h"

namespace tessarin::utility {

wdlgInfo::wdlgInfo(QWidget* owner) : QDialog(owner) {
    setupUi(this);
    setModal(true);
    const tessarin::utility::ProjectInfo& project = tessarin::utility::projectInfo();
    MLE_ADRESSE->setPlainText(project.name + QLatin1Char('\n') + QStringLiteral("Version ") +
                              project.version);
    MLE_KOMMUNIKATION->setPlainText(QStringLiteral("Herkunft: ") + project.origin + QLatin1Char('\n') +
                                    QStringLiteral("Lizenz: ") + project.licence);
    // Four lines each, as the box always showed, in whatever font the desktop uses.
    for (QPlainTextEdit* field : {MLE_ADRESSE, MLE_KOMMUNIKATION}) {
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Example: a line spacing of 16, a frame of 1 and a document margin of 4 give 4 × 16 + 2 ×
        // (1 + 4) = 74 pixels.
        const int margins = 2 * (field->frameWidth() + int(field->document()->documentMargin()));
        field->setFixedHeight(4 * field->fontMetrics().lineSpacing() + margins);
    }
    // Runs after the heights are fixed, so the dialog's size fits them.
    adjustSize();
    connect(PUSHBUTTON1, &QPushButton::clicked, this, &QDialog::accept);
}

int info(QWidget* owner, const QString& title) {
    wdlgInfo box(owner);
    if (!title.isEmpty()) {
        box.setWindowTitle(QStringLiteral("Über ") + title);
    }
    return box.exec();
}

} // namespace tessarin::utility
