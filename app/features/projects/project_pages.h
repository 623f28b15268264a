#pragma once
// The pages of the project window after the information page, in tab order:
// which folder of the project each lists, with which first file mask, under
// which caption, images and tip, and the name under which a file-list page
// keeps its settings.
#include <QList>
#include <QString>

namespace tessarin::projects {

struct ProjectPage {
    enum class Kind { Drawings, FileList };

    Kind kind;
    QString pageName;     // the symbol name pages are selected by
    QString caption;      // "&" marks the access key
    QString folderField;  // the project record's field holding the folder
    QString firstMask;    // until the page's stored mask applies
    int itemImage;        // 1-based number in the project image list
    int tabImage;         // likewise
    QString settingsName; // file-list pages only
    QString tip;
};

// The six pages, drawings first.
const QList<ProjectPage>& projectPages();

// The information page's symbol name, caption and tip.
inline const QString infoPageName = QStringLiteral("TAB_INFO");
inline const QString infoPageCaption = QStringLiteral("&Projektinformationen");
inline const QString infoPageTip = QStringLiteral("Projektinformationen");

} // namespace tessarin::projects
