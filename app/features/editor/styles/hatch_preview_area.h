#pragma once
// SUBPREVIEW and SUBPREVIEW_F: the small picture of one hatch version on the hatch page. It
// shows the bitmap file its page names for the current record, stretched
// over the area, and nothing when there is no such file.
#include "features/tessarin_app_features_export.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT SUBPREVIEW : public QWidget {
    Q_OBJECT
public:
    explicit SUBPREVIEW(QWidget* parent = nullptr);

    // Where the picture of the current record lies ("" for none).
    void setPictureFile(std::function<QString()> pictureFile) { pictureFile_ = std::move(pictureFile); }
    // Reads the picture file again and repaints.
    void EXPOSE();
    // The picture shown; null when none.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QString()> pictureFile_;
    QImage picture_;
};

// The picture of the colour version.
class SUBPREVIEW_F : public SUBPREVIEW {
    Q_OBJECT
public:
    using SUBPREVIEW::SUBPREVIEW;
};

} // namespace tessarin::editor
