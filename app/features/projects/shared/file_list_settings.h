#pragma once
// What a file-list page remembers in the current user's registry, per page
// name (not per project): the view button last clicked and the file mask
// last picked.
#include <QString>
#include <QStringList>

namespace tessarin::projects {

class FileListSettings {
public:
    explicit FileListSettings(const QString& pageName) : pageName_(pageName) {}

    // The stored view button, upper-cased ("RB_GROSS", "RB_KLEIN",
    // "RB_LISTE" or "RB_DETAIL"); "" when nothing usable is stored.
    QString view() const;
    void setView(const QString& buttonName) const;

    // The stored mask as it was stored; "*.*" when it is missing or blank.
    QString fileType() const;
    void setFileType(const QString& mask) const;

    // The view buttons in the order of their values 1 to 4.
    static const QStringList& viewButtons();

private:
    QString pageName_;
};

// The file masks the file-type choice offers.
const QStringList& fileListMasks();

} // namespace tessarin::projects
